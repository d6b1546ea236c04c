// The test booklet: every section on its own page range, starting on its
// first page; no question split; passages numbered; shared material with its
// first question; figures and displays drawn; the answer key as the records
// say; a section that outgrows its pages fails with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "tools/booklet/booklet.h"
#include "tools/booklet/figures.h"
#include "tools/booklet/layout.h"
#include "tools/booklet/measure.h"
#include "tools/booklet/style.h"
#include "tools/booklet/text.h"
#include "tools/course_fixture.h"

namespace {

using booklet::Block;
using booklet::Booklet;
using booklet::Page;

// ---- reading the HTML back ----

struct Element {
    std::string tag, attributes, page;  // page: data-page of the enclosing page
    // Filled in when the closing tag is met, so it includes the words of nested elements. Void and
    // self-closed elements keep it empty.
    std::string text;                   // its words, tags left out
};

// A fault found midway comes back with no elements at all, while a tag still open at the end
// leaves the elements beside the fault. Helpers that read only the elements therefore find nothing
// in wrongly nested HTML; expectSoundBooklet is where the fault itself is asserted.
struct Walk {
    std::string fault;  // empty when every tag is closed in order
    std::vector<Element> elements;
};

std::string attribute(const Element& e, const std::string& name) {
    // The leading blank makes the name match from its start: asking for "page" does not find
    // "data-page". It works for the first attribute too, since walk stores the attributes with a
    // blank in front. A missing attribute and an empty one both give "".
    const std::string key = " " + name + "=\"";
    const std::size_t at = e.attributes.find(key);
    if (at == std::string::npos) return "";
    const std::size_t start = at + key.size();
    return e.attributes.substr(start, e.attributes.find('"', start) - start);
}

bool hasClass(const Element& e, const std::string& name) {
    // Blanks on both sides make this a whole-word match, so "page" is found in "page left" but not
    // in "pages".
    const std::string classes = " " + attribute(e, "class") + " ";
    return classes.find(" " + name + " ") != std::string::npos;
}

// Drops everything from '<' to the next '>' and joins what is left without adding blanks. Entities
// such as &lt; stay as they are written in the HTML.
std::string withoutTags(const std::string& html) {
    std::string text;
    bool inTag = false;
    for (char c : html) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            text += c;
    }
    return text;
}

// Every tag, checked for balance; elements remember the page they stand on.
Walk walk(const std::string& html) {
    // Elements that have no closing tag in HTML; putting one on the stack would make the next
    // closing tag look out of order.
    static const std::set<std::string> kVoid = {"meta", "br", "hr", "img", "link", "input"};
    struct Open {
        std::string tag, page;
        // The element is remembered by index, not by pointer, because the vector moves its
        // elements as it grows.
        std::size_t element, contentStart;
    };
    Walk w;
    std::vector<Open> open;
    for (std::size_t i = html.find('<'); i != std::string::npos; i = html.find('<', i + 1)) {
        const std::size_t end = html.find('>', i);
        if (end == std::string::npos) return {"a tag without its end", {}};
        const std::string tag = html.substr(i + 1, end - i - 1);
        // Skips the doctype and comments, which neither open nor close an element.
        if (tag.empty() || tag[0] == '!') continue;
        if (tag[0] == '/') {
            const std::string name = tag.substr(1);
            // Only the innermost open element may be closed. For "<b><i></b>" the stack ends in
            // "i", so "</b>" is the fault.
            if (open.empty() || open.back().tag != name) return {"</" + name + "> closes nothing open", {}};
            w.elements[open.back().element].text =
                withoutTags(html.substr(open.back().contentStart, i - open.back().contentStart));
            open.pop_back();
            continue;
        }
        const std::size_t blank = tag.find_first_of(" /");
        // The blank that ended the tag name is put back in front of the attributes, because
        // attribute() searches for a blank before the name. For <div class="page"> the tag is
        // "div" and the attributes are ' class="page"'.
        Element e{tag.substr(0, blank), blank == std::string::npos ? "" : " " + tag.substr(blank + 1), "", ""};
        // The page is inherited from the parent, and an element with its own data-page replaces it
        // for itself and, through the stack entry, for everything inside it.
        e.page = open.empty() ? "" : open.back().page;
        const std::string page = attribute(e, "data-page");
        if (!page.empty()) e.page = page;
        const bool closed = tag.back() == '/' || kVoid.count(e.tag) > 0;
        // The size before the push_back is the index this element is about to get. The stack entry
        // also has to be made first, since the next statement moves the tag and page out of e.
        if (!closed) open.push_back({e.tag, e.page, w.elements.size(), end + 1});
        w.elements.push_back(std::move(e));
    }
    if (!open.empty()) w.fault = "<" + open.back().tag + "> is never closed";
    return w;
}

// ---- the booklet of a content directory ----

struct Made {
    // Kept beside the finished booklet so that expectKeyMatchesRecords can compare the printed key
    // with the records it came from.
    course::Course sources;
    Booklet book;
    std::vector<std::string> errors;
    booklet::Warnings warnings;
    bool ok = false;
};

// Loads and lays out a content directory. Diagnostics from loading fail the calling test, but only
// as an EXPECT, since ASSERT cannot be used in a function that returns a value. A layout that
// fails is not a test failure here: ok and errors go back to the caller, because some tests want
// exactly that.
Made make(const std::string& dir) {
    Made m;
    course::Diagnostics d;
    m.sources = course::loadCourse(dir, d);
    EXPECT_TRUE(d.empty()) << d.text();
    m.ok = booklet::makeBooklet(m.sources, m.book, m.errors, m.warnings);
    return m;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// The questions in the order a section's pages print them, as Question
// blocks (n) or notes for questions not written yet (-n).
std::vector<int> printedQuestions(const booklet::SectionPages& sp) {
    // A note for questions 2-7 adds -2 to -7, so that a caller can tell a printed question from a
    // promised one and still check the order. Missing notes whose first is 0 or less name no
    // question and add nothing.
    std::vector<int> order;
    for (const Page& p : sp.pages)
        for (const Block* b : booklet::blocksOn(p)) {
            if (b->kind == Block::Kind::Question) order.push_back(b->first);
            if (b->kind == Block::Kind::Missing && b->first > 0)
                for (int n = b->first; n <= b->last; ++n) order.push_back(-n);
        }
    return order;
}

// What every booklet must be, whatever its sources hold.
void expectSoundBooklet(const Made& m) {
    namespace st = booklet::style;
    // The ASSERTs in this loop leave the whole function, not just the section, so a section with
    // the wrong number of pages also hides the checks on the HTML further down.
    for (const booklet::SectionPages& sp : m.book.sections) {
        SCOPED_TRACE("Section " + std::string(course::romanNumeral(sp.section)));
        const booklet::PageRange range = booklet::kSectionPages[static_cast<std::size_t>(sp.section - 1)];
        // The count must be exact, not merely within the range: a section that needs fewer pages
        // still has all of them, which keeps the numbering of the next section fixed.
        ASSERT_EQ(sp.pages.size(), static_cast<std::size_t>(range.last - range.first + 1));
        for (std::size_t i = 0; i < sp.pages.size(); ++i)
            EXPECT_EQ(sp.pages[i].number, range.first + static_cast<int>(i));
        ASSERT_FALSE(sp.pages[0].regions.empty());
        EXPECT_EQ(sp.pages[0].regions[0].band.at(0).kind, Block::Kind::Heading);  // starts on its first page
        std::vector<int> order = printedQuestions(sp);
        // The sign is dropped here, so a note that a question is not written yet stands in for the
        // question. That lets drafts pass the same check as the full course, while a question that
        // is left out, doubled or out of order still fails.
        for (int& n : order) n = std::abs(n);
        std::vector<int> every(static_cast<std::size_t>(course::questionsInSection(sp.section)));
        for (std::size_t i = 0; i < every.size(); ++i) every[i] = static_cast<int>(i) + 1;
        EXPECT_EQ(order, every);  // each question once, in order
        for (const Page& p : sp.pages) {
            // The small allowance covers rounding in the sum of many fractional heights; it is not
            // room a page may use.
            EXPECT_LE(p.used(), st::kBodyHeight + 0.01) << "page " << p.number;
            for (const Block* b : booklet::blocksOn(p))
                if (b->kind == Block::Kind::Question) {
                    EXPECT_FALSE(b->splittable);
                }
        }
    }
    const Walk w = walk(m.book.html);
    ASSERT_EQ(w.fault, "");
    std::vector<std::string> pages;
    for (const Element& e : w.elements) {
        if (hasClass(e, "page")) pages.push_back(attribute(e, "data-page"));
        const std::string q = attribute(e, "data-q");
        if (!q.empty()) {
            EXPECT_NE(e.page, "") << "question " << q << " stands on no page";
        }
    }
    // The whole document in order: two front pages, the 37 pages 68 to 104, and the key, 40 in
    // all. The comparison also catches a page printed twice.
    std::vector<std::string> expected = {"i", "ii"};
    for (int n = 68; n <= 104; ++n) expected.push_back(std::to_string(n));
    expected.push_back("key");
    EXPECT_EQ(pages, expected);
}

// The letter the answer key prints for each question of each section.
std::map<std::pair<int, int>, std::string> printedKey(const std::string& html) {
    std::map<std::pair<int, int>, std::string> key;
    // Carries the number of the latest key table on to the cells after it. This works because walk
    // lists elements in the order they open, so a table comes before its own cells. Question
    // numbers restart in each section, hence the pair as the map's key.
    int section = 0;
    for (const Element& e : walk(html).elements) {
        if (e.tag == "table" && hasClass(e, "key")) section = std::stoi(attribute(e, "data-section"));
        const std::string n = attribute(e, "data-k");
        if (!n.empty()) key[{section, std::stoi(n)}] = e.text;
    }
    return key;
}

// Goes through every question number a section has, not only those with records: an unwritten
// question must still have its cell, with "-" for the letter. A missing cell stops the check at
// once, because the iterator could not be read.
void expectKeyMatchesRecords(const Made& m) {
    const auto key = printedKey(m.book.html);
    for (const course::Section& s : m.sources.sections)
        for (int n = 1; n <= course::questionsInSection(s.number); ++n) {
            const course::Question* q = s.question(n);
            const auto found = key.find({s.number, n});
            ASSERT_NE(found, key.end()) << s.number << "-" << n;
            EXPECT_EQ(found->second, q != nullptr ? std::string(1, q->key) : "-") << s.number << "-" << n;
        }
}

// ---- fixtures ----

const char* const kPassage =
    "[passage 17-18]\n"
    "text:\n"
    "    |     The first line of a short passage\n"
    "    | the second line\n"
    "    | the third line\n"
    "    | the fourth line\n"
    "    | the fifth line\n"
    "    |\n"
    "    |     A second paragraph begins here,\n"
    "    | the seventh line\n"
    "    | the eighth line\n"
    "    | the ninth line\n"
    "    | the tenth line\n";

std::string verbalFixture() {
    std::string s = kvtest::sectionHeader(1, false);
    s += kvtest::generatedQuestion(1, 1, 'C');
    s += kPassage;
    s += kvtest::generatedQuestion(1, 17, 'D') + kvtest::generatedQuestion(1, 18, 'E');
    return s;
}

// Section III with one example of each kind of figure: a drawn one, one in words, and a display
// that holds a table, a bar graph and a table laid out by blanks. The tests count on these
// numbers, so a figure added here changes the expected count of drawings and perhaps of warnings.
std::string quantitativeFixture() {
    std::string s = kvtest::sectionHeader(3, false);
    s += kvtest::generatedQuestion(3, 1, 'D');
    // The points put A at 0,0, B at 4,3 and C at 4,0, so the right angle is at C and AB is the
    // longer side, 5 against 4, which makes A the key.
    s += "[question 2]\ntype: quantitative comparison\nkey: A\n"
         "given: In triangle ABC, angle C is a right angle.\n"
         "column A: AB\ncolumn B: AC\n"
         "figure:\n"
         "    | point A 0,0 sw\n    | point B 4,3 ne\n    | point C 4,0 se\n"
         "    | polygon A B C\n    | right A C B\n    | caption Note: Figure not drawn to scale.\n"
         "explanation: Worked.\n";
    // This figure is plain prose and no drawing statement, so it is printed as words and accounts
    // for the one warning the fixture gives.
    s += "[question 17]\ntype: discrete quantitative\nkey: B\nstem: What is x?\n"
         "A: 1\nB: 2\nC: 3\nD: 4\nE: 5\n"
         "figure: A drawing of a line with a point on it, described in words.\n"
         "explanation: Worked.\n";
    s += "[display 21-25]\ntext:\n"
         "    | table: Sales by Year\n    | Year | North | South\n    | 1990 | 12 | 8\n    | 1991 | 13 | 9\n"
         "    |\n"
         "    | bar graph: Research Spending\n    | scale: 0 to 30 by 10\n    | series: North, South\n"
         "    | 1990 | 12 | 20\n    | 1991 | 14 | 22\n"
         "    | note: Amounts are rounded.\n"
         "figure:\n"
         "    |     COPIES SOLD\n"
         "    |     Year    Hardcover    Paperback\n"
         "    |     2019        40           90\n";
    // Only the first question of the display is written; it is enough to show that the two share a
    // page.
    s += kvtest::generatedQuestion(3, 21, 'C');
    return s;
}

// The number of a page of the test; 0 for the front pages and the key.
int pageNumber(const std::string& page) {
    // The test for an empty string is needed because all_of is true for one, and stoi would then
    // throw. Giving 0 to "i", "ii" and "key" puts them below every section's range, so the range
    // checks pass over them.
    if (page.empty() || !std::all_of(page.begin(), page.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
    return std::stoi(page);
}

// The bar after each text marks where one element ends, so that a comparison such as "Line|5|10|"
// checks the number of elements and their order as well as their words.
std::string elementsWithClass(const std::string& html, const std::string& cls) {
    std::string texts;
    for (const Element& e : walk(html).elements)
        if (hasClass(e, cls)) texts += e.text + "|";
    return texts;
}

// ---- the real sources ----

TEST(Booklet, TheRealSourcesPrintOnTheirPages) {
    const Made m = make(KV_CONTENT_DIR);
    ASSERT_TRUE(m.ok) << joined(m.errors);
    expectSoundBooklet(m);
    expectKeyMatchesRecords(m);
}

TEST(Booklet, TheRealPassagesAreNumberedAndSharedMaterialStandsWithItsQuestion) {
    // Walks the blocks in printing order and requires a question, or a note for one, with the same
    // first number directly after each set or display. Passages are looked for in the HTML
    // instead, further down.
    const Made m = make(KV_CONTENT_DIR);
    ASSERT_TRUE(m.ok) << joined(m.errors);
    for (const booklet::SectionPages& sp : m.book.sections) {
        for (const Page& p : sp.pages) {
            const auto blocks = booklet::blocksOn(p);
            for (std::size_t i = 0; i < blocks.size(); ++i) {
                const Block& b = *blocks[i];
                if (b.kind != Block::Kind::Set && b.kind != Block::Kind::Display) continue;
                // The question after a set or a display is on the same page.
                ASSERT_LT(i + 1, blocks.size()) << "page " << p.number << ": nothing after the shared material";
                // A set for questions 8-12 has first 8, and so must the block after it. The note
                // for an unwritten question would also do, as it carries the same first number.
                EXPECT_TRUE(blocks[i + 1]->first == b.first) << "page " << p.number;
            }
        }
    }
    for (int s : {1, 4})
        for (const course::Group& g : m.sources.sections[static_cast<std::size_t>(s - 1)].groups)
            EXPECT_NE(m.book.html.find("data-passage=\"" + std::to_string(g.first) + "-" + std::to_string(g.last)),
                      std::string::npos);
    const std::string numbers = elementsWithClass(m.book.html, "ln");
    EXPECT_NE(numbers.find("Line|5|10|"), std::string::npos) << numbers.substr(0, 80);
}

// ---- fixtures ----

TEST(Booklet, APartialCourseIsADraftWithEveryMissingQuestionMarked) {
    // The position in the list is the section: Section II is an empty string here and sections
    // past the third are not given. The draft must still have all its pages, with notes in place
    // of what is missing.
    const Made m = make(kvtest::contentDirectory({verbalFixture(), "", quantitativeFixture()}));
    ASSERT_TRUE(m.ok) << joined(m.errors);
    expectSoundBooklet(m);
    expectKeyMatchesRecords(m);
    EXPECT_TRUE(m.book.draft);
    EXPECT_NE(m.book.html.find("<div class=\"draft\">Draft</div>"), std::string::npos);
    const std::string missing = elementsWithClass(m.book.html, "miss");
    for (std::string note :
         {"Questions 2-7 are not written yet.", "Questions 8-16 are not written yet.",
          "The passage for questions 19-27 is not written yet.", "Questions 3-15 are not written yet.",
          "Question 16 is not written yet.", "Questions 22-30 are not written yet.",
          "The conditions for questions 1-7 are not written yet.",
          "The data for questions 21-25 are not written yet."}) {
        // The notes are typed with a hyphen for legibility, but the booklet prints an en dash in
        // ranges, so the first hyphen becomes its three UTF-8 bytes. "Question 16" has none and is
        // left alone.
        if (const std::size_t dash = note.find('-'); dash != std::string::npos) note.replace(dash, 1, "\xE2\x80\x93");
        EXPECT_NE(missing.find(note), std::string::npos) << note << " in " << missing;
    }
    // Index 0 is question 1, indexes 1 to 15 are the notes for 2 to 16, so index 16 is question
    // 17. Its positive sign shows that the question itself is printed and not a note.
    EXPECT_EQ(printedQuestions(m.book.sections[0]).at(16), 17);
}

TEST(Booklet, PassageLinesAreNumberedEveryFifthLineWithoutTheEmptyRow) {
    const Made m = make(kvtest::contentDirectory({verbalFixture()}));
    ASSERT_TRUE(m.ok) << joined(m.errors);
    // The first line carries the word "Line" in place of a number, and the others only every
    // fifth. If the empty row counted, 10 would stand at the ninth line.
    EXPECT_EQ(elementsWithClass(m.book.html, "ln"), "Line|5|10|");
    const std::size_t five = m.book.html.find(">5</span>");
    ASSERT_NE(five, std::string::npos);
    // The mark ">5</span>" is 9 characters long, so the text of the line starts 9 further on;
    // ">10</span>" below is one longer. The '<' at the end of the expected text makes sure the
    // line stops there.
    EXPECT_EQ(m.book.html.compare(five + 9, 15, "the fifth line<"), 0);
    const std::size_t ten = m.book.html.find(">10</span>");
    EXPECT_EQ(m.book.html.compare(ten + 10, 15, "the tenth line<"), 0);
}

TEST(Booklet, FiguresAndDisplaysAreDrawnAsSvgAndProseFiguresPrintAsWords) {
    const Made m = make(kvtest::contentDirectory({"", "", quantitativeFixture()}));
    ASSERT_TRUE(m.ok) << joined(m.errors);
    const Walk w = walk(m.book.html);
    // Counting is limited to the pages of Section III, so that drawings elsewhere in the booklet
    // cannot make up for one missing here.
    std::map<std::string, int> inSection3;  // tag -> count on pages 80 to 85
    std::string svgTexts;
    for (const Element& e : w.elements) {
        if (pageNumber(e.page) < 80 || pageNumber(e.page) > 85) continue;
        ++inSection3[e.tag];
        if (e.tag == "text") svgTexts += e.text + "|";
    }
    EXPECT_EQ(inSection3["svg"], 4);  // the triangle, the table, the graph, the laid-out table
    EXPECT_GE(inSection3["polygon"], 1);
    // Each word ends with the bar that closes an element's text, so "30|" is met only by a text
    // that ends in 30, here the top of the graph's scale, and not by a longer number that begins
    // with it.
    for (const char* word : {"A|", "B|", "C|", "Sales by Year|", "North|", "1991|", "Research Spending|", "30|",
                             "COPIES SOLD|", "Hardcover|", "90|"})
        EXPECT_NE(svgTexts.find(word), std::string::npos) << word;
    EXPECT_NE(elementsWithClass(m.book.html, "cap").find("Note: Figure not drawn to scale."), std::string::npos);
    EXPECT_NE(elementsWithClass(m.book.html, "figtext").find("Figure: A drawing of a line"), std::string::npos);
    // One warning for the whole fixture: the prose figure of question 17. The drawn triangle and
    // the three parts of the display must give none.
    ASSERT_EQ(m.warnings.size(), 1u);
    EXPECT_NE(m.warnings[0].find("section3-quantitative.txt:"), std::string::npos) << m.warnings[0];
    EXPECT_NE(m.warnings[0].find("not written in the booklet's figure notation"), std::string::npos);
    // The display and question 21 share their page.
    std::string displayPage, page21;
    for (const Element& e : w.elements) {
        if (attribute(e, "data-display") == "21-25") displayPage = e.page;
        if (attribute(e, "data-q") == "21") page21 = e.page;
    }
    EXPECT_EQ(displayPage, page21);
    EXPECT_FALSE(displayPage.empty());
}

TEST(Booklet, ADisplaysNotePrintsUnderTheGraphItIsWrittenIn) {
    // The fixture's note is written inside its bar graph; one written after a
    // blank line belongs to the whole display and prints under all of it.
    std::string s = quantitativeFixture();
    const std::string inGraph = "    | note: Amounts are rounded.\n";
    ASSERT_NE(s.find(inGraph), std::string::npos);
    // Inserted directly after the graph's own note, with an empty row first. That row ends the
    // graph, and without it the second note would still belong to the graph.
    s.insert(s.find(inGraph) + inGraph.size(), "    |\n    | note: Every figure is an estimate.\n");
    const Made m = make(kvtest::contentDirectory({"", "", s}));
    ASSERT_TRUE(m.ok) << joined(m.errors);
    const std::string& h = m.book.html;
    const std::size_t graph = h.find(">Research Spending<");
    const std::size_t note = h.find("Amounts are rounded.");
    const std::size_t display = h.find("Every figure is an estimate.");
    ASSERT_NE(graph, std::string::npos);
    ASSERT_NE(note, std::string::npos);
    ASSERT_NE(display, std::string::npos);
    EXPECT_LT(graph, note);
    // No other table or graph starts between the graph and its note, and the
    // note is centred under it; the display's own note comes after every item.
    EXPECT_EQ(h.substr(graph, note - graph).find("class=\"item\""), std::string::npos);
    // Searching backwards from the note finds the nearest centred note that opens before it. The
    // next check puts that opening after the graph's title, so it is not left over from an earlier
    // item.
    EXPECT_NE(h.rfind("<div class=\"note cap\">", note), std::string::npos);
    EXPECT_GT(h.rfind("<div class=\"note cap\">", note), graph);
    EXPECT_GT(display, h.rfind("class=\"item\"", display));
    // The last div opened before the display's note has exactly the class "note", without "cap",
    // so this note is not centred as the graph's is. The 18 is the length of the expected tag.
    EXPECT_EQ(h.substr(h.rfind("<div class=", display), 18), "<div class=\"note\">");
}

TEST(Booklet, AFaultyFigureStatementIsAWarningWithItsLine) {
    struct Case {
        const char* statement;
        const char* says;
    };
    const Case cases[] = {
        {"circle 0,0", "circle P r"},         {"line 0,0 Q", "'Q' names no point"},
        {"polygon 0,0 1,1", "polygon P Q R"}, {"line 0,0 1,x", "'1,x' is not a point"},
        {"label 0,0", "label P [side] text"},
    };
    for (const Case& c : cases) {
        course::Text figure;
        figure.where = {"s.txt", 10};
        course::Paragraph p;
        p.form = course::Paragraph::Form::Verbatim;
        p.lines = {{11, "dot 0,0"}, {12, c.statement}};
        figure.paragraphs.push_back(p);
        booklet::Warnings warnings;
        const booklet::Rendered r = booklet::drawFigure(figure, 200, warnings);
        ASSERT_EQ(warnings.size(), 1u) << c.statement;
        // rfind with position 0 can match only at the start, so this tests that the warning begins
        // with the file and line.
        EXPECT_EQ(warnings[0].rfind("s.txt:12: warning: ", 0), 0u) << warnings[0];
        EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
        // A faulty figure is not dropped: its statements are printed as words instead, and they
        // take up height on the page.
        EXPECT_NE(r.html.find("class=\"figtext\""), std::string::npos);
        EXPECT_GT(r.height, 0);
    }
}

// ---- pages ----

std::string longStem(int lines) {
    std::string s = "stem:\n";
    for (int i = 0; i < lines; ++i) s += "    A line of a stem that runs on for about sixty characters.\n";
    return s;
}

// Swaps the one-line stem of a generated question for a long one. It relies on the exact wording
// generatedQuestion gives the stem; if that changed, find would return npos and replace would
// throw.
std::string withStem(int section, int n, int lines) {
    std::string q = kvtest::generatedQuestion(section, n, 'B');
    const std::string plain = "stem: The stem of question " + std::to_string(n) + ".\n";
    return q.replace(q.find(plain), plain.size(), longStem(lines));
}

TEST(Booklet, ASectionThatOutgrowsItsPagesFailsAndSaysWhere) {
    std::string s = kvtest::sectionHeader(2, false);
    // Twenty-five questions of twenty stem lines each are far more than the five pages 74 to 78
    // hold, so the first page too many is 79, the number the message must give.
    for (int n = 1; n <= 25; ++n) s += withStem(2, n, 20);
    const Made m = make(kvtest::contentDirectory({"", s}));
    ASSERT_FALSE(m.ok);
    ASSERT_EQ(m.errors.size(), 1u) << joined(m.errors);
    const std::string& e = m.errors[0];
    EXPECT_NE(e.find("section2-analytical.txt: error: Section II does not fit its pages 74 to 78"), std::string::npos)
        << e;
    EXPECT_NE(e.find(" onwards would print on page 79"), std::string::npos) << e;
    EXPECT_NE(e.find("shorten the section by about"), std::string::npos) << e;
    // A failed booklet has no HTML to print by mistake, but its plan is kept, with more than five
    // pages, so that an author can see how far the section runs over.
    EXPECT_TRUE(m.book.html.empty());
    EXPECT_GT(m.book.sections[1].pages.size(), 5u);  // the plan still shows the pages it would take
    EXPECT_NE(booklet::pagePlan(m.book).find("page 79"), std::string::npos);
}

TEST(Booklet, AQuestionTallerThanAColumnFails) {
    // A question is never split, so one of 70 stem lines cannot be placed however many pages are
    // free. The message is therefore about a column and not about the section's pages.
    const std::string s = kvtest::sectionHeader(1, false) + withStem(1, 3, 70);
    const Made m = make(kvtest::contentDirectory({s}));
    ASSERT_FALSE(m.ok);
    ASSERT_EQ(m.errors.size(), 1u);
    EXPECT_NE(m.errors[0].find("Section I: question 3 is too tall for a column"), std::string::npos) << m.errors[0];
}

// Makes a block that takes up exactly `height` in a column. The gap between blocks is added by the
// layout, so it is taken off the piece here, and the tests can then add up round numbers.
Block sized(Block::Kind kind, int n, double height, Block::Keep keep = Block::Keep::None, bool wide = false) {
    Block b;
    b.kind = kind;
    b.first = b.last = n;
    b.keep = keep;
    b.wide = wide;
    b.open = "<div>";
    b.close = "</div>";
    b.pieces.push_back({"x", height - booklet::style::kBlockGap});
    return b;
}

struct Where {
    int page = 0, region = 0, column = -1;  // column -1: across the page
};

// Looks blocks up by their first number, so the blocks of a test need different ones: of two that
// share a number, or of the parts of a split block, the last one seen stays in the map.
std::map<int, Where> placed(const std::vector<Page>& pages) {
    std::map<int, Where> at;
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (std::size_t r = 0; r < pages[p].regions.size(); ++r) {
            const booklet::Region& region = pages[p].regions[r];
            for (const Block& b : region.band) at[b.first] = {pages[p].number, static_cast<int>(r), -1};
            for (int c = 0; c < 2; ++c)
                for (const Block& b : region.columns[static_cast<std::size_t>(c)].blocks)
                    at[b.first] = {pages[p].number, static_cast<int>(r), c};
        }
    return at;
}

TEST(BookletPages, BlocksThatKeepTogetherMoveTogether) {
    const double column = booklet::style::kBodyHeight;
    // 1 fills most of the left column; 2 keeps with 3, and the two fit only in the next column.
    std::vector<Block> blocks = {sized(Block::Kind::Question, 1, column - 100),
                                 sized(Block::Kind::Set, 2, 60, Block::Keep::SameColumn),
                                 sized(Block::Kind::Question, 3, 80),
                                 // a display and its first question must share a page
                                 sized(Block::Kind::Display, 4, column - 250, Block::Keep::SamePage, true),
                                 sized(Block::Kind::Question, 5, 200)};
    std::vector<Page> pages;
    std::string error;
    ASSERT_TRUE(booklet::paginate(blocks, 10, pages, error)) << error;
    auto at = placed(pages);
    EXPECT_EQ(at[1].column, 0);
    EXPECT_EQ(at[2].column, 1);
    EXPECT_EQ(at[3].column, 1);
    EXPECT_EQ(at[2].page, at[3].page);
    EXPECT_EQ(at[4].page, 11);  // no room for it and question 5 on page 10 under the columns
    EXPECT_EQ(at[5].page, 11);
    EXPECT_EQ(at[4].column, -1);
}

// Four questions of 100 would all fit in the left column, but the wide display below them closes
// the columns, which are then evened out at two each. That gives a first region 200 high and the
// display's 200 under it in region 1, 400 in all.
TEST(BookletPages, ColumnsAboveABandAreBalanced) {
    std::vector<Block> blocks;
    for (int n = 1; n <= 4; ++n) blocks.push_back(sized(Block::Kind::Question, n, 100));
    blocks.push_back(sized(Block::Kind::Display, 5, 200, Block::Keep::None, true));
    std::vector<Page> pages;
    std::string error;
    ASSERT_TRUE(booklet::paginate(blocks, 1, pages, error)) << error;
    ASSERT_EQ(pages.size(), 1u);
    const auto at = placed(pages);
    EXPECT_EQ(at.at(1).column, 0);
    EXPECT_EQ(at.at(2).column, 0);
    EXPECT_EQ(at.at(3).column, 1);
    EXPECT_EQ(at.at(5).region, 1);
    EXPECT_DOUBLE_EQ(pages[0].used(), 400);
}

TEST(BookletPages, APassageGoesOnInTheNextColumnBetweenItsLines) {
    namespace st = booklet::style;
    Block passage;
    passage.kind = Block::Kind::Passage;
    passage.first = 1;
    passage.last = 2;
    passage.splittable = true;
    passage.open = "<div>";
    passage.close = "</div>";
    // The loop below runs to `rows` inclusive. With question 9 taking 100 first, the passage must
    // break, but the rest still fits in the right column of the same page.
    const int rows = static_cast<int>(st::kBodyHeight / st::kLine) + 20;  // more than a column holds
    for (int i = 0; i <= rows; ++i) passage.pieces.push_back({"<div>" + std::to_string(i) + "</div>", st::kLine});
    std::vector<Page> pages;
    std::string error;
    ASSERT_TRUE(booklet::paginate({sized(Block::Kind::Question, 9, 100), passage}, 1, pages, error)) << error;
    ASSERT_EQ(pages.size(), 1u);
    const auto& columns = pages[0].regions.at(0).columns;
    ASSERT_EQ(columns[0].blocks.size(), 2u);
    ASSERT_EQ(columns[1].blocks.size(), 1u);
    const std::size_t first = columns[0].blocks[1].pieces.size(), second = columns[1].blocks[0].pieces.size();
    EXPECT_EQ(first + second, passage.pieces.size());  // every line once
    // Each piece holds its own index, so the piece that opens the right column must be numbered
    // with the count of those on the left: 30 pieces on the left, 0 to 29, would mean that the
    // right starts at 30.
    EXPECT_EQ(columns[1].blocks[0].pieces[0].html, "<div>" + std::to_string(first) + "</div>");
    EXPECT_LE(columns[0].used, st::kBodyHeight);
}

// Shared material (a set here) of height 100 before question `first`, and
// questions first..last of `height` each, the set serving them all.
std::vector<Block> setWithQuestions(int first, int last, double height) {
    // The set keeps the number of its first question as `first` and gets the range's end as
    // `last`; that range is what makes the blocks one unit. Because the set and the first question
    // share a number, tests that need both enter the set under its negative number.
    std::vector<Block> blocks;
    Block set = sized(Block::Kind::Set, first, 100, Block::Keep::SameColumn);
    set.last = last;
    blocks.push_back(set);
    for (int n = first; n <= last; ++n) blocks.push_back(sized(Block::Kind::Question, n, height));
    return blocks;
}

TEST(BookletPages, WhatIsReadTogetherStandsOnOnePageOrOnFacingPages) {
    const double page = booklet::style::kBodyHeight;
    struct Case {
        const char* what;
        int firstPage;
        int setPage, lastQuestionPage;  // where the set and its last question print
    };
    // Question 1 fills the first column; the set and questions 2-4 (300 each)
    // take the second column and the next page.
    const Case cases[] = {
        {"from an even page the unit runs on to the facing odd page", 10, 10, 11},
        {"from an odd page it would be read across the turn: it moves to the next even page", 11, 12, 12},
    };
    for (const Case& c : cases) {
        // The 50 left in the first column is too little even for the set's 100, so the unit of 100
        // + 3 x 300 = 1000 starts in the second column at the earliest.
        std::vector<Block> blocks = {sized(Block::Kind::Question, 1, page - 50)};
        for (Block& b : setWithQuestions(2, 4, 300)) blocks.push_back(b);
        std::vector<Page> pages;
        std::string error;
        ASSERT_TRUE(booklet::paginate(blocks, c.firstPage, pages, error)) << c.what << ": " << error;
        std::map<int, int> pageOf;  // set: -2
        for (const Page& p : pages)
            for (const Block* b : booklet::blocksOn(p))
                pageOf[b->kind == Block::Kind::Set ? -b->first : b->first] = p.number;
        EXPECT_EQ(pageOf[-2], c.setPage) << c.what;
        EXPECT_EQ(pageOf[4], c.lastQuestionPage) << c.what;
        // Question 1 belongs to no unit and stays where it was, so moving the set to page 12
        // leaves the second column of page 11 empty.
        EXPECT_EQ(pageOf[1], c.firstPage) << c.what;
    }
}

TEST(BookletPages, SharedMaterialGoesWholeOnTheNextPageWhenThatPageHoldsIt) {
    const double page = booklet::style::kBodyHeight;
    // Question 1 fills the left column of page 10; the set and questions 2-4
    // (250 each) fill the right column and run on to the facing page 11.
    std::vector<Block> blocks = {sized(Block::Kind::Question, 1, page - 50)};
    for (Block& b : setWithQuestions(2, 4, 250)) blocks.push_back(b);
    for (const bool whole : {false, true}) {
        std::vector<Page> pages;
        std::string error;
        // The last member asks for shared material to go whole on the next page. Pages 10 and 11
        // face each other, so both layouts keep the page rule; with true, the set moves from 10 to
        // 11 and question 4 is on 11 either way.
        ASSERT_TRUE(booklet::paginate(blocks, 10, pages, error, {0, 1, {}, whole})) << error;
        std::map<int, int> pageOf;  // the set: -2
        for (const Page& p : pages)
            for (const Block* b : booklet::blocksOn(p))
                pageOf[b->kind == Block::Kind::Set ? -b->first : b->first] = p.number;
        EXPECT_EQ(pageOf[-2], whole ? 11 : 10) << "whole " << whole;
        EXPECT_EQ(pageOf[4], 11) << "whole " << whole;
    }
}

TEST(BookletPages, ASetMayBeLetAcrossATurnButAPassageNever) {
    namespace st = booklet::style;
    const double page = st::kBodyHeight;
    // From an odd page, shared material and three questions of 300 each run
    // on to the next page: across the turn.
    auto unit = [&](Block::Kind kind) {
        // Question 1 again leaves too little in the first column, so the unit, 1000 high, would
        // run from page 11 to page 12, across the turn.
        std::vector<Block> blocks = {sized(Block::Kind::Question, 1, page - 50)};
        std::vector<Block> rest = setWithQuestions(2, 4, 300);
        rest[0].kind = kind;
        if (kind == Block::Kind::Passage) {
            // A passage may be broken between its lines and needs only to share a page with its
            // question, whereas a set must share the column. The sized set is changed to match.
            rest[0].splittable = true;
            rest[0].keep = Block::Keep::SamePage;
        }
        for (Block& b : rest) blocks.push_back(b);
        return blocks;
    };
    // The list names the units that may cross a turn, counted from 0; each layout here has only
    // one. The request is granted to a set, but a passage ignores it.
    const booklet::Spread relaxFirst{0, 1, {0}};
    for (Block::Kind kind : {Block::Kind::Set, Block::Kind::Passage}) {
        std::vector<Page> pages;
        std::string error;
        ASSERT_TRUE(booklet::paginate(unit(kind), 11, pages, error, relaxFirst)) << error;
        // The shared block and question 2 have the same first number, so the entry gives the later
        // page on which either of them stands.
        std::map<int, int> pageOf;
        for (const Page& p : pages)
            for (const Block* b : booklet::blocksOn(p)) pageOf[b->first] = p.number;
        if (kind == Block::Kind::Set)
            EXPECT_EQ(pageOf[2], 11) << "a relaxed set starts where the text has got to";
        else
            EXPECT_EQ(pageOf[2], 12) << "a passage moves on to the next even page all the same";
    }
}

TEST(BookletPages, AUnitTallerThanTwoFacingPagesFailsAndSaysSo) {
    std::vector<Page> pages;
    std::string error;
    // The set and its twelve questions come to 100 + 12 x 300 = 3700, more than the four columns
    // of two facing pages. Starting on an even page or on an odd one makes no difference, so it is
    // an error and not a move.
    EXPECT_FALSE(booklet::paginate(setWithQuestions(1, 12, 300), 10, pages, error));
    EXPECT_NE(error.find("the conditions of questions 1-12 and their questions cannot stand on one page or on two "
                         "facing pages (an even page and the odd page after it)"),
              std::string::npos)
        << error;
}

TEST(BookletPages, FacingPagesAreAnEvenPageAndTheOddPageAfterIt) {
    const struct {
        // 70 and 71 face each other, while 69 and 70 are two sides of one leaf. 70 and 72 are both
        // even, and three pages cannot be in view together; a single page is fine whether odd or
        // even.
        std::vector<int> pages;
        bool together;
    } cases[] = {{{70}, true},      {{71}, true},      {{70, 71}, true},
                 {{69, 70}, false}, {{70, 72}, false}, {{70, 71, 72}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(booklet::readTogether(c.pages), c.together) << c.pages.front() << "+" << c.pages.size();
}

// Pages of the real booklet that hold a part of each unit, from the HTML.
std::map<std::string, std::set<int>> unitPages(const std::string& html, int section) {
    // Works in two passes: the first finds the shared material and its question ranges, the second
    // adds the pages of the questions in those ranges. Both keep to the section's own pages, since
    // the same question numbers come back in other sections. Material that continues in a second
    // element adds its range twice, which does no harm because the pages are a set.
    std::map<std::string, std::set<int>> units;  // "passage 17-20" -> pages
    std::vector<std::pair<std::string, std::pair<int, int>>> ranges;
    const Walk w = walk(html);
    for (const Element& e : w.elements)
        for (const char* kind : {"passage", "set", "display"}) {
            const std::string r = attribute(e, std::string("data-") + kind);
            const int page = pageNumber(e.page);
            if (r.empty() || page < booklet::kSectionPages[static_cast<std::size_t>(section - 1)].first ||
                page > booklet::kSectionPages[static_cast<std::size_t>(section - 1)].last)
                continue;
            const std::string name = std::string(kind) + " " + r;
            units[name].insert(page);
            // stoi stops at the hyphen, so "17-20" gives 17, and the part after it gives 20. A
            // value without a hyphen gives the same number twice, as npos + 1 wraps to 0.
            ranges.push_back({name, {std::stoi(r), std::stoi(r.substr(r.find('-') + 1))}});
        }
    for (const Element& e : w.elements) {
        const std::string q = attribute(e, "data-q");
        const int page = pageNumber(e.page);
        if (q.empty() || page < booklet::kSectionPages[static_cast<std::size_t>(section - 1)].first ||
            page > booklet::kSectionPages[static_cast<std::size_t>(section - 1)].last)
            continue;
        for (const auto& [name, range] : ranges)
            if (std::stoi(q) >= range.first && std::stoi(q) <= range.second) units[name].insert(page);
    }
    return units;
}

TEST(Booklet, TheRealBookletKeepsSharedMaterialWithItsQuestionsAndFillsEveryPage) {
    const Made m = make(KV_CONTENT_DIR);
    ASSERT_TRUE(m.ok) << joined(m.errors);
    // A warning about the page rule would mean that a section of the real course breaks the rule
    // under a waiver or carries a waiver it does not need.
    for (const std::string& w : m.warnings) EXPECT_EQ(w.find("page rule"), std::string::npos) << w;
    for (const booklet::SectionPages& sp : m.book.sections) {
        SCOPED_TRACE("Section " + std::string(course::romanNumeral(sp.section)));
        for (const Page& p : sp.pages) EXPECT_FALSE(p.empty()) << "page " << p.number << " holds no questions";
        for (const auto& [unit, pages] : unitPages(m.book.html, sp.section)) {
            // The set gives each page once and in rising order, the form in which the cases of
            // readTogether are written.
            const std::vector<int> list(pages.begin(), pages.end());
            EXPECT_TRUE(booklet::readTogether(list))
                << unit << " on pages " << *pages.begin() << "-" << *pages.rbegin();
        }
    }
    // Both passages of each verbal section are read without a page turn.
    for (int s : {1, 4}) {
        // Checks the count too: if the passages lost their data-passage attribute, unitPages would
        // find no units, and the loop above would pass without having tested them.
        int passages = 0;
        for (const auto& [unit, pages] : unitPages(m.book.html, s))
            if (unit.rfind("passage ", 0) == 0) ++passages;
        EXPECT_EQ(passages, 2) << "Section " << s;
    }
}

TEST(Booklet, AWaiverThatIsNotNeededIsAWarning) {
    std::string s = verbalFixture();
    s.replace(s.find("complete: no\n"), 13, "complete: no\npage rule: waived\n");
    const Made m = make(kvtest::contentDirectory({s}));
    ASSERT_TRUE(m.ok) << joined(m.errors);
    ASSERT_EQ(m.warnings.size(), 1u) << joined(m.warnings);
    EXPECT_NE(
        m.warnings[0].find("section1-verbal.txt:3: warning: Section I meets the page rule; remove 'page rule: waived'"),
        std::string::npos)
        << m.warnings[0];
}

TEST(BookletType, MinusSignsDashesAndRangesWhereTheContextIsPlain) {
    // Some strings are cut in two after an escape because a hex escape takes in every hex digit
    // that follows: "\x93" joined to "20" would be read as one number. E2 80 93 is the en dash, E2
    // 80 94 the em dash and E2 88 92 the minus sign.
    const struct {
        const char* source;
        const char* printed;
    } cases[] = {
        {"Questions 17-20 are based on",
         "Questions 17\xE2\x80\x93"
         "20 are based on"},
        {"(lines\xC2\xA0"
         "28-29)",
         "(lines\xC2\xA0"
         "28\xE2\x80\x93"
         "29)"},
        {"Spending, 2019-2023",
         "Spending, 2019\xE2\x80\x93"
         "2023"},
        {"-1 < x < 0",
         "\xE2\x88\x92"
         "1 < x < 0"},
        {"-x", "\xE2\x88\x92x"},
        {"3x - 2y = 12", "3x \xE2\x88\x92 2y = 12"},
        {"(-4, 2)",
         "(\xE2\x88\x92"
         "4, 2)"},
        {"not that -- never", "not that \xE2\x80\x94 never"},
        // hyphens that stay
        {"two-thirds of a 40-column row", "two-thirds of a 40-column row"},
        {"5-3", "5-3"},
        {"a well-known x-ray", "a well-known x-ray"},
        {"page - and more", "page - and more"},
    };
    for (const auto& c : cases) EXPECT_EQ(booklet::typeset(c.source), c.printed) << c.source;
}

TEST(Booklet, HeadingsOfSharedMaterialHaveOneStyle) {
    const struct {
        const char* title;
        const char* printed;  // nullptr: a fault
    } cases[] = {
        {"Questions 17-18",
         "Questions 17\xE2\x80\x93"
         "18 are based on the following passage."},
        {"Questions 17-18 are based on the following passage.",
         "Questions 17\xE2\x80\x93"
         "18 are based on the following passage."},
        {"Questions 17-18 refer to the following passage and table.",
         "Questions 17\xE2\x80\x93"
         "18 refer to the following passage and table."},
        {"The wood frog", nullptr},
        {"Questions 17-19 are based on the following passage.", nullptr},
        {"Questions 17-18 are based on the following passage", nullptr},
    };
    for (const auto& c : cases) {
        std::string s = verbalFixture();
        // The title goes directly under the section line of the passage, which is 16 characters
        // with its line end. A short title is completed to the standard sentence. The faults are a
        // title of another kind, a range that is not the passage's own, and a missing full stop.
        s.replace(s.find("[passage 17-18]\n"), 16, std::string("[passage 17-18]\ntitle: ") + c.title + "\n");
        const Made m = make(kvtest::contentDirectory({s}));
        if (c.printed == nullptr) {
            EXPECT_FALSE(m.ok) << c.title;
            ASSERT_EQ(m.errors.size(), 1u) << c.title;
            EXPECT_NE(m.errors[0].find("section1-verbal.txt:"), std::string::npos) << m.errors[0];
            EXPECT_NE(m.errors[0].find("the title must read like the standard heading"), std::string::npos)
                << m.errors[0];
            continue;
        }
        ASSERT_TRUE(m.ok) << c.title << ": " << joined(m.errors);
        // The fixture has one group only, so the whole list of headings is the expected text and a
        // single bar.
        EXPECT_EQ(elementsWithClass(m.book.html, "gh"), std::string(c.printed) + "|") << c.title;
    }
}

TEST(Booklet, EveryPassageParagraphPrintsWithOneIndent) {
    std::string s = verbalFixture();
    // The second paragraph now begins with fewer blanks than the first. Both must still come out
    // with the class "pi", which shows that the indent comes from the style and not from the
    // blanks in the source.
    s.replace(s.find("    |     A second paragraph"), 28, "    |  A second paragraph");  // two blanks, not four
    const Made m = make(kvtest::contentDirectory({s}));
    ASSERT_TRUE(m.ok) << joined(m.errors);
    const std::string html = m.book.html;
    EXPECT_NE(html.find("<div class=\"pl pi\"><span class=\"ln\">Line</span>The first line"), std::string::npos);
    EXPECT_NE(html.find("<div class=\"pl pi\">A second paragraph"), std::string::npos);
    EXPECT_EQ(html.find("<div class=\"pl\">  "), std::string::npos);  // no blanks left to print as an indent
}

// ---- measuring ----

TEST(BookletMeasure, WidthsAndLineBreaksFollowTheTimesMetrics) {
    const booklet::Font body{booklet::Face::Serif, 10};
    // "abc" is 444 + 500 + 444 thousandths of an em, estimated 3% wide.
    EXPECT_NEAR(booklet::textWidth("abc", body), 13.88 * 1.03, 0.01);
    EXPECT_NEAR(booklet::textWidth("\xC3\xA9", body), booklet::textWidth("e", body), 1e-9);  // é as e
    EXPECT_GT(booklet::textWidth("abc", {booklet::Face::SerifBold, 10}), booklet::textWidth("abc", body));
    const double word = booklet::textWidth("word", body);
    // The width holds two words and the space between them, with the 4 covering the space, so the
    // third word goes on the next line.
    const auto lines = booklet::wrapText("word word word", body, 2 * word + 4, 2 * word + 4);
    EXPECT_EQ(lines, (std::vector<std::string>{"word word", "word"}));
    // "aaaa aaaa" would fit in 2.2 words' width, so an ordinary break would fall after the second
    // word. The no-break space ties the second word to the third; all three are too wide, so the
    // break moves up to the first space.
    const double four = booklet::textWidth("aaaa", body);  // no break at a no-break space
    EXPECT_EQ(booklet::wrapText("aaaa aaaa\xC2\xA0"
                                "aaaa",
                                body, 2.2 * four, 2.2 * four),
              (std::vector<std::string>{"aaaa",
                                        "aaaa\xC2\xA0"
                                        "aaaa"}));
    // The text is three words wide without a space, in a line of one and a half, so it has to be
    // cut inside the word. The loop checks that no part is wider than the line.
    const auto broken = booklet::wrapText("wordwordword", body, word * 1.5, word * 1.5);  // a long word is broken
    EXPECT_GE(broken.size(), 2u);
    for (const std::string& l : broken) EXPECT_LE(booklet::textWidth(l, body), word * 1.5);
    // Twenty-five characters on two lines mean that between 13 and 24 of them fit in a width of
    // 100; the partly filled second line counts as a whole one.
    EXPECT_EQ(booklet::monoLineCount(std::string(25, 'x'), {booklet::Face::Mono, 10}, 100), 2);
}

}  // namespace
