// One journal replayed through the course, unseen, and what the course
// recorded read back as it goes: at every wait for a key the replay looks at
// the course's own variables (which sheet is up, which question the box stands
// on, the responses so far) and charges the time to the next key to that
// question. A second run of the course then takes each attempt's responses
// through its own score and strengths screens, and reads them off the screen.
//
// The journal's keys are handed over one at a time by the replay's host; what
// lies between two keys (clock readings, looks for a waiting key) is replayed
// by the platform's journal, so that the course sees exactly what it saw.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/report.h"
#include "engine/symbols.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/journal.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "runtime/startup.h"

namespace kvplay::report {
namespace {

// --- the journal's records (docs/journal.md) ----------------------------------

using Record = pc::JournalRecord;
constexpr std::uint8_t kKeyRecord = Record::Key, kLookRecord = Record::Look, kReadingRecord = Record::Reading;

std::int64_t daysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - static_cast<int>(era * 400);
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::int64_t hundredthsOf(const pc::DateTime& t) {
    return (((daysFromCivil(t.year, t.month, t.day) * 24 + t.hour) * 60 + t.minute) * 60 + t.second) * 100 +
           t.hundredths;
}

int between(const pc::DateTime& from, const pc::DateTime& to) {
    const std::int64_t d = hundredthsOf(to) - hundredthsOf(from);
    return d < 0 ? 0 : d > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(d);
}

// --- the course's variables and screen -----------------------------------------

std::int32_t numberOf(const char* name) { return kv::numericValue(kv::declaredVariable(name)); }
std::string textOf(const char* name) { return kv::stringText(kv::declaredVariable(name)); }

std::string trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text of one row of the text screen, columns [from, to).
std::string screenText(int row, int from, int to = 80) {
    std::string text;
    const std::uint8_t* memory = pc::cgaMemory();
    for (int column = from; column < to; ++column)
        text += static_cast<char>(memory[pc::textCellOffset(row, column, 80)]);
    return trim(text);
}

char responseLetter(const std::string& text, std::size_t at) {
    const char c = at < text.size() ? text[at] : ' ';
    return c >= 'A' && c <= 'E' ? c : ' ';
}

constexpr int kSheetMode = 6;  // the answer sheet's 640 x 200 mode

// How a run of the course stopped.
struct Stopped {
    enum Why : std::uint8_t { Ended, OutOfKeys, Misfit } why;
    int status = 0;
};

// A host that shows nothing, says nothing and sounds nothing.
class QuietHost : public pc::Host {
  public:
    void writeOutput(const char*, std::size_t) override {}
    void present() override {}
    void sleep(int) override {}
    void pollInput() override {}
    void tone(int, int) override {}
    void endProgram(int status) override {
        const bool misfit = status == 2 && !pc::journalProblem().empty();
        throw Stopped{misfit ? Stopped::Misfit : Stopped::Ended, status};
    }
};

// Runs the course until its host stops it. The run-time is left shut down.
Stopped runUntilStopped(const Course& course) {
    pc::clearKeys();
    if (!kv::openCourse(course.base.c_str())) return Stopped{Stopped::Misfit, 2};
    try {
        kv::runCourse(course.program);
    } catch (const Stopped& stopped) {
        pc::closeJournal();
        if (stopped.why != Stopped::Ended) kv::shutDown();
        return stopped;
    }
    pc::closeJournal();
    return Stopped{Stopped::Ended, 1};
}

// --- the replay of the journal ----------------------------------------------

// Where the platform's journal writes what the course takes once the replay of
// a stretch is over: keys (the replay's own, handed over by the host) and the
// marks of an end may come; a look or a reading is the course asking for what
// the journal does not hold.
struct LiveSink {
    bool misfit = false;
    static bool append(void* context, const std::uint8_t* bytes, std::size_t, bool) {
        if (bytes[0] == kLookRecord || bytes[0] == kReadingRecord) static_cast<LiveSink*>(context)->misfit = true;
        return true;
    }
};

// Collects the bytes of a journal the platform writes.
struct CaptureSink {
    std::vector<std::uint8_t> bytes;
    static bool append(void* context, const std::uint8_t* bytes, std::size_t count, bool) {
        auto& out = static_cast<CaptureSink*>(context)->bytes;
        out.insert(out.end(), bytes, bytes + count);
        return true;
    }
};

class ReplayHost final : public QuietHost {
  public:
    ReplayHost(std::vector<Record> records, const pc::JournalIdentity& identity, JournalReport& report)
        : records_(std::move(records)), identity_(identity), report_(report) {
        for (std::size_t i = 0; i < records_.size(); ++i)
            if (records_[i].type == kKeyRecord) keys_.push_back(i);
        live_.append = LiveSink::append;
        live_.context = &liveSink_;
    }

    // The stretch before the first key; false when the platform refuses it.
    bool begin() { return replayStretch(0, keys_.empty() ? records_.size() : keys_[0]); }

    bool allKeysTaken() const { return next_ == keys_.size(); }
    bool misfit() const { return liveSink_.misfit; }

    bool waitForKey() override {
        if (liveSink_.misfit) throw Stopped{Stopped::Misfit, 2};
        if (next_ == keys_.size()) {
            look(nullptr);  // what the last key did
            throw Stopped{Stopped::OutOfKeys, 0};
        }
        const std::size_t at = keys_[next_];
        look(&records_[at].time);
        pc::pushKey(records_[at].key);
        ++next_;
        const std::size_t end = next_ < keys_.size() ? keys_[next_] : records_.size();
        if (end > at + 1 && !replayStretch(at + 1, end)) throw Stopped{Stopped::Misfit, 2};
        return true;
    }

  private:
    // Hands the records [from, to) to the platform's journal to replay: it
    // reads only whole journals, so they are written as one first.
    bool replayStretch(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            if (records_[i].type == kReadingRecord) lastReading_ = records_[i].time;
        CaptureSink capture;
        const pc::JournalSink sink{CaptureSink::append, nullptr, &capture};
        if (!pc::startJournal(identity_, lastReading_, sink)) return false;
        for (std::size_t i = from; i < to; ++i) {
            if (records_[i].type == kReadingRecord) pc::journal::recordReading(records_[i].time);
            if (records_[i].type == kLookRecord) pc::journal::recordKeyWaiting(records_[i].answer);
        }
        std::string problem;
        return pc::resumeJournal(capture.bytes.data(), capture.bytes.size(), identity_, live_, problem);
    }

    // The course waits for the key read at `keyTime` (null when no key comes).
    void look(const pc::DateTime* keyTime) {
        const bool sheet = textOf("MODE") == "T" && pc::getVideoMode() == kSheetMode;
        if (!sheet) {
            if (onSheet_) closeAttempt();
            return;
        }
        if (!onSheet_) {
            report_.attempts.emplace_back();
            report_.attempts.back().started = lastReading_;
            onSheet_ = true;
            keyFrame_ = -1;
        }
        Attempt& attempt = report_.attempts.back();
        const std::int32_t keyFrame = numberOf("KEYFRA");
        if (keyFrame != keyFrame_) {
            if (!attempt.sections.empty()) attempt.sections.back().handedIn = true;
            keyFrame_ = keyFrame;
            Section section;
            section.number = static_cast<int>(attempt.sections.size()) + 1;
            section.started = lastReading_;
            const std::string key = textOf("KEYSTR");
            const int items = numberOf("MAXITM");
            for (int q = 0; q < items && items < 256; ++q) {
                Question question;
                question.key = responseLetter(key, static_cast<std::size_t>(q));
                section.questions.push_back(question);
            }
            attempt.sections.push_back(section);
            previous_ = lastReading_;
        }
        Section& section = attempt.sections.back();
        const std::string responses = textOf("TEMPAR");
        for (std::size_t q = 0; q < section.questions.size(); ++q)
            section.questions[q].response = responseLetter(responses, q);
        if (keyTime == nullptr) return;
        const std::int32_t item = numberOf("ITEM");
        if (item >= 1 && item <= static_cast<std::int32_t>(section.questions.size()))
            section.questions[static_cast<std::size_t>(item - 1)].hundredths += between(previous_, *keyTime);
        previous_ = *keyTime;
        section.spentHundredths = between(section.started, *keyTime);
    }

    void closeAttempt() {
        onSheet_ = false;
        Attempt& attempt = report_.attempts.back();
        attempt.sections.back().handedIn = true;
        attempt.finished = attempt.sections.size() == kSections;
    }

    std::vector<Record> records_;
    std::vector<std::size_t> keys_;  // indexes of the key records
    std::size_t next_ = 0;           // the next key to hand over
    const pc::JournalIdentity& identity_;
    JournalReport& report_;
    LiveSink liveSink_;
    pc::JournalSink live_{};
    pc::DateTime lastReading_{};
    pc::DateTime previous_{};
    bool onSheet_ = false;
    std::int32_t keyFrame_ = -1;
};

// --- the course's own scores -------------------------------------------------

// What the scoring run reads at the wait before a step's keys.
enum class Look : std::uint8_t { Nothing, List, Scaled, Strengths };
struct Step {
    std::string keys;
    Look look = Look::Nothing;
};

const std::string kEnter = "\r";
const std::string kF4 = std::string(1, '\0') + "\x3e";

// The keys that give each attempt's responses to the timed test and go
// through the score lists, the scaled scores and the strengths screens.
std::vector<Step> scoringScript(const std::vector<Attempt>& attempts) {
    std::vector<Step> steps;
    for (const Attempt& attempt : attempts) {
        steps.push_back({"2" + kEnter});
        for (int s = 0; s < kSections; ++s) {
            if (s < static_cast<int>(attempt.sections.size()))
                for (const Question& q : attempt.sections[static_cast<std::size_t>(s)].questions)
                    steps.push_back({q.response == ' ' ? kEnter : std::string(1, q.response) + kEnter});
            steps.push_back({kF4});
        }
        steps.push_back({"1" + kEnter});
        for (int s = 0; s < kSections; ++s) steps.push_back({kEnter, Look::List});
        steps.push_back({kEnter, Look::Scaled});
        steps.push_back({"2" + kEnter});
        for (int k = 0; k < kKinds; ++k) steps.push_back({kEnter, Look::Strengths});
        steps.push_back({"0" + kEnter});
    }
    steps.push_back({"0" + kEnter});
    return steps;
}

class ScoringHost final : public QuietHost {
  public:
    explicit ScoringHost(std::vector<Attempt>& attempts) : attempts_(attempts), steps_(scoringScript(attempts)) {}

    bool waitForKey() override {
        if (pending_.empty()) {
            if (step_ == steps_.size()) throw Stopped{Stopped::OutOfKeys, 0};
            read(steps_[step_].look);
            pending_ = steps_[step_++].keys;
        }
        pc::pushKey(static_cast<std::uint8_t>(pending_[0]));
        pending_.erase(0, 1);
        return true;
    }

    bool complete() const { return step_ == steps_.size() && attempt_ == attempts_.size(); }

  private:
    void read(Look look) {
        if (look == Look::Nothing || attempt_ >= attempts_.size()) return;
        Attempt& attempt = attempts_[attempt_];
        if (look == Look::List) {
            if (list_ < attempt.sections.size()) {
                Section& section = attempt.sections[list_];
                section.title = trim(textOf("TITLE"));
                section.right = numberOf("RIGHT");
                section.wrong = numberOf("WRONG");
                section.omitted = numberOf("OMIT");
            }
            ++list_;
        } else if (look == Look::Scaled) {
            for (int row : {7, 9, 11})
                attempt.scores.push_back({screenText(row, 0, 35), screenText(row, 35, 57), screenText(row, 57)});
        } else {
            readStrengths(attempt);
            if (++strengths_ == kKinds) {
                attempt.scored = true;
                ++attempt_;
                list_ = 0;
                strengths_ = 0;
            }
        }
    }

    // "Of 14 Sentence Completion questions, you answered 9" and, below it,
    // "correctly.  This is about average.", with the course's percentage.
    void readStrengths(Attempt& attempt) const {
        static const char* const percentages[kKinds][4] = {
            {"VSUB1", "VSUB2", "VSUB3", "VSUB4"}, {"QSUB1", "QSUB2", "QSUB3"}, {"ASUB1", "ASUB2"}};
        const std::string kind = screenText(2, 0);
        const std::string middle = " questions, you answered";
        int line = 0;
        for (int row = 3; row < 22 && line < 4; ++row) {
            const std::string text = screenText(row, 0);
            const std::size_t after = text.find(middle);
            if (text.rfind("Of ", 0) != 0 || after == std::string::npos) continue;
            Strength s;
            s.kind = kind;
            const std::size_t space = text.find(' ', 3);
            s.questions = std::atoi(text.c_str() + 3);
            s.type = text.substr(space + 1, after - space - 1);
            s.right = std::atoi(text.c_str() + after + middle.size());
            const std::string verdict = screenText(row + 1, 0);
            const std::size_t is = verdict.find("This is ");
            if (is != std::string::npos) s.judgement = verdict.substr(is + 8, verdict.find(' ', is + 8) - is - 8);
            const char* variable = percentages[strengths_][line];
            if (variable != nullptr) s.percent = numberOf(variable);
            attempt.strengths.push_back(s);
            ++line;
        }
    }

    std::vector<Attempt>& attempts_;
    std::vector<Step> steps_;
    std::size_t step_ = 0;
    std::string pending_;
    std::size_t attempt_ = 0, list_ = 0;
    int strengths_ = 0;
};

// The counts of a section by the course's rule for its list, for a section the
// course did not score.
void countByRule(Section& section) {
    section.right = section.wrong = section.omitted = 0;
    for (const Question& q : section.questions) {
        if (q.response != ' ' && q.response == q.key)
            ++section.right;
        else if (q.response == ' ')
            ++section.omitted;
        else
            ++section.wrong;
    }
}

// Puts the previous host and printer back whatever happens.
class RunTimeBorrowed {
  public:
    RunTimeBorrowed() : host_(pc::host()), printer_(pc::printerPath()) {
        pc::setPrinterPath("");  // a print the student made is not made again
        pc::useVirtualClock(pc::DateTime{2026, 1, 5, 9, 0, 0, 0});
    }
    ~RunTimeBorrowed() {
        pc::closeJournal();
        pc::setHost(host_);
        pc::setPrinterPath(printer_.c_str());
    }
    RunTimeBorrowed(const RunTimeBorrowed&) = delete;
    RunTimeBorrowed& operator=(const RunTimeBorrowed&) = delete;

  private:
    pc::Host& host_;
    std::string printer_;
};

}  // namespace

const char* questionType(int section, int q) {
    switch (section) {
        case 1:
        case 4:
            return q < 8 ? "Sentence Completion" : q < 17 ? "Analogies" : q < 28 ? "Reading Comprehension" : "Antonyms";
        case 3:
        case 6:
            return q < 16             ? "Quantitative Comparison"
                   : q < 21 || q > 25 ? "Discrete Quantitative"
                                      : "Data Interpretation";
        case 2: return (q > 7 && q < 11) || q > 22 ? "Logical Reasoning" : "Analytical Reasoning";
        case 5: return (q > 4 && q < 8) || q > 22 ? "Logical Reasoning" : "Analytical Reasoning";
        default: return "";
    }
}

JournalReport replayJournal(const std::string& name, const std::vector<std::uint8_t>& bytes, const Course& course) {
    JournalReport report;
    report.name = name;
    pc::JournalIdentity identity;
    std::string problem;
    if (!pc::courseIdentity(course.base, course.version, identity, problem)) {
        report.problem = "cannot be replayed: " + problem;
        return report;
    }
    const pc::JournalCheck check = pc::checkJournal(bytes.data(), bytes.size(), identity);
    if (bytes.empty()) {
        report.problem = "is empty";
        return report;
    }
    if (check.state != pc::JournalState::Resumable && check.state != pc::JournalState::Finished) {
        report.problem = check.problem;
        return report;
    }
    report.sessionEnded = check.state == pc::JournalState::Finished;
    report.started = check.started;

    const RunTimeBorrowed borrowed;
    ReplayHost replay(pc::journalRecords(bytes.data(), bytes.size(), identity), identity, report);
    pc::setHost(replay);
    const bool begun = replay.begin();
    const Stopped stopped = begun ? runUntilStopped(course) : Stopped{Stopped::Misfit, 2};
    // A session that ended must end in the replay too; one that did not may
    // have ended all the same, its end record lost as the power went.
    const bool fits = stopped.why != Stopped::Misfit && !replay.misfit() && replay.allKeysTaken() &&
                      (stopped.why == Stopped::Ended || !report.sessionEnded);
    if (!fits) {
        report.problem = "does not fit this course: the replay went another way than the recorded session";
        report.attempts.clear();
        return report;
    }

    if (report.attempts.empty()) return report;
    ScoringHost scoring(report.attempts);
    pc::setHost(scoring);
    const Stopped scored = runUntilStopped(course);
    const bool complete = scored.why == Stopped::Ended && scoring.complete();
    for (Attempt& attempt : report.attempts) {
        if (!complete) attempt.scored = false;
        if (!attempt.scored)
            for (Section& section : attempt.sections) countByRule(section);
        if (!attempt.finished || !attempt.scored) {
            attempt.scores.clear();
            attempt.strengths.clear();
        }
    }
    return report;
}

}  // namespace kvplay::report
