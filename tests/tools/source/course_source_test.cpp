// The parser of the course sources: the data model it builds, and the faults
// it reports with file and line.
#include <gtest/gtest.h>

#include <array>

#include "tools/course_fixture.h"
#include "tools/source/course_source.h"

namespace {

using course::Diagnostics;
using course::Paragraph;

bool hasError(const Diagnostics& d, int line, const std::string& words) {
    for (const auto& e : d.all())
        if (e.where.line == line && e.message.find(words) != std::string::npos) return true;
    return false;
}

// The numbers at the right are the source lines that the test below expects, so a line added here
// moves them.
const char* const kVerbalQuestion =
    "section: I\n"                 // 1
    "complete: no\n"               // 2
    "\n"                           // 3
    "[question 1]\n"               // 4
    "type: sentence completion\n"  // 5
    "key: B\n"                     // 6
    "stem:\n"                      // 7
    "    Line one\n"               // 8
    "    line two.\n"              // 9
    "\n"                           // 10
    "    Second paragraph.\n"      // 11
    "    | verbatim one\n"         // 12
    "    |   verbatim two\n"       // 13
    "A: alpha\n"                   // 14
    "B: beta\n"
    "C: gamma\n"
    "D: delta\n"
    "E: epsilon\n"
    "explain A: (A) a labelled paragraph\n"  // 19
    "explain B: b\n"
    "explain C: c\n"
    "explain D: d\n"
    "explain E: e\n";

TEST(CourseSource, QuestionRecordBecomesTheDataModel) {
    Diagnostics d;
    const course::Section s = course::parseSection("s1.txt", kVerbalQuestion, 1, d);
    // The section is marked as not complete, so the other questions may be absent without a fault.
    ASSERT_TRUE(d.empty()) << d.text();
    EXPECT_FALSE(s.complete);
    ASSERT_EQ(s.questions.size(), 1u);
    const course::Question& q = s.questions[0];
    EXPECT_EQ(q.number, 1);
    EXPECT_EQ(q.key, 'B');
    EXPECT_EQ(q.type, course::QuestionType::SentenceCompletion);
    EXPECT_EQ(q.where.line, 4);
    // The blank line separates the first two paragraphs, and the first line with a bar starts a
    // third without any blank line before it.
    ASSERT_EQ(q.stem.paragraphs.size(), 3u);
    const Paragraph& first = q.stem.paragraphs[0];
    EXPECT_EQ(first.form, Paragraph::Form::Flowing);
    ASSERT_EQ(first.lines.size(), 2u);
    EXPECT_EQ(first.lines[1].text, "line two.");
    EXPECT_EQ(first.lines[1].line, 9);
    EXPECT_TRUE(q.stem.paragraphs[1].spaceBefore);
    const Paragraph& block = q.stem.paragraphs[2];
    EXPECT_EQ(block.form, Paragraph::Form::Verbatim);
    EXPECT_FALSE(block.spaceBefore);
    ASSERT_EQ(block.lines.size(), 2u);
    // One space after the bar belongs to the mark and the rest is kept: three spaces in the source
    // leave two in the text.
    EXPECT_EQ(block.lines[1].text, "  verbatim two");
    EXPECT_EQ(q.choices[4].plain(), "epsilon");
    // The label "(A) " is four characters wide, so the following lines would be indented by 4.
    EXPECT_EQ(q.explainChoice[0].paragraphs[0].hangingIndent, 4);
    // Flowing lines are joined by a space and verbatim lines by a line break. An empty line
    // appears only before a paragraph that had one in the source.
    EXPECT_EQ(q.stem.plain(), "Line one line two.\n\nSecond paragraph.\nverbatim one\n  verbatim two");
}

TEST(CourseSource, SharedMaterialIsKeptForTheBooklet) {
    Diagnostics d;
    const std::string text =
        std::string("section: IV\ncomplete: no\n") +
        "[passage 17-22]\ntitle: Questions 17-22\ntext:\n    | The first line,\n    | the second.\n"
        "figure: a map of the river\n";
    const course::Section s = course::parseSection("s4.txt", text, 4, d);
    ASSERT_TRUE(d.empty()) << d.text();
    ASSERT_EQ(s.groups.size(), 1u);
    const course::Group& g = s.groups[0];
    EXPECT_EQ(g.form, course::Group::Form::Passage);
    EXPECT_EQ(g.first, 17);
    EXPECT_EQ(g.last, 22);
    EXPECT_EQ(g.text.paragraphs[0].lines.size(), 2u);
    EXPECT_EQ(g.figures.at(0).plain(), "a map of the river");
    // The result points into the section's own list of groups, so the addresses can be compared.
    // Both ends of the range 17 to 22 belong to it, and a question outside gives null.
    EXPECT_EQ(s.groupOf(20, course::Group::Form::Passage), &s.groups[0]);
    EXPECT_EQ(s.groupOf(23, course::Group::Form::Passage), nullptr);
}

TEST(CourseSource, TheRealSourcesRead) {
    Diagnostics d;
    const course::Course c = course::loadCourse(KV_CONTENT_DIR, d);
    ASSERT_TRUE(d.empty()) << d.text();
    EXPECT_EQ(c.frames.size(), 8u);
    EXPECT_EQ(c.conversion(course::Kind::Quantitative).rows.size(), 61u);
    // Sections are stored from index 0, so this is question 2 of Section II.
    EXPECT_EQ(c.sections[1].question(2)->key, 'D');
    EXPECT_EQ(c.sections.size(), 6u);
}

// A question with every field right for its section, to spoil one line at a time.
std::string goodQuestion(int section, int n, char key) { return kvtest::generatedQuestion(section, n, key); }

struct Fault {
    const char* what;
    int section;
    std::string body;  // after the two header lines
    int line;          // of the report
    const char* words;
};

// Changes the first match only. If `from` does not occur the text comes back unchanged, and the
// fault the caller expects will then not be reported.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(CourseSource, MalformedSourcesAreRefusedWithTheirLine) {
    const std::string q1 = goodQuestion(1, 1, 'B');  // lines 3 "[question 1]", 5 "key: B", 12-16 "explain A" to "E"
    const std::vector<Fault> faults = {
        {"unknown field", 1, q1 + "colour: red\n", 17, "unknown field 'colour'"},
        {"missing key", 1, replaced(q1, "key: B\n", ""), 3, "has no key"},
        {"key not A-E", 1, replaced(q1, "key: B", "key: F"), 5, "one capital letter A to E"},
        {"small letter", 1, replaced(q1, "key: B", "key: b"), 5, "one capital letter"},
        {"comparison key E", 3, goodQuestion(3, 1, 'E'), 5, "A to D"},
        {"question twice", 1, q1 + q1, 17, "written twice"},
        {"number out of range", 1, replaced(q1, "[question 1]", "[question 39]"), 3, "questions 1 to 38"},
        {"wrong type", 1, replaced(q1, "sentence completion", "antonym"), 4, "of the type 'sentence completion'"},
        {"field twice", 1, q1 + "explain A: again\n", 17, "given twice"},
        {"tab", 1, q1 + "stem2:\n\tindented\n", 18, "tab"},
        {"not UTF-8", 1, q1 + "figure: caf\xe9\n", 17, "not valid UTF-8"},
        {"no PC code", 1, replaced(q1, "Why A.", "Why \xe2\x80\x94 A."), 12, "has no code"},
        {"control code", 1, replaced(q1, "Why A.", "Why \x1e A."), 12, "control character U+001E"},
        {"missing explanation", 1, replaced(q1, "explain C: Why C.\n", ""), 3, "needs the field 'explain C'"},
        {"choice frame of the key", 2, replaced(goodQuestion(2, 2, 'D'), "explain A", "explain D"), 13, "is the key"},
        {"choice frames not offered", 2, goodQuestion(2, 1, 'A') + "explain B: no\n", 13,
         "offers no choice explanations"},
        {"second frame not offered", 3, goodQuestion(3, 1, 'A') + "explanation 2: more\n", 9, "no 'explanation 2'"},
        {"picture not offered", 3, goodQuestion(3, 1, 'A') + "picture: rows 1-2, columns 1-2\n", 9,
         "not a picture file"},
        {"picture undeclared", 6, replaced(goodQuestion(6, 7, 'A'), "picture: rows 10-18, columns 20-39\n", ""), 3,
         "declare the cells"},
        {"picture malformed", 6, replaced(goodQuestion(6, 7, 'A'), "rows 10-18", "rows 10 to 18"), 9,
         "write the picture's cells"},
        {"highlight in booklet text", 1, replaced(q1, "choice A", "{choice} A"), 7, "belong to frame text"},
        {"unknown record", 1, "[essay 1]\n", 3, "unknown record"},
        {"text outside a field", 1, "[question 1]\n    stray words\n", 4, "belongs to no field"},
        {"not a field", 1, "just words\n", 3, "expected a field"},
        {"passage out of range", 1, "[passage 1-3]\ntext: x\n", 3, "serves a range"},
        {"flowing passage", 1, "[passage 17-18]\ntext: words\n", 4, "verbatim lines"},
        {"frame of another section", 1, "[frame 274]\ntext: x\n", 3, "no frames of its own"},
    };
    for (const Fault& f : faults) {
        // A new list for each fault, so that a message left by an earlier one cannot satisfy the
        // search. One source may give several messages: the tab case also has an unknown field.
        Diagnostics d;
        // The header says the section is not complete, which keeps its unwritten questions out of
        // the report.
        const std::string text = kvtest::sectionHeader(f.section, false) + f.body;
        course::parseSection("s.txt", text, f.section, d);
        EXPECT_TRUE(hasError(d, f.line, f.words)) << f.what << ":\n" << d.text();
    }
}

// What follows a malformed line belongs to it and raises no second fault.
TEST(CourseSource, AMalformedLineIsReportedOnce) {
    for (const char* after : {"[question 2\nkey: C\n    more\n", "not a field at all\n    more\n"}) {
        Diagnostics d;
        course::parseSection("s.txt", kvtest::sectionHeader(1, false) + goodQuestion(1, 1, 'B') + after, 1, d);
        // Exactly one message is required, and the test stops otherwise, so reading the first one
        // below is within the list.
        ASSERT_EQ(d.count(), 1u) << d.text();
        EXPECT_EQ(d.all()[0].where.line, 17) << d.text();
    }
}

TEST(CourseSource, HeaderAndCompletenessAreChecked) {
    Diagnostics d;
    // Two faults in one source: the header names another section than the one asked for, and it
    // claims to be complete with only question 1 written. The second is reported on the "complete"
    // line, since the missing question has none.
    course::parseSection("s.txt", "section: II\ncomplete: yes\n" + goodQuestion(1, 1, 'A'), 1, d);
    EXPECT_TRUE(hasError(d, 1, "holds Section I, not 'II'")) << d.text();
    EXPECT_TRUE(hasError(d, 2, "question 2 is not written")) << d.text();
    Diagnostics e;
    course::parseSection("s.txt", "section: I\ncomplete: maybe\n", 1, e);
    EXPECT_TRUE(hasError(e, 2, "yes or no")) << e.text();
}

TEST(CourseSource, ACompleteSectionNeedsItsSharedMaterial) {
    std::string text = kvtest::generatedSection(3);
    // Removes one shared table and one frame from a section that is otherwise whole, so both
    // messages come from the claim that it is complete.
    text = replaced(text, "[display 21-25]\ntext: A table.\n", "");
    text = replaced(text, "[frame 274]\ntext: About the data.\n", "");
    Diagnostics d;
    course::parseSection("s.txt", text, 3, d);
    EXPECT_NE(d.text().find("no [display] serves question 21"), std::string::npos) << d.text();
    EXPECT_TRUE(hasError(d, 2, "[frame 274] is not written")) << d.text();
}

TEST(CourseSource, CourseFramesAndConversionTablesAreChecked) {
    Diagnostics d;
    course::parseCourseFrames("f.txt", "[frame 799]\ntext: menu\n[frame 799]\ntext: again\n[frame 800]\ntext: x\n", d);
    EXPECT_TRUE(hasError(d, 3, "written twice")) << d.text();
    EXPECT_TRUE(hasError(d, 5, "one of the course's frames")) << d.text();
    EXPECT_TRUE(hasError(d, 0, "frame 802 is not written")) << d.text();

    // The real table is spoilt in three places and parsed once, which also shows that one fault
    // does not keep the later ones from being reported.
    std::string table = kvtest::realContent(course::kConversionFile);
    table = replaced(table, "1: 200 1\n", "1: 190 1\n");      // verbal, below the scale
    table = replaced(table, "40: 520 65\n", "40: 480 65\n");  // falls below raw 39
    // With the heading renamed, its rows are still in the text, but no table is found for the
    // analytical part.
    table = replaced(table, "[conversion analytical]", "[conversion spatial]");
    Diagnostics c;
    course::parseConversions("c.txt", table, c);
    EXPECT_NE(c.text().find("200 to 800 in steps of 10"), std::string::npos) << c.text();
    EXPECT_NE(c.text().find("never convert to less"), std::string::npos) << c.text();
    EXPECT_NE(c.text().find("[conversion analytical] is missing"), std::string::npos) << c.text();
}

}  // namespace
