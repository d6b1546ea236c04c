#include "tools/booklet/booklet.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "tools/booklet/html.h"
#include "tools/booklet/style.h"

namespace booklet {
namespace {

// Roughly how much too much a section holds, for the message: the text of the pages past its range.
int linesOver(const std::vector<Page>& pages, std::size_t allowed) {
    double height = 0;
    for (std::size_t i = allowed; i < pages.size(); ++i)
        for (const Region& r : pages[i].regions)
            height += r.wide ? 2 * r.bandUsed : r.columns[0].used + r.columns[1].used;
    return static_cast<int>(std::ceil(height / style::kLine));
}

// How thinly a section may be spread: factors of the even share tried, from
// the even share up, in steps.
constexpr double kMostSpread = 2.0;
constexpr double kSpreadStep = 0.02;
// Sets and displays tried, in every combination, when a section's page rule is waived.
constexpr std::size_t kMostRelaxed = 6;

std::string describeShared(const Block& b) {
    const std::string range = std::to_string(b.first) + "-" + std::to_string(b.last);
    return (b.kind == Block::Kind::Passage ? "the passage of questions "
            : b.kind == Block::Kind::Set   ? "the conditions of questions "
                                           : "the display of questions ") +
           range;
}

// How evenly a layout spreads a section over its `allowed` pages: first the
// pages left without questions, then the difference between the fullest and
// the emptiest page. The last page may end short, as a section ends where it
// ends; a thin page between full ones looks like a mistake.
struct Evenness {
    int empty = 0;
    double range = 0;
    bool operator<(const Evenness& o) const { return empty != o.empty ? empty < o.empty : range < o.range - 0.5; }
};

Evenness evenness(const std::vector<Page>& pages, std::size_t allowed) {
    Evenness e;
    double most = 0, least = style::kBodyHeight;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const Page& p = pages[i];
        e.empty += p.empty() ? 1 : 0;
        most = std::max(most, p.used());
        if (i + 1 < pages.size() || pages.size() == 1) least = std::min(least, p.used());
    }
    if (pages.size() < allowed) {
        e.empty += static_cast<int>(allowed - pages.size());
        least = 0;
    }
    e.range = most - least;
    return e;
}

// Lays blocks out on the pages of `range`, spread over all of them: the
// evenest spread that keeps them within the range, leaving the fewest pages
// without questions; full pages where none does. Shared material goes whole
// on one page with its questions where the range still holds the section
// that way. False, with `error` set, when a block or a unit cannot be placed
// at all.
bool spreadOut(const std::vector<Block>& blocks, PageRange range, const std::vector<int>& relaxed,
               std::vector<Page>& pages, std::string& error) {
    const std::size_t allowed = static_cast<std::size_t>(range.last - range.first + 1);
    for (const bool whole : {true, false}) {
        if (!paginate(blocks, range.first, pages, error, {0, 1, relaxed, whole})) return false;
        if (pages.size() > allowed) continue;
        Evenness best = evenness(pages, allowed);
        for (double factor = 1; factor <= kMostSpread; factor += kSpreadStep) {
            std::vector<Page> tried;
            std::string ignored;
            if (!paginate(blocks, range.first, tried, ignored, {range.last, factor, relaxed, whole}) ||
                tried.size() > allowed)
                continue;
            const Evenness e = evenness(tried, allowed);
            if (e < best) pages = std::move(tried), best = e;
        }
        return true;
    }
    return true;  // too long either way: `pages` shows how far it runs
}

// The units a waiver may let across a page turn: sets and displays, in book
// order, as their numbers among all the shared material. A passage is never
// read across a turn, waiver or not.
std::vector<int> relaxable(const std::vector<Block>& blocks) {
    std::vector<int> list;
    const std::vector<const Block*> shared = sharedMaterial(blocks);
    for (std::size_t u = 0; u < shared.size(); ++u)
        if (shared[u]->kind != Block::Kind::Passage) list.push_back(static_cast<int>(u));
    return list;
}

// Under a waiver: as few sets and displays as will do are let across a page
// turn, the later ones first; the first layout that fits replaces `pages`.
// Only the first kMostRelaxed of them are tried (the message says so).
bool relaxUnderWaiver(const std::vector<Block>& blocks, PageRange range, std::vector<Page>& pages,
                      const std::string& where, const std::string& name, std::string& fault, Warnings& warnings) {
    const std::size_t allowed = static_cast<std::size_t>(range.last - range.first + 1);
    const std::vector<const Block*> shared = sharedMaterial(blocks);
    std::vector<int> candidates = relaxable(blocks);
    const bool cut = candidates.size() > kMostRelaxed;
    if (cut) candidates.resize(kMostRelaxed);
    const unsigned count = static_cast<unsigned>(candidates.size());
    std::vector<unsigned> masks;
    for (unsigned m = 1; m < (1u << count); ++m) masks.push_back(m);
    std::stable_sort(masks.begin(), masks.end(), [](unsigned a, unsigned b) {
        return std::popcount(a) != std::popcount(b) ? std::popcount(a) < std::popcount(b) : a > b;
    });
    for (unsigned m : masks) {
        std::vector<int> relaxed;
        std::string which;
        for (unsigned k = 0; k < count; ++k)
            if (m & (1u << k)) {
                relaxed.push_back(candidates[k]);
                which += std::string(which.empty() ? "" : "; ") +
                         describeShared(*shared[static_cast<std::size_t>(candidates[k])]);
            }
        std::vector<Page> tried;
        std::string error;
        if (!spreadOut(blocks, range, relaxed, tried, error) || tried.size() > allowed) continue;
        pages = std::move(tried);
        warnings.push_back(where + ": warning: 'page rule: waived': " + name + " prints " + which +
                           " across a page turn, because with the rule " + fault);
        return true;
    }
    fault += std::string("; the waiver lets sets and displays across a page turn, never a passage") +
             (cut ? ", and only the first " + std::to_string(kMostRelaxed) + " sets and displays were tried" : "");
    return false;
}

std::string overflow(const std::string& name, PageRange range, const std::vector<Page>& pages) {
    const std::size_t allowed = static_cast<std::size_t>(range.last - range.first + 1);
    const Page& over = pages[allowed];
    const int from = firstQuestionOn(over);
    return name + " does not fit its pages " + std::to_string(range.first) + " to " + std::to_string(range.last) +
           ": it needs " + std::to_string(pages.size()) +
           " pages (each passage, set and display on one page or on two facing pages with its questions), and " +
           (from > 0 ? "question " + std::to_string(from) : std::string("its end")) + " onwards would print on page " +
           std::to_string(over.number) + "; shorten the section by about " + std::to_string(linesOver(pages, allowed)) +
           " lines of two columns";
}

bool laySection(const course::Section& section, SectionPages& out, std::vector<std::string>& errors,
                Warnings& warnings) {
    const PageRange range = kSectionPages[static_cast<std::size_t>(section.number - 1)];
    const std::string name = "Section " + std::string(course::romanNumeral(section.number));
    out.section = section.number;
    out.range = range;
    const std::size_t allowed = static_cast<std::size_t>(range.last - range.first + 1);
    Warnings notes;
    const std::vector<Block> blocks = sectionBlocks(section, notes);
    // The block builder reports through one list; what it marks an error
    // (a heading in another style) fails the booklet.
    bool styled = true;
    for (std::string& n : notes) {
        if (n.find(": error: ") != std::string::npos)
            errors.push_back(std::move(n)), styled = false;
        else
            warnings.push_back(std::move(n));
    }
    if (!styled) return false;
    std::string error;
    bool fits = spreadOut(blocks, range, {}, out.pages, error);
    std::string fault = !fits                        ? name + ": " + error
                        : out.pages.size() > allowed ? overflow(name, range, out.pages)
                                                     : "";
    if (section.pageRuleWaived) {
        const std::string where = course::describe(section.pageRuleWhere);
        if (fault.empty()) {
            warnings.push_back(where + ": warning: " + name + " meets the page rule; remove 'page rule: waived'");
        } else if (relaxUnderWaiver(blocks, range, out.pages, where, name, fault, warnings)) {
            fault.clear();
        }
    }
    out.contentPages = static_cast<int>(out.pages.size());
    if (!fault.empty()) {
        errors.push_back(section.file + ": error: " + fault);
        return false;
    }
    while (out.pages.size() < allowed) {
        Page p;
        p.number = out.pages.back().number + 1;
        out.pages.push_back(std::move(p));
    }
    // The only page without questions is the scratch page between Sections
    // II and III; a complete section that cannot be spread over its pages is
    // a fault (a draft may well be too short).
    bool ok = true;
    for (const Page& p : out.pages)
        if (p.empty() && section.complete) {
            errors.push_back(section.file + ": error: " + name + " leaves page " + std::to_string(p.number) +
                             " without questions; it cannot be spread over its pages");
            ok = false;
        }
    return ok;
}

std::string blockName(const Block& b) {
    const std::string range =
        b.first == b.last ? std::to_string(b.first) : std::to_string(b.first) + "-" + std::to_string(b.last);
    switch (b.kind) {
        case Block::Kind::Heading: return "heading";
        case Block::Kind::Directions: return "directions";
        case Block::Kind::Question: return "Q" + range;
        case Block::Kind::Missing: return b.first > 0 ? "missing " + range : "missing material";
        case Block::Kind::Passage: return "passage " + range + " (" + std::to_string(b.pieces.size()) + " rows)";
        case Block::Kind::Set: return "set " + range;
        default: return "display " + range;
    }
}

std::string listed(const std::vector<Block>& blocks) {
    std::string s;
    for (const Block& b : blocks)
        s += (s.empty() ? "" : ", ") + blockName(b) + " " + std::to_string(static_cast<int>(std::lround(b.height())));
    return s;
}

}  // namespace

std::string pagePlan(const Booklet& booklet) {
    std::string s;
    char line[96];
    for (const SectionPages& sp : booklet.sections) {
        s += "Section " + std::string(course::romanNumeral(sp.section)) + ", pages " + std::to_string(sp.range.first) +
             "-" + std::to_string(sp.range.last) + ":\n";
        for (const Page& p : sp.pages) {
            std::snprintf(line, sizeof line, "  page %d", p.number);
            s += line;
            if (p.empty()) s += ": empty";
            s += "\n";
            for (const Region& r : p.regions) {
                if (r.wide) {
                    std::snprintf(line, sizeof line, "    across %5.0f pt: ", r.bandUsed);
                    s += line + listed(r.band) + "\n";
                    continue;
                }
                for (int c = 0; c < 2; ++c) {
                    const Column& col = r.columns[static_cast<std::size_t>(c)];
                    std::snprintf(line, sizeof line, "    col %d  %5.0f pt: ", c + 1, col.used);
                    s += line + listed(col.blocks) + "\n";
                }
            }
            std::snprintf(line, sizeof line, "    (%3.0f of %3.0f pt used)\n", p.used(), style::kBodyHeight);
            s += line;
        }
    }
    return s;
}

bool makeBooklet(const course::Course& course, Booklet& booklet, std::vector<std::string>& errors, Warnings& warnings) {
    booklet.draft = false;
    bool ok = true;
    for (const course::Section& s : course.sections) {
        booklet.draft = booklet.draft || !s.complete;
        ok = laySection(s, booklet.sections[static_cast<std::size_t>(s.number - 1)], errors, warnings) && ok;
    }
    if (!ok) return false;
    booklet.html = bookletHtml(course, booklet.sections, booklet.draft);
    return true;
}

}  // namespace booklet
