/*
 * Turns a parsed course into a map from frame number to finished text. Control runs from
 * compileCourse through Compiler::run to the sections with their questions, then to the loose
 * frames, and both end in frame(), which checks the number, lays the text out, adds a heading and
 * stores the result. Answer keys and conversion tables go straight into the map, since they are
 * data with no place on the screen. A frame that fails adds to the diagnostics and is left out
 * while the rest go on. The output's bytes must be set before the run, because the layout reads
 * them.
 */
#include "tools/frames/compile.h"

#include <cstring>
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
// The label "(A) " is four cells, so after an indent of 4 a choice's words start at 8 and its
// further rows line up under them.
constexpr int kChoiceTextIndent = 8;
constexpr int kWideNumber = 10;                // from here the number takes both cells
constexpr std::size_t kFrameTextLimit = 1920;  // the player's FrameBuffer

Text note(const std::string& file, const std::string& words) {
    Text t;
    t.where = {file, 0};
    Paragraph p;
    p.lines.push_back({0, words});
    t.paragraphs.push_back(p);
    return t;
}

// The cells a laid-out row takes on the screen: every byte one cell, except
// a highlight mark before one of ) * + , - . : ; < = > ?, which shows none.
int cellsOf(const std::string& row, unsigned char mark) {
    int cells = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        // With a mark of ~ the row "a~=b" is four bytes but three cells, while in "a~b" the mark
        // shows and all three count. A mark at the very end of the row has nothing after it and
        // counts as a cell.
        const bool silent = static_cast<unsigned char>(row[i]) == mark && i + 1 < row.size() &&
                            std::strchr(")*+,-.:;<=>?", row[i + 1]) != nullptr;
        cells += silent ? 0 : 1;
    }
    return cells;
}

// Cells kept between an explanation's first row and the question heading beside it.
constexpr int kHeadingGap = 2;

std::string questionWords(const Section& s, int question) {
    return "question " + std::to_string(question) + " of Section " + course::romanNumeral(s.number);
}

class Compiler {
  public:
    Compiler(const course::Course& course, CompiledCourse& out, course::Diagnostics& diagnostics)
        : course_(course), out_(out), diagnostics_(diagnostics) {}

    void run() {
        // Sections come first, so when a loose frame reuses a number that a section has filled,
        // the section's text stays and the loose frame is the one reported.
        for (const Section& s : course_.sections) section(s);
        for (const auto& f : course_.frames) frame(f.number, f.text, nullptr);
        for (const auto& table : course_.conversions) {
            // One table fills two frames from the same rows, such as 781 and 784 for the
            // quantitative kind.
            out_.frames[scaledFrame(table.kind)] = conversionFrame(table, false);
            out_.frames[percentileFrame(table.kind)] = conversionFrame(table, true);
        }
    }

  private:
    const course::Course& course_;
    CompiledCourse& out_;
    course::Diagnostics& diagnostics_;
    // Inserting into a std::map leaves its other elements in place, so references handed out by
    // keepClear stay good while more figures are added.
    std::map<std::tuple<int, int, int>, KeepClear> figures_;

    const KeepClear& keepClear(int section, int question, int part, const Question* source) {
        // The source is not part of the key: the first call for a question and part settles the
        // cells, so later calls must pass the same question.
        const auto key = std::make_tuple(section, question, part);
        auto at = figures_.find(key);
        // figureCells draws the figure and reads the whole screen back, so it runs just on a miss.
        if (at == figures_.end()) at = figures_.emplace(key, figureCells(section, question, part, source)).first;
        return at->second;
    }

    // Heads the frame with `heading` ("Question 12"): at the right end of its
    // first row where the row and the figure leave room, else (where no
    // figure is drawn) as a row of its own above the text. The student often reads an explanation long
    // after working the question, and the analytical and quantitative screens
    // show no question text (a verbal explanation stands under its question,
    // number and all).
    void frame(int number, const Text& text, const KeepClear* clear, const std::string& heading = "") {
        // A number outside the course's table has no window to be laid out for, so it is turned
        // away first.
        const auto use = useOf(number);
        if (!use) {
            diagnostics_.error(text.where, "frame " + std::to_string(number) + " is not one the course shows");
            return;
        }
        // The first text keeps the number. A frame that failed earlier was not stored, so a second
        // try at it is not taken for a duplicate.
        if (out_.frames.count(number) != 0) {
            diagnostics_.error(text.where, "frame " + std::to_string(number) + " is made twice");
            return;
        }
        const Place place = placeOf(*use);
        const std::string what = "frame " + std::to_string(number) + " (" + describeUse(*use) + ")";
        std::vector<std::string> rows;
        // Gives the reference below something to bind to when the caller has no figure.
        static const KeepClear kNothing;
        const KeepClear& cells = clear != nullptr ? *clear : kNothing;
        if (!layOutText(text, place, cells, out_.bytes, what, rows, diagnostics_)) return;
        // headRows may replace the rows altogether, so the frame's text is made after it.
        if (!heading.empty() && !headRows(heading, text, place, cells, what, rows)) return;
        const std::string made = frameText(rows, place);
        // The limit applies to the finished text, with the heading and its padding counted in.
        if (made.size() > kFrameTextLimit) {
            diagnostics_.error(text.where, what + ": " + std::to_string(made.size()) + " characters; a frame holds " +
                                               std::to_string(kFrameTextLimit));
            return;
        }
        out_.frames[number] = made;
    }

    // Tries three ways in turn: the rows as they are, the text laid out again with a shorter first
    // row, and a row above the text. `rows` changes just when one of them works; false means that
    // the failure has been reported.
    bool headRows(const std::string& heading, const Text& text, const Place& place, const KeepClear& cells,
                  const std::string& what, std::vector<std::string>& rows) {
        const int width = static_cast<int>(heading.size());
        // For "Question 12" in the analytical window, which ends at column 76, this is 76 - 11 + 1
        // = 66.
        const int start = place.lastColumn - width + 1;  // right-aligned in the window
        auto freeAt = [&](int screenRow, int from) {
            for (int c = from; c <= place.lastColumn; ++c)
                if (cells.blocked(screenRow, c)) return false;
            return true;
        };
        // Counted in cells, because bytes would include silent marks; the padding would then come
        // out short and the heading would stand left of its column.
        const int used = rows.empty() ? 0 : cellsOf(rows[0], out_.bytes.highlightMark);
        // place.column + used is the first cell after the text. With column 3 and start 66, a row
        // of 61 cells passes (3 + 61 + 2 = 66) and one of 62 does not.
        if (rows.empty() || (place.column + used + kHeadingGap <= start && freeAt(place.row, start))) {
            if (rows.empty()) rows.emplace_back();
            rows[0].append(static_cast<std::size_t>(start - place.column - used), ' ');
            rows[0] += heading;
            return true;
        }
        // The first row's words wrapped short of it, as around a figure.
        {
            // A copy, because `cells` may be the cached figure. In the quantitative window, which
            // ends at column 39, "Question 12" starts at 29, so columns 27 to 39 of the first row
            // are blocked and the words wrap before them.
            KeepClear narrowed = cells;
            for (int c = start - kHeadingGap; c <= place.lastColumn; ++c) narrowed.add(place.row, c);
            // Errors of a trial layout are dropped, since a failure here just leads on to the next
            // way.
            course::Diagnostics quiet;
            std::vector<std::string> again;
            // The new first row is measured again: KeepClear::add ignores cells outside its grid,
            // so the blocking may have shortened nothing.
            if (freeAt(place.row, start) && layOutText(text, place, narrowed, out_.bytes, what, again, quiet) &&
                !again.empty() && place.column + cellsOf(again[0], out_.bytes.highlightMark) + kHeadingGap <= start) {
                rows = std::move(again);
                rows[0].append(
                    static_cast<std::size_t>(start - place.column - cellsOf(rows[0], out_.bytes.highlightMark)), ' ');
                rows[0] += heading;
                return true;
            }
        }
        // A row of its own above the text, when the text still fits under it;
        // not over a figure, whose labels stand on the rows the author put
        // them on and would move one row off their points.
        if (cells.any()) return noRoom(heading, text, what, width);
        Text headed;
        headed.where = text.where;
        course::Paragraph line;
        // Verbatim keeps the leading spaces that carry the heading to its column.
        line.form = course::Paragraph::Form::Verbatim;
        line.lines.push_back(
            {text.where.line, std::string(static_cast<std::size_t>(start - place.column), ' ') + heading});
        headed.paragraphs.push_back(line);
        for (const auto& p : text.paragraphs) headed.paragraphs.push_back(p);
        // Index 1 is the text's own first paragraph, which must exist; it now follows the heading
        // with no space between.
        headed.paragraphs[1].spaceBefore = false;
        course::Diagnostics quiet;
        std::vector<std::string> again;
        if (freeAt(place.row, start) && layOutText(headed, place, cells, out_.bytes, what, again, quiet)) {
            rows = std::move(again);
            return true;
        }
        return noRoom(heading, text, what, width, " or a row for it above the text");
    }

    // Every explanation carries its question's number; a frame without room
    // for it is a fault of the text, like one that does not fit.
    bool noRoom(const std::string& heading, const Text& text, const std::string& what, int width,
                const std::string& orElse = "") {
        // For "Question 12" the message asks for 13 cells: 11 characters and the gap of 2.
        diagnostics_.error(text.where, what + ": no room for the heading \"" + heading +
                                           "\": leave the right end of the first row free (" +
                                           std::to_string(width + kHeadingGap) + " cells)" +
                                           (orElse.empty() ? "" : "," + orElse));
        return false;
    }

    void section(const Section& s) {
        std::string keys;
        // Goes by the number of questions the section has, not by those written, so the key string
        // holds one letter for each and question q is at index q - 1.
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
        // Zero means that the section has no shared frame, as with verbal and analytical ones.
        if (const int shared = sharedFrame(s.number)) {
            const course::FrameSource* written = s.frame(shared);
            // Question 0 has no entry in the figure table and no source is passed, so these cells
            // are all free.
            const KeepClear& none = keepClear(s.number, 0, 0, nullptr);
            frame(shared,
                  written != nullptr ? written->text
                                     : note(s.file, "The introduction to the data questions is " +
                                                        std::string(kNotWrittenPhrase) + "."),
                  &none);
        }
    }

    Text orNote(const Text& text, const Section& s, int q) {
        // This also covers a written question that lacks one part, so that part's frame is still
        // made.
        if (text.present()) return text;
        return note(s.file, "This part of " + questionWords(s, q) + " is " + kNotWrittenPhrase + ".");
    }

    void verbal(const Section& s, int q, const Question* source) {
        const int f = questionFrame(s.number, q);
        if (source == nullptr) {
            frame(f, note(s.file, "The text of " + questionWords(s, q) + " is " + kNotWrittenPhrase + "."), nullptr);
        } else {
            // A question frame written out in full wins over the one put together from stem and
            // choices.
            frame(f, source->questionFrame.present() ? source->questionFrame : composeVerbalQuestion(*source), nullptr);
        }
        // Runs for an unwritten question too; `empty` then becomes a note in each choice frame.
        for (int n = 0; n < course::kLetters; ++n) {
            const Text empty;
            frame(f + n + 1,
                  orNote(source != nullptr ? source->explainChoice[static_cast<std::size_t>(n)] : empty, s, q),
                  nullptr);
        }
    }

    void analytical(const Section& s, int q, const Question* source) {
        const int f = questionFrame(s.number, q);
        const Text empty;
        const std::string heading = "Question " + std::to_string(q);
        frame(f, orNote(source != nullptr ? source->explanation : empty, s, q), nullptr, heading);
        if (!course::hasChoiceFrames(s.number, q)) return;
        // Without a key there is no telling which letter goes without a frame, so the four numbers
        // after F get notes, even if some choices are explained.
        if (source == nullptr || source->key == 0) {
            for (int n = 1; n <= 4; ++n) frame(f + n, orNote(empty, s, q), nullptr, heading);
            return;
        }
        for (int n = 0; n < course::kLetters; ++n) {
            const char letter = static_cast<char>('A' + n);
            // With key B the letters A, C, D and E go to F + 1, F + 2, F + 3 and F + 4. The key
            // itself must be skipped, because choiceFrame would give it C's number.
            if (letter == source->key) continue;
            frame(choiceFrame(s.number, q, source->key, letter),
                  orNote(source->explainChoice[static_cast<std::size_t>(n)], s, q), nullptr, heading);
        }
    }

    void quantitative(const Section& s, int q, const Question* source) {
        const int f = questionFrame(s.number, q);
        const Text empty;
        const std::string heading = "Question " + std::to_string(q);
        frame(f, orNote(source != nullptr ? source->explanation : empty, s, q), &keepClear(s.number, q, 0, source),
              heading);
        // Part 1 looks up its own figure, so the second frame is not laid out around the first
        // one's cells.
        if (course::hasSecondFrame(s.number, q))
            frame(f + 1, orNote(source != nullptr ? source->explanation2 : empty, s, q),
                  &keepClear(s.number, q, 1, source), heading);
    }
};

Paragraph labelled(Paragraph p, const std::string& label, int firstIndent, int hangingIndent) {
    // The paragraph must have at least one line. `p` is a copy, so the course's source stays as it
    // was.
    p.lines.front().text = label + p.lines.front().text;
    p.firstIndent = firstIndent;
    p.hangingIndent = hangingIndent;
    return p;
}

// A paragraph under a label: flowing text hangs at `indent`, verbatim lines stand there.
void addUnder(Text& t, const Text& source, const std::string& label, int labelIndent, int indent, bool spaceBefore) {
    // A source without paragraphs adds nothing, not even its label.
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
        // The labelled line starts at labelIndent and the others at indent, so a verbatim
        // paragraph becomes two.
        Paragraph first = p, rest = p;
        first.lines.resize(1);
        rest.lines.erase(rest.lines.begin());
        // The halves were one paragraph, so no space may open between them.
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
    // Both widths bring the stem to cell 4: "7. " is three cells after an indent of 1, and "12. "
    // is four after 0.
    addUnder(t, q.stem, number, q.number < kWideNumber ? 1 : 0, kStemIndent, false);
    for (int n = 0; n < course::kLetters; ++n) {
        const std::string label = std::string("(") + static_cast<char>('A' + n) + ") ";
        // Only the first choice asks for space before it, which sets the list off from the stem.
        addUnder(t, q.choices[static_cast<std::size_t>(n)], label, kChoiceIndent, kChoiceTextIndent, n == 0);
    }
    return t;
}

std::string conversionFrame(const course::ConversionTable& table, bool percentiles) {
    std::string text;
    for (const auto& row : table.rows) {
        // The separator goes before each row but the first, so the text does not end in one: 20
        // and 21 give @20@, CR LF, @21@.
        if (!text.empty()) text += "\r\n";
        text += "@" + std::to_string(percentiles ? row.percentile : row.scaled) + "@";
    }
    return text;
}

bool compileCourse(const course::Course& course, const course::CourseSettings& settings, CompiledCourse& out,
                   course::Diagnostics& diagnostics) {
    // The diagnostics may already hold entries from earlier work, so success means that the count
    // did not grow, not that it is zero.
    const std::size_t before = diagnostics.count();
    // Frames left from an earlier run would make frame() report their numbers as made twice.
    out.frames.clear();
    out.bytes = {settings.highlightMark, settings.frameTerminator};
    out.settings = settings.record;
    Compiler(course, out, diagnostics).run();
    return diagnostics.count() == before;
}

}  // namespace kvframes
