// The checks of the course's picture files: both answer-sheet pictures decode
// and every circle fills from its centre and clears again; every figure
// picture decodes to one whole screen. The picture builder knows the formats
// and owns the checks (kvpics::checkCoursePictures); the lint runs them on the
// built course directory after the frame checks. A build without the picture
// builder has nothing to check here.
#include "tools/kvlint.h"

#if KV_LINT_PICTURES
#include "tools/picture_builder.h"
#endif

namespace kvlint {

void lintPictures(const std::string& courseDirectory, course::Diagnostics& diagnostics) {
#if KV_LINT_PICTURES
    for (const auto& problem : kvpics::checkCoursePictures(courseDirectory))
        diagnostics.error({courseDirectory + "/" + problem.file, 0}, problem.message);
#else
    (void)courseDirectory;
    (void)diagnostics;
#endif
}

}  // namespace kvlint
