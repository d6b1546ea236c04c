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

// Lays the blocks out on pages numbered from `firstPage`. Fails, with the
// reason in `error`, when a block cannot be placed at all (taller than a page).
bool paginate(std::vector<Block> blocks, int firstPage, std::vector<Page>& pages, std::string& error);

// The first question printed on a page, or 0.
int firstQuestionOn(const Page& page);

// Every block of a page in reading order.
std::vector<const Block*> blocksOn(const Page& page);

}  // namespace booklet
