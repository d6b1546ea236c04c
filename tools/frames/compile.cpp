#include "tools/frames/compile.h"

#include <map>
#include <tuple>

namespace kvframes {
namespace {

using course::Kind;
using course::Paragraph;
using course::Question;
using course::Section;
using course::Text;

constexpr int kStemIndent = 4;    // the stem's rows stand under its first word
constexpr int kChoiceIndent = 4;  // "(A)" under the stem
constexpr int kChoiceTextIndent = 8;
constexpr int kWideNumber = 10;   // from here the number takes both cells
constexpr std::size_t kFrameTextLimit = 1920;  // the player's FrameBuffer

Text note(const std::string& file, const std::string& words) {
    Text t;
    t.where = {file, 0};
    Paragraph p;
    p.lines.push_back({0, words});
    t.paragraphs.push_back(p);
    return t;
}

std::string questionWords(const Section& s, int question) {
    return "question " + std::to_string(question) + " of Section " + course::romanNumeral(s.number);
}

class Compiler {
public:
    Compiler(const course::Course& course, CompiledCourse& out, course::Diagnostics& diagnostics)
        : course_(course), out_(out), diagnostics_(diagnostics) {}

    void run() {
        for (const Section& s : course_.sections) section(s);
        for (const auto& f : course_.frames) frame(f.number, f.text, nullptr);
        for (const auto& table : course_.conversions) {
            out_.frames[scaledFrame(table.kind)] = conversionFrame(table, false);
            out_.frames[percentileFrame(table.kind)] = conversionFrame(table, true);
        }
    }

private:
    const course::Course& course_;
    CompiledCourse& out_;
    course::Diagnostics& diagnostics_;
    std::map<std::tuple<int, int, int>, KeepClear> figures_;

    const KeepClear& keepClear(int section, int question, int part, const Question* source) {
        const auto key = std::make_tuple(section, question, part);
        auto at = figures_.find(key);
        if (at == figures_.end()) at = figures_.emplace(key, figureCells(section, question, part, source)).first;
        return at->second;
    }

    void frame(int number, const Text& text, const KeepClear* clear) {
        const auto use = useOf(number);
        if (!use) {
            diagnostics_.error(text.where, "frame " + std::to_string(number) + " is not one the course shows");
            return;
        }
        if (out_.frames.count(number) != 0) {
            diagnostics_.error(text.where, "frame " + std::to_string(number) + " is made twice");
            return;
        }
        const Place place = placeOf(*use);
        const std::string what = "frame " + std::to_string(number) + " (" + describeUse(*use) + ")";
        std::vector<std::string> rows;
        static const KeepClear kNothing;
        if (!layOutText(text, place, clear != nullptr ? *clear : kNothing, out_.bytes, what, rows, diagnostics_)) return;
        const std::string made = frameText(rows, place);
        if (made.size() > kFrameTextLimit) {
            diagnostics_.error(text.where, what + ": " + std::to_string(made.size()) + " characters; a frame holds " +
                                               std::to_string(kFrameTextLimit));
            return;
        }
        out_.frames[number] = made;
    }

    void section(const Section& s) {
        std::string keys;
        for (int q = 1; q <= course::questionsInSection(s.number); ++q) {
            const Question* source = s.question(q);
            keys += source != nullptr && source->key != 0 ? source->key : kPlaceholderKey;
            switch (s.kind) {
                case Kind::Verbal: verbal(s, q, source); break;
                case Kind::Analytical: analytical(s, q, source); break;
                case Kind::Quantitative: quantitative(s, q, source); break;
            }
        }
        out_.frames[keyFrame(s.number)] = keys;
        if (const int shared = sharedFrame(s.number)) {
            const course::FrameSource* written = s.frame(shared);
            const KeepClear& none = keepClear(s.number, 0, 0, nullptr);
            frame(shared, written != nullptr ? written->text
                                             : note(s.file, "The introduction to the data questions is " +
                                                                std::string(kNotWrittenPhrase) + "."),
                  &none);
        }
    }

    Text orNote(const Text& text, const Section& s, int q) {
        if (text.present()) return text;
        return note(s.file, "This part of " + questionWords(s, q) + " is " + kNotWrittenPhrase + ".");
    }

    void verbal(const Section& s, int q, const Question* source) {
        const int f = questionFrame(s.number, q);
        if (source == nullptr) {
            frame(f, note(s.file, "The text of " + questionWords(s, q) + " is " + kNotWrittenPhrase + "."), nullptr);
        } else {
            frame(f, source->questionFrame.present() ? source->questionFrame : composeVerbalQuestion(*source), nullptr);
        }
        for (int n = 0; n < course::kLetters; ++n) {
            const Text empty;
            frame(f + n + 1, orNote(source != nullptr ? source->explainChoice[static_cast<std::size_t>(n)] : empty, s, q),
                  nullptr);
        }
    }

    void analytical(const Section& s, int q, const Question* source) {
        const int f = questionFrame(s.number, q);
        const Text empty;
        frame(f, orNote(source != nullptr ? source->explanation : empty, s, q), nullptr);
        if (!course::hasChoiceFrames(s.number, q)) return;
        if (source == nullptr || source->key == 0) {
            for (int n = 1; n <= 4; ++n) frame(f + n, orNote(empty, s, q), nullptr);
            return;
        }
        for (int n = 0; n < course::kLetters; ++n) {
            const char letter = static_cast<char>('A' + n);
            if (letter == source->key) continue;
            frame(choiceFrame(s.number, q, source->key, letter), orNote(source->explainChoice[static_cast<std::size_t>(n)], s, q),
                  nullptr);
        }
    }

    void quantitative(const Section& s, int q, const Question* source) {
        const int f = questionFrame(s.number, q);
        const Text empty;
        frame(f, orNote(source != nullptr ? source->explanation : empty, s, q), &keepClear(s.number, q, 0, source));
        if (course::hasSecondFrame(s.number, q))
            frame(f + 1, orNote(source != nullptr ? source->explanation2 : empty, s, q), &keepClear(s.number, q, 1, source));
    }
};

Paragraph labelled(Paragraph p, const std::string& label, int firstIndent, int hangingIndent) {
    p.lines.front().text = label + p.lines.front().text;
    p.firstIndent = firstIndent;
    p.hangingIndent = hangingIndent;
    return p;
}

// A paragraph under a label: flowing text hangs at `indent`, verbatim lines stand there.
void addUnder(Text& t, const Text& source, const std::string& label, int labelIndent, int indent, bool spaceBefore) {
    for (std::size_t i = 0; i < source.paragraphs.size(); ++i) {
        Paragraph p = source.paragraphs[i];
        if (i == 0) p.spaceBefore = spaceBefore;
        if (i > 0 || label.empty()) {
            p.firstIndent = p.hangingIndent = indent;
            t.paragraphs.push_back(p);
            continue;
        }
        if (p.form == Paragraph::Form::Flowing) {
            t.paragraphs.push_back(labelled(p, label, labelIndent, indent));
            continue;
        }
        Paragraph first = p, rest = p;
        first.lines.resize(1);
        rest.lines.erase(rest.lines.begin());
        rest.spaceBefore = false;
        t.paragraphs.push_back(labelled(first, label, labelIndent, indent));
        if (!rest.lines.empty()) {
            rest.firstIndent = rest.hangingIndent = indent;
            t.paragraphs.push_back(rest);
        }
    }
}

}  // namespace

Text composeVerbalQuestion(const Question& q) {
    Text t;
    t.where = q.stem.where;
    const std::string number = std::to_string(q.number) + ". ";
    addUnder(t, q.stem, number, q.number < kWideNumber ? 1 : 0, kStemIndent, false);
    for (int n = 0; n < course::kLetters; ++n) {
        const std::string label = std::string("(") + static_cast<char>('A' + n) + ") ";
        addUnder(t, q.choices[static_cast<std::size_t>(n)], label, kChoiceIndent, kChoiceTextIndent, n == 0);
    }
    return t;
}

std::string conversionFrame(const course::ConversionTable& table, bool percentiles) {
    std::string text;
    for (const auto& row : table.rows) {
        if (!text.empty()) text += "\r\n";
        text += "@" + std::to_string(percentiles ? row.percentile : row.scaled) + "@";
    }
    return text;
}

bool compileCourse(const course::Course& course, const course::CourseSettings& settings, CompiledCourse& out,
                   course::Diagnostics& diagnostics) {
    const std::size_t before = diagnostics.count();
    out.frames.clear();
    out.bytes = {settings.highlightMark, settings.frameTerminator};
    out.settings = settings.record;
    Compiler(course, out, diagnostics).run();
    return diagnostics.count() == before;
}

}  // namespace kvframes
