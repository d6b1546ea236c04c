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

// The checks of the picture files in the course directory (the answer-sheet
// pages and the figures); see pictures.cpp.
void lintPictures(const std::string& courseDirectory, course::Diagnostics& diagnostics);

}  // namespace kvlint
