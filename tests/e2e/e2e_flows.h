// Key scripts for the course's main paths: the timed test with a given set of
// responses, and the walk from the results menu through scores, strengths and
// reviews. Responses are written as the sheet's TEMPAR would hold them: one
// character per question, a letter or a blank for an omitted question.
#pragma once

#include <array>
#include <string>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/e2e_keys.h"

namespace e2e {

// By menu number 1 to 6 (index 0 unused).
using SectionResponses = std::array<std::string, 7>;

// The entries that give `responses` on one sheet, question after question,
// then F4 to close it (the box then stands after the last answer given).
inline std::string sheetEntries(const std::string& responses) {
    std::string script;
    for (char response : responses) script += response == ' ' ? ENTER : std::string(1, response) + ENTER;
    return script + F4;
}

// From the main menu through the six sheets to the results menu.
inline std::string timedTest(const SectionResponses& responses) {
    std::string script = entry("2");
    for (int section = 1; section <= 6; ++section) script += sheetEntries(responses[section]);
    return script;
}

inline SectionResponses noResponses() { return {}; }

// Every question answered with its key letter, or with a wrong letter.
inline SectionResponses fixtureKeys() {
    SectionResponses responses;
    for (int section = 1; section <= 6; ++section) responses[section] = fixture::answerKey(section);
    return responses;
}

inline SectionResponses fixtureWrong() {
    SectionResponses responses;
    for (int section = 1; section <= 6; ++section)
        for (int q = 1; q <= fixture::kItems[section]; ++q) responses[section] += fixture::wrongLetter(section, q);
    return responses;
}

// Blanks for every question of section `section`, with `answers` at the front.
inline std::string padded(int section, const std::string& answers) {
    std::string responses = answers;
    responses.resize(static_cast<std::size_t>(fixture::kItems[section]), ' ');
    return responses;
}

// Results menu: the seven screens of the scores, ENTER at each.
inline const std::string allScores = entry("1") + repeat(ENTER, 7);
// Results menu: the three screens of the strengths.
inline const std::string allStrengths = entry("2") + repeat(ENTER, 3);

}  // namespace e2e

namespace e2e {

// The whole course in one run, whatever its frames say: the timed test with
// every question answered (the letters A to E in turn), the scores, the
// strengths, the review of all six sections, the practice of one section of
// each kind, and the end at the main menu. Every wait of the reviews and of
// the practice takes ENTER, so each is given plenty of them; the menus and
// the practice sheets refuse the ones left over.
inline std::string walkthroughScript() {
    constexpr int kReviewEnters = 100;  // at most two waits a question
    constexpr int kPracticeEnters = 4;  // after each answer
    std::string script = entry("2");
    for (int section = 1; section <= 6; ++section) {
        for (int q = 1; q <= fixture::kItems[section]; ++q) script += entry(std::string(1, "ABCDE"[q % 5]));
        script += F4;
    }
    script += allScores + allStrengths + entry("3");
    for (int section = 1; section <= 6; ++section)
        script += entry(std::to_string(section)) + repeat(ENTER, kReviewEnters);
    script += entry("0") + entry("0") + entry("1");
    for (int section = 1; section <= 3; ++section) {
        script += entry(std::to_string(section));
        for (int q = 1; q <= fixture::kItems[section]; ++q) script += entry("A") + repeat(ENTER, kPracticeEnters);
        script += ENTER;  // the closing list
    }
    return script + entry("0") + entry("0");
}

// A run that ends at the first menu.
inline std::string firstMenuScript() { return entry("0"); }

}  // namespace e2e
