// Reading the player's text dumps: cells by row and column (the dumps are
// UTF-8, Braille and block characters included), the marks, box and pointer of
// an answer-sheet page, and the response column of a score list.
#pragma once

#include <string>
#include <vector>

namespace e2e {

constexpr int kRows = 25;
constexpr int kPlaces = 21;                 // places of one sheet page
constexpr char32_t kFullBlock = U'\u2588';  // a cell whose dots are all set: a filled circle's middle
constexpr char32_t kPointerUnderNumber = U'\u283F';
constexpr char32_t kPointerUnderLetter = U'\u28FF';

inline std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += code;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

inline std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The rows of a dump as code points.
inline std::vector<std::u32string> screenRows(const std::string& dump) {
    std::vector<std::u32string> rows;
    std::size_t start = 0;
    while (start < dump.size()) {
        std::size_t end = dump.find('\n', start);
        if (end == std::string::npos) end = dump.size();
        rows.push_back(decodeUtf8(dump.substr(start, end - start)));
        start = end + 1;
    }
    rows.resize(kRows);
    return rows;
}

inline char32_t cellAt(const std::string& dump, int row, int column) {
    const auto rows = screenRows(dump);
    if (row < 0 || row >= kRows || column < 0 || column >= static_cast<int>(rows[row].size())) return U'\0';
    return rows[row][static_cast<std::size_t>(column)];
}

// Columns [from, to) of a row as UTF-8, blanks at the end kept.
inline std::string rowText(const std::string& dump, int row, int from = 0, int to = 80) {
    const auto rows = screenRows(dump);
    std::u32string line = rows[row];
    if (static_cast<int>(line.size()) < to) line.resize(static_cast<std::size_t>(to), U' ');
    return encodeUtf8(line.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

// The same dump with columns [from, to) of `row` blanked: what a sheet shows
// once the echo of an entry is gone.
inline std::string withoutCells(const std::string& dump, int row, int from, int to) {
    auto rows = screenRows(dump);
    for (int column = from; column < to && column < static_cast<int>(rows[row].size()); ++column)
        rows[row][static_cast<std::size_t>(column)] = U' ';
    std::string text;
    for (const auto& line : rows) text += encodeUtf8(line) + "\n";
    return text;
}

// ---- answer sheet pages ----

struct PlaceCells {
    int row;     // text row of the question's line
    int column;  // text column of the number's first cell
};

inline PlaceCells placeCells(int place) {
    const int block = (place - 1) / 7, rank = place - 7 * block;
    return {3 + 2 * rank, block == 0 ? 3 : block == 1 ? 30 : 57};
}

// The marks of the 21 places of the page on the screen: a letter A to E where
// that letter's circle is filled (its cell blanked and the disc drawn), a
// blank where no circle is filled and every letter shows, '?' otherwise.
inline std::string sheetMarks(const std::string& dump) {
    const auto rows = screenRows(dump);
    std::string marks;
    for (int place = 1; place <= kPlaces; ++place) {
        const PlaceCells at = placeCells(place);
        int filled = 0, shown = 0;
        char mark = ' ';
        for (int letter = 1; letter <= 5; ++letter) {
            const std::size_t column = static_cast<std::size_t>(at.column + 4 * letter);
            const char32_t cell = column < rows[at.row].size() ? rows[at.row][column] : U'\0';
            if (cell == kFullBlock) {
                ++filled;
                mark = static_cast<char>('A' + letter - 1);
            } else if (cell == static_cast<char32_t>('A' + letter - 1)) {
                ++shown;
            }
        }
        marks += filled == 1 && shown == 4 ? mark : filled == 0 && shown == 5 ? ' ' : '?';
    }
    return marks;
}

// The place whose number has the box around it: 0 when none, -1 when several.
inline int boxedPlace(const std::string& dump) {
    int boxed = 0;
    for (int place = 1; place <= kPlaces; ++place) {
        const PlaceCells at = placeCells(place);
        if (cellAt(dump, at.row, at.column - 1) != U' ') boxed = boxed == 0 ? place : -1;
    }
    return boxed;
}

// Where the pointer stands at `place`: 0 under the number, 1 to 5 under a
// letter, -1 when it is not at this place (or at several spots).
inline int pointerAt(const std::string& dump, int place) {
    const PlaceCells at = placeCells(place);
    int found = -1, count = 0;
    if (cellAt(dump, at.row + 1, at.column) == kPointerUnderNumber) found = 0, ++count;
    for (int letter = 1; letter <= 5; ++letter) {
        const char32_t cell = cellAt(dump, at.row + 1, at.column + 4 * letter);
        if (cell == kPointerUnderLetter || cell == kPointerUnderNumber) found = letter, ++count;
    }
    return count == 1 ? found : -1;
}

// The question numbers the page shows, place by place ("1" to "21" on page 1).
inline std::vector<std::string> sheetNumbers(const std::string& dump) {
    std::vector<std::string> numbers;
    for (int place = 1; place <= kPlaces; ++place) {
        const PlaceCells at = placeCells(place);
        std::string number = rowText(dump, at.row, at.column, at.column + 2);
        while (!number.empty() && number.back() == ' ') number.pop_back();
        if (!number.empty() && number[0] == ' ') number.erase(0, 1);  // right- or left-aligned
        numbers.push_back(number);
    }
    return numbers;
}

// ---- score lists ----

// Where question q's line of a score list starts: three columns of 13, 13 and
// 12 questions from row 6, the full stops lined up.
inline PlaceCells listLine(int question) {
    if (question < 14) return {5 + question, question < 10 ? 1 : 0};
    if (question < 27) return {6 + question - 14, 31};
    return {6 + question - 27, 61};
}

inline int listResponseColumn(int question) {
    const PlaceCells at = listLine(question);
    return at.column + (question < 10 ? 1 : 2) + 5;
}

// The response column of a list of `count` questions (a blank for omitted).
inline std::string listResponses(const std::string& dump, int count) {
    std::string responses;
    for (int q = 1; q <= count; ++q)
        responses += static_cast<char>(cellAt(dump, listLine(q).row, listResponseColumn(q)));
    return responses;
}

inline std::string listKey(const std::string& dump, int count) {
    std::string key;
    for (int q = 1; q <= count; ++q) key += static_cast<char>(cellAt(dump, listLine(q).row, listResponseColumn(q) + 9));
    return key;
}

}  // namespace e2e
