#include "tools/pictures/builder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>

#include "engine/settings.h"
#include "engine/tokens.h"
#include "graphics/glyph.h"
#include "graphics/primitives.h"
#include "platform/font.h"
#include "platform/video.h"
#include "screen/display.h"
#include "screen/modes.h"

namespace kvpics {
namespace {

using Command = void (*)(const char*);

constexpr int kInk = 7;  // the course's colour; mode 6 uses its low bit
constexpr int kPaper = 0;
constexpr std::uint8_t kTextAttribute = 7;

// ---- the course's geometry of a place ----

constexpr int kPlacesPerBlock = 7;
constexpr int kRowBeforeFirstLine = 3;  // BOXROW = 3 + 2 * rank
constexpr int kRowsPerLine = 2;
constexpr int kBoxColumns[] = {3, 30, 57};                    // BOXCOL of each block
constexpr int kFirstCircleColumns[] = {59, 275, 491};         // CIRCOL of letter A
constexpr int kLetterCells = 4;                               // text columns from one letter to the next
constexpr int kCircleSpacing = kLetterCells * pc::kCellDots;  // dots between circle centres
// Each circle's centre is the middle of its letter's cell, where the font's
// letters (six dots wide) have theirs.
constexpr int kLetterMiddle = 3;
static_assert(kFirstCircleColumns[0] == (kBoxColumns[0] + kLetterCells) * pc::kCellDots + kLetterMiddle);
static_assert(kFirstCircleColumns[1] == (kBoxColumns[1] + kLetterCells) * pc::kCellDots + kLetterMiddle);
static_assert(kFirstCircleColumns[2] == (kBoxColumns[2] + kLetterCells) * pc::kCellDots + kLetterMiddle);
constexpr int kNumberCells = 2;
constexpr int kCircleRowAbove = 5;   // CIRROW = (BOXROW + 1) * 8 - 5
constexpr int kPointerRowBelow = 1;  // GRFROW = (BOXROW + 1) * 8 + 1
// CIRCLE's vertical radius in mode 6, where vertical offsets are scaled by 2/5.
constexpr int kCircleHalfHeight = kCircleRadius * 2 / 5;

int cellDot(int cell) { return cell * pc::kCellDots; }

// ---- the page around the places ----

// The frame keeps off the dot row under the heading's time line (32) and
// clear of the first line's circles and box (38); its sides lie outside the
// number boxes of the first block and the last block's circles.
constexpr int kFrameTop = 35;
constexpr int kFrameBottom = 180;
constexpr int kFrameLeft = 1;
constexpr int kFrameRight = 638;
// Under the last line's pointer (dot row 148), above the legend's first row.
constexpr int kLegendRule = 154;
// Halfway between one block's last circle and the next block's number box.
constexpr int kBlockDividers[] = {220, 436};

struct TextLine {
    int row, column;
    const char* text;
};

// How the sheet is worked (the heading tells only about the time and F4), in
// two columns under the frame's rule.
constexpr TextLine kLegend[] = {
    {20, 3, "MARK AN ANSWER:  TYPE ITS LETTER, ENTER"},
    {20, 47, "MOVE THE POINTER ^:  SPACE BAR"},
    {21, 3, "GO TO A QUESTION:  TYPE ITS NUMBER, ENTER"},
    {21, 47, "MARK THE LETTER AT ^:  ENTER"},
};

constexpr int kSheetLabelRow = 2;
constexpr int kSheetLabelEnd = 78;  // the label ends in this column

// ---- what the course writes over the picture ----

struct CellSpan {
    int row, column, cells;
    const char* what;
};

constexpr CellSpan kCourseCells[] = {
    {1, 30, 50, "the section's title"},
    {2, 1, 55, "\"Simulated Answer Sheet:  Answer from questions in book.\""},
    {3, 1, 41, "the time line"},
    {3, 42, 37, "\"TO DISPLAY TIME, PRESS T, THEN ENTER.\""},
    {23, 0, 40, "the entry on the prompt line"},
    {23, 40, 28, "\"WHEN YOU ARE DONE, PRESS F4.\""},
};

// A mark fills about 185 dots; one that fills much less is not a mark.
constexpr int kMinimumMarkDots = 150;

// ---- drawing through the run-time ----

void run(Command command, std::initializer_list<int> operands) {
    std::string text;
    for (int value : operands) {
        if (!text.empty()) text += ',';
        text += std::to_string(value);
    }
    command(text.c_str());
}

void drawPointer(int row, int column, int colour) {
    const std::string operands =
        "\"^\"," + std::to_string(row) + "," + std::to_string(column) + ",X," + std::to_string(colour);
    kv::GLYPH(operands.c_str());
}

// Characters through the video service, as DISPLY writes them in this mode.
void writeText(int row, int column, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        pc::setCursorPosition(row, column + static_cast<int>(i));
        pc::writeCharacter(static_cast<std::uint8_t>(text[i]), kTextAttribute, 1);
    }
}

char letterOf(int letter) { return static_cast<char>('A' + letter - 1); }

// The column left of `x` on `row` where the first dot stands.
int firstDotLeft(int row, int x) {
    while (x > 0 && pc::readDot(row, x) == 0) --x;
    return x;
}

// An answer circle. The course marks it with FILL and removes the mark with
// CLRFIL, which keeps two dots at each end of every inner row. CIRCLE's own
// outline has one dot on some rows and four on others, so a mark and its
// removal would change it and leave gaps; the circle is therefore drawn as
// that removal leaves it, with its top and bottom rows carried out to meet the
// rows next to them.
void drawAnswerCircle(int y, int x) {
    run(kv::CIRCLE, {y, x, kCircleRadius, kInk});
    run(kv::FILL, {y, x, kInk});
    run(kv::CLRFIL, {y, x, kPaper});
    for (int side : {-1, 1}) {
        const int end = y + side * kCircleHalfHeight;
        const int inner = firstDotLeft(end - side, x) + 1;
        run(kv::LINE, {end, inner, end, 2 * x - inner, kInk, 0});
    }
}

void drawPlace(int page, int place) {
    const SheetPlace p = sheetPlace(place);
    writeText(p.boxRow, p.boxColumn, std::to_string(questionAt(page, place)));
    for (int letter = 1; letter <= kLetters; ++letter) {
        drawAnswerCircle(p.circleRow, p.circleColumn(letter));
        writeText(p.boxRow, p.letterColumn(letter), std::string(1, letterOf(letter)));
    }
}

void drawFrame() {
    run(kv::RECTNG, {kFrameTop, kFrameLeft, kFrameBottom, kFrameRight, kInk});
    run(kv::LINE, {kLegendRule, kFrameLeft, kLegendRule, kFrameRight, kInk, 0});
    for (int x : kBlockDividers) run(kv::LINE, {kFrameTop, x, kLegendRule, x, kInk, 0});
}

void drawLegend() {
    for (const TextLine& line : kLegend) writeText(line.row, line.column, line.text);
}

void drawSheetLabel(int page) {
    const std::string label = "SHEET " + std::to_string(page) + " OF " + std::to_string(kSheetPages);
    writeText(kSheetLabelRow, kSheetLabelEnd + 1 - static_cast<int>(label.size()), label);
}

// ---- dots of an image ----

constexpr int kDotsPerByte = 8;  // mode 6: one bit a dot, the leftmost highest
constexpr int kDotColumns = pc::kBytesPerDotRow * kDotsPerByte;

bool dotOf(const CgaImage& image, int y, int x) {
    return (image[pc::cgaRowOffset(y, x / kDotsPerByte)] >> (kDotsPerByte - 1 - x % kDotsPerByte)) & 1;
}

struct Dot {
    int y, x;
};

// Mode 6 dots set in `a` for which `keep` holds, given whether `b` has them.
template <typename Keep>
std::vector<Dot> dotsOf(const CgaImage& a, const CgaImage& b, Keep keep) {
    std::vector<Dot> dots;
    for (int y = 0; y < pc::kCgaDotRows; ++y)
        for (int x = 0; x < kDotColumns; ++x)
            if (dotOf(a, y, x) && keep(dotOf(b, y, x))) dots.push_back({y, x});
    return dots;
}

std::vector<Dot> dotsOnlyIn(const CgaImage& a, const CgaImage& b) {
    return dotsOf(a, b, [](bool inB) { return !inB; });
}

std::vector<Dot> dotsInBoth(const CgaImage& a, const CgaImage& b) {
    return dotsOf(a, b, [](bool inB) { return inB; });
}

std::string at(const Dot& d) { return "(" + std::to_string(d.y) + ", " + std::to_string(d.x) + ")"; }

std::string dots(std::size_t count) { return std::to_string(count) + (count == 1 ? " dot" : " dots"); }

// ---- the sheet check ----

struct Problems {
    std::vector<std::string> list;
    void add(const std::string& text) { list.push_back(text); }
};

std::string placeName(int page, int place) {
    return "page " + std::to_string(page) + ", question " + std::to_string(questionAt(page, place));
}

void maskCells(int row, int column, int cells) {
    for (int c = column; c < column + cells; ++c) {
        pc::setCursorPosition(row, c);
        pc::writeCharacter(0xDB, kTextAttribute, 1);  // the full block
    }
}

// Dots of the picture under what `draw` puts on an empty screen.
void checkFree(const CgaImage& picture, const std::string& what, void (*draw)(int), int argument, Problems& problems) {
    kv::SCREEN("6");
    draw(argument);
    const std::vector<Dot> clash = dotsInBoth(picture, screenImage());
    if (!clash.empty())
        problems.add("the picture has " + dots(clash.size()) + " where the course draws " + what + ", the first at " +
                     at(clash.front()));
}

void drawCourseCells(int span) {
    const CellSpan& s = kCourseCells[span];
    maskCells(s.row, s.column, s.cells);
}

void drawTimeRule(int) { kv::UNDLIN("3,17,4,7"); }

void drawBox(int place) {
    const SheetPlace p = sheetPlace(place);
    run(kv::TXTBOX, {p.boxRow, p.boxColumn, kNumberCells, kInk});
}

void drawPointers(int place) {
    const SheetPlace p = sheetPlace(place);
    for (int letter = 0; letter <= kLetters; ++letter) drawPointer(p.pointerRow, p.pointerColumn(letter), kInk);
}

void checkCourseAreas(const CgaImage& picture, Problems& problems) {
    for (int span = 0; span < static_cast<int>(std::size(kCourseCells)); ++span)
        checkFree(picture, kCourseCells[span].what, drawCourseCells, span, problems);
    checkFree(picture, "the time line's rule", drawTimeRule, 0, problems);
    for (int place = 1; place <= kPlacesPerPage; ++place) {
        checkFree(picture, "the box of place " + std::to_string(place), drawBox, place, problems);
        checkFree(picture, "the pointers of place " + std::to_string(place), drawPointers, place, problems);
    }
}

bool cellShows(const CgaImage& image, int row, int column, char character) {
    const std::uint8_t* glyph = pc::glyphBits(static_cast<std::uint8_t>(character));
    for (int line = 0; line < pc::kCellDots; ++line)
        if (image[pc::cgaRowOffset(cellDot(row) + line, column)] != glyph[line]) return false;
    return true;
}

void checkPlaceText(const CgaImage& picture, int page, int place, Problems& problems) {
    const SheetPlace p = sheetPlace(place);
    std::string number = std::to_string(questionAt(page, place));
    number.resize(kNumberCells, ' ');
    for (int cell = 0; cell < kNumberCells; ++cell)
        if (!cellShows(picture, p.boxRow, p.boxColumn + cell, number[static_cast<std::size_t>(cell)])) {
            problems.add(placeName(page, place) + ": the number is not in its two cells");
            break;
        }
    for (int letter = 1; letter <= kLetters; ++letter)
        if (!cellShows(picture, p.boxRow, p.letterColumn(letter), letterOf(letter)))
            problems.add(placeName(page, place) + ": letter " + letterOf(letter) + " is not in its cell");
}

// The course's mark and its removal, at one letter of one place.
void checkMark(const CgaImage& picture, int page, int place, int letter, Problems& problems) {
    const SheetPlace p = sheetPlace(place);
    const int y = p.circleRow, x = p.circleColumn(letter);
    const std::string name = placeName(page, place) + ", letter " + letterOf(letter);
    showImage(picture);
    writeText(p.boxRow, p.letterColumn(letter), " ");
    const CgaImage blanked = screenImage();
    run(kv::FILL, {y, x, kInk});
    const std::vector<Dot> filled = dotsOnlyIn(screenImage(), blanked);
    const auto outside = std::find_if(filled.begin(), filled.end(), [&](const Dot& d) {
        return d.y < y - kCircleHalfHeight || d.y > y + kCircleHalfHeight || d.x < x - kCircleRadius ||
               d.x > x + kCircleRadius;
    });
    if (outside != filled.end())
        problems.add(name + ": the mark runs out of its circle, to " + at(*outside));
    else if (static_cast<int>(filled.size()) < kMinimumMarkDots)
        problems.add(name + ": the mark fills only " + dots(filled.size()));
    run(kv::CLRFIL, {y, x, kPaper});
    writeText(p.boxRow, p.letterColumn(letter), std::string(1, letterOf(letter)));
    const CgaImage after = screenImage();
    const std::size_t lost = dotsOnlyIn(picture, after).size(), left = dotsOnlyIn(after, picture).size();
    if (lost + left > 0)
        problems.add(name + ": removing the mark leaves " + dots(left) + " and takes " + std::to_string(lost) +
                     " of the picture");
}

// ---- figure recipes ----

// What a token of a recipe statement must be.
enum class Kind : char {
    Number = 'n',     // a decimal number, optionally signed
    Glyph = 'g',      // a quoted character or a glyph number
    Placement = 'p',  // U, D or X
    Direction = 'o',  // H or V
    Text = 't',       // a quoted text
    Mode = 'm',       // 4 or 6
};

struct RecipeCommand {
    const char* name;
    Command command;
    const char* kinds;  // one Kind a token
    int required;       // the tokens after these may be left out
};

constexpr RecipeCommand kRecipeCommands[] = {
    {"SCREEN", kv::SCREEN, "m", 1},        {"LINE", kv::LINE, "nnnnnn", 5},   {"RECTNG", kv::RECTNG, "nnnnnn", 5},
    {"TRIANG", kv::TRIANG, "nnnnnnnn", 7}, {"CIRCLE", kv::CIRCLE, "nnnn", 4}, {"FILL", kv::FILL, "nnn", 3},
    {"CLRFIL", kv::CLRFIL, "nnn", 3},      {"TXTBOX", kv::TXTBOX, "nnnn", 4}, {"UNDLIN", kv::UNDLIN, "nnnn", 4},
    {"RADICL", kv::RADICL, "nnnn", 4},     {"GLYPH", kv::GLYPH, "gnnpn", 5},  {"DISPLY", kv::DISPLY, "nnnnont", 7},
};

bool isNumber(const std::string& t) {
    const std::size_t start = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    return t.size() > start &&
           std::all_of(t.begin() + static_cast<long>(start), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isQuoted(const std::string& t) {
    return t.size() >= 2 && t.front() == '"' && t.back() == '"' && t.find('"', 1) == t.size() - 1;
}

bool fits(Kind kind, const std::string& t) {
    switch (kind) {
        case Kind::Number: return isNumber(t);
        case Kind::Glyph: return isNumber(t) || (isQuoted(t) && t.size() == 3);
        case Kind::Placement: return t == "U" || t == "D" || t == "X";
        case Kind::Direction: return t == "H" || t == "V";
        case Kind::Text: return isQuoted(t);
        case Kind::Mode: return t == "4" || t == "6";
    }
    return false;
}

// Splits at commas outside double quotes, as the run-time's tokenizer does.
std::vector<std::string> splitOperands(const std::string& operands) {
    std::vector<std::string> tokens(1);
    bool quoted = false;
    for (char c : operands) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted)
            tokens.emplace_back();
        else
            tokens.back() += c;
    }
    return tokens;
}

std::string trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

const RecipeCommand* findRecipeCommand(const std::string& name) {
    for (const RecipeCommand& c : kRecipeCommands)
        if (name == c.name) return &c;
    return nullptr;
}

// Why the operands do not suit the command, or "" when they do.
std::string operandFault(const RecipeCommand& c, const std::string& operands) {
    if (static_cast<int>(operands.size()) > kv::kOperandLimit)
        return "the operands are longer than " + std::to_string(kv::kOperandLimit) + " characters";
    const std::vector<std::string> tokens = splitOperands(operands);
    const int most = static_cast<int>(std::strlen(c.kinds)), count = static_cast<int>(tokens.size());
    if (count < c.required || count > most)
        return std::string(c.name) + " takes " + std::to_string(c.required) +
               (most > c.required ? " to " + std::to_string(most) : "") + " operands, not " + std::to_string(count);
    for (int i = 0; i < count; ++i)
        if (!fits(static_cast<Kind>(c.kinds[i]), tokens[static_cast<std::size_t>(i)]))
            return "operand " + std::to_string(i + 1) + " (\"" + tokens[static_cast<std::size_t>(i)] +
                   "\") is not what " + c.name + " takes there";
    return "";
}

// DISPLY in a recipe: colours from the statement, and no highlight mark, so a
// text is shown exactly as written.
void useRecipeSettings() {
    unsigned char record[kv::kSettingsRecordSize];
    std::memset(record, ' ', sizeof record);
    record[0] = 'C';
    record[19] = 0x01;  // the highlight mark: a byte no recipe text holds
    kv::takeSettings(record, kv::kSettingsRecordSize);
}

}  // namespace

// ---- geometry ----

int SheetPlace::letterColumn(int letter) const { return boxColumn + kLetterCells * letter; }

int SheetPlace::circleColumn(int letter) const { return firstCircle + kCircleSpacing * (letter - 1); }

int SheetPlace::pointerColumn(int letter) const { return cellDot(boxColumn + kLetterCells * letter); }

SheetPlace sheetPlace(int place) {
    place = std::clamp(place, 1, kPlacesPerPage);  // the blocks' tables have three entries
    const int block = (place - 1) / kPlacesPerBlock;
    const int rank = place - kPlacesPerBlock * block;
    SheetPlace p{};
    p.boxRow = kRowBeforeFirstLine + kRowsPerLine * rank;
    p.boxColumn = kBoxColumns[block];
    p.firstCircle = kFirstCircleColumns[block];
    p.circleRow = cellDot(p.boxRow + 1) - kCircleRowAbove;
    p.pointerRow = cellDot(p.boxRow + 1) + kPointerRowBelow;
    return p;
}

int questionAt(int page, int place) { return (page - 1) * kPlacesPerPage + place; }

// ---- drawing ----

void drawSheetPage(int page) {
    kv::SCREEN("6");
    drawFrame();
    for (int place = 1; place <= kPlacesPerPage; ++place) drawPlace(page, place);
    drawLegend();
    drawSheetLabel(page);
}

CgaImage screenImage() {
    CgaImage image;
    std::memcpy(image.data(), pc::cgaMemory(), image.size());
    return image;
}

void showImage(const CgaImage& image) { std::memcpy(pc::cgaMemory(), image.data(), image.size()); }

bool drawRecipe(const std::string& text, std::string& error) {
    useRecipeSettings();
    kv::SCREEN("4");
    std::istringstream lines(text);
    std::string line;
    bool drawn = false;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        const std::size_t gap = line.find_first_of(" \t");
        const std::string name = line.substr(0, gap);
        const std::string operands = gap == std::string::npos ? "" : trim(line.substr(gap));
        const RecipeCommand* c = findRecipeCommand(name);
        std::string fault = c == nullptr ? "\"" + name + "\" is not a drawing command" : operandFault(*c, operands);
        if (fault.empty() && c->command == kv::SCREEN && drawn) fault = "SCREEN must come before any drawing";
        if (!fault.empty()) {
            error = "line " + std::to_string(number) + ": " + fault;
            return false;
        }
        c->command(operands.c_str());
        drawn = true;
    }
    return true;
}

// ---- picture files ----

Bytes pictureFileX(const CgaImage& image) {
    // What the loader skips: a memory-image header naming B800:0000 and the length.
    constexpr std::uint8_t kHeader[kPictureHeaderBytes] = {
        0xFD, 0x00, 0xB8, 0x00, 0x00, kImageBytes & 0xFF, kImageBytes >> 8};
    Bytes file(kPictureHeaderBytes + kImageBytes);
    std::copy(std::begin(kHeader), std::end(kHeader), file.begin());
    std::copy(image.begin(), image.end(), file.begin() + kPictureHeaderBytes);
    return file;
}

Bytes pictureFileC(const CgaImage& image) {
    Bytes file;
    for (std::size_t i = 0; i < image.size();) {
        std::size_t run = 1;
        while (i + run < image.size() && run < kMaxRunLength && image[i + run] == image[i]) ++run;
        file.push_back(image[i]);
        file.push_back(static_cast<std::uint8_t>(run));
        i += run;
    }
    return file;
}

CgaImage decodePictureC(const Bytes& file) {
    CgaImage image{};
    std::size_t out = 0;
    for (std::size_t i = 0; i + 1 < file.size(); i += 2) {
        const int count = static_cast<std::int8_t>(file[i + 1]);
        for (int k = 0; k < count && out < image.size(); ++k) image[out++] = file[i];
    }
    return image;
}

bool readBytes(const std::string& path, Bytes& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeBytes(const std::string& path, const Bytes& bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) error = "cannot write " + path;
    return static_cast<bool>(out);
}

// ---- the sheet check ----

std::vector<std::string> checkSheetPicture(const Bytes& file, int page) {
    Problems problems;
    if (file.size() != kPictureHeaderBytes + kImageBytes) {
        problems.add("a sheet picture holds " + std::to_string(kPictureHeaderBytes + kImageBytes) +
                     " bytes, this one " + std::to_string(file.size()));
        return problems.list;
    }
    CgaImage picture;
    std::copy(file.begin() + kPictureHeaderBytes, file.end(), picture.begin());
    checkCourseAreas(picture, problems);
    for (int place = 1; place <= kPlacesPerPage; ++place) {
        checkPlaceText(picture, page, place, problems);
        for (int letter = 1; letter <= kLetters; ++letter) checkMark(picture, page, place, letter, problems);
    }
    showImage(picture);
    return problems.list;
}

std::vector<std::string> checkFigurePicture(const Bytes& file) {
    std::vector<std::string> problems;
    if (file.size() % 2 != 0) problems.push_back("the file ends in half a pair");
    std::size_t decoded = 0;
    for (std::size_t i = 1; i < file.size(); i += 2) {
        const int count = static_cast<std::int8_t>(file[i]);  // 0 and below store nothing
        if (count > 0) decoded += static_cast<std::size_t>(count);
    }
    if (decoded != kImageBytes)
        problems.push_back("it decodes to " + std::to_string(decoded) + " bytes, not the " +
                           std::to_string(kImageBytes) + " of a whole screen");
    return problems;
}

std::vector<PictureProblem> checkCoursePictures(const std::string& directory) {
    std::vector<PictureProblem> problems;
    auto check = [&](const std::string& name, auto checkBytes) {
        Bytes file;
        std::string error;
        if (!readBytes(directory + "/" + name, file, error)) {
            problems.push_back({name, "the picture is missing"});
            return;
        }
        for (std::string& p : checkBytes(file)) problems.push_back({name, std::move(p)});
    };
    for (int page = 1; page <= kSheetPages; ++page)
        check("PAGE" + std::to_string(page) + ".PIC", [page](const Bytes& f) { return checkSheetPicture(f, page); });
    std::vector<std::string> figures;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ignored))
        if (entry.path().extension() == ".CMP") figures.push_back(entry.path().filename().string());
    std::sort(figures.begin(), figures.end());
    for (const std::string& name : figures) check(name, checkFigurePicture);
    return problems;
}

}  // namespace kvpics
