// The frame compiler: the course's sources to the texts of its frames, each
// laid out for the place the course shows it in, with the answer keys and the
// conversion tables made from the records, and a short "not written yet" note
// for every frame of a section that is not written.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/frames/layout.h"
#include "tools/source/course_source.h"
#include "tools/source/settings_source.h"

namespace kvframes {

struct CompiledCourse {
    std::map<int, std::string> frames;  // number -> text, without its terminator
    FrameBytes bytes;
    std::array<unsigned char, course::kSettingsRecordBytes> settings{};
};

// False (with the reasons in `diagnostics`) when any frame cannot be made.
bool compileCourse(const course::Course& course, const course::CourseSettings& settings, CompiledCourse& out,
                   course::Diagnostics& diagnostics);

// The key a question that is not written yet has: a letter every question
// type allows, so that the key keeps its shape and the scores, the review and
// the practice all run (they show the question's "not written yet" notes).
constexpr char kPlaceholderKey = 'A';

// Frame F of a verbal question, made from its stem and choices:
//   " 7. The stem, its further rows under its first word ...
//
//        (A) first choice
//        (B) ..."
course::Text composeVerbalQuestion(const course::Question& question);

// The text of a conversion frame: one part "@value@" for each raw score.
std::string conversionFrame(const course::ConversionTable& table, bool percentiles);

}  // namespace kvframes
