/*
 * Turns one course section into a list of printable blocks in reading order. Markup is built side
 * by side with a reckoned height, so a change to the markup or its spacing needs the matching
 * change to the sum. A Builder walks the question numbers, puts directions and shared material
 * before the question they introduce, and gathers unwritten questions into notices. The wide, keep
 * and splittable settings on a block tell later layout how it may be placed. Problems found on the
 * way are added to the caller's warnings and do not stop the work.
 */
#include "tools/booklet/blocks.h"

#include <algorithm>
#include <set>

#include "tools/booklet/display.h"
#include "tools/booklet/style.h"
#include "tools/booklet/words.h"

namespace booklet {
namespace {

namespace st = style;
using course::Group;
using course::Question;
using course::QuestionType;
using course::Section;

constexpr double kColumnTextGap = 8;     // between Column A and Column B
constexpr double kHeadingBoldSlack = 6;  // "Directions:" is set in bold

// Both ends are included, and equal ends give a single number: 5 and 5 give "5", 5 and 8 give
// "5-8".
std::string range(int first, int last) {
    return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

Rendered para(const std::string& words, double width, const char* cssClass, Font font = st::kBody,
              double line = st::kLine) {
    return renderWords(words, width, font, line, cssClass);
}

// "Directions: ..." with its further paragraphs; comparisons list their four answers.
Rendered directionsText(QuestionType type, double width) {
    const std::vector<std::string> text = words::directions(type);
    Rendered r;
    r.html = "<div class=\"dir\">";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string lead = i == 0 ? "Directions: " : "";
        // The words are measured in the body font although "Directions:" prints in bold, so one of
        // the two widths is reduced by kHeadingBoldSlack to allow for the wider letters.
        r.height += lineCount(lead + text[i], st::kBody, width - kHeadingBoldSlack, width) * st::kLine;
        if (i > 0) r.height += st::kParagraphGap;
        r.html += std::string(i > 0 ? "<p class=\"gapb\">" : "<p>") + (i == 0 ? "<b>Directions:</b> " : "") +
                  escape(text[i]) + "</p>";
        // The answers follow the first paragraph and take their letters from their position, so
        // reordering them in words changes what A to D mean.
        if (type == QuestionType::QuantitativeComparison && i == 0) {
            r.html += "<div class=\"answers\">";
            const auto& answers = words::comparisonAnswers();
            for (std::size_t a = 0; a < answers.size(); ++a) {
                r.height +=
                    lineCount(answers[a], st::kBody, width - st::kChoiceIndent, width - st::kChoiceIndent) * st::kLine;
                r.html += "<div class=\"ch\"><span class=\"cl\"><b>" + std::string(1, static_cast<char>('A' + a)) +
                          "</b></span>" + escape(answers[a]) + "</div>";
            }
            r.html += "</div>";
        }
    }
    r.html += "</div>";
    return r;
}

// Wraps one piece of content as a block. The closing tag is fixed, so open must leave exactly one
// div open. Placement settings keep their defaults until the caller changes them.
Block single(Block::Kind kind, int first, int last, const std::string& open, const Rendered& content) {
    Block b;
    b.kind = kind;
    b.first = first;
    b.last = last;
    b.open = open;
    b.close = "</div>";
    b.pieces.push_back(content);
    return b;
}

// Prints the title, the directions for the type of question 1 and, in quantitative sections, the
// notes. Because those directions are here, leadIns adds none at question 1. The 0, 0 range says
// that the block stands for no question.
Block headingBlock(const Section& s) {
    const QuestionType first = course::typeOfQuestion(s.number, 1);
    const double w = st::kContentWidth;
    Rendered r;
    r.html = "<div class=\"stitle\">SECTION " + std::string(course::romanNumeral(s.number)) + "</div>";
    r.height += st::kSectionTitleLine;
    const std::string sub = std::string(words::kindTitle(s.kind)) + " \xC2\xB7 Time: 30 minutes \xC2\xB7 " +
                            std::to_string(course::questionsInSection(s.number)) + " questions";
    r.html += "<div class=\"ssub\">" + escape(sub) + "</div><div class=\"rule\"></div>";
    // One line for the subtitle, a gap on each side of the rule, and 1 for the rule itself.
    r.height += st::kLine + 2 * st::kRuleGap + 1;
    const Rendered d = directionsText(first, w);
    r.html += d.html;
    r.height += d.height;
    if (s.kind == course::Kind::Quantitative) {
        for (const std::string& note : words::quantitativeNotes()) {
            const Rendered n = para(note, w, "qnotes gapb");
            r.html += n.html;
            r.height += n.height + st::kParagraphGap;
        }
    }
    Block b = single(Block::Kind::Heading, 0, 0, "<div class=\"blk shead\">", r);
    b.wide = true;
    return b;
}

// The directions are wrapped at the width they will print in, since their height depends on it,
// and they ask to stay in the column of what follows.
Block directionsBlock(QuestionType type, bool wide) {
    Block b = single(Block::Kind::Directions, 0, 0, "<div class=\"blk dirs\">", directionsText(type, blockWidth(wide)));
    b.wide = wide;
    b.keep = Block::Keep::SameColumn;
    return b;
}

// Letters come from the position in choices, which must hold at least kLetters entries. The gap
// above the list is counted once, not per choice.
Rendered choiceList(const Question& q, double width) {
    Rendered r;
    r.html = "<div class=\"part chs\">";
    r.height = st::kPartGap;
    for (int i = 0; i < course::kLetters; ++i) {
        const Rendered c = renderText(q.choices[static_cast<std::size_t>(i)], width - st::kChoiceIndent);
        r.html += "<div class=\"ch\"><span class=\"cl\">(" + std::string(1, static_cast<char>('A' + i)) + ")</span>" +
                  c.html + "</div>";
        r.height += c.height;
    }
    r.html += "</div>";
    return r;
}

// Counts a gap above each figure, the first included, so a caller that puts figures at the very
// top must take one gap off again, as comparison does.
void addFigures(const std::vector<course::Text>& figures, double width, Rendered& r, Warnings& warnings) {
    for (const auto& f : figures) {
        const Rendered fig = drawFigure(f, width, warnings);
        r.html += "<div class=\"part\">" + fig.html + "</div>";
        r.height += st::kPartGap + fig.height;
    }
}

// Stacks the optional given text and figures over two equal columns. The variable above records
// whether anything has been placed yet, which decides whether the columns get a gap, in the markup
// and in the height alike.
Rendered comparison(const Question& q, double width, Warnings& warnings) {
    Rendered r;
    bool above = false;
    if (q.given.present()) {
        const Rendered g = renderText(q.given, width);
        r.html += "<div class=\"given\">" + g.html + "</div>";
        r.height += g.height;
        above = true;
    }
    if (!q.figures.empty()) {
        addFigures(q.figures, width, r, warnings);
        if (!above) r.height -= st::kPartGap;  // the first part has no gap above it
        above = true;
    }
    const double half = (width - kColumnTextGap) / 2;
    const Rendered a = renderText(q.columnA, half), b = renderText(q.columnB, half);
    const std::string cell = "<div style=\"width:" + points(half) + "\">";
    r.html += std::string("<div class=\"") + (above ? "part " : "") + "cols colh\">" + cell + "Column A</div>" + cell +
              "Column B</div></div>";
    r.html += "<div class=\"cols\">" + cell + a.html + "</div>" + cell + b.html + "</div></div>";
    // The columns stand side by side, so only the taller one adds height, under one line for their
    // headings.
    r.height += (above ? st::kPartGap : 0) + st::kLine + std::max(a.height, b.height);
    return r;
}

// A comparison gets no choice list, because its four answers are printed with the directions. The
// number adds no height: it uses the indent already taken off the width.
Block questionBlock(const Question& q, Warnings& warnings) {
    const double width = st::kColumnWidth - st::kNumberIndent;
    Rendered r;
    const bool compared = q.type == QuestionType::QuantitativeComparison;
    if (compared) {
        r = comparison(q, width, warnings);
    } else {
        r = renderText(q.stem, width);
        addFigures(q.figures, width, r, warnings);
        const Rendered c = choiceList(q, width);
        r.html += c.html;
        r.height += c.height;
    }
    r.html = "<span class=\"qn\">" + std::to_string(q.number) + ".</span>" + r.html;
    return single(
        Block::Kind::Question, q.number, q.number,
        std::string("<div class=\"blk q") + (compared ? " qc" : "") + "\" data-q=\"" + std::to_string(q.number) + "\">",
        r);
}

Block missingBlock(int first, int last) {
    const Rendered r = para(words::missingQuestions(first, last), st::kColumnWidth - st::kNumberIndent, "t");
    return single(Block::Kind::Missing, first, last,
                  "<div class=\"blk miss\" data-missing=\"" + range(first, last) + "\">", r);
}

// The questions appear only in the wording; the block's own range stays 0, 0, because the
// questions themselves get blocks of their own.
Block missingGroupBlock(Group::Form form, int first, int last) {
    const Rendered r = para(words::missingGroup(form, first, last), st::kColumnWidth - st::kNumberIndent, "t");
    Block b = single(Block::Kind::Missing, 0, 0, "<div class=\"blk miss\">", r);
    b.keep = Block::Keep::SameColumn;
    return b;
}

// A fault in the heading is reported as an error at the title's place in the source, yet the
// heading is still printed. The gap below it is part of the returned height.
Rendered groupHeading(const Group& g, double width, Warnings& faults) {
    std::string fault;
    const std::string words = words::headingOf(g, fault);
    if (!fault.empty()) faults.push_back(course::describe(g.title.where) + ": error: " + fault);
    Rendered r = para(typeset(words), width, "gh", st::kBold);
    r.height += st::kPartGap;
    return r;
}

Block setBlock(const Group& g, Warnings& warnings) {
    const double width = st::kColumnWidth;
    Rendered r = groupHeading(g, width, warnings);
    const Rendered text = renderText(g.text, width);
    r.html += text.html;
    r.height += text.height;
    addFigures(g.figures, width, r, warnings);
    Block b = single(Block::Kind::Set, g.first, g.last,
                     "<div class=\"blk set\" data-set=\"" + range(g.first, g.last) + "\">", r);
    b.keep = Block::Keep::SameColumn;
    return b;
}

Block displayBlock(const Group& g, Warnings& warnings) {
    const double width = st::kContentWidth;
    Rendered r = groupHeading(g, width, warnings);
    const Rendered d = drawDisplay(g, width, warnings);
    r.html += "<div class=\"dispbody\">" + d.html + "</div>";
    r.height += d.height;
    Block b = single(Block::Kind::Display, g.first, g.last,
                     "<div class=\"blk disp\" data-display=\"" + range(g.first, g.last) + "\">", r);
    b.wide = true;
    b.keep = Block::Keep::SamePage;
    return b;
}

// A passage prints in a column when its longest line fits there, else across the page.
bool passageIsWide(const Group& g) {
    double widest = 0;
    for (const auto& p : g.text.paragraphs)
        for (const auto& l : p.lines) {
            // Must measure the same text that passageBlock prints, with leading blanks replaced by
            // the fixed indent; otherwise the choice of width would not match the printed lines.
            const std::string line = typeset(printable(l.text));
            const int lead = leadingBlanks(line);
            widest = std::max(widest,
                              (lead > 0 ? st::kPassageIndent : 0) +
                                  textWidth(std::string_view(line).substr(static_cast<std::size_t>(lead)), st::kBody));
        }
    return widest > st::kColumnWidth - st::kLineNumberGutter;
}

// Makes the heading, each line and each figure a piece of its own, so that a splittable passage
// can be divided between pieces.
Block passageBlock(const Group& g, Warnings& warnings) {
    Block b;
    b.kind = Block::Kind::Passage;
    b.first = g.first;
    b.last = g.last;
    b.wide = passageIsWide(g);
    b.keep = Block::Keep::SamePage;
    b.splittable = true;
    b.open = "<div class=\"blk psg\" data-passage=\"" + range(g.first, g.last) + "\">";
    b.close = "</div>";
    const double width = blockWidth(b.wide) - st::kLineNumberGutter;
    b.pieces.push_back(groupHeading(g, width, warnings));
    int counted = 0;
    auto row = [&](const std::string& line) {
        // However many blanks the source indents a paragraph's first line by,
        // it prints with the one paragraph indent of every passage.
        const int lead = leadingBlanks(line);
        const std::string text = line.substr(static_cast<std::size_t>(lead));
        const double indent = lead > 0 ? st::kPassageIndent : 0;
        std::string mark;
        if (!text.empty()) {
            // Only lines with text are counted, across paragraphs. The first is marked "Line",
            // then 5, 10 and so on show their number; blank lines do not shift the numbering.
            ++counted;
            if (counted == 1)
                mark = "Line";
            else if (counted % 5 == 0)
                mark = std::to_string(counted);
        }
        if (indent + textWidth(text, st::kBody) > width)
            warnings.push_back(course::describe(g.where) + ": warning: line " + std::to_string(counted) +
                               " of this passage is too long to print on one line; it runs into the margin");
        const std::string number = mark.empty() ? "" : "<span class=\"ln\">" + mark + "</span>";
        // A blank line holds a no-break space, because an empty div would collapse while its
        // height is still counted as kLine.
        b.pieces.push_back({std::string(indent > 0 ? "<div class=\"pl pi\">" : "<div class=\"pl\">") + number +
                                (text.empty() ? "&#160;" : escape(text)) + "</div>",
                            st::kLine});
    };
    for (const auto& p : g.text.paragraphs) {
        if (p.spaceBefore) row("");
        for (const auto& l : p.lines) row(typeset(printable(l.text)));
    }
    for (const auto& f : g.figures) {
        const Rendered fig = drawFigure(f, width, warnings);
        b.pieces.push_back({"<div class=\"part\">" + fig.html + "</div>", fig.height + st::kPartGap});
    }
    return b;
}

// Any type other than the first two gives Display, even one that shares no material, so grouped
// must be asked first, as uncovered does.
Group::Form formServing(QuestionType type) {
    return type == QuestionType::ReadingComprehension  ? Group::Form::Passage
           : type == QuestionType::AnalyticalReasoning ? Group::Form::Set
                                                       : Group::Form::Display;
}

bool grouped(QuestionType type) {
    return type == QuestionType::ReadingComprehension || type == QuestionType::AnalyticalReasoning ||
           type == QuestionType::DataInterpretation;
}

// Serves one section. Blocks are added in print order, and directed remembers the types already
// met. It holds references, so the section and the warnings must outlive it.
struct Builder {
    const Section& section;
    Warnings& warnings;
    std::vector<Block> blocks;
    std::set<QuestionType> directed;
    int missingFrom = 0;  // the first of a run of questions not written yet

    bool uncovered(int n) const {
        const QuestionType t = course::typeOfQuestion(section.number, n);
        return grouped(t) && section.groupOf(n, formServing(t)) == nullptr;
    }

    // The argument is the first question after the run, so a run from 4 closed with 7 gives a
    // notice for 4 to 6. Without an open run it does nothing, so it can be called freely.
    void endMissing(int before) {
        if (missingFrom == 0) return;
        blocks.push_back(missingBlock(missingFrom, before - 1));
        missingFrom = 0;
    }

    // What stands before question n: directions of a new type, the material it shares.
    std::vector<Block> leadIns(int n) {
        std::vector<Block> lead;
        const QuestionType t = course::typeOfQuestion(section.number, n);
        std::vector<const Group*> starting;
        for (const Group& g : section.groups)
            if (g.first == n) starting.push_back(&g);
        for (const Group* g : starting) {
            if (g->form == Group::Form::Passage) lead.push_back(passageBlock(*g, warnings));
            if (g->form == Group::Form::Set) lead.push_back(setBlock(*g, warnings));
            if (g->form == Group::Form::Display) lead.push_back(displayBlock(*g, warnings));
        }
        // Reports missing shared material once, at the start of a run of one type. If 5 to 8 lack
        // their passage, question 5 gets a notice for 5 to 8 and the other three get none.
        if (uncovered(n) && (n == 1 || !uncovered(n - 1) || course::typeOfQuestion(section.number, n - 1) != t)) {
            int last = n;
            while (last < course::questionsInSection(section.number) && uncovered(last + 1) &&
                   course::typeOfQuestion(section.number, last + 1) == t)
                ++last;
            lead.push_back(missingGroupBlock(formServing(t), n, last));
        }
        const bool analytical = section.kind == course::Kind::Analytical;
        // Directions go ahead of the shared material and take the width of its first block.
        // Analytical sections get none beyond those in the heading.
        if (n > 1 && !analytical && !directed.count(t) && !words::directions(t).empty())
            lead.insert(lead.begin(), directionsBlock(t, !lead.empty() && lead.front().wide));
        // Recorded even when nothing was printed, so the type of question 1, covered by the
        // heading, does not get its directions again later.
        directed.insert(t);
        return lead;
    }

    void build() {
        blocks.push_back(headingBlock(section));
        for (int n = 1; n <= course::questionsInSection(section.number); ++n) {
            std::vector<Block> lead = leadIns(n);
            // The open run must end before the new material is added, or the notice for earlier
            // questions would print below it.
            if (!lead.empty()) endMissing(n);
            for (Block& b : lead) blocks.push_back(std::move(b));
            if (const Question* q = section.question(n)) {
                endMissing(n);
                blocks.push_back(questionBlock(*q, warnings));
            } else if (missingFrom == 0) {
                // Remembers only where the run starts. If 3 and 4 are unwritten and 5 exists, this
                // stores 3, and reaching 5 prints one notice for 3 to 4.
                missingFrom = n;
            }
        }
        // Closes a run that reaches the last question; one past the count makes that question the
        // end of the notice.
        endMissing(course::questionsInSection(section.number) + 1);
    }
};

}  // namespace

// The gap between blocks is counted once per block, however many pieces it has.
double Block::height() const {
    double h = style::kBlockGap;
    for (const Rendered& p : pieces) h += p.height;
    return h;
}

std::string Block::html() const {
    std::string s = open;
    for (const Rendered& p : pieces) s += p.html;
    return s + close;
}

double blockWidth(bool wide) { return wide ? style::kContentWidth : style::kColumnWidth; }

std::vector<Block> sectionBlocks(const course::Section& section, Warnings& warnings) {
    Builder b{section, warnings, {}, {}, 0};
    b.build();
    // The move is needed because blocks is a member, which a return statement would otherwise
    // copy.
    return std::move(b.blocks);
}

}  // namespace booklet
