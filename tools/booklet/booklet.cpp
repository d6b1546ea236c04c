#include "tools/booklet/booklet.h"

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

bool laySection(const course::Section& section, SectionPages& out, std::vector<std::string>& errors, Warnings& warnings) {
    const PageRange range = kSectionPages[static_cast<std::size_t>(section.number - 1)];
    const std::string name = "Section " + std::string(course::romanNumeral(section.number));
    out.section = section.number;
    out.range = range;
    std::string error;
    if (!paginate(sectionBlocks(section, warnings), range.first, out.pages, error)) {
        errors.push_back(section.file + ": error: " + name + ": " + error);
        return false;
    }
    const std::size_t allowed = static_cast<std::size_t>(range.last - range.first + 1);
    const std::vector<Page> laid = out.pages;
    out.contentPages = static_cast<int>(out.pages.size());
    if (out.pages.size() > allowed) {
        const Page& over = out.pages[allowed];
        const int from = firstQuestionOn(over);
        errors.push_back(section.file + ": error: " + name + " does not fit its pages " + std::to_string(range.first) +
                         " to " + std::to_string(range.last) + ": it needs " + std::to_string(out.pages.size()) +
                         " pages, and " + (from > 0 ? "question " + std::to_string(from) : std::string("its end")) +
                         " onwards would print on page " + std::to_string(over.number) +
                         "; shorten the section by about " + std::to_string(linesOver(out.pages, allowed)) +
                         " lines of two columns");
        out.pages = laid;
        return false;
    }
    while (out.pages.size() < allowed) {
        Page p;
        p.number = out.pages.back().number + 1;
        out.pages.push_back(std::move(p));
    }
    return true;
}

std::string blockName(const Block& b) {
    const std::string range = b.first == b.last ? std::to_string(b.first) : std::to_string(b.first) + "-" + std::to_string(b.last);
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
    for (const Block& b : blocks) s += (s.empty() ? "" : ", ") + blockName(b);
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
