// The score report: each journal replayed, unseen, through the course, and
// what the course recorded read back (the responses, the keys, the scores and
// strengths on its own screens), so that the report cannot disagree with what
// the student saw. Seconds per question come from the journal's key times.
//
// The core is a function from journal bytes to the three files' texts, one
// journal at a time in this process (the web page can call it); the command
// line (report_command.cpp) runs the replays in child processes, one a core.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace kvplay::report {

// The course's program, as start-up runs it.
using CourseProgram = void (*)();

constexpr int kSections = 6;  // in the order the timed test gives them
constexpr int kKinds = 3;     // verbal, quantitative, analytical

// One question of one attempt, as the sheet left it.
struct Question {
    char response = ' ';  // 'A' to 'E', ' ' when omitted
    char key = ' ';
    int hundredths = 0;  // time spent on it, summed over its visits
};

struct Section {
    int number = 0;           // 1 to 6
    std::string title;        // "Section I - Verbal", as the score list heads it
    bool handedIn = false;    // closed by F4 or by the time; else the run stopped in it
    pc::DateTime started{};   // the clock as the sheet came up
    int spentHundredths = 0;  // from the sheet's start to its close (or the last key)
    std::vector<Question> questions;
    int right = 0, wrong = 0, omitted = 0;  // the course's counts (its list), or by its rule when unscored
};

// A scaled score and percentile rank, as the score screen shows them.
struct KindScore {
    std::string kind;  // "Verbal", "Quantitative", "Analytical"
    std::string scaled, percentile;
};

// One line of the strengths screens.
struct Strength {
    std::string kind;       // the screen's heading: "Verbal" ...
    std::string type;       // "Sentence Completion" ...
    int questions = 0;      // "Of 14 ..."
    int right = 0;          // "... you answered 9"
    int percent = 0;        // the course's own percentage (integer arithmetic)
    std::string judgement;  // "above", "about", "below"
};

struct Attempt {
    pc::DateTime started{};
    bool finished = false;          // all six sections handed in
    std::vector<Section> sections;  // those reached, in order
    bool scored = false;            // the course's score and strengths screens were read
    std::vector<KindScore> scores;  // finished and scored only
    std::vector<Strength> strengths;
};

// One journal: its name as given, and either why it could not be read or what
// it holds.
struct JournalReport {
    std::string name;
    std::string problem;  // "" when it was read; else a phrase after the name
    bool sessionEnded = false;
    pc::DateTime started{};
    std::vector<Attempt> attempts;
};

// The type of question `question` (from 1) of section `section` (1 to 6), by
// the course's rule for its strengths.
const char* questionType(int section, int question);

// The course the journals belong to.
struct Course {
    std::string base;     // <base>.CFG, .FRM, .IND
    std::string version;  // the player's version text the journals must carry
    CourseProgram program = nullptr;
};

// Replays one journal (its bytes) through the course in this process, with
// the run-time's global state: nothing else may run the course at the same
// time, and the clock is left virtual. Never throws; a journal that cannot be
// read comes back with `problem` set.
JournalReport replayJournal(const std::string& name, const std::vector<std::uint8_t>& bytes, const Course& course);

// What the report is of: one student's history (the data folder's journals)
// or a class (journals named on the command line).
enum class Audience : std::uint8_t { Student, Class };

struct Files {
    std::string index;    // index.html
    std::string answers;  // answers.csv
    std::string items;    // items.csv
};

// The three files from replayed journals.
Files writeFiles(const std::vector<JournalReport>& journals, Audience audience);

// The whole core: every journal replayed in turn in this process, then the files.
struct NamedBytes {
    std::string name;
    std::vector<std::uint8_t> bytes;
};
Files reportFromJournals(const std::vector<NamedBytes>& journals, const Course& course, Audience audience);

// --- the parts the files share ----------------------------------------------

// An item's statistics over every attempt that handed its section in.
struct ItemStats {
    int section = 0, question = 0;
    std::string type;
    int takers = 0, right = 0;
    std::array<int, 5> letters{};  // A to E
    int omitted = 0;
    bool haveDiscrimination = false;
    double discrimination = 0;  // point-biserial against the rest of the section's score
    double medianSeconds = 0;
};
std::vector<ItemStats> itemStatistics(const std::vector<JournalReport>& journals);

// Items an editor looks at first.
constexpr int kMinimumTakers = 5;
constexpr double kAlmostAllRight = 0.9, kAlmostAllWrong = 0.1;

// "attempt of <journal>": the journal's name, with "#2", "#3" ... for the
// later attempts of a journal that holds several.
std::string attemptName(const JournalReport& journal, std::size_t attempt);

std::string secondsText(int hundredths);  // "12.5"

std::string indexHtml(const std::vector<JournalReport>& journals, const std::vector<ItemStats>& items,
                      Audience audience);

}  // namespace kvplay::report
