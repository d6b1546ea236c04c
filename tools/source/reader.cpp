/*
 * Splits the bytes of a source file into lines and sorts them by their first character: '#' is a
 * comment, '[' opens a record, a blank continues the current field, and anything else must be a
 * "name: value" field. readSource feeds the lines to a Reader one by one; fields land in the
 * header until a record appears and then in the newest record. Faults go to Diagnostics with their
 * line number and reading goes on, so one pass can report several. The number parsers keep no
 * state and serve the code that interprets values and arguments.
 */
#include "tools/source/reader.h"

#include <cctype>
#include <cstdio>

#include "platform/cp437.h"

namespace course::reader {
namespace {

constexpr char kComment = '#';
constexpr char kRecordOpen = '[';
constexpr char kRecordClose = ']';
constexpr char kVerbatim = '|';
constexpr int kLabelLimit = 3;  // "(A)", "(12)", "(iv)"

bool isBlank(char c) { return c == ' '; }

std::string trimmed(const std::string& s) {
    std::size_t first = 0, last = s.size();
    while (first < last && isBlank(s[first])) ++first;
    while (last > first && isBlank(s[last - 1])) --last;
    return s.substr(first, last - first);
}

std::string withoutTrailingBlanks(const std::string& s) {
    std::size_t last = s.size();
    while (last > 0 && isBlank(s[last - 1])) --last;
    return s.substr(0, last);
}

std::string hex(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// A line must be UTF-8 without tabs or control characters, and every
// character must have a code in the PC's character set.
bool checkLine(const std::string& line, const Location& where, bool comment, Diagnostics& diagnostics) {
    std::u32string points;
    if (!decodeUtf8(line, points)) {
        diagnostics.error(where, "this line is not valid UTF-8");
        return false;
    }
    for (char32_t c : points) {
        if (c == U'\t') {
            diagnostics.error(where, "a tab character; indent with blanks");
            return false;
        }
        if (c < U' ' || c == 0x7F) {
            diagnostics.error(where, "the control character " + hex(c) + " cannot stand in a source");
            return false;
        }
        // Comments may hold characters outside the PC's set, because take drops them after this
        // check; they must still be valid UTF-8 without tabs or control characters.
        if (!comment && pc::unicodeToCp437(c) < 0) {
            char utf8[4];
            const std::size_t n = pc::encodeUtf8(c, utf8);
            diagnostics.error(where, "the character " + std::string(utf8, n) + " (" + hex(c) +
                                         ") has no code in the PC's character set");
            return false;
        }
    }
    return true;
}

// "(A) text" hangs its further rows under "text".
int labelWidth(const std::string& text) {
    // The width counts the label, its brackets and the blank: "(A) text" gives 4 and "(12) text"
    // gives 5. A label of more than three characters, or one with no text after it, gives 0.
    if (text.empty() || text[0] != '(') return 0;
    std::size_t i = 1;
    while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t letters = i - 1;
    if (letters == 0 || letters > kLabelLimit || i + 1 >= text.size()) return 0;
    if (text[i] != ')' || text[i + 1] != ' ') return 0;
    return static_cast<int>(i + 2);
}

// Adds one line of a field's text: verbatim when it starts with "|".
void addTextLine(Text& text, const std::string& content, int line, bool& pendingSpace) {
    Paragraph::Form form = Paragraph::Form::Flowing;
    std::string body = content;
    if (!body.empty() && body[0] == kVerbatim) {
        form = Paragraph::Form::Verbatim;
        body = body.substr(1);
        // One blank after the bar is dropped and deeper indentation survives: "|   x" becomes "
        // x". A bar alone gives an empty row inside the paragraph, where a blank line would end
        // it.
        if (!body.empty() && isBlank(body[0])) body = body.substr(1);
        body = withoutTrailingBlanks(body);
    }
    // Lines of one form run on until a blank line or the other form.
    if (!text.paragraphs.empty() && !pendingSpace && text.paragraphs.back().form == form) {
        text.paragraphs.back().lines.push_back({line, body});
    } else {
        Paragraph p;
        p.form = form;
        p.spaceBefore = pendingSpace && !text.paragraphs.empty();
        if (form == Paragraph::Form::Flowing) p.hangingIndent = labelWidth(body);
        p.lines.push_back({line, body});
        text.paragraphs.push_back(std::move(p));
    }
    pendingSpace = false;
}

// The state kept between lines. `current` points into `file` or at `discarded`, so a Reader must
// not be copied or moved while it reads, and `current` is cleared before a new record or field is
// pushed.
struct Reader {
    const std::string& path;
    Diagnostics& diagnostics;
    SourceFile file;
    Field* current = nullptr;  // the field indented lines continue
    // A blank line was seen after text of the current field. The next text line then starts a new
    // paragraph; at the end of the field it has no effect.
    bool pendingSpace = false;
    Field discarded;  // takes the lines of a malformed field, so one fault is reported once

    Location at(int line) const { return {path, line}; }

    std::vector<Field>& fieldList() { return file.records.empty() ? file.header : file.records.back().fields; }

    void startRecord(const std::string& line, int number) {
        current = nullptr;
        const std::size_t close = line.find(kRecordClose);
        if (close == std::string::npos || !trimmed(line.substr(close + 1)).empty()) {
            diagnostics.error(at(number), "a record line must read [kind argument], with nothing after the ]");
            // Without this entry fieldList would hand the fields below to the record before, or to
            // the header.
            file.records.push_back({"", "", at(number), {}});  // its fields go nowhere
            return;
        }
        // "[question 12]" splits at the first blank into "question" and "12". Later blanks stay in
        // the argument: "[passage 17 - 22]" gives "17 - 22", which parseRange accepts.
        const std::string inside = trimmed(line.substr(1, close - 1));
        const std::size_t blank = inside.find(' ');
        Record record;
        record.kind = inside.substr(0, blank);
        record.argument = blank == std::string::npos ? "" : trimmed(inside.substr(blank + 1));
        record.where = at(number);
        if (record.kind.empty()) diagnostics.error(at(number), "a record line names no kind of record");
        file.records.push_back(std::move(record));
    }

    void startField(const std::string& line, int number) {
        current = nullptr;
        const std::size_t colon = line.find(':');
        const std::string name = colon == std::string::npos ? "" : trimmed(line.substr(0, colon));
        bool wellFormed = !name.empty();
        for (char c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ') wellFormed = false;
        if (!wellFormed) {
            diagnostics.error(at(number),
                              "expected a field (name: value), a record ([kind argument]), "
                              "indented text or a # comment");
            current = &discarded;
            return;
        }
        Field field;
        for (char c : name)
            if (c != ' ' || (!field.name.empty() && field.name.back() != ' ')) field.name += c;
        field.where = at(number);
        field.value = trimmed(line.substr(colon + 1));
        field.text.where = field.where;
        // A blank line after the previous field must not open a gap in this one.
        pendingSpace = false;
        if (!field.value.empty()) addTextLine(field.text, field.value, number, pendingSpace);
        fieldList().push_back(std::move(field));
        // Taken after the push, because a growing vector moves its fields and would leave an
        // earlier pointer dangling.
        current = &fieldList().back();
    }

    void continueField(const std::string& line, int number) {
        if (current == nullptr) {
            diagnostics.error(at(number), "indented text that belongs to no field");
            return;
        }
        current->continued = true;
        addTextLine(current->text, trimmed(line), number, pendingSpace);
    }

    void take(const std::string& raw, int number) {
        std::string line = raw;
        // The carriage return of a CRLF line end goes first, since checkLine would refuse it as a
        // control character.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const bool comment = !line.empty() && line[0] == kComment;
        if (!checkLine(line, at(number), comment, diagnostics)) return;
        // A comment leaves pendingSpace alone, so the text lines around it stay in one paragraph.
        // Only a '#' in the first column counts; an indented one is text.
        if (comment) return;
        if (trimmed(line).empty()) {
            if (current != nullptr && current->text.present()) pendingSpace = true;
            return;
        }
        if (isBlank(line[0]))
            continueField(line, number);
        else if (line[0] == kRecordOpen)
            startRecord(line, number);
        else
            startField(line, number);
    }
};

}  // namespace

// The lead byte gives the number of continuation bytes, each adding six bits: C3 A9 gives (3 << 6)
// | 0x29 = 0xE9. On false, `out` holds the points decoded before the fault.
bool decodeUtf8(const std::string& bytes, std::u32string& out) {
    out.clear();
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= bytes.size()) return false;
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        // Indexed by the count of continuation bytes: a value below its entry was written longer
        // than needed, as C0 80 for 0. Surrogates and values above 10FFFF are refused as well.
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Six characters at most keep the sum within int: the extremes are 999999 and -99999. Blanks, a
// plus sign and a lone "-" are refused, and `value` is written only on success.
bool parseNumber(const std::string& text, int& value) {
    if (text.empty() || text.size() > 6) return false;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative) i = 1;
    if (i == text.size()) return false;
    int v = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        v = v * 10 + (text[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

// The first dash separates the ends, so "-5" fails on its empty left side, while "7" sets both
// ends to 7. The order is not checked and "22-17" is accepted, so callers compare the ends
// themselves. After false, `first` may already be changed.
bool parseRange(const std::string& text, int& first, int& last) {
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) {
        if (!parseNumber(text, first)) return false;
        last = first;
        return true;
    }
    return parseNumber(trimmed(text.substr(0, dash)), first) && parseNumber(trimmed(text.substr(dash + 1)), last);
}

SourceFile readSource(const std::string& path, const std::string& bytes, Diagnostics& diagnostics) {
    Reader reader{path, diagnostics, {}, nullptr, false, {}};
    std::size_t start = 0;
    int number = 1;
    // A last line without a newline is still read, and a newline at the very end adds no empty
    // line.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        reader.take(bytes.substr(start, end - start), number);
        start = end + 1;
        ++number;
    }
    return std::move(reader.file);
}

}  // namespace course::reader
