// What the booklet says in its own voice: the cover, the general directions,
// the directions of each kind of question, the notes at the foot of a page.
#pragma once

#include <string>
#include <vector>

#include "tools/source/course_source.h"

namespace booklet::words {

constexpr const char* kBookTitle = "KV12 Practice Test";
constexpr const char* kGoOn = "GO ON TO THE NEXT PAGE.";
constexpr const char* kStop = "STOP. If you finish before time is called, you may check your work on this section only.";
constexpr const char* kScratch = "There are no questions on this page. You may use it for scratch work.";
constexpr const char* kKeyTitle = "Answer Key";
constexpr const char* kKeyWarning =
    "Look at this page only after you have worked the test. Your raw score in a section is the number of its questions "
    "you answered correctly.";
constexpr const char* kNotWrittenMark = "-";

// "Verbal", "Analytical", "Quantitative"
const char* kindTitle(course::Kind kind);

// The paragraphs of the front page, after the heading.
std::vector<std::string> aboutBooklet();
std::vector<std::string> generalDirections();

// The directions printed before the first question of each type (the
// analytical types share theirs, printed once at the top of the section).
// Empty where a type starts without directions of its own.
std::vector<std::string> directions(course::QuestionType type);
// The notes that stand under a quantitative section's heading.
std::vector<std::string> quantitativeNotes();
// The four answers of a quantitative comparison, A to D.
const std::vector<std::string>& comparisonAnswers();

// Headings of shared material without a title of its own.
std::string groupHeading(const course::Group& group);
std::string missingQuestions(int first, int last);
std::string missingGroup(course::Group::Form form, int first, int last);

}  // namespace booklet::words
