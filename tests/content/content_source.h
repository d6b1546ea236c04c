// The course's sources as every content test reads them: loaded once, through
// the same parser as the compiler's, with whatever it reported.
#pragma once

#include "tools/source/course_source.h"

namespace contenttest {

struct LoadedCourse {
    course::Diagnostics diagnostics;
    course::Course course;
};

inline const LoadedCourse& loaded() {
    static const LoadedCourse l = [] {
        LoadedCourse r;
        r.course = course::loadCourse(KV_CONTENT_DIR, r.diagnostics);
        return r;
    }();
    return l;
}

}  // namespace contenttest
