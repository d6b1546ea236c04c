/*
 * Turns an authored text into rows of PC character codes for one place on the screen, keeping its
 * characters off the cells a figure draws on. layOutText builds a Layout for a single call; its
 * run hands each paragraph to flow or verbatim, and both append to the shared rows_, whose size is
 * the next free row. Flowing text is first cut into Pieces and then placed word by word, while
 * verbatim lines are encoded whole and checked cell by cell. The first fault is reported and its
 * false result stops the whole run. frameText then joins the finished rows and adds the prompt.
 */
#include "tools/frames/layout.h"

#include <cstring>

#include "platform/cp437.h"
#include "tools/source/reader.h"

namespace kvframes {
namespace {

using course::Paragraph;

constexpr char32_t kOpen = U'{', kClose = U'}', kBlank = U' ';
constexpr char kCarriageReturn = '\r', kLineFeed = '\n';

// DISPLY leaves no blank for a closing mark before one of these.
bool closesWithoutBlank(char32_t c) {
    // strchr also matches the terminating zero of its string, so c > 0 keeps a zero from passing
    // as one of the marks; c < 128 keeps the cast from folding a larger code point onto one of
    // them.
    return c > 0 && c < 128 && std::strchr(")*+,-.:;<=>?", static_cast<char>(c)) != nullptr;
}

const char* const kAfterClose =
    "a closing } must be followed by a blank, the end of the line or one of ) * + , - . : ; < = > ? "
    "(the highlight mark shows as the blank after the word)";
const char* const kBeforeOpen =
    "an opening { must follow a blank or begin the line (the highlight mark shows as the blank before the word)";
const char* const kBraceAlone = "a highlight brace must stand against the word it highlights";

// A word of flowing text as it will be shown.
struct Piece {
    std::string bytes;    // PC characters, with any mark that leaves no blank
    int width = 0;        // cells of `bytes`
    bool opens = false;   // an opening mark takes the blank before it
    bool closes = false;  // a closing mark takes the blank after it
    int line = 0;
    std::string source;  // as written, for messages
};

// Bytes and width are kept apart because a closing mark before punctuation adds a byte but no
// cell, so the size of the string cannot serve as the width.
struct Row {
    std::string bytes;
    int width = 0;
};

// Holds references to everything it is given, so the arguments must outlive it; layOutText keeps
// it only for one call.
class Layout {
  public:
    Layout(const Place& place, const KeepClear& clear, const FrameBytes& bytes, const std::string& what,
           const std::string& file, course::Diagnostics& diagnostics)
        : place_(place), clear_(clear), bytes_(bytes), what_(what), file_(file), diagnostics_(diagnostics) {}

    bool run(const course::Text& text) {
        for (std::size_t i = 0; i < text.paragraphs.size(); ++i) {
            const Paragraph& p = text.paragraphs[i];
            // Asking for the row at rows_.size() appends one empty row as the gap. The first
            // paragraph gets none, and a paragraph with a gap must have at least one line to name
            // in an error.
            if (i > 0 && p.spaceBefore && !ensureRow(static_cast<int>(rows_.size()), p.lines.front().line))
                return false;
            const bool ok = p.form == Paragraph::Form::Flowing ? flow(p) : verbatim(p);
            if (!ok) return false;
        }
        return true;
    }

    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (const auto& r : rows_) out.push_back(r.bytes);
        return out;
    }

  private:
    const Place& place_;
    const KeepClear& clear_;
    const FrameBytes& bytes_;
    const std::string& what_;
    const std::string& file_;
    course::Diagnostics& diagnostics_;
    std::vector<Row> rows_;

    // Returns false in every case so that callers can report and give up in one statement.
    bool fail(int line, const std::string& message) {
        diagnostics_.error({file_, line}, what_ + ": " + message);
        return false;
    }

    // A prompt row inside the window ends the text just above it: with row 5, lastRow 20 and
    // promptRow 18 the text may use 13 rows, 5 to 17.
    int allowedRows() const {
        if (place_.promptRow >= place_.row && place_.promptRow <= place_.lastRow) return place_.promptRow - place_.row;
        return place_.rows();
    }

    std::string roomText() const {
        return "rows " + std::to_string(place_.row) + "-" + std::to_string(place_.row + allowedRows() - 1) +
               ", columns " + std::to_string(place_.column) + "-" + std::to_string(place_.lastColumn);
    }

    // Cells from the start column that the figure leaves free on row r.
    int freeWidth(int r) const {
        // Counting stops at the first blocked cell, so free cells to the right of a figure are not
        // used. With column 1 and the first blocked cell at column 20, the width is 19.
        const int screenRow = place_.row + r;
        int width = 0;
        for (int c = place_.column; c <= place_.lastColumn && !clear_.blocked(screenRow, c); ++c) ++width;
        return width;
    }

    // Here r counts from 0 within the window, so r equal to allowedRows() is the first row that
    // does not fit. Missing rows up to r are added empty; existing ones are left as they are.
    bool ensureRow(int r, int line) {
        if (r >= allowedRows())
            return fail(line, "the text does not fit: it needs more than the " + std::to_string(allowedRows()) +
                                  " rows the window has (" + roomText() + ")");
        while (static_cast<int>(rows_.size()) <= r) rows_.push_back({});
        return true;
    }

    // An opening mark at the start of row r can stand at the end of the row
    // above instead, where its blank is not seen.
    bool markFitsAbove(int r) const {
        // The row above needs one spare cell for the mark. An empty row, such as a paragraph gap,
        // qualifies too if the figure leaves its first cell free.
        return r > 0 && rows_[static_cast<std::size_t>(r - 1)].width + 1 <= freeWidth(r - 1);
    }

    void putMarkAbove(int r) {
        Row& above = rows_[static_cast<std::size_t>(r - 1)];
        above.bytes += static_cast<char>(bytes_.highlightMark);
        above.width += 1;
    }

    // Appends one byte, or reports the character and leaves out unchanged. A character whose code
    // equals the mark, the terminator or a line end is refused, since in the frame text it would
    // be taken for that control byte.
    bool encode(char32_t c, int line, std::string& out) {
        const int code = pc::unicodeToCp437(c);
        char utf8[4];
        const std::string shown(utf8, pc::encodeUtf8(c, utf8));
        if (code < 0) return fail(line, "the character " + shown + " has no code in the PC's character set");
        const auto byte = static_cast<unsigned char>(code);
        if (byte == bytes_.highlightMark)
            return fail(line, "the character " + shown + " has code " + std::to_string(code) + ", the highlight mark");
        if (byte == bytes_.frameTerminator)
            return fail(line,
                        "the character " + shown + " has code " + std::to_string(code) + ", the frame terminator");
        if (byte == kCarriageReturn || byte == kLineFeed || byte == 0)
            return fail(line, "the character " + shown + " has code " + std::to_string(code) + ", which ends a line");
        out += static_cast<char>(byte);
        return true;
    }

    // ---- flowing text ----

    bool word(const std::u32string& w, int line, bool& inSpan, int& spanLine, Piece& piece) {
        // Handles one blank-delimited word. inSpan and spanLine belong to the caller and carry
        // over from word to word, so "{two words}" gives a piece that opens and a second one that
        // closes.
        piece.line = line;
        for (std::size_t i = 0; i < w.size(); ++i) {
            const char32_t c = w[i];
            // The doubled brace is tested first, so that "{{" becomes one literal brace and is not
            // taken for an opening mark followed by a misplaced one.
            if ((c == kOpen || c == kClose) && i + 1 < w.size() && w[i + 1] == c) {
                if (!encode(c, line, piece.bytes)) return false;
                ++piece.width;
                ++i;
            } else if (c == kOpen) {
                if (i != 0) return fail(line, kBeforeOpen);
                if (inSpan) return fail(line, "a { inside a highlight that is already open");
                if (w.size() == 1) return fail(line, kBraceAlone);
                piece.opens = inSpan = true;
                spanLine = line;
            } else if (c == kClose) {
                if (!inSpan) return fail(line, "a } that closes no highlight");
                if (i == 0) return fail(line, kBraceAlone);
                inSpan = false;
                if (i + 1 == w.size()) {
                    piece.closes = true;
                } else if (closesWithoutBlank(w[i + 1])) {
                    // This mark shows no blank, so it goes into the bytes without adding to the
                    // width: "{word}," gives five letters and signs plus a mark, width 5, with
                    // opens set and closes not set.
                    piece.bytes += static_cast<char>(bytes_.highlightMark);
                } else {
                    return fail(line, kAfterClose);
                }
            } else {
                if (!encode(c, line, piece.bytes)) return false;
                ++piece.width;
            }
        }
        return true;
    }

    bool pieces(const Paragraph& p, std::vector<Piece>& out) {
        // The span state lives for the whole paragraph, so a highlight may run across source lines
        // but must close before the paragraph ends; spanLine lets the error name the line where it
        // opened.
        bool inSpan = false;
        int spanLine = 0;
        for (const auto& line : p.lines) {
            std::u32string points;
            course::reader::decodeUtf8(line.text, points);
            std::size_t i = 0;
            while (i < points.size()) {
                while (i < points.size() && points[i] == kBlank) ++i;
                std::size_t end = i;
                while (end < points.size() && points[end] != kBlank) ++end;
                // Only trailing blanks were left on the line.
                if (end == i) break;
                Piece piece;
                std::string utf8;
                for (std::size_t k = i; k < end; ++k) {
                    char b[4];
                    utf8.append(b, pc::encodeUtf8(points[k], b));
                }
                piece.source = utf8;
                if (!word(points.substr(i, end - i), line.line, inSpan, spanLine, piece)) return false;
                out.push_back(std::move(piece));
                i = end;
            }
        }
        if (inSpan) return fail(spanLine, "this highlight is not closed within its paragraph");
        // "{a} {b}": one blank cannot hold two marks, so the span runs on.
        for (std::size_t k = 1; k < out.size(); ++k) {
            if (out[k - 1].closes && out[k].opens) out[k - 1].closes = out[k].opens = false;
        }
        return true;
    }

    // Adds a word without checking the room; flow has done that with the same sum. separator and
    // markHere are not both set, because an opening mark is itself the blank before the word.
    void append(Row& row, const Piece& w, bool separator, bool markHere) const {
        if (separator) row.bytes += ' ';
        if (markHere) row.bytes += static_cast<char>(bytes_.highlightMark);
        row.bytes += w.bytes;
        if (w.closes) row.bytes += static_cast<char>(bytes_.highlightMark);
        row.width += (separator ? 1 : 0) + (markHere ? 1 : 0) + w.width + (w.closes ? 1 : 0);
    }

    // Fills rows greedily: each word goes on the current row if it fits within freeWidth,
    // otherwise on the next one that has room. A paragraph without words takes no row.
    bool flow(const Paragraph& p) {
        std::vector<Piece> words;
        if (!pieces(p, words)) return false;
        if (words.empty()) return true;
        int r = static_cast<int>(rows_.size());
        if (!ensureRow(r, words.front().line)) return false;
        int indent = p.firstIndent;
        const Piece* previous = nullptr;  // the last word on row r
        for (const Piece& w : words) {
            // Tries the same word on row after row until it is placed, is wider than the window,
            // or the rows run out.
            for (;;) {
                Row& row = rows_[static_cast<std::size_t>(r)];
                const int room = freeWidth(r);
                if (previous == nullptr) {
                    // The mark is moved up only once the word is known to fit on this row;
                    // otherwise a row skipped because of the figure would leave a mark behind.
                    const bool above = w.opens && markFitsAbove(r);
                    const int need = indent + (w.opens && !above ? 1 : 0) + w.width + (w.closes ? 1 : 0);
                    if (need <= room) {
                        if (above) putMarkAbove(r);
                        row.bytes.assign(static_cast<std::size_t>(indent), ' ');
                        row.width = indent;
                        append(row, w, false, w.opens && !above);
                        previous = &w;
                        break;
                    }
                    // The test is against the full window, not the room on this row. In a
                    // 30-column window whose row has 8 free cells, a word needing 12 moves down,
                    // while one needing 31 could fit on no row and is an error.
                    if (need > place_.columns())
                        return fail(w.line, "the word '" + w.source + "' needs " + std::to_string(need) +
                                                " cells; the window has " + std::to_string(place_.columns()) +
                                                " columns");
                    // The figure narrows this row too much: go on below it.
                } else {
                    // A mark on either side already shows as the blank. After a row of width 10, a
                    // four-letter word needs 15 cells whether a separator or an opening mark
                    // precedes it.
                    const bool separator = !previous->closes && !w.opens;
                    const int need = row.width + (separator ? 1 : 0) + (w.opens ? 1 : 0) + w.width + (w.closes ? 1 : 0);
                    if (need <= room) {
                        append(row, w, separator, w.opens);
                        previous = &w;
                        break;
                    }
                    // With no previous word, the next pass treats this one as the first on its row
                    // and gives it the hanging indent. Rows skipped before the first word is
                    // placed keep the first indent.
                    previous = nullptr;
                    indent = p.hangingIndent;
                }
                ++r;
                if (!ensureRow(r, w.line)) return false;
            }
        }
        return true;
    }

    // ---- verbatim lines ----

    // In a verbatim line every character keeps its column: each brace is shown
    // as the blank its mark writes, except a } before one of ) * + , - . : ;
    // < = > ?, which writes none.
    bool verbatimLine(const course::TextLine& line, int indent, std::string& out) {
        std::u32string w;
        course::reader::decodeUtf8(line.text, w);
        out.assign(static_cast<std::size_t>(indent), ' ');
        bool inSpan = false;
        const char mark = static_cast<char>(bytes_.highlightMark);
        for (std::size_t i = 0; i < w.size(); ++i) {
            const char32_t c = w[i];
            const bool doubled = i + 1 < w.size() && w[i + 1] == c;
            if ((c == kOpen || c == kClose) && doubled) {
                if (!encode(c, line.line, out)) return false;
                ++i;
            } else if (c == kOpen) {
                if (inSpan) return fail(line.line, "a { inside a highlight that is already open");
                if (i > 0 && w[i - 1] != kBlank) return fail(line.line, kBeforeOpen);
                if (i + 1 == w.size() || w[i + 1] == kBlank) return fail(line.line, kBraceAlone);
                out += mark;
                inSpan = true;
            } else if (c == kClose) {
                if (!inSpan) return fail(line.line, "a } that closes no highlight");
                if (i == 0 || w[i - 1] == kBlank) return fail(line.line, kBraceAlone);
                if (i + 1 < w.size() && w[i + 1] != kBlank && !closesWithoutBlank(w[i + 1]))
                    return fail(line.line, kAfterClose);
                out += mark;
                inSpan = false;
            } else if (c == kBlank) {
                out += ' ';
            } else if (!encode(c, line.line, out)) {
                return false;
            }
        }
        if (inSpan) return fail(line.line, "a highlight in a verbatim line must close on the same line");
        return true;
    }

    // Every cell the row writes must lie in the window, and no character may
    // stand where the figure draws.
    bool checkCells(const std::string& row, int r, int line, int& width) {
        bool highlighted = false;
        int offset = 0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const auto b = static_cast<unsigned char>(row[i]);
            bool blank = true;
            if (b == bytes_.highlightMark) {
                const bool opens = !highlighted;
                highlighted = opens;
                // At the end of the row the zero is not one of the punctuation marks, so a final
                // closing mark counts as a blank cell and must lie within the window.
                const char next = i + 1 < row.size() ? row[i + 1] : '\0';
                if (!opens && closesWithoutBlank(static_cast<unsigned char>(next))) continue;
            } else {
                blank = b == ' ';
            }
            const int column = place_.column + offset;
            if (column > place_.lastColumn)
                return fail(line, "this line needs " + std::to_string(offset + 1) + " cells or more; the window has " +
                                      std::to_string(place_.columns()) + " columns (" + roomText() + ")");
            // Blanks and marks may lie over the figure, so a verbatim line can continue on its far
            // side; only visible characters are refused.
            if (!blank && clear_.blocked(place_.row + r, column))
                return fail(line, "this line writes on row " + std::to_string(place_.row + r) + ", column " +
                                      std::to_string(column) + ", where the figure draws; leave that cell blank");
            ++offset;
        }
        width = offset;
        return true;
    }

    bool verbatim(const Paragraph& p) {
        for (const auto& line : p.lines) {
            const int r = static_cast<int>(rows_.size());
            if (!ensureRow(r, line.line)) return false;
            std::string out;
            int width = 0;
            // The row is filled only after both checks pass. Every line of the paragraph gets
            // firstIndent, as there is no wrapping to call for the hanging one.
            if (!verbatimLine(line, p.firstIndent, out) || !checkCells(out, r, line.line, width)) return false;
            Row& row = rows_[static_cast<std::size_t>(r)];
            row.bytes = out;
            row.width = width;
        }
        return true;
    }
};

}  // namespace

bool layOutText(const course::Text& text, const Place& place, const KeepClear& clear, const FrameBytes& bytes,
                const std::string& what, std::vector<std::string>& rows, course::Diagnostics& diagnostics) {
    Layout layout(place, clear, bytes, what, text.where.file, diagnostics);
    const bool ok = layout.run(text);
    // The rows are handed over even on failure and then hold only what was laid out before the
    // fault, so the caller must go by the result.
    rows = layout.rows();
    return ok;
}

// Takes the rows by value because it trims and extends them.
std::string frameText(std::vector<std::string> rows, const Place& place) {
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    // A promptRow above the window means there is no prompt. With row 3 and promptRow 10 the rows
    // are padded to 7, so the prompt becomes index 7 and shows on row 10; this relies on the text
    // having stopped above it, as allowedRows ensures.
    if (place.promptRow >= place.row) {
        const auto at = static_cast<std::size_t>(place.promptRow - place.row);
        if (rows.size() < at) rows.resize(at);
        rows.push_back(place.prompt);
    }
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += rows[i];
    }
    return text;
}

}  // namespace kvframes
