// A section of the test as the pieces the paginator moves: its heading, the
// directions of each type, the passages, sets and displays, and every
// question (or a note where questions are not written yet), each with the
// height it prints at.
#pragma once

#include <string>
#include <vector>

#include "tools/booklet/figures.h"
#include "tools/source/course_source.h"

namespace booklet {

struct Block {
    enum class Kind { Heading, Directions, Question, Missing, Passage, Set, Display };
    enum class Keep { None, SameColumn, SamePage };  // with the block that follows
    Kind kind = Kind::Question;
    int first = 0, last = 0;  // the questions it is or serves; 0 for none
    bool wide = false;        // across the page, in the band at the top of a page
    Keep keep = Keep::None;
    // A passage may go on in the next column or page between its lines; every
    // other block is one piece and never split.
    bool splittable = false;
    int unit = 0;  // set by the paginator: blocks read together share a number
    std::vector<Rendered> pieces;
    std::string open, close;  // the HTML around the pieces

    double height() const;  // all pieces, and the gap below the block
    std::string html() const;
};

// The blocks of one section, in book order.
std::vector<Block> sectionBlocks(const course::Section& section, Warnings& warnings);

// Width of text in a block: the page, or a column.
double blockWidth(bool wide);

}  // namespace booklet
