// The course lint: checks the built course files (KV12.CFG, .FRM, .IND)
// against what the course program relies on and against the sources' marks
// of completeness. It does not trust the frame compiler: it reads the files
// byte by byte, lays every frame out the way DISPLY does, and works the frame
// numbers out the way the course's procedures compute them.
#pragma once

#include <string>

#include "tools/source/course_source.h"

namespace kvlint {

struct CourseFiles {
    std::string settings;  // .CFG
    std::string text;      // .FRM
    std::string index;     // .IND
};

// Reads <directory>/<base>.CFG, .FRM and .IND; a file that cannot be read is
// reported and left empty.
CourseFiles readCourseFiles(const std::string& directory, const std::string& base, course::Diagnostics& diagnostics);

// Every check on the files, given the sources they were built from. Faults in
// the files are reported under the files' names ("KV12.FRM: frame 7 ...").
void lintCourse(const course::Course& sources, const CourseFiles& files, course::Diagnostics& diagnostics);

// The editor's rules, on the sources in `contentDirectory`:
// - a word (four letters or more, not a function word) of the stem of an
//   analogy or an antonym, or of the keyed answer of one of those or of a
//   sentence completion, does not stand in the same form in the stem or the
//   choices of another such item anywhere in the test;
// - no two items of one type in the sections of a kind share a stem (the
//   given and the two columns of a comparison), nor two analogies, antonyms
//   or completions a keyed answer; items on a passage, a set or a display
//   may share a stem, their material differs;
// - no source file (comments included) uses a British spelling of the list
//   in editorial.cpp: the course writes American;
// - no two sections' keys begin with the same five letters.
void lintEditorial(const std::string& contentDirectory, const course::Course& sources,
                   course::Diagnostics& diagnostics);

// The checks of the picture files in the course directory (the answer-sheet
// pages and the figures); see pictures.cpp.
void lintPictures(const std::string& courseDirectory, course::Diagnostics& diagnostics);

}  // namespace kvlint
