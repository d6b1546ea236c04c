/*
 * Checks a built course, held as the raw bytes of its settings, index and frame files, against the
 * sources and the course's own frame arithmetic. readCourseFiles loads the bytes and lintCourse
 * runs the Lint class over them. The settings yield the highlight mark and the terminator, the
 * index and terminator cut the frame file into numbered texts, and the later checks work on that
 * shared map. Order therefore matters: a settings record of the wrong length or an index that is
 * not whole entries ends the run, while other faults are reported and checking goes on.
 */
#include "tools/lint/lint.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "tools/frames/course.h"
#include "tools/frames/figures.h"
#include "tools/lint/course.h"
#include "tools/lint/display.h"

namespace kvlint {
namespace {

using course::Kind;
using kvframes::FrameUse;
using kvframes::Role;

constexpr int kSettingsBytes = 51;
// Seven digit columns and CR LF make the nine bytes, so frame n's entry starts at byte 9n.
constexpr int kEntryBytes = 9, kEntryDigits = 7;
constexpr std::size_t kFrameTextLimit = 1920;
// Zero-based offsets into the settings record. The highest, 50, is the last of the 51 bytes, so
// the length check in settings() must come before any use of them.
constexpr int kMarkAt = 19, kKeyModeAt = 20, kTerminatorAt = 50, kFlushKeysAt = 49, kDisplayTypeAt = 0;
// Each of these starts a three-character decimal field, not a single byte.
constexpr int kEnterKeyAt = 13, kScanTwelveAt = 22, kScanElevenAt = 28;
constexpr int kEnter = 13, kHighestScanCode = 127;
constexpr int kPartWidth = 4;  // a conversion value goes through a 4-character variable
constexpr int kLowestScaled = 200, kHighestScaled = 800, kScaledStep = 10;
constexpr int kLowestPercentile = 1, kHighestPercentile = 99;

// Decimal text as the player reads it: blanks and tabs, a sign, digits.
int decimal(const std::string& text) {
    // Text without digits gives 0, and reading stops at the first character that is not a digit.
    // Callers pass at most seven characters, so the value cannot overflow an int.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) value = value * 10 + (text[i++] - '0');
    return negative ? -value : value;
}

// Serves one run: settings() and index() fill the members that the other checks read. The sources,
// files and diagnostics are held by reference and must outlive the object.
class Lint {
  public:
    Lint(const course::Course& sources, const CourseFiles& files, course::Diagnostics& diagnostics)
        : sources_(sources), files_(files), diagnostics_(diagnostics) {}

    void run() {
        if (!settings()) return;
        if (!index()) return;
        // Byte checks come before shown(), which replays the same text as screen cells and relies
        // on paired marks and CR LF for a meaningful layout.
        for (const auto& [n, text] : frames_) frameBytes(n, text);
        required();
        for (const auto& [n, text] : frames_) shown(n, text);
        for (int s = 1; s <= course::kSections; ++s) {
            keys(s);
            numbering(s);
            completeness(s);
        }
        for (Kind k : {Kind::Verbal, Kind::Quantitative, Kind::Analytical}) {
            conversion(kvframes::scaledFrame(k), k, false);
            conversion(kvframes::percentileFrame(k), k, true);
        }
    }

  private:
    const course::Course& sources_;
    const CourseFiles& files_;
    course::Diagnostics& diagnostics_;
    // Frame number to text, without the terminator. A frame whose entry is bad or whose terminator
    // is missing has no element here, so the checks look it up with find or count.
    std::map<int, std::string> frames_;
    unsigned char mark_ = 0, terminator_ = 0;

    static constexpr const char* kBase = "KV12";

    void error(const char* extension, const std::string& message) {
        diagnostics_.error({std::string(kBase) + extension, 0}, message);
    }

    std::string frameName(int n) const {
        const auto use = kvframes::useOf(n);
        return "frame " + std::to_string(n) + (use ? " (" + kvframes::describeUse(*use) + ")" : "");
    }

    // ---- the settings record ----

    bool settings() {
        const std::string& r = files_.settings;
        // Returns false for a wrong length alone, since the fixed offsets would then mean nothing.
        // Wrong values are reported, but the rest of the course is still checked.
        if (r.size() != kSettingsBytes) {
            error(".CFG", "the settings record has " + std::to_string(r.size()) + " bytes, not 51");
            return false;
        }
        mark_ = static_cast<unsigned char>(r[kMarkAt]);
        terminator_ = static_cast<unsigned char>(r[kTerminatorAt]);
        // Accepts codes 1 to 31 except CR and LF, which frameBytes() and showFrame() treat as line
        // ends.
        auto control = [](unsigned char c) { return c > 0 && c < ' ' && c != '\r' && c != '\n'; };
        if (!control(mark_) || !control(terminator_) || mark_ == terminator_)
            error(".CFG",
                  "highlightMark and frameTerminator must be two different control codes (not NUL, CR or LF), "
                  "which no text can hold");
        if (r[kDisplayTypeAt] != 'C') error(".CFG", "displayType must be C: the course's screens use color");
        if (r[kKeyModeAt] == 'D' || r[kKeyModeAt] == 'L')
            error(".CFG", "keyMode D or L would click and wait, or write every key to standard output");
        if (r[kFlushKeysAt] == 'N')
            error(".CFG", "flushKeys N would throw typed-ahead keys away (key scripts need them)");
        if (decimal(r.substr(kEnterKeyAt, 3)) != kEnter) error(".CFG", "enterKey must be 13, the ENTER key");
        for (int at : {kScanTwelveAt, kScanElevenAt}) {
            const int scan = decimal(r.substr(static_cast<std::size_t>(at), 3));
            // Only 1 to 127 is refused: a blank field reads as 0 and passes, while 59 would be
            // reported.
            if (scan > 0 && scan <= kHighestScanCode)
                error(".CFG", "scan code " + std::to_string(scan) + " of the settings is one a key sends; use 0");
        }
        return true;
    }

    // ---- the index and the frame file ----

    bool index() {
        const std::string& ind = files_.index;
        const std::string& frm = files_.text;
        if (ind.size() % kEntryBytes != 0) {
            error(".IND",
                  "the index has " + std::to_string(ind.size()) + " bytes, not a whole number of 9-byte entries");
            return false;
        }
        // Keyed by offset so that iteration follows the file, whatever order the frame numbers
        // have. If two entries share an offset the later one replaces the earlier, which
        // required() then reports as missing if the course uses it.
        std::map<std::size_t, int> byOffset;
        for (std::size_t n = 0; n * kEntryBytes < ind.size(); ++n) {
            const std::string entry = ind.substr(n * kEntryBytes, kEntryBytes);
            const std::string digits = entry.substr(0, kEntryDigits);
            const std::size_t first = digits.find_first_not_of(' ');
            // Leading blanks are skipped, but a blank after the first digit fails. The minus is
            // let through because an entry may hold -1.
            const bool wellFormed = first != std::string::npos &&
                                    std::all_of(digits.begin() + static_cast<long>(first), digits.end(), [](char c) {
                                        return std::isdigit(static_cast<unsigned char>(c)) || c == '-';
                                    });
            if (!wellFormed || entry.substr(kEntryDigits) != "\r\n") {
                error(".IND", "entry " + std::to_string(n) + " is not 7 right-aligned digits and CR LF");
                continue;
            }
            const int offset = decimal(digits);
            // An offset of -1 marks a number without a frame, so it is no fault here; required()
            // decides whether the course needs that frame.
            if (offset == -1) continue;
            // The sign is tested before the cast, as a negative offset would turn into a huge
            // unsigned one.
            if (offset < 0 || static_cast<std::size_t>(offset) >= frm.size()) {
                error(".IND", "entry " + std::to_string(n) + " points outside the frame file");
                continue;
            }
            byOffset[static_cast<std::size_t>(offset)] = static_cast<int>(n);
        }
        if (!byOffset.empty() && byOffset.begin()->first != 0)
            error(".FRM", "the first bytes of the frame file belong to no frame");
        // A frame's bytes run from its offset to the next higher offset, or to the end of the file
        // for the last one.
        for (auto at = byOffset.begin(); at != byOffset.end(); ++at) {
            const auto next = std::next(at);
            const std::size_t end = next == byOffset.end() ? frm.size() : next->first;
            const std::size_t stop = frm.find(static_cast<char>(terminator_), at->first);
            // A terminator found at or past the end belongs to a later frame, so this one has none
            // of its own.
            if (stop == std::string::npos || stop >= end) {
                error(".FRM", frameName(at->second) + " has no terminator before the next frame");
                continue;
            }
            // The terminator must be the frame's last byte. With a frame at 0 and the next at 100,
            // a terminator at 99 fits; one at 60 leaves 100 - 60 - 1 = 39 bytes unread. The text
            // before it is kept all the same, so the later checks still see the frame.
            if (stop + 1 != end)
                error(".FRM", "a terminator inside " + frameName(at->second) + " cuts it short; " +
                                  std::to_string(end - stop - 1) + " bytes after it are never shown");
            frames_[at->second] = frm.substr(at->first, stop - at->first);
        }
        return true;
    }

    // The length counts stored bytes, so highlight marks and CR LF pairs use up the limit along
    // with the printed characters.
    void frameBytes(int n, const std::string& text) {
        if (text.size() > kFrameTextLimit)
            error(".FRM", frameName(n) + " has " + std::to_string(text.size()) + " characters; a frame holds 1920");
        int marks = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            // The mark is tested first because it is itself a control code, which the last branch
            // would report.
            if (c == mark_) {
                ++marks;
            } else if (c == '\r') {
                if (i + 1 >= text.size() || text[i + 1] != '\n')
                    error(".FRM", frameName(n) + " has a CR without its LF");
            } else if (c == '\n') {
                if (i == 0 || text[i - 1] != '\r') error(".FRM", frameName(n) + " has an LF without a CR before it");
            } else if (c < ' ') {
                error(".FRM", frameName(n) + " holds the control code " + std::to_string(c));
            }
        }
        // showFrame() toggles the highlight at each mark, so an odd count would leave it on to the
        // end of the frame.
        if (marks % 2 != 0)
            error(".FRM", frameName(n) + " has an unbalanced highlight mark (" + std::to_string(marks) + " marks)");
    }

    // Compares both ways: every frame the course lists must be in the file, and every frame in the
    // file must be one the course has a use for.
    void required() {
        for (const auto& [n, use] : kvframes::courseFrames())
            if (frames_.count(n) == 0) error(".FRM", frameName(n) + " is missing; the course shows it");
        for (const auto& [n, text] : frames_)
            if (!kvframes::useOf(n)) error(".FRM", "frame " + std::to_string(n) + " is not one the course shows");
    }

    // ---- where each frame is shown ----

    kvframes::KeepClear keepClear(const FrameUse& use) const {
        // Only the two quantitative roles have figure cells to avoid; other frames get a default
        // KeepClear. Figure index 0 goes with the first frame and 1 with the second.
        if (use.role != Role::QuantitativeFirst && use.role != Role::QuantitativeSecond) return {};
        const course::Question* source =
            sources_.sections[static_cast<std::size_t>(use.section - 1)].question(use.question);
        return kvframes::figureCells(use.section, use.question, use.role == Role::QuantitativeSecond ? 1 : 0, source);
    }

    void shown(int n, const std::string& text) {
        const auto use = kvframes::useOf(n);
        if (!use) return;
        const kvframes::Place place = kvframes::placeOf(*use);
        if (!place.shown()) return;
        // The window reaches down to the prompt row when that lies below the last text row.
        const int lastRow = std::max(place.lastRow, place.promptRow);
        const kvframes::KeepClear clear = keepClear(*use);
        for (const ShownCell& c : showFrame(text, place.row, place.column, mark_)) {
            const std::string cell = "row " + std::to_string(c.row) + ", column " + std::to_string(c.column);
            std::string fault;
            // Only the far edges need testing, because showFrame() starts at the window's first
            // row and column and never moves above or left of them.
            if (c.row > lastRow || c.column > place.lastColumn || c.column >= place.screenColumns)
                fault = " writes on " + cell + ", outside its window (rows " + std::to_string(place.row) + "-" +
                        std::to_string(lastRow) + ", columns " + std::to_string(place.column) + "-" +
                        std::to_string(place.lastColumn) + ")";
            else if (c.character != ' ' && clear.blocked(c.row, c.column))
                fault = " writes on " + cell + ", where its figure draws";
            if (!fault.empty()) {
                error(".FRM", frameName(n) + fault);
                // One fault a frame is enough: a line that runs over would otherwise be reported
                // again for each further cell.
                return;
            }
        }
    }

    // ---- keys, numbering, completeness ----

    const course::Section& section(int s) const { return sources_.sections[static_cast<std::size_t>(s - 1)]; }

    // The key frame holds one letter a question and nothing else, so question q is at index q - 1
    // and even a trailing CR LF counts as a wrong length.
    void keys(int s) {
        const auto at = frames_.find(kvframes::keyFrame(s));
        if (at == frames_.end()) return;
        const std::string& key = at->second;
        const int count = course::questionsInSection(s);
        if (static_cast<int>(key.size()) != count) {
            error(".FRM", frameName(at->first) + " has " + std::to_string(key.size()) + " letters for " +
                              std::to_string(count) + " questions");
            return;
        }
        for (int q = 1; q <= count; ++q) {
            const char c = key[static_cast<std::size_t>(q - 1)];
            // The highest letter depends on the question's type: four letters give 'A' + 4 - 1 =
            // 'D', so an E is refused there.
            const char last = static_cast<char>('A' + course::lettersOfType(course::typeOfQuestion(s, q)) - 1);
            if (c < 'A' || c > last)
                error(".FRM", frameName(at->first) + ": the key of question " + std::to_string(q) + " is '" +
                                  std::string(1, c) + "', not a letter A to " + std::string(1, last));
        }
    }

    // Gives 1 to 5 for A to E ('C' gives 3), and 0 when the key frame is missing, too short or
    // holds another character. It reports nothing, since keys() and required() already do.
    int keyOf(int s, int q) const {
        const auto at = frames_.find(kvframes::keyFrame(s));
        if (at == frames_.end() || static_cast<int>(at->second.size()) < q) return 0;
        const char c = at->second[static_cast<std::size_t>(q - 1)];
        return c >= 'A' && c <= 'E' ? c - 'A' + 1 : 0;
    }

    void reach(int n, int s, int q, std::set<int>& reached) {
        // Recorded even when the frame is missing, because this set holds what the arithmetic
        // reaches, not what the file contains.
        reached.insert(n);
        if (frames_.count(n) == 0)
            error(".FRM", "the course shows frame " + std::to_string(n) + " for question " + std::to_string(q) +
                              " of Section " + course::romanNumeral(s) + ", but there is none");
    }

    // Works out, as the course does, every frame it can show for the section,
    // and holds that against the frames the section has.
    void numbering(int s) {
        std::set<int> reached;
        const Kind kind = course::kindOfSection(s);
        for (int q = 1; q <= course::questionsInSection(s); ++q) {
            const int f = explanationFrame(s, q);
            reach(f, s, q, reached);
            // The key is passed as 0 because verbal choice frames do not depend on it; the keyed
            // letter has a frame too. Question 1 of Section 1 has F = 1 and letters 1 to 5 reach 2
            // to 6, just before question 2 at 7.
            if (kind == Kind::Verbal) {
                for (int letter = 1; letter <= course::kLetters; ++letter)
                    reach(choiceFrameShown(s, q, 0, letter), s, q, reached);
            } else if (kind == Kind::Analytical && offersChoices(s, q)) {
                choices(s, q, f, reached);
            } else if (kind == Kind::Quantitative && secondFrame(s, q) != 0) {
                reach(secondFrame(s, q), s, q, reached);
            }
        }
        if (sharedFrameShown(s) != 0) reach(sharedFrameShown(s), s, 0, reached);
        // The reverse check finds listed frames that the arithmetic skips. Answer keys are exempt,
        // as no explanation or choice number leads to them.
        for (const auto& [n, use] : kvframes::courseFrames())
            if (use.section == s && use.role != Role::AnswerKey && reached.count(n) == 0)
                error(".FRM", frameName(n) + " is never shown: the course's arithmetic does not reach it");
    }

    void choices(int s, int q, int f, std::set<int>& reached) {
        const int key = keyOf(s, q);
        if (key == 0) {  // no letter (reported with the keys): its frames must still be there
            // choiceFrameShown() cannot be used with key 0: it would take every letter as after
            // the key and give F itself for letter 1.
            for (int n = 1; n <= 4; ++n) reach(f + n, s, q, reached);
            return;
        }
        for (int letter = 1; letter <= course::kLetters; ++letter) {
            const int shown = choiceFrameShown(s, q, key, letter);
            // The keyed letter yields 0, meaning no frame, so it must be skipped before the range
            // test below.
            if (letter == key) continue;
            if (shown <= f || shown > f + 4)
                error(".FRM", "the choice frame of letter " + std::string(1, static_cast<char>('A' + letter - 1)) +
                                  " of question " + std::to_string(q) + " lies outside the question's frames");
            reach(shown, s, q, reached);
        }
    }

    // The placeholder phrase is a fault only once the sources mark the section complete; until
    // then unwritten frames may stand. Missing frames are passed over here, as required() reports
    // them.
    void completeness(int s) {
        if (!section(s).complete) return;
        for (const auto& [n, use] : kvframes::courseFrames()) {
            if (use.section != s || use.role == Role::AnswerKey) continue;
            const auto at = frames_.find(n);
            if (at != frames_.end() && at->second.find(kvframes::kNotWrittenPhrase) != std::string::npos)
                error(".FRM",
                      frameName(n) + " is not written, but Section " + course::romanNumeral(s) + " is marked complete");
        }
    }

    // ---- conversion tables ----

    void conversion(int n, Kind kind, bool percentiles) {
        // Reads a table of the form @200@, CR LF, @210@ and so on, where part k is the converted
        // value of raw score k. A fault in the form ends the check, since the positions after it
        // could not be trusted; faults in the values do not.
        const auto at = frames_.find(n);
        if (at == frames_.end()) return;
        const std::string& text = at->second;
        std::vector<int> values;
        std::size_t i = 0;
        while (i < text.size()) {
            // The separator is expected before each part but the first, so the text must end right
            // after the last closing @.
            if (!values.empty()) {
                if (text.compare(i, 2, "\r\n") != 0)
                    return error(".FRM", frameName(n) + ": parts must stand one a line");
                i += 2;
            }
            // After a trailing CR LF, i equals the text's size; find then returns npos and
            // indexing a const string there gives NUL, so the extra line is reported as a badly
            // written part.
            const std::size_t close = text.find('@', i + 1);
            if (text[i] != '@' || close == std::string::npos)
                return error(".FRM", frameName(n) + ": a part must be written @value@");
            const std::string part = text.substr(i + 1, close - i - 1);
            if (part.empty() || part.size() > kPartWidth || !std::all_of(part.begin(), part.end(), [](char c) {
                    return std::isdigit(static_cast<unsigned char>(c));
                }))
                return error(".FRM", frameName(n) + ": part " + std::to_string(values.size()) + " is '" + part +
                                         "', not a number of 1 to 4 digits");
            values.push_back(decimal(part));
            i = close + 1;
        }
        // Raw scores start at 0, so a highest score of 60 would need 61 parts. An empty frame
        // skips the loop above and is reported here with 0 parts.
        const int most = course::mostRight(kind);
        if (static_cast<int>(values.size()) != most + 1)
            error(".FRM", frameName(n) + " has " + std::to_string(values.size()) + " parts; raw scores 0 to " +
                              std::to_string(most) + " need " + std::to_string(most + 1));
        for (std::size_t k = 0; k < values.size(); ++k) {
            const int v = values[k];
            // Scaled scores must also be multiples of ten: 200 and 210 pass, 205 does not.
            const bool inRange = percentiles ? v >= kLowestPercentile && v <= kHighestPercentile
                                             : v >= kLowestScaled && v <= kHighestScaled && v % kScaledStep == 0;
            if (!inRange)
                error(".FRM", frameName(n) + ": part " + std::to_string(k) + " is " + std::to_string(v) +
                                  (percentiles ? ", not a rank 1 to 99" : ", not a score 200 to 800 in tens"));
            // Neighboring raw scores may convert to the same value; only a drop is a fault.
            if (k > 0 && v < values[k - 1])
                error(".FRM", frameName(n) + ": raw score " + std::to_string(k) + " converts to less than raw score " +
                                  std::to_string(k - 1));
        }
    }
};

}  // namespace

// An unreadable file is reported and its string left unfilled, and the other files are still read.
// With empty settings, lintCourse() stops at the length check; an empty index passes the size test
// and leaves every listed frame missing.
CourseFiles readCourseFiles(const std::string& directory, const std::string& base, course::Diagnostics& diagnostics) {
    CourseFiles files;
    const std::string stem = directory + "/" + base;
    auto read = [&](const char* extension, std::string& into) {
        if (auto bytes = course::readWholeFile(stem + extension))
            into = *bytes;
        else
            diagnostics.error({stem + extension, 0}, "cannot read this course file");
    };
    read(".CFG", files.settings);
    read(".FRM", files.text);
    read(".IND", files.index);
    return files;
}

// The sources must hold an element for each of the course's sections, in order, because the checks
// index section s at s - 1 without testing the size.
void lintCourse(const course::Course& sources, const CourseFiles& files, course::Diagnostics& diagnostics) {
    Lint(sources, files, diagnostics).run();
}

}  // namespace kvlint
