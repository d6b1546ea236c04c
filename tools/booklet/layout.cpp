#include "tools/booklet/layout.h"

#include <algorithm>

#include "tools/booklet/style.h"

namespace booklet {
namespace {

namespace st = style;

// A passage goes on in the next column or page only after its heading and this many lines.
constexpr std::size_t kLeastLinesBeforeBreak = 4;
// A passage across the page starts under other text only if this much of it fits there.
constexpr double kLeastShareBeforeBreak = 0.5;
// A page spread thin is still filled to this share of its body.
constexpr double kLeastShare = 0.3;

std::string describeBlock(const Block& b) {
    const std::string range = std::to_string(b.first) + "-" + std::to_string(b.last);
    switch (b.kind) {
        case Block::Kind::Question: return "question " + std::to_string(b.first);
        case Block::Kind::Passage: return "the passage of questions " + range;
        case Block::Kind::Set: return "the conditions of questions " + range;
        case Block::Kind::Display: return "the display of questions " + range;
        case Block::Kind::Heading: return "the section's heading";
        case Block::Kind::Directions: return "the directions";
        default: return "a note";
    }
}

// The least of a block that must go where it starts: a passage's heading and
// first lines (across the page: half of it), or all of it.
double leadHeight(const Block& b) {
    if (!b.splittable) return b.height();
    double h = st::kBlockGap;
    for (std::size_t i = 0; i < b.pieces.size() && i <= kLeastLinesBeforeBreak; ++i) h += b.pieces[i].height;
    return b.wide ? std::max(h, b.height() * kLeastShareBeforeBreak) : h;
}

// Splits a passage so that its first part is at most `room` high; `rest` gets the other lines.
void splitToFit(Block& b, double room, Block& rest) {
    double h = st::kBlockGap;
    std::size_t count = 0;
    while (count < b.pieces.size() && h + b.pieces[count].height <= room) h += b.pieces[count++].height;
    count = std::max(count, std::min(b.pieces.size(), kLeastLinesBeforeBreak + 1));
    rest = b;
    rest.pieces.assign(b.pieces.begin() + static_cast<std::ptrdiff_t>(count), b.pieces.end());
    b.pieces.resize(count);
    b.keep = Block::Keep::None;
}

// Two columns as even as their blocks allow, each at most `most` high, the
// left one the taller where it can be; never between a block and the one it
// keeps with, never when a passage runs from one column into the other.
void balance(Region& r, double most) {
    std::vector<Block>& left = r.columns[0].blocks;
    std::vector<Block>& right = r.columns[1].blocks;
    auto passage = [](const Block& b) { return b.splittable; };
    if (std::any_of(left.begin(), left.end(), passage) || std::any_of(right.begin(), right.end(), passage)) return;
    std::vector<Block> all = std::move(left);
    for (Block& b : right) all.push_back(std::move(b));
    left.clear();
    right.clear();
    double total = 0;
    for (const Block& b : all) total += b.height();
    std::size_t best = 0;
    double bestTaller = 0, bestLeft = -1, before = 0;
    for (std::size_t k = 0; k <= all.size(); ++k) {
        if (k > 0) before += all[k - 1].height();
        if (k > 0 && k < all.size() && all[k - 1].keep == Block::Keep::SameColumn) continue;
        const double after = total - before, taller = std::max(before, after);
        if (taller > most + 0.01) continue;
        if (bestLeft < 0 || taller < bestTaller - 0.01 || (taller < bestTaller + 0.01 && before > bestLeft))
            best = k, bestTaller = taller, bestLeft = before;
    }
    r.columns[0].used = r.columns[1].used = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        Column& c = r.columns[i < best ? 0 : 1];
        c.used += all[i].height();
        c.blocks.push_back(std::move(all[i]));
    }
}

// Built by name: `Paginator p{.pages = pages, .error = error, .lastPage = ...}`.
struct Paginator {
    std::vector<Page>& pages;
    std::string& error;
    double limit = st::kBodyHeight;  // how full a page is filled before the next one is begun
    int column = 0;
    // Spreading a section over its pages: each new page is filled to its
    // share of what is left, `spread` times the even share.
    std::vector<double> rest;  // rest[i]: the height of blocks i onwards, columns counted at half
    std::size_t at = 0;        // the block being placed
    int lastPage = 0;          // 0: fill every page
    double spread = 1;
    bool together = false;  // placing what is read together: on full pages

    double share() const {
        if (lastPage == 0 || at >= rest.size()) return st::kBodyHeight;
        const int left = std::max(1, lastPage - pages.back().number + 1);
        return std::clamp(spread * rest[at] / left, st::kBodyHeight * kLeastShare, st::kBodyHeight);
    }

    // Where the layout has got to, to try a unit again from elsewhere.
    struct State {
        std::vector<Page> pages;
        int column = 0;
        double limit = 0;
        std::size_t at = 0;
    };
    State save() const { return {pages, column, limit, at}; }
    void restore(const State& s) {
        pages = s.pages;
        column = s.column;
        limit = s.limit;
        at = s.at;
    }

    Page& page() { return pages.back(); }
    Region* last() { return page().regions.empty() ? nullptr : &page().regions.back(); }

    void newPage() {
        if (last() != nullptr && last()->empty()) page().regions.pop_back();  // opened, then nothing fitted
        Page p;
        p.number = pages.back().number + 1;
        pages.push_back(std::move(p));
        column = 0;
        limit = together ? st::kBodyHeight : share();
    }

    Region& columnRegion() {
        if (last() == nullptr || last()->wide) {
            page().regions.push_back({});
            column = 0;
        }
        return *last();
    }

    // Room left in the current column, filling the page to `height`.
    double room(double height) {
        Region& r = columnRegion();
        return height - (page().used() - r.height()) - r.columns[static_cast<std::size_t>(column)].used;
    }

    bool columnEmpty() { return columnRegion().columns[static_cast<std::size_t>(column)].blocks.empty(); }

    void advance() {
        if (column == 0)
            column = 1;
        else
            newPage();
    }

    void put(Block b) {
        Column& c = columnRegion().columns[static_cast<std::size_t>(column)];
        c.used += b.height();
        c.blocks.push_back(std::move(b));
    }

    void putWide(Block b) {
        if (last() == nullptr || !last()->wide) page().regions.push_back({true, {}, {}, 0});
        last()->bandUsed += b.height();
        last()->band.push_back(std::move(b));
    }

    void balanceLast() {
        if (last() != nullptr && !last()->wide) balance(*last(), st::kBodyHeight - (page().used() - last()->height()));
    }

    // How much of what follows block i must stand with it, in its column or band.
    double chain(const std::vector<Block>& blocks, std::size_t i) {
        const Block& b = blocks[i];
        if (b.splittable) return leadHeight(b);
        double h = b.height();
        if (b.keep == Block::Keep::SameColumn && i + 1 < blocks.size() && blocks[i + 1].wide == b.wide)
            h += chain(blocks, i + 1);
        return h;
    }

    // A wide block goes across the page under what the page holds. A passage's
    // first question may follow it on the next page; a display's may not.
    bool placeWide(Block b, const std::vector<Block>& blocks, std::size_t i) {
        const bool passage = b.splittable;
        double below = 0;  // a column block that must share the page
        if (!passage && b.keep != Block::Keep::None && i + 1 < blocks.size() && !blocks[i + 1].wide)
            below = chain(blocks, i + 1);
        const double needed = chain(blocks, i);
        for (int attempt = 0; attempt < 2; ++attempt) {
            balanceLast();
            // A page filled only to the limit still takes, when it is empty, what a whole page holds.
            const double free = (page().empty() ? st::kBodyHeight : limit) - page().used();
            if (passage ? b.height() <= free : needed + below <= free) {
                putWide(std::move(b));
                return true;
            }
            const bool fresh = page().empty();
            if (passage && (fresh || needed <= free)) {
                Block rest;
                splitToFit(b, free, rest);
                putWide(std::move(b));
                newPage();
                return placeWide(std::move(rest), blocks, i);
            }
            if (fresh) break;  // not even an empty page holds it
            newPage();
        }
        error = describeBlock(b) +
                (below > 0 ? " and the question after it are too tall for one page" : " is too tall for a page");
        return false;
    }

    bool placeColumn(Block b, const std::vector<Block>& blocks, std::size_t i) {
        const double needed = chain(blocks, i);
        for (int tries = 0; tries < 3; ++tries) {
            const double free = room(columnEmpty() ? st::kBodyHeight : limit);
            if (b.splittable && b.height() > free && free >= needed) {
                Block rest;
                splitToFit(b, free, rest);
                put(std::move(b));
                advance();
                return placeColumn(std::move(rest), blocks, i);
            }
            if ((b.splittable ? needed : std::max(needed, b.height())) <= free) {
                put(std::move(b));
                return true;
            }
            advance();
        }
        error = describeBlock(b) + " is too tall for a column";
        return false;
    }
};

}  // namespace

double Region::height() const { return wide ? bandUsed : std::max(columns[0].used, columns[1].used); }

bool Region::empty() const { return band.empty() && columns[0].blocks.empty() && columns[1].blocks.empty(); }

double Page::used() const {
    double h = 0;
    for (const Region& r : regions) h += r.height();
    return h;
}

bool Page::empty() const {
    return std::all_of(regions.begin(), regions.end(), [](const Region& r) { return r.empty(); });
}

std::vector<const Block*> blocksOn(const Page& page) {
    std::vector<const Block*> list;
    for (const Region& r : page.regions) {
        for (const Block& b : r.band) list.push_back(&b);
        for (const Column& c : r.columns)
            for (const Block& b : c.blocks) list.push_back(&b);
    }
    return list;
}

int firstQuestionOn(const Page& page) {
    for (const Block* b : blocksOn(page))
        if (b->first > 0) return b->first;
    return 0;
}

namespace {

// The blocks that must be read together: shared material (a passage, a set,
// a display), the directions just before it and the questions it serves.
struct Unit {
    std::size_t from = 0, to = 0;  // block indices, both included
};

std::vector<Unit> unitsOf(const std::vector<Block>& blocks) {
    std::vector<Unit> units;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        const bool shared =
            b.kind == Block::Kind::Passage || b.kind == Block::Kind::Set || b.kind == Block::Kind::Display;
        if (!shared || b.first <= 0) continue;
        Unit u{i, i};
        while (u.from > 0 && blocks[u.from - 1].kind == Block::Kind::Directions) --u.from;
        while (u.to + 1 < blocks.size() && blocks[u.to + 1].first >= b.first && blocks[u.to + 1].first <= b.last &&
               (blocks[u.to + 1].kind == Block::Kind::Question || blocks[u.to + 1].kind == Block::Kind::Missing))
            ++u.to;
        units.push_back(u);
    }
    return units;
}

// The index of a unit's shared material, after the directions before it.
std::size_t sharedOf(const std::vector<Block>& blocks, const Unit& u) {
    std::size_t i = u.from;
    while (i < u.to && blocks[i].kind == Block::Kind::Directions) ++i;
    return i;
}

// The pages that hold blocks of unit `tag`.
std::vector<int> pagesOf(const std::vector<Page>& pages, int tag) {
    std::vector<int> numbers;
    for (const Page& p : pages)
        for (const Block* b : blocksOn(p))
            if (b->unit == tag) {
                numbers.push_back(p.number);
                break;
            }
    return numbers;
}

std::string unitName(const Block& shared) {
    const std::string range = std::to_string(shared.first) + "-" + std::to_string(shared.last);
    switch (shared.kind) {
        case Block::Kind::Passage: return "the passage of questions " + range + " and its questions";
        case Block::Kind::Set: return "the conditions of questions " + range + " and their questions";
        default: return "the display of questions " + range + " and its questions";
    }
}

std::string pageList(const std::vector<int>& numbers) {
    std::string s;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        s += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[i]);
    return s;
}

// How many fresh pages a unit may be moved on to before the layout gives up:
// the next page, and the even page after an odd one.
constexpr int kUnitAttempts = 3;

}  // namespace

std::vector<const Block*> sharedMaterial(const std::vector<Block>& blocks) {
    std::vector<const Block*> list;
    for (const Unit& u : unitsOf(blocks)) list.push_back(&blocks[sharedOf(blocks, u)]);
    return list;
}

bool readTogether(const std::vector<int>& pageNumbers) {
    if (pageNumbers.size() == 1) return true;
    return pageNumbers.size() == 2 && pageNumbers[0] % 2 == 0 && pageNumbers[1] == pageNumbers[0] + 1;
}

bool paginate(std::vector<Block> blocks, int firstPage, std::vector<Page>& pages, std::string& error,
              const Spread& spread) {
    pages.clear();
    pages.push_back({});
    pages.back().number = firstPage;
    Paginator p{.pages = pages,
                .error = error,
                .limit = st::kBodyHeight,
                .column = 0,
                .rest = {},
                .at = 0,
                .lastPage = spread.lastPage,
                .spread = spread.factor,
                .together = false};
    p.rest.assign(blocks.size() + 1, 0);
    for (std::size_t i = blocks.size(); i-- > 0;)
        p.rest[i] = p.rest[i + 1] + (blocks[i].wide ? blocks[i].height() : blocks[i].height() / 2);
    p.limit = p.share();
    std::vector<Unit> units;
    const std::vector<Unit> all = unitsOf(blocks);
    for (std::size_t u = 0; u < all.size(); ++u)
        if (std::find(spread.relaxed.begin(), spread.relaxed.end(), static_cast<int>(u)) == spread.relaxed.end() ||
            blocks[sharedOf(blocks, all[u])].kind == Block::Kind::Passage)
            units.push_back(all[u]);
    for (std::size_t u = 0; u < units.size(); ++u)
        for (std::size_t i = units[u].from; i <= units[u].to; ++i) blocks[i].unit = static_cast<int>(u) + 1;
    auto place = [&](std::size_t i) {
        p.at = i;
        Block b = blocks[i];
        return b.wide ? p.placeWide(std::move(b), blocks, i) : p.placeColumn(std::move(b), blocks, i);
    };
    // What is read together is set close, on full pages.
    auto layUnit = [&](const Unit& unit) {
        const std::size_t pagesBefore = pages.size();
        const double limit = p.limit;
        p.limit = st::kBodyHeight;
        p.together = true;
        bool ok = true;
        for (std::size_t k = unit.from; k <= unit.to && ok; ++k) ok = place(k);
        p.together = false;
        p.at = unit.to + 1;
        p.limit = pages.size() == pagesBefore ? limit : p.share();
        return ok;
    };
    std::size_t next = 0;
    for (std::size_t i = 0; i < blocks.size();) {
        if (next < units.size() && units[next].from == i) {
            // Lay the unit out where the text has got to; if it would be read
            // across a page turn, lay it out again from the next page.
            const Unit unit = units[next++];
            const int tag = static_cast<int>(next);
            std::vector<int> spanned;
            for (int attempt = 0; attempt < kUnitAttempts; ++attempt) {
                p.at = unit.from;
                const Paginator::State before = p.save();
                if (!layUnit(unit)) return false;
                spanned = pagesOf(pages, tag);
                if (readTogether(spanned) && spanned.size() == 2 && spread.wholeUnits) {
                    // Read on facing pages, but the next page may hold it whole: then
                    // it goes there, so that no question is a page away from its material.
                    const Paginator::State facing = p.save();
                    p.restore(before);
                    p.balanceLast();
                    p.newPage();
                    if (!layUnit(unit)) return false;
                    if (pagesOf(pages, tag).size() == 1)
                        spanned = pagesOf(pages, tag);
                    else
                        p.restore(facing);
                }
                if (readTogether(spanned)) break;
                p.restore(before);
                p.balanceLast();
                p.newPage();
            }
            if (!readTogether(spanned)) {
                error = unitName(blocks[sharedOf(blocks, unit)]);
                error +=
                    " cannot stand on one page or on two facing pages (an even page and the odd page after it);"
                    " from a fresh page they would print on pages " +
                    pageList(spanned);
                return false;
            }
            i = unit.to + 1;
            continue;
        }
        if (!place(i)) return false;
        ++i;
    }
    p.balanceLast();
    return true;
}

}  // namespace booklet
