// What the booklet says in its own voice: the cover, the general directions,
// the directions of each kind of question, the notes at the foot of a page.
#pragma once

#include <string>
#include <vector>

#include "tools/source/course_source.h"

namespace booklet::words {

constexpr const char* kBookTitle = "KV12 Practice Test";
constexpr const char* kEnDash = "\xE2\x80\x93";  // between the numbers of a range
constexpr const char* kGoOn = "GO ON TO THE NEXT PAGE.";
constexpr const char* kStop =
    "STOP. If you finish before time is called, you may check your work on this section only.";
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

// Headings of shared material without a title of its own: "Questions 17-20
// are based on the following passage." (with an en dash), "... refer to the
// following conditions.", "... refer to the following data.".
std::string groupHeading(const course::Group& group);
// The heading shared material prints under: its own title when that is a
// sentence in the same style ("Questions 21-25 refer to the following table
// and graph."), the standard heading when the title is the range alone
// ("Questions 1-7") or absent. A title in another style, or naming other
// questions, is a fault: `fault` says why and the standard heading is given.
std::string headingOf(const course::Group& group, std::string& fault);
std::string missingQuestions(int first, int last);
std::string missingGroup(course::Group::Form form, int first, int last);

}  // namespace booklet::words
