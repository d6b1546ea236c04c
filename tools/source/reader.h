// The line grammar that every source file shares, below the meaning of any
// one file: comments, "[kind argument]" records, "name: value" fields and the
// indented text that continues a field. course_source.cpp gives the records
// and fields their meaning.
#pragma once

#include <string>
#include <vector>

#include "tools/source/course_source.h"

namespace course::reader {

struct Field {
    std::string name;  // as written, blanks between words made single
    Location where;
    std::string value;       // what follows the colon on the field's own line
    Text text;               // that value and the indented lines below it
    bool continued = false;  // indented lines followed the field line
};

struct Record {
    std::string kind;      // "question"; empty for a malformed record line (already reported)
    std::string argument;  // "12"
    Location where;
    std::vector<Field> fields;
};

struct SourceFile {
    std::vector<Field> header;  // fields before the first record
    std::vector<Record> records;
};

SourceFile readSource(const std::string& path, const std::string& bytes, Diagnostics& diagnostics);

// Code points of valid UTF-8, or false.
bool decodeUtf8(const std::string& bytes, std::u32string& out);

// Whole-number values of fields and record arguments.
bool parseNumber(const std::string& text, int& value);
// "7" or "17-22".
bool parseRange(const std::string& text, int& first, int& last);

}  // namespace course::reader
