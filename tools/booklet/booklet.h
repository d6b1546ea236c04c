// The test booklet: the six sections of the KV12 course printed from the same
// sources as its frames, as one self-contained HTML file whose pages carry
// the book's page numbers (Section I on pages 68 to 73 ... VI on 98 to 104),
// with the answer key at the end.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/booklet/layout.h"
#include "tools/source/course_source.h"

namespace booklet {

struct PageRange {
    int first = 0, last = 0;
};

// The pages each section has in the book, in book order.
constexpr std::array<PageRange, course::kSections> kSectionPages = {
    {{68, 73}, {74, 78}, {80, 85}, {86, 91}, {92, 97}, {98, 104}}};

struct SectionPages {
    int section = 0;
    PageRange range;
    std::vector<Page> pages;  // exactly the range: pages with nothing left fill it
    int contentPages = 0;     // how many of them hold questions
};

struct Booklet {
    std::array<SectionPages, course::kSections> sections;
    bool draft = false;  // some section is not marked complete
    std::string html;
};

// Lays out and prints the whole booklet. Errors (a section that does not fit
// its pages, a block too tall for a page) make it fail; warnings (a figure
// that prints as words) do not.
bool makeBooklet(const course::Course& course, Booklet& booklet, std::vector<std::string>& errors, Warnings& warnings);

// Page by page, what each band and column holds and how full it is: for
// authors who must tighten a section (laid out even when it does not fit).
std::string pagePlan(const Booklet& booklet);

}  // namespace booklet
