/*
 * Ties each frame number to what the frame holds and where it stands on the screen. Question
 * numbers come from arithmetic on section and question, and makeCourseFrames runs it over the
 * whole course once and keeps the result as a map. A caller goes from a number through useOf to a
 * FrameUse, and from there to placeOf for the window or describeUse for the words of a message. A
 * change to a base, a threshold or the frames a question takes renumbers the questions after it.
 */
#include "tools/frames/course.h"

#include <algorithm>

namespace kvframes {
namespace {

using course::Kind;

constexpr int kVerbalFramesPerQuestion = 6;
// Indexed by section number, so index 0 and the sections of other kinds hold fillers that
// questionFrame does not read.
constexpr int kVerbalBase[] = {0, 1, 0, 0, 300};           // Sections I and IV
constexpr int kAnalyticalBase[] = {0, 0, 600, 0, 0, 700};  // Sections II and V
constexpr int kAnalyticalChoiceFrames = 4;
constexpr int kKeyFrames[] = {0, 240, 695, 290, 530, 770, 580};

// Quantitative: F = base + n + the thresholds n has reached.
struct QuantitativeNumbering {
    int base;
    // Questions from which the numbers run one higher, which leaves a number free just before
    // each. In Section III question 20 is 250 + 20 + 3 = 273 and question 21 is 250 + 21 + 4 =
    // 275, so 274 is free for the shared frame.
    int thresholds[5];
    int count;
    int shared;
};
constexpr QuantitativeNumbering kSectionIII{250, {8, 12, 17, 21, 29}, 5, 274};
// The last 0 is padding that the count of 4 keeps out. If it were counted, each question would
// have reached it and the whole section would move up by one.
constexpr QuantitativeNumbering kSectionVI{539, {12, 14, 21, 25, 0}, 4, 562};

// Any section but 3 gets Section VI's numbers, so callers first make sure that the section is
// quantitative.
const QuantitativeNumbering& numbering(int section) { return section == 3 ? kSectionIII : kSectionVI; }

// How the explanation waits after the first of two frames.
bool waitsForEnter(int section, int question) {
    return (section == 3 && (question == 11 || question == 28)) || (section == 6 && question == 11);
}

constexpr int kScreenColumns = 80, kGraphicsColumns = 40;
const Place kVerbalQuestionPlace{1, 5, 12, 74, kScreenColumns, -1, ""};
// Rows 15 to 21 lie below the question's rows 1 to 12, so an explanation does not cover the
// question it belongs to.
const Place kVerbalChoicePlace{15, 5, 21, 74, kScreenColumns, -1, ""};
const Place kAnalyticalPlace{2, 3, 21, 76, kScreenColumns, -1, ""};
const Place kQuantitativePlace{1, 1, 21, 39, kGraphicsColumns, -1, ""};
constexpr int kAnalyticalPromptRow = 21, kQuantitativePromptRow = 22;

const char* const kChoicePrompt = "See why a choice is wrong: type its letter, then ENTER. Or press ENTER.";
const char* const kEnterForMore = "Press ENTER to see more.";
const char* const kSpaceForMore = "Press space bar for more, or ENTER.";
const char* const kEnterToGoOn = "Press ENTER to go on.";

// Takes the place by value, so the shared constants keep their promptRow of -1.
Place withPrompt(Place p, int row, const char* prompt) {
    p.promptRow = row;
    p.prompt = prompt;
    return p;
}

void addSectionFrames(std::map<int, FrameUse>& frames, int section) {
    const int count = course::questionsInSection(section);
    for (int q = 1; q <= count; ++q) {
        const int f = questionFrame(section, q);
        switch (course::kindOfSection(section)) {
            case Kind::Verbal:
                frames[f] = {Role::VerbalQuestion, section, q, 0, Kind::Verbal};
                for (int n = 1; n <= course::kLetters; ++n)
                    frames[f + n] = {Role::VerbalChoice, section, q, static_cast<char>('A' + n - 1), Kind::Verbal};
                break;
            case Kind::Analytical:
                frames[f] = {Role::AnalyticalExplanation, section, q, 0, Kind::Analytical};
                // The letter stays 0: which choice a frame explains depends on the question's key,
                // which this table does not know.
                if (course::hasChoiceFrames(section, q))
                    for (int n = 1; n <= kAnalyticalChoiceFrames; ++n)
                        frames[f + n] = {Role::AnalyticalChoice, section, q, 0, Kind::Analytical};
                break;
            case Kind::Quantitative:
                frames[f] = {Role::QuantitativeFirst, section, q, 0, Kind::Quantitative};
                if (course::hasSecondFrame(section, q))
                    frames[f + 1] = {Role::QuantitativeSecond, section, q, 0, Kind::Quantitative};
                break;
        }
    }
    // Without the test, sections that have no shared frame would enter one under number 0.
    if (sharedFrame(section) != 0)
        frames[sharedFrame(section)] = {Role::SharedIntroduction, section, 0, 0, Kind::Quantitative};
    frames[keyFrame(section)] = {Role::AnswerKey, section, 0, 0, course::kindOfSection(section)};
}

std::map<int, FrameUse> makeCourseFrames() {
    std::map<int, FrameUse> frames;
    for (int s = 1; s <= course::kSections; ++s) addSectionFrames(frames, s);
    frames[799] = {Role::MainMenu};
    frames[802] = {Role::SectionMenu};
    frames[798] = {Role::ResultsMenu};
    frames[797] = {Role::ReviewMenu};
    frames[792] = {Role::WrongAnswer};
    frames[793] = {Role::SheetInstructions};
    frames[794] = {Role::ListHeadings};
    frames[795] = {Role::ListPrompt};
    // Section and question stay 0 for these frames; the kind tells them apart.
    for (Kind k : {Kind::Verbal, Kind::Quantitative, Kind::Analytical}) {
        frames[scaledFrame(k)] = {Role::ScaledScores, 0, 0, 0, k};
        frames[percentileFrame(k)] = {Role::Percentiles, 0, 0, 0, k};
    }
    return frames;
}

}  // namespace

int questionFrame(int section, int question) {
    switch (course::kindOfSection(section)) {
        case Kind::Verbal: return kVerbalBase[section] + kVerbalFramesPerQuestion * (question - 1);
        case Kind::Analytical: {
            int f = kAnalyticalBase[section];
            // An earlier question takes one number, or five if it has choice frames, so the start
            // is found by adding them up. If question 1 of Section II has choice frames, question
            // 2 starts at 605.
            for (int q = 1; q < question; ++q)
                f += 1 + (course::hasChoiceFrames(section, q) ? kAnalyticalChoiceFrames : 0);
            return f;
        }
        default: {
            const QuantitativeNumbering& n = numbering(section);
            // Question 12 of Section VI is 539 + 12, plus 1 for the threshold at 12, which makes
            // 552. Question 11 is 550, so 551 is left for its second frame.
            int f = n.base + question;
            for (int i = 0; i < n.count; ++i)
                if (question >= n.thresholds[i]) ++f;
            return f;
        }
    }
}

int choiceFrame(int section, int question, char key, char letter) {
    const int f = questionFrame(section, question);
    // A counts as 1, because F itself is the question's own frame.
    const int n = letter - 'A' + 1;
    if (course::kindOfSection(section) == Kind::Verbal) return f + n;
    // With key B, A stays at F + 1 and C, the third letter, moves down to F + 2. The key's own
    // letter would give F + 2 as well, so it must not be passed.
    return f + (letter > key ? n - 1 : n);  // the key's letter has no frame
}

int sharedFrame(int section) {
    if (course::kindOfSection(section) != Kind::Quantitative) return 0;
    return numbering(section).shared;
}

// Index 0 of the table is a filler; a section out of range gives 0 instead of a read past the end.
int keyFrame(int section) { return section >= 1 && section <= course::kSections ? kKeyFrames[section] : 0; }

int scaledFrame(Kind kind) { return kind == Kind::Verbal ? 780 : kind == Kind::Quantitative ? 781 : 782; }
// The percentile frames keep the order of kinds of the scaled ones, three numbers on: 780 goes
// with 783.
int percentileFrame(Kind kind) { return scaledFrame(kind) + 3; }

const std::map<int, FrameUse>& courseFrames() {
    // Built on the first call and then shared, so callers may hold on to the returned reference.
    static const std::map<int, FrameUse> frames = makeCourseFrames();
    return frames;
}

std::optional<FrameUse> useOf(int frame) {
    const auto& frames = courseFrames();
    const auto at = frames.find(frame);
    if (at == frames.end()) return std::nullopt;
    return at->second;
}

std::string describeUse(const FrameUse& u) {
    const std::string question =
        "question " + std::to_string(u.question) + " of Section " + course::romanNumeral(u.section);
    switch (u.role) {
        case Role::VerbalQuestion: return question + ", the question";
        case Role::VerbalChoice: return question + ", explain " + std::string(1, u.letter);
        case Role::AnalyticalExplanation: return question + ", the explanation";
        case Role::AnalyticalChoice: return question + ", a choice frame";
        case Role::QuantitativeFirst: return question + ", the explanation";
        case Role::QuantitativeSecond: return question + ", explanation 2";
        case Role::SharedIntroduction:
            return std::string("the introduction to the data questions of Section ") + course::romanNumeral(u.section);
        case Role::MainMenu: return "the main menu";
        case Role::SectionMenu: return "the section menu";
        case Role::ResultsMenu: return "the results menu";
        case Role::ReviewMenu: return "the review menu";
        case Role::WrongAnswer: return "the message after a wrong answer";
        case Role::SheetInstructions: return "the practice sheet's instructions";
        case Role::ListHeadings: return "the score list's headings";
        case Role::ListPrompt: return "the prompt under the score list";
        case Role::ScaledScores: return std::string("the ") + course::kindName(u.kind) + " scaled scores";
        case Role::Percentiles: return std::string("the ") + course::kindName(u.kind) + " percentile ranks";
        case Role::AnswerKey: return std::string("the answer key of Section ") + course::romanNumeral(u.section);
    }
    // The switch handles each role, so this is for a value outside the enum.
    return "?";
}

Place placeOf(const FrameUse& u) {
    switch (u.role) {
        case Role::VerbalQuestion: return kVerbalQuestionPlace;
        case Role::VerbalChoice: return kVerbalChoicePlace;
        case Role::AnalyticalExplanation:
            // The course waits for a letter without a prompt of its own.
            return course::hasChoiceFrames(u.section, u.question)
                       ? withPrompt(kAnalyticalPlace, kAnalyticalPromptRow, kChoicePrompt)
                       : kAnalyticalPlace;
        case Role::AnalyticalChoice: return kAnalyticalPlace;
        case Role::QuantitativeFirst:
            // A prompt for more belongs on the first of two frames; a single frame keeps promptRow
            // at -1.
            if (!course::hasSecondFrame(u.section, u.question)) return kQuantitativePlace;
            return withPrompt(kQuantitativePlace, kQuantitativePromptRow,
                              waitsForEnter(u.section, u.question) ? kEnterForMore : kSpaceForMore);
        case Role::QuantitativeSecond: return kQuantitativePlace;
        case Role::SharedIntroduction: return withPrompt(kQuantitativePlace, kQuantitativePromptRow, kEnterToGoOn);
        case Role::MainMenu: return {4, 5, 22, 78, kScreenColumns, -1, ""};
        case Role::SectionMenu:
        case Role::ResultsMenu: return {6, 5, 22, 78, kScreenColumns, -1, ""};
        case Role::ReviewMenu: return {6, 6, 22, 78, kScreenColumns, -1, ""};
        // After a wrong answer the course blanks rows 20 and 21 from column 1
        // for 75 cells, so both practice frames keep to that band.
        case Role::WrongAnswer: return {20, 10, 21, 75, kScreenColumns, -1, ""};
        case Role::SheetInstructions: return {20, 4, 21, 75, kScreenColumns, -1, ""};
        case Role::ListHeadings: return {3, 1, 5, 79, kScreenColumns, -1, ""};
        case Role::ListPrompt: return {21, 1, 22, 79, kScreenColumns, -1, ""};
        // Answer keys, scaled scores and percentiles end here. A default Place has lastRow 0, so
        // its shown() is false.
        default: return {};
    }
}

}  // namespace kvframes
