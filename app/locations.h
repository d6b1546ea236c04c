// Where the player finds the course and the booklet it came with: beside
// itself in a build folder (KV12/ next to the kvplay program, so that a build
// folder moved or copied elsewhere still finds its own), or at the installed
// layout's fixed place relative to the program (../share/kvplay/KV12/). Both
// are found from the program's own path (/proc/self/exe), never from a search
// path or the environment.
#pragma once

#include <string>

namespace kvplay {

// The course BASE to play and what to say when its files cannot be opened.
struct CourseChoice {
    std::string base;        // what start-up opens: <base>.CFG, .FRM, .IND
    std::string given;       // BASE as typed, "" when none was given
    bool bundled = false;    // the course that came with the player
    bool installed = false;  // bundled: the installed layout's (else the build's)
    std::string folderNote;  // a folder BASE that holds no single course: why
};

// BASE as typed: "" for the course the player came with; a folder for the
// course in it (its own name's files, else its only *.CFG); anything else as
// it stands (a BASE whose BASE.CFG exists is never taken for a folder).
CourseChoice chooseCourse(const std::string& given);

// The one line (without "kvplay: " and the new line) that tells which file
// of `choice` could not be opened (`extension` ".CFG", ".FRM" or ".IND"), why,
// and what to try.
std::string openFailureAdvice(const CourseChoice& choice, const char* extension);

// The booklet that goes with `choice`: <course dir>/<name>-booklet.html for a
// course of the build, else the installed documentation's. Sets `looked` to
// the paths looked at, in order; returns "" when none exists.
std::string findBooklet(const CourseChoice& choice, std::string& looked);

// The directory of the running program, "" when it cannot be known.
std::string programDirectory();

}  // namespace kvplay
