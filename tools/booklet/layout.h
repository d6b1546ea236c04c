// Pages of fixed size, filled with a section's blocks in order. A page is a
// stack of regions: a band across the page (section heading, a passage with
// long lines, a data display) or two columns, read left then right; two
// columns closed by a band below them are balanced. No block is split except
// a passage between its lines; blocks that must stay together (directions,
// a set or a display and the question after it) do.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/booklet/blocks.h"
#include "tools/booklet/style.h"

namespace booklet {

struct Column {
    std::vector<Block> blocks;
    double used = 0;
};

struct Region {
    bool wide = false;
    std::vector<Block> band;        // wide: blocks across the page
    std::array<Column, 2> columns;  // otherwise
    double bandUsed = 0;

    double height() const;
    bool empty() const;
};

struct Page {
    int number = 0;  // as printed
    std::vector<Region> regions;

    double used() const;  // the regions' heights
    bool empty() const;
};

// Spreading blocks over a range of pages: each page begun is filled to
// `factor` times the even share of what is left over the pages left up to
// `lastPage` (a block that needs more still gets a whole page). lastPage 0
// fills every page.
struct Spread {
    int lastPage = 0;
    double factor = 1;
    // Units (shared material with its questions, numbered in book order from
    // 0) that may be read across a page turn. A passage is never among them:
    // the booklet refuses to let one be read across a turn.
    std::vector<int> relaxed;
    // A unit that would be read on two facing pages goes whole on the next
    // page when that page holds it.
    bool wholeUnits = false;
};

// The shared material of a section's blocks (passages, sets, displays), in
// book order: what Spread::relaxed counts.
std::vector<const Block*> sharedMaterial(const std::vector<Block>& blocks);

// Lays the blocks out on pages numbered from `firstPage`, spread as `spread`
// says. Shared material and its questions are read together: they stand on
// one page or on two facing pages, never across a page turn; a unit that
// would is moved on to a fresh page. Fails, with the reason in `error`, when
// a block cannot be placed at all (taller than a page) or a unit cannot be
// read together even from a fresh page.
bool paginate(std::vector<Block> blocks, int firstPage, std::vector<Page>& pages, std::string& error,
              const Spread& spread = {});

// Whether pages with these numbers (in order) are seen at once: one page, or
// an even page and the odd page after it.
bool readTogether(const std::vector<int>& pageNumbers);

// The first question printed on a page, or 0.
int firstQuestionOn(const Page& page);

// Every block of a page in reading order.
std::vector<const Block*> blocksOn(const Page& page);

}  // namespace booklet
