// The reading passages of Sections I and IV and what the questions say of
// them. The booklet numbers a passage's lines one source line to one printed
// line, and the stems and explanations cite those numbers: a passage whose
// lines are broken anew, or a question moved from one passage to the other,
// must leave every citation pointing at the words it quotes.
#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include "content/content_source.h"
#include "tools/source/course_source.h"

namespace {

using contenttest::loaded;

const course::Section& section(int n) { return loaded().course.sections[static_cast<std::size_t>(n - 1)]; }

// The printed lines of a passage: its non-empty verbatim lines, numbered from 1.
std::vector<std::string> passageLines(const course::Group& g) {
    std::vector<std::string> lines;
    for (const course::Paragraph& p : g.text.paragraphs)
        for (const course::TextLine& l : p.lines)
            if (l.text.find_first_not_of(' ') != std::string::npos) lines.push_back(l.text);
    return lines;
}

// Letters and digits only, lower case, one blank between words: a quotation
// matches its passage whatever the punctuation, case or line breaks.
std::string words(const std::string& text) {
    std::string out;
    bool gap = false;
    for (unsigned char c : text) {
        if (std::isalnum(c) != 0) {
            if (gap && !out.empty()) out += ' ';
            out += static_cast<char>(std::tolower(c));
            gap = false;
        } else {
            gap = true;
        }
    }
    return out;
}

// A field's text as written, braces kept, lines joined by blanks.
std::string raw(const course::Text& t) {
    std::string s;
    for (const course::Paragraph& p : t.paragraphs)
        for (const course::TextLine& l : p.lines) s += l.text + " ";
    return s;
}

struct Citation {
    std::string quoted;  // the words just before it, in braces or quotes; may be empty
    int first = 0, last = 0;
};

std::vector<Citation> citations(const std::string& text) {
    // "(line 5)", "(lines 9-10)", with a no-break space or a blank, after an optional quotation.
    static const std::regex cite(R"(((\{[^{}]*\})|("[^"]*"))?\s*\(?[Ll]ines?(?:\s|\xC2\xA0)+(\d+)(?:-(\d+))?)");
    std::vector<Citation> list;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), cite); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        Citation c;
        if (m[1].matched) c.quoted = m[1].str().substr(1, m[1].length() - 2);
        c.first = std::stoi(m[4].str());
        c.last = m[5].matched ? std::stoi(m[5].str()) : c.first;
        list.push_back(c);
    }
    return list;
}

// Lines first..last of the passage as one run of words.
std::string span(const std::vector<std::string>& lines, int first, int last) {
    std::string s;
    for (int i = first; i <= last; ++i) s += lines[static_cast<std::size_t>(i - 1)] + " ";
    return words(s);
}

TEST(VerbalPassages, EachSectionHasTwoPassagesServingAllItsReadingQuestions) {
    for (int s : {1, 4}) {
        SCOPED_TRACE("Section " + std::string(course::romanNumeral(s)));
        int passages = 0;
        for (const course::Group& g : section(s).groups)
            if (g.form == course::Group::Form::Passage) ++passages;
        EXPECT_EQ(passages, 2);
        for (int n = 17; n <= 27; ++n)
            EXPECT_NE(section(s).groupOf(n, course::Group::Form::Passage), nullptr) << "question " << n;
    }
}

TEST(VerbalPassages, EveryCitationPointsAtTheLinesItQuotes) {
    int checked = 0, quoted = 0;
    for (int s : {1, 4}) {
        for (int n = 17; n <= 27; ++n) {
            const course::Question* q = section(s).question(n);
            const course::Group* g = section(s).groupOf(n, course::Group::Form::Passage);
            ASSERT_TRUE(q != nullptr && g != nullptr);
            const std::vector<std::string> lines = passageLines(*g);
            std::vector<const course::Text*> texts = {&q->stem, &q->questionFrame};
            for (const course::Text& t : q->explainChoice) texts.push_back(&t);
            for (const course::Text* t : texts) {
                for (const Citation& c : citations(raw(*t))) {
                    SCOPED_TRACE(course::describe(t->where) + ": lines " + std::to_string(c.first) + "-" +
                                 std::to_string(c.last));
                    ++checked;
                    ASSERT_GE(c.first, 1);
                    ASSERT_LE(c.first, c.last);
                    ASSERT_LE(c.last, static_cast<int>(lines.size())) << "past the passage's last line";
                    // A quotation with "..." left out must find each of its parts, in order.
                    const std::string cited = span(lines, c.first, c.last);
                    std::size_t from = 0, size = 0;
                    bool found = true;
                    std::string rest = c.quoted;
                    for (std::size_t cut; !rest.empty(); rest = cut == std::string::npos ? "" : rest.substr(cut + 3)) {
                        cut = rest.find("...");
                        const std::string part = words(rest.substr(0, cut));
                        size += part.size();
                        if (part.empty()) continue;
                        from = cited.find(part, from);
                        if (from == std::string::npos) {
                            found = false;
                            break;
                        }
                        from += part.size();
                    }
                    if (size < 8) continue;  // too short to place (a single word such as "bargain")
                    ++quoted;
                    EXPECT_TRUE(found) << "\"" << c.quoted << "\" is not on the lines cited";
                }
            }
        }
    }
    // Both sections quote their passages throughout; far fewer would mean the citations went unread.
    EXPECT_GT(checked, 100);
    EXPECT_GT(quoted, 30);
}

TEST(VerbalPassages, QuestionFramesNameTheQuestionsTheirPassageServes) {
    for (int n = 17; n <= 27; ++n) {
        const course::Question* q = section(4).question(n);
        const course::Group* g = section(4).groupOf(n, course::Group::Form::Passage);
        ASSERT_TRUE(q != nullptr && g != nullptr);
        if (!q->questionFrame.present()) continue;
        const std::string heading = "Questions " + std::to_string(g->first) + "-" + std::to_string(g->last) + ":";
        EXPECT_EQ(q->questionFrame.plain().rfind(heading, 0), 0u) << "question " << n;
    }
}

}  // namespace
