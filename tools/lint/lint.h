// The course lint: checks the built course files (KV12.CFG, .FRM, .IND)
// against what the course program relies on and against the sources' marks
// of completeness. It does not trust the frame compiler: it reads the files
// byte by byte, lays every frame out the way DISPLY does, and works the frame
// numbers out the way the course's procedures compute them.
#pragma once

#include <set>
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

// The rules on the answers, on the sections written whole (`only`, when
// given, names the sections, 1 to 6, whose faults are reported; a pair of
// sections of a kind is reported at the later of the two):
// - each letter is the key n/5 times, give or take two; at most one aligned
//   block of five questions (1-5, 6-10 ...) is keyed with each letter once;
//   no letter is the key three times in a row, nor at five questions in step
//   (a step of 2 to 6, such as 10, 15, 20, 25 and 30);
// - no run of five keys comes back, in the section or in the other section
//   of its kind, and the two sections of a kind have the same key at no more
//   than one in five question numbers;
// - no keyed choice of three words and twelve letters or more stands word for
//   word (case and punctuation aside) in the stem of another item of the
//   section or of the other section of its kind.
void lintKeys(const course::Course& sources, const std::set<int>* only, course::Diagnostics& diagnostics);

// The checks of the picture files in the course directory (the answer-sheet
// pages and the figures); see pictures.cpp.
void lintPictures(const std::string& courseDirectory, course::Diagnostics& diagnostics);

}  // namespace kvlint
