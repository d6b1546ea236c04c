// course-frames.txt (the menus and prompts) and conversion.txt (raw score to
// scaled score and percentile rank).
#include <algorithm>
#include <string>

#include "tools/source/fields.h"

namespace course {
namespace {

using fields::Field;
using fields::Record;

// Unwritten frames are reported in this order. The error text in parseCourseFrames spells out the
// same numbers and has to change with this list.
constexpr int kCourseFrameNumbers[] = {799, 802, 798, 797, 792, 793, 794, 795};
constexpr int kLowestScaled = 200, kHighestScaled = 800, kScaledStep = 10;
constexpr int kLowestPercentile = 1, kHighestPercentile = 99;

struct KindName {
    Kind kind;
    const char* name;
};
// The order of Course::conversions.
constexpr KindName kConversionKinds[] = {
    {Kind::Verbal, "verbal"}, {Kind::Quantitative, "quantitative"}, {Kind::Analytical, "analytical"}};

bool isCourseFrame(int n) {
    return std::find(std::begin(kCourseFrameNumbers), std::end(kCourseFrameNumbers), n) !=
           std::end(kCourseFrameNumbers);
}

// "200 1": the scaled score and the percentile rank of one raw score.
bool conversionRow(const Field& f, ConversionRow& row, Diagnostics& diagnostics) {
    std::string value;
    if (!fields::scalar(f, value, diagnostics)) return false;
    const std::size_t blank = value.find(' ');
    // The test for a missing blank comes first because the substr calls need a real position. In
    // '510 55' the blank is at 3, so 510 goes to scaled and 55 to percentile; extra blanks between
    // them are skipped.
    if (blank == std::string::npos || !reader::parseNumber(value.substr(0, blank), row.scaled) ||
        !reader::parseNumber(value.substr(value.find_first_not_of(' ', blank)), row.percentile)) {
        diagnostics.error(f.where, "a conversion row reads 'raw: scaled percentile', like '38: 510 55'");
        return false;
    }
    // A value out of range is reported, yet the row still counts as read, so the caller keeps it
    // and the raw scores after it stay in step. 515 fails here because it leaves 5 when divided by
    // 10.
    if (row.scaled < kLowestScaled || row.scaled > kHighestScaled || row.scaled % kScaledStep != 0)
        diagnostics.error(f.where, "a scaled score is 200 to 800 in steps of 10, not " + std::to_string(row.scaled));
    if (row.percentile < kLowestPercentile || row.percentile > kHighestPercentile)
        diagnostics.error(f.where, "a percentile rank is 1 to 99, not " + std::to_string(row.percentile));
    return true;
}

// Needs table.kind set beforehand, as it decides the highest raw score. Rows are stored so that
// the index in table.rows equals the raw score.
void conversionTable(const Record& r, ConversionTable& table, Diagnostics& diagnostics) {
    const int most = mostRight(table.kind);
    table.where = r.where;
    for (const Field& f : r.fields) {
        ConversionRow row;
        row.where = f.where;
        const int expected = static_cast<int>(table.rows.size());
        // The number of rows so far is the next raw score due. With 0 to 4 stored, 5 is expected,
        // so a repeated 4 and a skip to 6 both fail. Reading stops there, since after a skipped
        // row those that follow would be off too.
        if (!reader::parseNumber(f.name, row.raw) || row.raw != expected) {
            diagnostics.error(f.where, "expected the row of raw score " + std::to_string(expected) + ", not '" +
                                           f.name + "' (rows go from 0 up, one for each raw score)");
            return;
        }
        if (row.raw > most) {
            diagnostics.error(f.where, std::string("the ") + kindName(table.kind) + " raw score goes up to " +
                                           std::to_string(most) + " only");
            return;
        }
        if (!conversionRow(f, row, diagnostics)) return;
        // Comparing with the previous row is enough to check the whole table; equal values pass.
        // After '500 56', '510 55' fails on the percentile.
        if (!table.rows.empty()) {
            const ConversionRow& before = table.rows.back();
            if (row.scaled < before.scaled || row.percentile < before.percentile)
                diagnostics.error(f.where, "a higher raw score must never convert to less than a lower one");
        }
        table.rows.push_back(row);
    }
    // Rows run from 0 without gaps and cannot pass most, so the count is wrong here only when the
    // table ends early or is empty.
    if (static_cast<int>(table.rows.size()) != most + 1)
        diagnostics.error(r.where, std::string("the ") + kindName(table.kind) +
                                       " table needs a row for every raw score 0 to " + std::to_string(most));
}

}  // namespace

// Returns the accepted frames in the order of the source. Errors show only in diagnostics, so the
// list may be incomplete.
std::vector<FrameSource> parseCourseFrames(const std::string& path, const std::string& bytes,
                                           Diagnostics& diagnostics) {
    std::vector<FrameSource> frames;
    const reader::SourceFile file = reader::readSource(path, bytes, diagnostics);
    if (!file.header.empty()) diagnostics.error(file.header[0].where, "this file holds only [frame n] records");
    for (const Record& r : file.records) {
        if (r.kind.empty()) continue;  // reported by the reader
        FrameSource f;
        f.where = r.where;
        if (r.kind != "frame" || !reader::parseNumber(r.argument, f.number) || !isCourseFrame(f.number)) {
            diagnostics.error(r.where,
                              "expected [frame n] for one of the course's frames 799, 802, 798, 797, 792, 793, "
                              "794, 795");
            continue;
        }
        const auto earlier =
            std::find_if(frames.begin(), frames.end(), [&](const FrameSource& e) { return e.number == f.number; });
        if (earlier != frames.end()) {
            diagnostics.error(r.where, "frame " + r.argument + " is written twice (first at line " +
                                           std::to_string(earlier->where.line) + ")");
            continue;
        }
        fields::checkNames(r.fields, {"text"}, {}, "a frame", diagnostics);
        if (const Field* t = fields::find(r.fields, "text"))
            f.text = fields::text(*t, diagnostics);
        else
            diagnostics.error(r.where, "a frame needs the field 'text'");
        // A frame without text is kept too, its error already reported, so the check below does
        // not also call it unwritten.
        frames.push_back(std::move(f));
    }
    for (int n : kCourseFrameNumbers) {
        const bool written =
            std::any_of(frames.begin(), frames.end(), [&](const FrameSource& f) { return f.number == n; });
        if (!written)
            diagnostics.error({path, 0}, "frame " + std::to_string(n) + " is not written; the course shows it");
    }
    return frames;
}

// The result follows kConversionKinds, whatever order the source uses; one index ties together
// tables, seen and the names.
std::array<ConversionTable, 3> parseConversions(const std::string& path, const std::string& bytes,
                                                Diagnostics& diagnostics) {
    std::array<ConversionTable, 3> tables{};
    std::array<bool, 3> seen{};
    // Set before any record is read: conversionTable takes its limit from the kind, and a table
    // missing from the source still carries its own.
    for (std::size_t i = 0; i < tables.size(); ++i) tables[i].kind = kConversionKinds[i].kind;
    const reader::SourceFile file = reader::readSource(path, bytes, diagnostics);
    if (!file.header.empty()) diagnostics.error(file.header[0].where, "this file holds only [conversion kind] records");
    for (const Record& r : file.records) {
        if (r.kind.empty()) continue;
        // When no name matches, i ends at tables.size(), which must be rejected before seen and
        // tables are indexed with it.
        std::size_t i = 0;
        while (i < tables.size() && r.argument != kConversionKinds[i].name) ++i;
        if (r.kind != "conversion" || i == tables.size()) {
            diagnostics.error(r.where,
                              "expected [conversion verbal], [conversion quantitative] or [conversion analytical]");
            continue;
        }
        if (seen[i]) {
            diagnostics.error(r.where, "the " + r.argument + " table is written twice");
            continue;
        }
        // Marked before the rows are read, so a table that breaks off at a bad row is not also
        // reported missing, and a second copy is refused rather than added to the first.
        seen[i] = true;
        conversionTable(r, tables[i], diagnostics);
    }
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (!seen[i])
            diagnostics.error({path, 0}, std::string("[conversion ") + kConversionKinds[i].name + "] is missing");
    return tables;
}

}  // namespace course
