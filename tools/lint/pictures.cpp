// The checks of the course's picture files: both answer-sheet pictures decode
// and every circle fills from its centre and clears again; every figure
// picture decodes to one whole screen. The picture builder knows the formats
// and owns the checks (kvpics::checkCoursePictures); the lint runs them on the
// built course directory after the frame checks.
#include "tools/lint/lint.h"

#include "tools/pictures/builder.h"

namespace kvlint {

void lintPictures(const std::string& courseDirectory, course::Diagnostics& diagnostics) {
    for (const auto& problem : kvpics::checkCoursePictures(courseDirectory))
        diagnostics.error({courseDirectory + "/" + problem.file, 0}, problem.message);
}

}  // namespace kvlint
