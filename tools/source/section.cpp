// A section file: its header (section, complete), its questions, the booklet
// material the questions share, and the section's own frames.
#include <string>

#include "tools/source/fields.h"

namespace course {
namespace {

using fields::Field;
using fields::Record;
using Paragraph = course::Paragraph;

constexpr const char* kChoiceNames[kLetters] = {"A", "B", "C", "D", "E"};
constexpr const char* kExplainNames[kLetters] = {"explain A", "explain B", "explain C", "explain D", "explain E"};
// Both ends belong to the range; groupFits holds passages to this pair and displays to the next.
constexpr int kFirstReadingQuestion = 17, kLastReadingQuestion = 27;
constexpr int kFirstDataQuestion = 21, kLastDataQuestion = 25;
// Counts, not highest indexes: picture accepts rows 0 to 24 and columns 0 to 39.
constexpr int kPictureRows = 25, kPictureColumns = 40;

std::string questionName(int section, int n) {
    return "question " + std::to_string(n) + " of Section " + romanNumeral(section);
}

// The shared frame a section holds: the introduction to its data-interpretation questions.
int sectionFrameNumber(int section) { return section == 3 ? 274 : section == 6 ? 562 : 0; }

// Builds one Section from the parsed records. `result.kind` must be set before the first record is
// read, since it selects the field names, the group ranges and the frames of a question. Faults
// are reported and reading goes on, so the result may be partial and the caller has to look at
// `diagnostics`.
struct SectionReader {
    const std::string& path;
    int section;
    Diagnostics& diagnostics;
    Section result;

    void header(const std::vector<Field>& head) {
        fields::checkNames(head, {"section", "complete", "page rule"}, {}, "the section header", diagnostics);
        const Field* s = fields::find(head, "section");
        const Field* c = fields::find(head, "complete");
        std::string value;
        if (s == nullptr)
            diagnostics.error({path, 1},
                              std::string("the file must begin with 'section: ") + romanNumeral(section) + "'");
        else if (fields::scalar(*s, value, diagnostics) && value != romanNumeral(section))
            diagnostics.error(
                s->where, "this file holds Section " + std::string(romanNumeral(section)) + ", not '" + value + "'");
        if (c == nullptr) {
            diagnostics.error({path, 1}, "the header must say 'complete: yes' or 'complete: no'");
        } else if (fields::scalar(*c, value, diagnostics)) {
            if (value != "yes" && value != "no")
                diagnostics.error(c->where, "complete takes yes or no, not '" + value + "'");
            // A value other than yes counts as no, so a misspelt one is reported once and
            // checkComplete adds nothing to it.
            result.complete = value == "yes";
            result.completeWhere = c->where;
        }
        if (const Field* r = fields::find(head, "page rule"); r != nullptr && fields::scalar(*r, value, diagnostics)) {
            if (value != "waived") diagnostics.error(r->where, "page rule takes only 'waived', not '" + value + "'");
            result.pageRuleWaived = value == "waived";
            result.pageRuleWhere = r->where;
        }
    }

    // The list goes by the kind of section, not by the type of question: a comparison and a data
    // question get the same names, and booklet refuses those that do not suit the type. "figure"
    // and "picture" are absent because question passes them as repeatable.
    std::vector<std::string> questionFieldNames() const {
        std::vector<std::string> names{"type", "key"};
        auto add = [&](std::initializer_list<const char*> list) {
            names.insert(names.end(), list.begin(), list.end());
        };
        switch (result.kind) {
            case Kind::Verbal:
                add({"stem", "A", "B", "C", "D", "E", "question frame"});
                add({"explain A", "explain B", "explain C", "explain D", "explain E"});
                break;
            case Kind::Analytical:
                add({"stem", "A", "B", "C", "D", "E", "explanation"});
                add({"explain A", "explain B", "explain C", "explain D", "explain E"});
                break;
            case Kind::Quantitative:
                add({"stem", "A", "B", "C", "D", "E", "given", "column A", "column B", "explanation", "explanation 2"});
                break;
        }
        return names;
    }

    // An absent field gives an empty Text without a report, while one that is present but holds no
    // text is an error from fields::text.
    Text optionalText(const Record& r, const char* name) {
        const Field* f = fields::find(r.fields, name);
        return f == nullptr ? Text{} : fields::text(*f, diagnostics);
    }

    // A missing field has no line of its own, so the record's line is reported. The empty Text
    // returned lets the remaining fields still be checked.
    Text requiredText(const Record& r, const char* name, const std::string& what) {
        const Field* f = fields::find(r.fields, name);
        if (f == nullptr) {
            diagnostics.error(r.where, what + " needs the field '" + name + "'");
            return {};
        }
        return fields::text(*f, diagnostics);
    }

    // Serves rules finer than those of checkNames, which is given names by kind of section only.
    // The refused text is not read.
    void refuse(const Record& r, const char* name, const std::string& why) {
        if (const Field* f = fields::find(r.fields, name)) diagnostics.error(f->where, why);
    }

    // Has to run before booklet, which branches on q.type, and before analyticalFrames, which
    // compares q.key with each choice. A key that fails its checks is not stored, and
    // analyticalFrames takes 0 to mean that there is none.
    void typeAndKey(const Record& r, Question& q, const std::string& what) {
        std::string value;
        const QuestionType expected = typeOfQuestion(section, q.number);
        // Section and number decide the type; the file's `type` is only compared with it. Even
        // after a wrong or missing type line the later checks run against the expected type.
        q.type = expected;
        if (const Field* t = fields::find(r.fields, "type")) {
            if (fields::scalar(*t, value, diagnostics)) {
                const auto named = typeByName(value);
                if (!named)
                    diagnostics.error(t->where, "'" + value + "' is not a question type");
                else if (*named != expected)
                    diagnostics.error(t->where, what + " is of the type '" + std::string(typeName(expected)) +
                                                    "', not '" + value + "'");
            }
        } else {
            diagnostics.error(r.where, what + " needs 'type: " + typeName(expected) + "'");
        }
        const Field* k = fields::find(r.fields, "key");
        if (k == nullptr) {
            diagnostics.error(r.where, what + " has no key (key: the letter of the correct answer)");
            return;
        }
        q.keyWhere = k->where;
        if (!fields::scalar(*k, value, diagnostics)) return;
        // The last letter depends on the type: four letters give 'A' + 4 - 1 = 'D', five give 'E'.
        const char last = static_cast<char>('A' + lettersOfType(expected) - 1);
        if (value.size() != 1 || value[0] < 'A' || value[0] > last) {
            diagnostics.error(
                k->where, "the key must be one capital letter A to " + std::string(1, last) + ", not '" + value + "'");
            return;
        }
        q.key = value[0];
    }

    // Reads what the booklet prints. A comparison has two columns and perhaps a `given`, every
    // other type a stem and its choices; fields of the other layout are reported rather than
    // silently ignored.
    void booklet(const Record& r, Question& q, const std::string& what) {
        if (q.type == QuestionType::QuantitativeComparison) {
            for (const char* name : {"stem", "A", "B", "C", "D", "E"})
                refuse(r, name,
                       "a quantitative comparison prints its two columns, not '" + std::string(name) +
                           "' (the four answers are the same for every comparison)");
            q.given = optionalText(r, "given");
            q.columnA = requiredText(r, "column A", what);
            q.columnB = requiredText(r, "column B", what);
        } else {
            for (const char* name : {"given", "column A", "column B"})
                refuse(r, name, "only quantitative comparisons have '" + std::string(name) + "'");
            q.stem = requiredText(r, "stem", what);
            for (int i = 0; i < kLetters; ++i)
                q.choices[static_cast<std::size_t>(i)] = requiredText(r, kChoiceNames[i], what);
        }
        // Explanations and frame texts do not pass this check, because it holds for printed text
        // only.
        for (const Text* t : {&q.stem, &q.given, &q.columnA, &q.columnB}) fields::checkNoHighlight(*t, diagnostics);
        for (const auto& c : q.choices) fields::checkNoHighlight(c, diagnostics);
        for (const Field* f : fields::findAll(r.fields, "figure")) {
            q.figures.push_back(fields::text(*f, diagnostics));
            fields::checkNoHighlight(q.figures.back(), diagnostics);
        }
    }

    // Every choice needs an explanation here, the key's included, unlike in analyticalFrames; only
    // the question frame may be left out.
    void verbalFrames(const Record& r, Question& q, const std::string& what) {
        q.questionFrame = optionalText(r, "question frame");
        for (int i = 0; i < kLetters; ++i)
            q.explainChoice[static_cast<std::size_t>(i)] = requiredText(r, kExplainNames[i], what);
    }

    // The key gets no choice explanation: with key C, those for A, B, D and E are required and
    // "explain C" is an error. Where hasChoiceFrames says no, all of them are refused.
    void analyticalFrames(const Record& r, Question& q, const std::string& what) {
        q.explanation = requiredText(r, "explanation", what);
        const bool offered = hasChoiceFrames(section, q.number);
        for (int i = 0; i < kLetters; ++i) {
            const Field* f = fields::find(r.fields, kExplainNames[i]);
            const char letter = static_cast<char>('A' + i);
            if (!offered) {
                if (f != nullptr) diagnostics.error(f->where, "the course offers no choice explanations for " + what);
            } else if (letter == q.key) {
                if (f != nullptr)
                    diagnostics.error(f->where, "choice " + std::string(1, letter) +
                                                    " is the key; only the four wrong choices have frames");
            } else if (q.key != 0) {
                // Without a valid key there is no telling which choices are the wrong ones, so
                // none is demanded and the key's own error stands alone.
                q.explainChoice[static_cast<std::size_t>(i)] = requiredText(r, kExplainNames[i], what);
            }
        }
    }

    // Turns one `picture` value into a rectangle that includes its end cells. The example below
    // gives top 3, bottom 9, left 20 and right 38; "rows 5, columns 7" is a single cell. A refused
    // value adds nothing to q.pictures.
    void picture(const Field& f, Question& q) {
        // "rows 3-9, columns 20-38"
        std::string value;
        if (!fields::scalar(f, value, diagnostics)) return;
        const std::size_t comma = value.find(',');
        CellRectangle cells;
        cells.where = f.where;
        // Matches the word and one blank, then parses the rest: " columns 20-38" loses its leading
        // blank, "columns " takes eight characters and "20-38" goes to parseRange. The comparison
        // comes first, so substr cannot start beyond the end of a shorter text.
        auto part = [&](std::string text, const char* word, int& first, int& last) {
            while (!text.empty() && text.front() == ' ') text.erase(text.begin());
            const std::string w = word;
            return text.compare(0, w.size() + 1, w + " ") == 0 &&
                   reader::parseRange(text.substr(w.size() + 1), first, last);
        };
        const bool ok = comma != std::string::npos && part(value.substr(0, comma), "rows", cells.top, cells.bottom) &&
                        part(value.substr(comma + 1), "columns", cells.left, cells.right);
        // `ok` is tested first, because after a failed parse the four ends may not all have been
        // set. parseRange does not order the ends, so "rows 9-3" is turned down here.
        if (!ok || cells.top > cells.bottom || cells.left > cells.right || cells.top < 0 ||
            cells.bottom >= kPictureRows || cells.left < 0 || cells.right >= kPictureColumns) {
            diagnostics.error(f.where,
                              "write the picture's cells as 'rows 3-9, columns 20-38' (rows 0-24, columns 0-39)");
            return;
        }
        q.pictures.push_back(cells);
    }

    // A second explanation is either required or refused, as hasSecondFrame decides, and never
    // optional. Pictures follow the same pattern with hasPictureFigure, but one question may
    // declare several rectangles.
    void quantitativeFrames(const Record& r, Question& q, const std::string& what) {
        q.explanation = requiredText(r, "explanation", what);
        if (hasSecondFrame(section, q.number))
            q.explanation2 = requiredText(r, "explanation 2", what);
        else
            refuse(r, "explanation 2", "the course shows one frame for " + what + "; it has no 'explanation 2'");
        const auto pictures = fields::findAll(r.fields, "picture");
        if (!hasPictureFigure(section, q.number)) {
            if (!pictures.empty())
                diagnostics.error(pictures[0]->where, "the figure of " + what +
                                                          " is not a picture file; only "
                                                          "questions 7 and 9 of Section VI have one");
            return;
        }
        for (const Field* f : pictures) picture(*f, q);
        if (pictures.empty())
            diagnostics.error(r.where, what +
                                           " has a picture: declare the cells it covers with "
                                           "'picture: rows a-b, columns c-d'");
    }

    // A bad or repeated number drops the whole record, so the first record of a number stays.
    // Later faults are reported but the question is still stored, and checkComplete does not also
    // call it unwritten.
    void question(const Record& r) {
        Question q;
        q.where = r.where;
        if (!reader::parseNumber(r.argument, q.number) || q.number < 1 || q.number > questionsInSection(section)) {
            diagnostics.error(r.where, "Section " + std::string(romanNumeral(section)) + " has questions 1 to " +
                                           std::to_string(questionsInSection(section)) + ", not '" + r.argument + "'");
            return;
        }
        if (const Question* earlier = result.question(q.number)) {
            diagnostics.error(r.where, "question " + r.argument + " is written twice (first at line " +
                                           std::to_string(earlier->where.line) + ")");
            return;
        }
        std::vector<std::string> repeatable{"figure"};
        if (result.kind == Kind::Quantitative) repeatable.push_back("picture");
        const std::string what = questionName(section, q.number);
        fields::checkNames(r.fields, questionFieldNames(), repeatable,
                           "a " + std::string(kindName(result.kind)) + " question", diagnostics);
        typeAndKey(r, q, what);
        booklet(r, q, what);
        switch (result.kind) {
            case Kind::Verbal: verbalFrames(r, q, what); break;
            case Kind::Analytical: analyticalFrames(r, q, what); break;
            case Kind::Quantitative: quantitativeFrames(r, q, what); break;
        }
        result.questions.push_back(std::move(q));
    }

    // Which questions each form of group may serve in this section.
    bool groupFits(Group::Form form, int first, int last) const {
        // Both ends have to lie inside the allowed range, so [passage 15-18] fails on its first
        // question. The order of the ends is left to the caller. `default` stands for Display.
        switch (form) {
            case Group::Form::Passage:
                return result.kind == Kind::Verbal && first >= kFirstReadingQuestion && last <= kLastReadingQuestion;
            case Group::Form::Set:
                return result.kind == Kind::Analytical && first >= 1 && last <= questionsInSection(section);
            default:
                return result.kind == Kind::Quantitative && first >= kFirstDataQuestion && last <= kLastDataQuestion;
        }
    }

    // Shared by passages, sets and displays, which differ in their range and, for passages, in the
    // form the text must take. A group names its questions by range and is not linked to them
    // here, so it may stand before or after them in the file.
    void group(const Record& r, Group::Form form) {
        Group g;
        g.form = form;
        g.where = r.where;
        const std::string name = std::string("a ") + groupFormName(form);
        if (!reader::parseRange(r.argument, g.first, g.last) || g.first > g.last || !groupFits(form, g.first, g.last)) {
            const char* rule = form == Group::Form::Passage ? "reading questions 17-27 of a verbal section"
                               : form == Group::Form::Set   ? "questions of an analytical section"
                                                            : "data questions 21-25 of a quantitative section";
            diagnostics.error(r.where, name + " serves a range of " + rule + ", written like [" + groupFormName(form) +
                                           " 17-22]; not '" + r.argument + "' in this file");
            return;
        }
        for (const auto& other : result.groups) {
            // Ranges that include their ends meet when each starts no later than the other ends:
            // 17-20 and 20-23 share question 20 and clash, while 17-20 and 21-23 do not.
            if (other.form == form && g.first <= other.last && other.first <= g.last) {
                diagnostics.error(r.where, name + " for questions " + r.argument + " overlaps the one at line " +
                                               std::to_string(other.where.line));
                return;
            }
        }
        fields::checkNames(r.fields, {"title", "text"}, {"figure"}, name, diagnostics);
        g.title = optionalText(r, "title");
        g.text = requiredText(r, "text", name + " record");
        for (const Field* f : fields::findAll(r.fields, "figure")) g.figures.push_back(fields::text(*f, diagnostics));
        for (const Text* t : {&g.title, &g.text}) fields::checkNoHighlight(*t, diagnostics);
        // The booklet numbers a passage's lines, and questions refer to them.
        if (form == Group::Form::Passage)
            for (const auto& p : g.text.paragraphs)
                if (p.form != Paragraph::Form::Verbatim)
                    diagnostics.error(
                        {path, p.lines.front().line},
                        "a passage is written as verbatim lines (| ...), so that its line numbers stay put");
        for (const auto& f : g.figures) fields::checkNoHighlight(f, diagnostics);
        result.groups.push_back(std::move(g));
    }

    // The number must match the one sectionFrameNumber gives; an argument that is no number gets
    // the same message. The text does not go through checkNoHighlight, which is kept for the
    // booklet.
    void frame(const Record& r) {
        FrameSource f;
        f.where = r.where;
        const int allowed = sectionFrameNumber(section);
        if (!reader::parseNumber(r.argument, f.number) || f.number != allowed) {
            diagnostics.error(
                r.where, allowed == 0 ? "this section has no frames of its own"
                                      : "the only frame of this section is [frame " + std::to_string(allowed) + "]");
            return;
        }
        if (const FrameSource* earlier = result.frame(f.number)) {
            diagnostics.error(r.where, "frame " + r.argument + " is written twice (first at line " +
                                           std::to_string(earlier->where.line) + ")");
            return;
        }
        fields::checkNames(r.fields, {"text"}, {}, "a frame", diagnostics);
        f.text = requiredText(r, "text", "a frame");
        result.frames.push_back(std::move(f));
    }

    // Kinds are compared exactly, capitals included. Passage, set and display share one method and
    // differ in the form passed to it.
    void record(const Record& r) {
        if (r.kind.empty()) return;  // reported by the reader
        if (r.kind == "question") return question(r);
        if (r.kind == "passage") return group(r, Group::Form::Passage);
        if (r.kind == "set") return group(r, Group::Form::Set);
        if (r.kind == "display") return group(r, Group::Form::Display);
        if (r.kind == "frame") return frame(r);
        diagnostics.error(r.where, "unknown record [" + r.kind +
                                       "]; a section holds [question n], [passage a-b], "
                                       "[set a-b], [display a-b] and [frame n]");
    }

    // A complete section has every question and everything its questions lean on.
    void checkComplete() {
        // An unfinished section may lack questions and groups, so nothing below applies to it. The
        // check has to wait for the last record, because groups may follow their questions.
        if (!result.complete) return;
        const std::string where = "Section " + std::string(romanNumeral(section)) + " is marked complete, but ";
        for (int n = 1; n <= questionsInSection(section); ++n) {
            const Question* q = result.question(n);
            if (q == nullptr) {
                diagnostics.error(result.completeWhere, where + "question " + std::to_string(n) + " is not written");
                continue;
            }
            // This type was derived from section and number in typeAndKey, so a wrong `type` line
            // cannot hide a missing group.
            const QuestionType t = q->type;
            if (t == QuestionType::ReadingComprehension && !result.groupOf(n, Group::Form::Passage))
                diagnostics.error(q->where, where + "no [passage] serves question " + std::to_string(n));
            if (t == QuestionType::AnalyticalReasoning && !result.groupOf(n, Group::Form::Set))
                diagnostics.error(q->where, where + "no [set] of conditions serves question " + std::to_string(n));
            if (t == QuestionType::DataInterpretation && !result.groupOf(n, Group::Form::Display))
                diagnostics.error(q->where, where + "no [display] serves question " + std::to_string(n));
        }
        const int shared = sectionFrameNumber(section);
        if (shared != 0 && result.frame(shared) == nullptr)
            diagnostics.error(result.completeWhere, where + "[frame " + std::to_string(shared) + "] is not written");
    }
};

}  // namespace

// Reads the lines into records, then checks header, records and completeness in that order.
// `section` is the number the caller expects. The Section comes back even after errors, without
// the records that were dropped.
Section parseSection(const std::string& path, const std::string& bytes, int section, Diagnostics& diagnostics) {
    SectionReader reader{path, section, diagnostics, {}};
    reader.result.file = path;
    reader.result.number = section;
    reader.result.kind = kindOfSection(section);
    // Lookup of a name before :: passes over variables, so `reader::` still means the namespace
    // although the local `reader` hides it elsewhere.
    const reader::SourceFile file = reader::readSource(path, bytes, diagnostics);
    reader.header(file.header);
    for (const auto& r : file.records) reader.record(r);
    reader.checkComplete();
    return std::move(reader.result);
}

}  // namespace course
