/*
 * Turns laid-out sections into one self-contained HTML page by joining strings, with no document
 * tree in between. bookletHtml drives it: the style sheet goes into the head, then cover, front
 * page, sections with the scratch page among them, and answer key follow in print order. The
 * section pages arrive with their blocks already assigned to bands and columns, and bodyHtml only
 * turns the stored heights into absolute positions. The class names written by these builders must
 * match the selectors in styleSheet. Small helpers open a page's div and leave it open, so the
 * builder that called them closes it.
 */
#include "tools/booklet/html.h"

#include "tools/booklet/style.h"
#include "tools/booklet/text.h"
#include "tools/booklet/words.h"

namespace booklet {
namespace {

namespace st = style;

// Printed as it stands, not worked out from the sections' page ranges, so the two have to agree.
constexpr int kScratchPage = 79;  // between Sections II and III
constexpr int kKeyRows = 10;      // rows of each section's key table
constexpr const char* kSerif = "'Liberation Serif','Times New Roman',Times,'Nimbus Roman','TeX Gyre Termes',serif";
constexpr const char* kMonoFamily = "'Liberation Mono','Courier New',Courier,'Nimbus Mono PS',monospace";

std::string pt(double v) { return points(v); }

std::string sectionName(int s) { return "Section " + std::string(course::romanNumeral(s)); }

// Takes plain text and escapes it here, so callers must not escape first. An empty left side still
// gets its span: with space-between, a lone span would move to the left edge.
std::string head(const std::string& left, const std::string& right) {
    return "<div class=\"head\"><span>" + escape(left) + "</span><span>" + escape(right) + "</span></div>";
}

// The note comes first in the markup and stretches over the free width, which holds the number at
// the right edge even when the note is empty.
std::string foot(const std::string& number, const std::string& note) {
    return "<div class=\"foot\"><span class=\"note\">" + escape(note) + "</span><span class=\"num\">" + escape(number) +
           "</span></div>";
}

// Leaves the div open for the caller to close. The number and kind go in unescaped, so pass only
// plain identifiers. Section 0 means the page belongs to no section and gets no data-section:
// ("68", 1, "test") gives class "page test" with both data attributes, while ("ii", 0, "front")
// gives data-page alone.
std::string pageOpen(const std::string& number, int section, const char* kind) {
    std::string s = "<div class=\"page " + std::string(kind) + "\" data-page=\"" + number + "\"";
    if (section > 0) s += " data-section=\"" + std::to_string(section) + "\"";
    return s + ">";
}

std::string blocksHtml(const std::vector<Block>& blocks) {
    std::string s;
    for (const Block& b : blocks) s += b.html();
    return s;
}

// Stacks the regions by adding up their heights. A band 120 high followed by columns 300 and 280
// high puts the band at 0, both columns at 120 with height 300, and the next region at 420.
std::string bodyHtml(const Page& p) {
    std::string s = "<div class=\"body\">";
    double top = 0;
    for (const Region& r : p.regions) {
        const std::string at = "top:" + pt(top) + ";height:" + pt(r.height());
        if (r.wide) {
            s += "<div class=\"band\" style=\"" + at + "\">" + blocksHtml(r.band) + "</div>";
        } else {
            // Both columns take the region's height, that of the taller one, and an empty column
            // still gets its div.
            for (int c = 0; c < 2; ++c)
                s += "<div class=\"col c" + std::to_string(c) + "\" style=\"" + at + "\">" +
                     blocksHtml(r.columns[static_cast<std::size_t>(c)].blocks) + "</div>";
            // The style sheet leaves kBlockGap under a block. Taking it off once ends the rule
            // near the last text of the taller column instead of in the gap below it.
            s += "<div class=\"colrule\" style=\"top:" + pt(top) + ";height:" + pt(r.height() - st::kBlockGap) +
                 "\"></div>";
        }
        top += r.height();
    }
    // A page without regions counts as empty too, which is how scratchPage gets this line.
    if (p.empty()) s += "<div class=\"scratch\">" + escape(words::kScratch) + "</div>";
    return s + "</div>";
}

std::string sectionHtml(const course::Section& section, const SectionPages& sp, const std::string& title) {
    std::string s;
    // The escapes are the UTF-8 bytes of a middle dot. Keep the space after them: a hex escape
    // takes in any hex digits that follow it.
    const std::string left = sectionName(section.number) + " \xC2\xB7 " + words::kindTitle(section.kind);
    for (std::size_t i = 0; i < sp.pages.size(); ++i) {
        const Page& p = sp.pages[i];
        // An index, not a count. With 6 pages of which 5 have content, last is 4: pages 0 to 3 say
        // go on, page 4 says stop and page 5 has no note. It is compared as int because no content
        // pages would make it -1.
        const int last = sp.contentPages - 1;
        const char* note = static_cast<int>(i) < last ? words::kGoOn : static_cast<int>(i) == last ? words::kStop : "";
        s += pageOpen(std::to_string(p.number), section.number, "test") + head(left, title) + bodyHtml(p) +
             foot(std::to_string(p.number), note) + "</div>\n";
    }
    return s;
}

// Passes a default Page, so bodyHtml finds nothing to place and prints the scratch line. The
// page's own number stays unused, since the printed one comes from the constant.
std::string scratchPage(const std::string& title) {
    Page empty;
    return pageOpen(std::to_string(kScratchPage), 0, "test") + head("", title) + bodyHtml(empty) +
           foot(std::to_string(kScratchPage), "") + "</div>\n";
}

int writtenQuestions(const course::Section& s) { return static_cast<int>(s.questions.size()); }

// Has neither head nor foot, so the two closing tags at the end are those of the body and the
// page.
std::string cover(const course::Course& course, bool draft) {
    std::string s = pageOpen("i", 0, "front cover") + "<div class=\"body\"><div class=\"ctitle\">" +
                    escape(words::kBookTitle) + "</div>";
    // Fixed text: the number of sections and the pages are not read from the course and have to be
    // edited by hand if those change.
    s += "<div class=\"csub\">Six timed sections \xC2\xB7 pages 68 to 104 of the book \xC2\xB7 answer key</div>";
    s += "<div class=\"cbox\">";
    for (const course::Section& sec : course.sections)
        s += "<div>" + escape(sectionName(sec.number) + " \xC2\xB7 " + words::kindTitle(sec.kind)) + "</div>";
    s += "</div>";
    if (draft) {
        // Built from the sections' own complete flags. With II and V unfinished it reads "II, V";
        // the comma goes in only once the list holds something.
        std::string list;
        for (const course::Section& sec : course.sections)
            if (!sec.complete) list += std::string(list.empty() ? "" : ", ") + course::romanNumeral(sec.number);
        s += "<div class=\"draft\">Draft</div><div class=\"draftnote\">Sections not yet complete: " + escape(list) +
             ". Questions not written yet are marked in their places.</div>";
    }
    return s + "</div></div>\n";
}

std::string contents(const course::Course& course, const std::array<SectionPages, course::kSections>& sections) {
    std::string s =
        "<table class=\"contents\"><tr><th>Section</th><th>Questions</th><th>Pages</th><th>Status</th></tr>";
    for (const course::Section& sec : course.sections) {
        // Looked up by section number, not by place in the course, so numbers must run from 1 to
        // kSections; the index is not checked.
        const SectionPages& sp = sections[static_cast<std::size_t>(sec.number - 1)];
        // The full number of questions the section is to have. The status sets it against those
        // present, as in "draft: 12 of 25 written".
        const int total = course::questionsInSection(sec.number);
        const std::string status = sec.complete ? "complete"
                                                : "draft: " + std::to_string(writtenQuestions(sec)) + " of " +
                                                      std::to_string(total) + " written";
        s += "<tr><td>" + escape(sectionName(sec.number) + " \xC2\xB7 " + words::kindTitle(sec.kind)) + "</td><td>" +
             std::to_string(total) + "</td><td>" + std::to_string(sp.range.first) + words::kEnDash +
             std::to_string(sp.range.last) + "</td><td>" + escape(status) + "</td></tr>";
    }
    // The empty cells keep the row at the table's four columns.
    return s + "<tr><td>Answer Key</td><td></td><td>after page 104</td><td></td></tr></table>";
}

std::string frontPage(const course::Course& course, const std::array<SectionPages, course::kSections>& sections,
                      const std::string& title) {
    std::string s =
        pageOpen("ii", 0, "front") + head("", title) + "<div class=\"body front\"><h1>About this booklet</h1>";
    for (const std::string& p : words::aboutBooklet()) s += "<p>" + escape(p) + "</p>";
    // The contents table is finished HTML, its cells already escaped, so it is joined on as it is.
    s += "<h2>Contents</h2>" + contents(course, sections) + "<h2>General directions</h2><ol>";
    for (const std::string& p : words::generalDirections()) s += "<li>" + escape(p) + "</li>";
    return s + "</ol></div>" + foot("ii", "") + "</div>\n";
}

// Numbers run down a pair of columns, then on to the next pair, while HTML wants the table row by
// row. So the loops go by row, and the question number is worked out for each cell.
std::string keyTable(const course::Section& sec) {
    const int total = course::questionsInSection(sec.number);
    // Rounds up: 25 questions give (25 + 9) / 10 = 3 pairs, and 20 give 2.
    const int pairs = (total + kKeyRows - 1) / kKeyRows;
    std::string s = "<table class=\"key\" data-section=\"" + std::to_string(sec.number) + "\"><caption>" +
                    escape(sectionName(sec.number) + " \xC2\xB7 " + words::kindTitle(sec.kind)) + "</caption><tr>";
    for (int c = 0; c < pairs; ++c) s += "<th>No.</th><th>Ans.</th>";
    s += "</tr>";
    for (int r = 1; r <= kKeyRows; ++r) {
        s += "<tr>";
        for (int c = 0; c < pairs; ++c) {
            // With 10 rows, the third row holds 3, 13 and 23.
            const int n = c * kKeyRows + r;
            // With 25 questions, rows 6 to 10 of the third pair would be 26 to 30. They get empty
            // cells, so that each row has as many cells as the heading.
            if (n > total) {
                s += "<td></td><td></td>";
                continue;
            }
            // Null where the section has no such question, and the mark then stands in for the
            // letter. The letter goes into the cell unescaped.
            const course::Question* q = sec.question(n);
            const std::string letter = q != nullptr ? std::string(1, q->key) : words::kNotWrittenMark;
            s += "<td class=\"n\">" + std::to_string(n) + "</td><td class=\"a\" data-k=\"" + std::to_string(n) + "\">" +
                 letter + "</td>";
        }
        s += "</tr>";
    }
    return s + "</table>";
}

// All the tables go on one page, where the flex container sets them side by side and wraps them.
// This page has no number, so the foot carries the title as its note.
std::string keyPage(const course::Course& course, bool draft) {
    std::string s = pageOpen("key", 0, "answers") + head("", words::kKeyTitle) + "<div class=\"body\"><h1>" +
                    escape(words::kKeyTitle) + "</h1><p>" + escape(words::kKeyWarning) + "</p>";
    if (draft) s += "<p>" + std::string(words::kNotWrittenMark) + " marks a question that is not written yet.</p>";
    s += "<div class=\"keys\">";
    for (const course::Section& sec : course.sections) s += keyTable(sec);
    return s + "</div></div>" + foot("", words::kKeyTitle) + "</div>\n";
}

}  // namespace

// Font size and line height of one kind of front-matter type.
std::string type(st::Type t) { return "font-size:" + pt(t.size) + ";line-height:" + pt(t.line); }

// The layout fills pages by the same style.h constants, kBodyHeight and kBlockGap among them.
// Change a length there and both follow; add padding or margin to a block here and the text grows
// without the layout counting it. Several rules lean on their order, because a later one of equal
// specificity wins.
std::string styleSheet() {
    const double columnTwo = st::kColumnWidth + st::kColumnGap;
    const std::string hairline = pt(st::kHairline), rule = pt(st::kRuleWeight), box = pt(st::kBoxRule);
    std::string c;
    // No paper margin, because the page div holds its own. This size is 612 by 792 points and is
    // written out here, while the div takes kPageWidth and kPageHeight, so a change of paper
    // touches both.
    c += "@page{size:8.5in 11in;margin:0}\n";
    // Padding and borders count inside the stated sizes, so the head stays kHeadHeight high with
    // its rule included.
    c += "*{box-sizing:border-box}\n";
    c += "html{background:#777}\n";
    // The color-adjust settings ask the browser to print backgrounds, such as the grey heading
    // cells of the key, which it may otherwise drop. Manual hyphens keep it from hyphenating words
    // by itself.
    c += "body{margin:0;padding:" + pt(st::kScreenPageGap) + " 0;color:#000;font-family:" + std::string(kSerif) +
         ";font-size:" + pt(st::kBody.size) + ";line-height:" + pt(st::kLine) +
         ";-webkit-print-color-adjust:exact;print-color-adjust:exact;hyphens:manual;font-kerning:normal}\n";
    // No overflow:hidden on a page: a block that runs past its page shows, and
    // the booklet's own check (tests/booklet) fails on it.
    c += ".page{position:relative;width:" + pt(st::kPageWidth) + ";height:" + pt(st::kPageHeight) + ";margin:0 auto " +
         pt(st::kScreenPageGap) + ";background:#fff;box-shadow:0 0 " + pt(st::kPageShadow) +
         " rgba(0,0,0,.5);"
         "page-break-after:always;break-after:page;page-break-inside:avoid;break-inside:avoid}\n";
    // A forced break after the last page could print a blank sheet.
    c += ".page:last-child{page-break-after:auto;break-after:auto}\n";
    // Has to come after the body and page rules: a media query adds no specificity, so it
    // overrides the screen padding, margins and shadow by order alone.
    c += "@media print{html,body{background:none;padding:0}.page{margin:0;box-shadow:none}}\n";
    c += ".head,.foot{position:absolute;left:" + pt(st::kMarginSide) + ";width:" + pt(st::kContentWidth) +
         ";display:flex;justify-content:space-between;font-size:" + pt(st::kHeadSize) + "}\n";
    // The line is 4 lower than the head, which lifts the text off the rule beneath it.
    c += ".head{top:" + pt(st::kMarginTop) + ";height:" + pt(st::kHeadHeight) +
         ";line-height:" + pt(st::kHeadHeight - 4) + ";border-bottom:" + rule +
         " solid #000;text-transform:uppercase;letter-spacing:" + pt(st::kHeadTracking) + "}\n";
    // Measured up from the bottom of the page. Its font size replaces the one set for head and
    // foot together because this rule comes later.
    c += ".foot{top:" + pt(st::kPageHeight - st::kMarginBottom - st::kFootHeight) + ";height:" + pt(st::kFootHeight) +
         ";line-height:" + pt(st::kFootHeight) + ";font-size:" + pt(st::kFootSize) + "}\n";
    c += ".foot .note{flex:1;text-align:right;font-weight:bold;padding-right:" + pt(st::kFootNoteGap) +
         "}.foot .num{font-weight:bold}\n";
    // Being positioned, the body is what the tops written by bodyHtml are measured from.
    c += ".body{position:absolute;left:" + pt(st::kMarginSide) + ";top:" + pt(st::kBodyTop) +
         ";width:" + pt(st::kContentWidth) + ";height:" + pt(st::kBodyHeight) + "}\n";
    c += ".band{position:absolute;left:0;top:0;width:" + pt(st::kContentWidth) + "}\n";
    c += ".col{position:absolute;width:" + pt(st::kColumnWidth) + "}.col.c0{left:0}.col.c1{left:" + pt(columnTwo) +
         "}\n";
    // A div with no width whose left border is the line, standing at the middle of the gap.
    c += ".colrule{position:absolute;left:" + pt(st::kColumnWidth + st::kColumnGap / 2) + ";border-left:" + hairline +
         " solid #999}\n";
    c += "p{margin:0}.t p,.t div{margin:0}\n";
    c += ".blk{margin:0 0 " + pt(st::kBlockGap) + " 0}\n";
    c += ".gap{height:" + pt(st::kParagraphGap) + "}.part{margin-top:" + pt(st::kPartGap) +
         "}.gapb{margin-top:" + pt(st::kParagraphGap) + "}\n";
    // The padding keeps a strip free at the left and the number is placed in it, so wrapped lines
    // align with the text and not under the number. Choices work the same way.
    c += ".q{position:relative;padding-left:" + pt(st::kNumberIndent) +
         "}.qn{position:absolute;left:0;top:0;font-weight:bold}\n";
    c += ".ch{position:relative;padding-left:" + pt(st::kChoiceIndent) + "}.cl{position:absolute;left:0;top:0}\n";
    // Spaces and line breaks are kept, but long lines wrap, and a long unbroken word is split
    // before it can run into the next column. The line height is that of body text.
    c += ".mono{font-family:" + std::string(kMonoFamily) + ";font-size:" + pt(st::kMono.size) +
         ";line-height:" + pt(st::kLine) + ";white-space:pre-wrap;overflow-wrap:anywhere}\n";
    c += ".given{text-align:center}.cols{display:flex;justify-content:space-between;text-align:center}"
         ".colh{font-weight:bold}\n";
    c += ".miss{padding-left:" + pt(st::kNumberIndent) + ";font-style:italic;color:#444}\n";
    c += ".gh{font-weight:bold;margin-bottom:" + pt(st::kPartGap) + "}\n";
    // Passage lines are not wrapped by the browser, so they stay as they were broken for the
    // layout. Numbers sit in the padding at the left, right-aligned: a gutter of 24 and a gap of 6
    // would give them a box 18 wide.
    c += ".psg{padding-left:" + pt(st::kLineNumberGutter) +
         "}.pl{position:relative;white-space:pre}"
         ".pl.pi{padding-left:" +
         pt(st::kPassageIndent) +
         "}"
         // Placed from the line's edge, not its text: an indented line's number stands with the others.
         ".ln{position:absolute;left:-" +
         pt(st::kLineNumberGutter) + ";width:" + pt(st::kLineNumberGutter - st::kLineNumberGap) +
         ";text-align:right;font-size:" + pt(st::kLineNumberSize) + "}\n";
    c += ".stitle{font-size:" + pt(st::kSectionTitle.size) + ";line-height:" + pt(st::kSectionTitleLine) +
         ";font-weight:bold;letter-spacing:" + pt(st::kTitleTracking) + "}\n";
    c += ".rule{height:0;border-top:" + rule + " solid #000;margin:" + pt(st::kRuleGap) + " 0}\n";
    c += ".figtext{border:" + box + " dashed #000;padding:" + pt(st::kFigureTextPadding) +
         ";font-size:" + pt(st::kSmallItalic.size) + ";line-height:" + pt(st::kSmallLine) + ";font-style:italic}\n";
    // As blocks, the drawings can be centred by auto margins and leave no baseline space under
    // them, as inline ones would.
    c += ".fig svg,.item svg{display:block;margin:0 auto}.cap,.note{font-size:" + pt(st::kSmallItalic.size) +
         ";line-height:" + pt(st::kSmallLine) + ";font-style:italic}.cap{text-align:center}\n";
    // Positioned items add nothing to their container's height, so the markup that uses these
    // classes has to state it.
    c += ".items{position:relative}.item{position:absolute}\n";
    c += ".scratch{position:absolute;top:45%;width:100%;text-align:center;font-style:italic;color:#444}\n";
    // Front matter and key: set freely, they are not paginated by estimate.
    c += ".cover .body{text-align:center}.ctitle{margin-top:" + pt(st::kCoverTitleTop) + ";" + type(st::kCoverTitle) +
         ";font-weight:bold}.csub{margin-top:" + pt(st::kCoverSubTop) + ";" + type(st::kCoverSub) +
         "}.cbox{margin:" + pt(st::kCoverBoxTop) + " auto 0;width:" + pt(st::kCoverBoxWidth) + ";border-top:" + box +
         " solid;border-bottom:" + box + " solid;padding:" + pt(st::kCoverBoxPadding) + " 0;" + type(st::kCoverBox) +
         "}.draft{margin-top:" + pt(st::kDraftTop) + ";" + type(st::kDraftMark) +
         ";font-weight:bold;letter-spacing:" + pt(st::kDraftTracking) + ";color:#a00;border:" + pt(st::kDraftBorder) +
         " solid #a00;display:inline-block;padding:" + pt(st::kDraftPadding) + " " + pt(st::kDraftPaddingSide) +
         "}.draftnote{margin-top:" + pt(st::kDraftNoteTop) + ";" + type(st::kDraftNote) + "}\n";
    c += ".front h1,.answers h1{" + type(st::kFrontHeading) + ";margin:0 0 " + pt(st::kFrontHeadingGap) +
         "}.front h2{" + type(st::kFrontSubheading) + ";margin:" + pt(st::kFrontSubheadingAbove) + " 0 " +
         pt(st::kFrontSubheadingBelow) + "}.front p,.answers p{margin:0 0 " + pt(st::kFrontParagraphGap) + ";" +
         type(st::kFrontText) + "}.front ol{margin:0;padding-left:" + pt(st::kFrontListIndent) + ";" +
         type(st::kFrontText) + "}.front li{margin-bottom:" + pt(st::kFrontListGap) + "}\n";
    c += "table.contents{border-collapse:collapse;" + type(st::kContentsText) +
         "}.contents th,.contents td{border-bottom:" + hairline + " solid #888;padding:" + pt(st::kContentsPadding) +
         " " + pt(st::kContentsColumnGap) + " " + pt(st::kContentsPadding) + " 0;text-align:left}\n";
    c += ".keys{display:flex;flex-wrap:wrap;justify-content:space-between;margin-top:" + pt(st::kKeysTop) +
         "}table.key{border-collapse:collapse;margin:0 0 " + pt(st::kKeyTableGap) + ";width:" + pt(st::kKeyTableWidth) +
         "}.key caption{font-weight:bold;text-align:left;padding-bottom:" + pt(st::kKeyCaptionGap) + ";" +
         type(st::kKeyCaption) + "}.key th,.key td{border:" + hairline +
         " solid #555;padding:" + pt(st::kKeyCellPadding) + " " + pt(st::kKeyCellPaddingSide) + ";text-align:center;" +
         type(st::kKeyCell) + "}.key th{background:#eee}.key td.a{font-weight:bold}\n";
    return c;
}

std::string bookletHtml(const course::Course& course, const std::array<SectionPages, course::kSections>& sections,
                        bool draft) {
    // Serves as the document's title and stands in the page heads, so a draft is marked there too.
    // The cover and the key page do not use it.
    const std::string title = std::string(words::kBookTitle) + (draft ? " \xC2\xB7 Draft" : "");
    std::string s = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + escape(title) +
                    "</title>\n<style>\n" + styleSheet() + "</style></head>\n<body>\n";
    s += cover(course, draft);
    s += frontPage(course, sections, title);
    for (const course::Section& sec : course.sections) {
        s += sectionHtml(sec, sections[static_cast<std::size_t>(sec.number - 1)], title);
        // Tied to the section's number, so the page follows Section II wherever that stands in the
        // list.
        if (sec.number == 2) s += scratchPage(title);
    }
    s += keyPage(course, draft);
    return s + "</body></html>\n";
}

}  // namespace booklet
