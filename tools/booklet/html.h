// The booklet as one HTML document: the style sheet (written from the page
// and type of style.h), the cover and front page, the laid-out
// sections, page 79 between Sections II and III, and the answer key.
#pragma once

#include <string>

#include "tools/booklet/booklet.h"

namespace booklet {

std::string bookletHtml(const course::Course& course, const std::array<SectionPages, course::kSections>& sections,
                        bool draft);

// The style sheet on its own.
std::string styleSheet();

}  // namespace booklet
