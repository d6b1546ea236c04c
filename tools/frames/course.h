// The frames the course shows: which number holds what, and where on the
// screen the course puts it. The numbers and places follow the course program
// (its menus, set-ups, reviews, explanations and practice); the frame compiler
// builds to them and the lint checks against them.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "tools/source/course_source.h"

namespace kvframes {

enum class Role {
    VerbalQuestion,         // F of a verbal question
    VerbalChoice,           // F + n: why choice n is right or wrong
    AnalyticalExplanation,  // F of an analytical question
    AnalyticalChoice,       // why one wrong choice is wrong
    QuantitativeFirst,      // the first explanation frame
    QuantitativeSecond,     // the second, where there is one
    SharedIntroduction,     // 274 and 562: before the data questions
    MainMenu,
    SectionMenu,
    ResultsMenu,
    ReviewMenu,
    WrongAnswer,        // 792
    SheetInstructions,  // 793
    ListHeadings,       // 794
    ListPrompt,         // 795
    ScaledScores,       // 780-782
    Percentiles,        // 783-785
    AnswerKey,
};

struct FrameUse {
    Role role = Role::MainMenu;
    int section = 0;                           // 1 to 6 where the frame belongs to a section
    int question = 0;                          // where it belongs to a question
    char letter = 0;                           // the choice a choice frame explains
    course::Kind kind = course::Kind::Verbal;  // conversion frames
};

// Frame numbers by section and question.
int questionFrame(int section, int question);                       // F: the first frame of the question
int choiceFrame(int section, int question, char key, char letter);  // verbal F+n; analytical: letter != key
int sharedFrame(int section);                                       // 274 or 562; 0 for the other sections
int keyFrame(int section);                                          // 240, 695, 290, 530, 770, 580
int scaledFrame(course::Kind kind);                                 // 780, 781, 782
int percentileFrame(course::Kind kind);                             // 783, 784, 785

// Every frame the course can show, by number.
const std::map<int, FrameUse>& courseFrames();
std::optional<FrameUse> useOf(int frame);
std::string describeUse(const FrameUse& use);  // "question 2 of Section II, why D is wrong"

// Where a frame is shown: DISPLY starts it at (row, column), and its text must
// stay inside rows row..lastRow, columns column..lastColumn.
struct Place {
    int row = 0, column = 0;
    int lastRow = 0, lastColumn = 0;
    int screenColumns = 80;                     // 40 in the four-colour graphics mode
    int promptRow = -1;                         // the compiler's own prompt line, where the course shows none
    std::string prompt;                         // its text
    bool shown() const { return lastRow > 0; }  // keys and conversion tables are data
    int rows() const { return lastRow - row + 1; }
    int columns() const { return lastColumn - column + 1; }
};

Place placeOf(const FrameUse& use);

// The frame of a question whose text is not written yet holds a short note
// with this phrase, so that the lint can tell it from written text.
constexpr const char* kNotWrittenPhrase = "not written yet";

}  // namespace kvframes
