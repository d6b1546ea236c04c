// index.html: one page with no script and nothing fetched, that prints on US
// Letter like the booklet: the class summary or the history first, then each
// attempt with its scores, strengths, pacing charts and questions.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/report.h"
#include "app/version.h"

namespace kvplay::report {
namespace {

// Indexed by the section number itself, counted from 1; the empty first entry fills slot 0. The
// last valid index is 6, so neither a section number nor kSections may go beyond VI without a
// longer table.
const char* const kRoman[] = {"", "I", "II", "III", "IV", "V", "VI"};
// Runs parallel to kRoman with the same index, and the kinds of sections 1 to 3 come round again
// for 4 to 6. A change to one table needs the same change to the other.
const char* const kSectionKinds[] = {"",       "Verbal",     "Analytical",  "Quantitative",
                                     "Verbal", "Analytical", "Quantitative"};
// In seconds, while the question times are in hundredths of a second. The charts divide those by
// 100 before the two are compared.
constexpr int kSectionSeconds = 30 * 60;

// Works in one pass over the input, so the ampersand of an entity just written is not escaped
// again: "a<b" gives "a&lt;b". Apply it once, where text goes into the page; escaping twice would
// show the entity itself to the reader. A single quote passes through unchanged, so attributes
// holding such text must keep double quotes. Bytes of multi-byte UTF-8 characters also pass
// unchanged.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Rounds to the given number of decimals: 12.37 with one decimal gives "12.4". snprintf cuts a
// longer result at the buffer's end rather than overrunning it. The decimal point follows the C
// locale, and SVG coordinates need a dot, so the numeric locale has to be one that writes a dot.
std::string number(double value, int decimals = 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string dateText(const pc::DateTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

// Rounds to whole seconds before splitting off the minutes, so the seconds part cannot come out as
// 60: 5950 hundredths become 60 seconds and print as "1:00", not "0:60". Minutes are not carried
// into hours, so an hour prints as "60:00".
std::string minutesText(int hundredths) {
    const int seconds = (hundredths + 50) / 100;
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

// A section's own title wins; otherwise the name is built from the tables, such as "Section III -
// Quantitative" for number 3. The result is not escaped, so callers pass it through escaped()
// before it enters the page.
std::string sectionTitle(const Section& section) {
    if (!section.title.empty()) return section.title;
    return std::string("Section ") + kRoman[section.number] + " - " + kSectionKinds[section.number];
}

// A space as the response means the question was omitted. Testing for it first keeps an omitted
// question from counting as right even if the key were a space too. The chart and the question
// table both decide right, omitted and wrong through this function, so they agree.
bool isRight(const Question& q) { return q.response != ' ' && q.response == q.key; }

// The class names here must match those written by the functions below; renaming one side alone
// silently loses the styling. The sibling selectors start a new page before an attempt that
// follows another attempt or a summary, so a report without a summary begins its first attempt
// right under the page heading. In the raw string a closing parenthesis followed by a double quote
// would end the text early.
const char* const kStyle = R"(
@page { size: letter; margin: 0.6in; }
body { font-family: "DejaVu Serif", Georgia, serif; color: #111; max-width: 7.3in; margin: 1em auto; font-size: 11pt; }
h1 { font-size: 20pt; margin: 0 0 .2em; }
h2 { font-size: 15pt; border-bottom: 2px solid #333; margin-top: 1.6em; }
h3 { font-size: 12pt; margin: 1.2em 0 .3em; }
p.meta { color: #444; margin: 0 0 1em; }
table { border-collapse: collapse; margin: .4em 0 .8em; }
th, td { border: 1px solid #999; padding: 2px 6px; text-align: left; }
th { background: #eee; }
td.n, th.n { text-align: right; }
td.date { white-space: nowrap; }
table.questions { font-size: 9pt; width: 100%; }
table.questions td, table.questions th { padding: 1px 4px; }
tr.wrong td.result { color: #a00; font-weight: bold; }
tr.omitted td.result { color: #666; }
.mark { background: #fff3c4; border-left: 4px solid #d9a400; padding: .3em .6em; }
.problem { color: #a00; }
.flag { color: #a00; }
section.attempt ~ section.attempt, div.summary ~ section.attempt { break-before: page; }
.chart { width: 100%; height: auto; }
.chart text { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 11px; }
@media print { body { margin: 0; max-width: none; } h3 { break-after: avoid; } div.pacing, table, svg { break-inside: avoid; } }
)";

// Time on each question (bars) and the time used so far (the line, against the
// dashed 30 minutes).
std::string pacingChart(const Section& section) {
    // These are viewBox units, not pixels; the style sheet stretches the drawing to the page
    // width. The margins hold the labels and leave a plot of 700 - 44 - 52 = 604 by 190 - 12 - 28
    // = 150 units.
    constexpr int kWidth = 700, kHeight = 190, kLeft = 44, kRight = 52, kTop = 12, kBottom = 28;
    const int plotWidth = kWidth - kLeft - kRight, plotHeight = kHeight - kTop - kBottom;
    const std::size_t n = section.questions.size();
    // Leaves before the slot width is computed, which divides by the number of questions.
    if (n == 0) return {};
    int longest = 1, total = 0;
    for (const Question& q : section.questions) {
        longest = std::max(longest, q.hundredths);
        total += q.hundredths;
    }
    // The bars have their own scale, at least 60 seconds high so that a section of quick answers
    // doesn't look slow. A longest time of 12345 hundredths gives (12345 + 99) / 100 = 124.44
    // seconds, just above the tallest bar, so bars stay inside the frame.
    const double barTop = std::max(60.0, (longest + 99) / 100.0);
    // The line's scale reaches 30 minutes, or the total when that is longer, so the line too stays
    // inside the frame. With 2000 seconds in all, the dashed limit drops to 12 + 150 - 1800 / 2000
    // * 150 = 27; with 1800 or less it lies on the frame's top edge at 12.
    const double lineTop = std::max<double>(kSectionSeconds, total / 100.0);
    const double step = static_cast<double>(plotWidth) / static_cast<double>(n);
    // SVG counts y downwards, so the value is subtracted from the bottom edge: 0 lands at 162 and
    // the scale's top at 12. Bars must be passed barTop and the line lineTop, since the two share
    // one frame but not one scale.
    auto y = [&](double value, double top) { return kTop + plotHeight - value / top * plotHeight; };
    std::string svg = "<svg class=\"chart\" viewBox=\"0 0 " + std::to_string(kWidth) + " " + std::to_string(kHeight) +
                      "\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" aria-label=\"Time per question in " +
                      escaped(sectionTitle(section)) + "\">\n";
    svg += "<rect x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(kTop) + "\" width=\"" +
           std::to_string(plotWidth) + "\" height=\"" + std::to_string(plotHeight) +
           "\" fill=\"none\" stroke=\"#999\"/>\n";
    for (std::size_t i = 0; i < n; ++i) {
        const Question& q = section.questions[i];
        const double seconds = q.hundredths / 100.0;
        const double top = y(seconds, barTop);
        // The order of the tests matters: what is neither right nor omitted is wrong. The colours
        // are named in words in the caption at the bottom of the chart, which has to change with
        // them.
        const char* colour = isRight(q) ? "#4a7ebb" : q.response == ' ' ? "#bbb" : "#d9735b";
        // Each bar fills the middle 70% of its slot, with 15% left free on either side. With
        // 20-unit slots the first bar starts at 44 + 3 = 47 and is 14 wide. The title element
        // gives the exact time when the pointer rests on the bar in a browser.
        svg += "<rect x=\"" + number(kLeft + i * step + step * 0.15, 1) + "\" y=\"" + number(top, 1) + "\" width=\"" +
               number(step * 0.7, 1) + "\" height=\"" + number(kTop + plotHeight - top, 1) + "\" fill=\"" + colour +
               "\"><title>" + std::to_string(i + 1) + ": " + secondsText(q.hundredths) + " s</title></rect>\n";
        // Labels questions 1, 5, 10, 15 and so on, to leave room between the numbers.
        if ((i + 1) % 5 == 0 || i == 0)
            svg += "<text x=\"" + number(kLeft + (i + 0.5) * step, 1) + "\" y=\"" +
                   std::to_string(kTop + plotHeight + 13) + "\" text-anchor=\"middle\">" + std::to_string(i + 1) +
                   "</text>\n";
    }
    std::string line;
    double used = 0;
    // The line starts at zero on the left edge. Its later points sit at the right edge of each
    // slot, because the time used includes a question once that question is over; the last point
    // therefore touches the right edge of the frame at the total.
    line += number(kLeft, 1) + "," + number(y(0, lineTop), 1);
    for (std::size_t i = 0; i < n; ++i) {
        used += section.questions[i].hundredths / 100.0;
        line += " " + number(kLeft + (i + 1) * step, 1) + "," + number(y(used, lineTop), 1);
    }
    svg += "<polyline points=\"" + line + "\" fill=\"none\" stroke=\"#222\" stroke-width=\"1.5\"/>\n";
    const double limit = y(kSectionSeconds, lineTop);
    svg += "<line x1=\"" + std::to_string(kLeft) + "\" x2=\"" + std::to_string(kLeft + plotWidth) + "\" y1=\"" +
           number(limit, 1) + "\" y2=\"" + number(limit, 1) + "\" stroke=\"#a00\" stroke-dasharray=\"5,4\"/>\n";
    svg += "<text x=\"" + std::to_string(kLeft + plotWidth + 4) + "\" y=\"" + number(limit + 4, 1) +
           "\" fill=\"#a00\">30 min</text>\n";
    svg += "<text x=\"" + std::to_string(kLeft + plotWidth + 4) + "\" y=\"" + number(y(0, lineTop) + 4, 1) +
           "\">0</text>\n";
    svg += "<text x=\"" + std::to_string(kLeft - 4) + "\" y=\"" + std::to_string(kTop + 9) + "\" text-anchor=\"end\">" +
           number(barTop) + " s</text>\n";
    svg += "<text x=\"" + std::to_string(kLeft - 4) + "\" y=\"" + std::to_string(kTop + plotHeight) +
           "\" text-anchor=\"end\">0</text>\n";
    // The total in the caption is the sum of the question times, while the Scores table prints the
    // section's own spentHundredths. The two figures come from separate fields.
    svg += "<text x=\"" + std::to_string(kLeft + plotWidth / 2) + "\" y=\"" + std::to_string(kHeight - 2) +
           "\" text-anchor=\"middle\">question: seconds on it (blue right, red wrong, grey omitted); the line: "
           "time used, " +
           minutesText(total) + " in all</text>\n";
    return svg + "</svg>\n";
}

// A question's place in the vector is its number: index 0 prints as 1, and that same number
// counted from 1 goes to questionType. Leaving questions out of the vector would therefore shift
// both the numbers and the types. An omitted question keeps its row, with an empty answer cell.
std::string questionTable(const Section& section) {
    std::string html =
        "<table class=\"questions\"><tr><th class=\"n\">#</th><th>Type</th><th>Your answer</th>"
        "<th>Key</th><th>Result</th><th class=\"n\">Seconds</th></tr>\n";
    for (std::size_t i = 0; i < section.questions.size(); ++i) {
        const Question& q = section.questions[i];
        const bool right = isRight(q), omitted = q.response == ' ';
        html += std::string("<tr class=\"") +
                (right     ? "right"
                 : omitted ? "omitted"
                           : "wrong") +
                "\"><td class=\"n\">" + std::to_string(i + 1) + "</td><td>" +
                questionType(section.number, static_cast<int>(i) + 1) + "</td><td>" +
                (omitted ? "" : std::string(1, q.response)) + "</td><td>" + std::string(1, q.key) +
                "</td><td class=\"result\">" +
                (right     ? "right"
                 : omitted ? "omitted"
                           : "wrong") +
                "</td><td class=\"n\">" + secondsText(q.hundredths) + "</td></tr>\n";
    }
    return html + "</table>\n";
}

// Takes the whole journal and an index rather than the attempt alone, because the attempt's name
// and the note about how the session ended need the journal. The index must be below
// journal.attempts.size().
std::string attemptHtml(const JournalReport& journal, std::size_t index) {
    const Attempt& attempt = journal.attempts[index];
    std::string html = "<section class=\"attempt\">\n<h2>" + escaped(attemptName(journal, index)) + "</h2>\n";
    html += "<p class=\"meta\">Timed test begun " + dateText(attempt.started) +
            (journal.sessionEnded ? "" : "; the session did not end normally") + ".</p>\n";
    if (!attempt.finished) {
        // An unfinished attempt needs at least one section here, as back() on an empty vector is
        // undefined. The last section in the vector is taken as the one where the run stopped.
        const Section& last = attempt.sections.back();
        html += "<p class=\"mark\">Unfinished: the run stopped in " + escaped(sectionTitle(last)) +
                (last.handedIn ? "" : ", before it was handed in") +
                ". The course gives scaled scores and strengths only for a finished test; what follows is as far as "
                "it went.</p>\n";
    }
    html +=
        "<h3>Scores</h3>\n<table><tr><th>Section</th><th class=\"n\">Right</th><th class=\"n\">Wrong</th>"
        "<th class=\"n\">Omitted</th><th class=\"n\">Time</th></tr>\n";
    for (const Section& s : attempt.sections)
        html += "<tr><td>" + escaped(sectionTitle(s)) + (s.handedIn ? "" : " (not handed in)") +
                "</td><td class=\"n\">" + std::to_string(s.right) + "</td><td class=\"n\">" + std::to_string(s.wrong) +
                "</td><td class=\"n\">" + std::to_string(s.omitted) + "</td><td class=\"n\">" +
                minutesText(s.spentHundredths) + "</td></tr>\n";
    html += "</table>\n";
    // This table depends on scores being present, not on the finished flag, so an attempt without
    // scores shows no empty heading row. The strengths below are handled the same way.
    if (!attempt.scores.empty()) {
        html += "<table><tr><th></th><th class=\"n\">Scaled score</th><th class=\"n\">Percentile rank</th></tr>\n";
        for (const KindScore& k : attempt.scores)
            html += "<tr><td>" + escaped(k.kind) + "</td><td class=\"n\">" + escaped(k.scaled) +
                    "</td><td class=\"n\">" + escaped(k.percentile) + "</td></tr>\n";
        html += "</table>\n";
    }
    if (!attempt.strengths.empty()) {
        html +=
            "<h3>Strengths and weaknesses</h3>\n<table><tr><th></th><th>Type of question</th>"
            "<th class=\"n\">Right</th><th class=\"n\">Of</th><th class=\"n\">Per cent</th><th>Against the "
            "average</th></tr>\n";
        for (const Strength& s : attempt.strengths)
            html += "<tr><td>" + escaped(s.kind) + "</td><td>" + escaped(s.type) + "</td><td class=\"n\">" +
                    std::to_string(s.right) + "</td><td class=\"n\">" + std::to_string(s.questions) +
                    "</td><td class=\"n\">" + std::to_string(s.percent) + "</td><td>" + escaped(s.judgement) +
                    "</td></tr>\n";
        html += "</table>\n";
    }
    // Heading and chart share one div so that the print rule for div.pacing keeps them on the same
    // page. The question table stays outside it, which lets it move to the next page by itself.
    for (const Section& s : attempt.sections) {
        html += "<div class=\"pacing\">\n<h3>" + escaped(sectionTitle(s)) + "</h3>\n" + pacingChart(s) + "</div>\n" +
                questionTable(s);
    }
    return html + "</section>\n";
}

// The scaled scores of every finished attempt, in order, one line a kind.
std::string historyChart(const std::vector<const Attempt*>& attempts) {
    // The wide right margin holds the names of the kinds, and the plot is 540 by 166 units.
    constexpr int kWidth = 700, kHeight = 220, kLeft = 50, kRight = 110, kTop = 14, kBottom = 40;
    const int plotWidth = kWidth - kLeft - kRight, plotHeight = kHeight - kTop - kBottom;
    // Indexed by kind, so kKinds must not exceed the number of colours listed.
    static const char* const colours[] = {"#4a7ebb", "#d9735b", "#3b9c5a"};
    // Starts the range inside out, so low stays above high until a score has been read as a
    // number; the test after the loops relies on that.
    double low = 1e9, high = -1e9;
    for (const Attempt* a : attempts)
        for (const KindScore& k : a->scores) {
            char* end = nullptr;
            const double v = std::strtod(k.scaled.c_str(), &end);
            // The scores are text. strtod leaves end at the start when it finds no number, and
            // such a score is passed over. Text after a leading number is ignored, so "540 x"
            // would count as 540.
            if (end == k.scaled.c_str()) continue;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    if (low > high) return "<p>The scaled scores are not numbers, so they are not drawn.</p>\n";
    // The margin keeps points off the frame and also keeps the range above zero when all scores
    // are equal. Two scores of 500 give 480 to 520 and are drawn at mid-height, where y would
    // otherwise divide by zero.
    low -= 20;
    high += 20;
    const std::size_t n = attempts.size();
    // Spreads the attempts from edge to edge: three of them land at 50, 320 and 590. A single
    // attempt goes in the middle, since n - 1 would be a zero divisor.
    auto x = [&](std::size_t i) {
        return kLeft + (n == 1 ? plotWidth / 2.0 : plotWidth * static_cast<double>(i) / (n - 1));
    };
    auto y = [&](double v) { return kTop + plotHeight - (v - low) / (high - low) * plotHeight; };
    std::string svg = "<svg class=\"chart\" viewBox=\"0 0 " + std::to_string(kWidth) + " " + std::to_string(kHeight) +
                      "\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" aria-label=\"Scaled scores over the "
                      "attempts\">\n";
    svg += "<rect x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(kTop) + "\" width=\"" +
           std::to_string(plotWidth) + "\" height=\"" + std::to_string(plotHeight) +
           "\" fill=\"none\" stroke=\"#999\"/>\n";
    svg += "<text x=\"" + std::to_string(kLeft - 4) + "\" y=\"" + std::to_string(kTop + 9) + "\" text-anchor=\"end\">" +
           number(high) + "</text><text x=\"" + std::to_string(kLeft - 4) + "\" y=\"" +
           std::to_string(kTop + plotHeight) + "\" text-anchor=\"end\">" + number(low) + "</text>\n";
    // Draws one kind at a time. Scores are matched across attempts by their position in the scores
    // vector, so that order has to be the same in each attempt for a line to follow one kind.
    for (int kind = 0; kind < kKinds; ++kind) {
        std::string points, label;
        for (std::size_t i = 0; i < n; ++i) {
            if (static_cast<int>(attempts[i]->scores.size()) <= kind) continue;
            const KindScore& k = attempts[i]->scores[static_cast<std::size_t>(kind)];
            // Set before the score is parsed, so a kind whose scores are not numbers still gets
            // its name beside the chart.
            label = k.kind;
            char* end = nullptr;
            const double v = std::strtod(k.scaled.c_str(), &end);
            // A score that is not a number leaves no point, and the line joins its neighbours
            // directly. The other points keep their places because x depends on the attempt's
            // index, not on how many points were drawn.
            if (end == k.scaled.c_str()) continue;
            points += number(x(i), 1) + "," + number(y(v), 1) + " ";
            svg += "<circle cx=\"" + number(x(i), 1) + "\" cy=\"" + number(y(v), 1) + "\" r=\"3\" fill=\"" +
                   colours[kind] + "\"><title>" + escaped(k.kind) + ": " + escaped(k.scaled) + "</title></circle>\n";
        }
        svg +=
            "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + colours[kind] + "\" stroke-width=\"2\"/>\n";
        // The names stand 16 units apart, at heights 28, 44 and 60 for the first three kinds, in
        // the colour of their line.
        svg += "<text x=\"" + std::to_string(kLeft + plotWidth + 10) + "\" y=\"" +
               std::to_string(kTop + 14 + 16 * kind) + "\" fill=\"" + colours[kind] + "\">" + escaped(label) +
               "</text>\n";
    }
    // These numbers are the same as in the # column of historyTable, which gets the same vector;
    // that is how a reader finds the name and date of a point.
    for (std::size_t i = 0; i < n; ++i)
        svg += "<text x=\"" + number(x(i), 1) + "\" y=\"" + std::to_string(kTop + plotHeight + 14) +
               "\" text-anchor=\"middle\">" + std::to_string(i + 1) + "</text>\n";
    svg += "<text x=\"" + std::to_string(kLeft + plotWidth / 2) + "\" y=\"" + std::to_string(kHeight - 6) +
           "\" text-anchor=\"middle\">attempt (scaled score of each kind)</text>\n";
    return svg + "</svg>\n";
}

// The same scores as a table, for every attempt the chart draws.
std::string historyTable(const std::vector<const Attempt*>& attempts, const std::vector<std::string>& names) {
    // The two vectors run in parallel: names[i] belongs to attempts[i], so names must be at least
    // as long.
    const std::size_t n = attempts.size();
    std::string html = "<table><tr><th class=\"n\">#</th><th>Attempt</th><th>Begun</th>";
    // The headings come from the first attempt, so the list must not be empty, and later rows line
    // up under them only if their scores are in the same order.
    for (int kind = 0; kind < kKinds; ++kind)
        html += "<th class=\"n\">" +
                (attempts.front()->scores.size() > static_cast<std::size_t>(kind)
                     ? escaped(attempts.front()->scores[static_cast<std::size_t>(kind)].kind)
                     : std::string()) +
                "</th>";
    html += "</tr>\n";
    for (std::size_t i = 0; i < n; ++i) {
        html += "<tr><td class=\"n\">" + std::to_string(i + 1) + "</td><td>" + escaped(names[i]) +
                "</td><td class=\"date\">" + dateText(attempts[i]->started) + "</td>";
        for (const KindScore& k : attempts[i]->scores) html += "<td class=\"n\">" + escaped(k.scaled) + "</td>";
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

// An empty result means there is nothing to flag, and classSummary leaves such a question out of
// its table.
std::string itemFlags(const ItemStats& item) {
    // With few takers a single answer moves the share too much to mean anything. As long as
    // kMinimumTakers is at least 1, this also keeps zero takers away from the division below.
    if (item.takers < kMinimumTakers) return {};
    const double share = static_cast<double>(item.right) / item.takers;
    std::string flags;
    // No separator is placed between the first two flags, because a share can meet just one of
    // them while kAlmostAllRight lies above kAlmostAllWrong.
    if (share >= kAlmostAllRight) flags += "almost everyone right";
    if (share <= kAlmostAllWrong) flags += "almost everyone wrong";
    // The discrimination figure is used only when haveDiscrimination says there is one. It can
    // join either share flag, hence the separator.
    if (item.haveDiscrimination && item.discrimination < 0)
        flags += std::string(flags.empty() ? "" : "; ") + "discriminates negatively";
    return flags;
}

std::string classSummary(const std::vector<JournalReport>& journals, const std::vector<ItemStats>& items) {
    std::string html = "<h2>The class</h2>\n<table><tr><th>Attempt</th><th>Begun</th>";
    for (int s = 1; s <= kSections; ++s) html += std::string("<th class=\"n\">") + kRoman[s] + "</th>";
    html += "<th class=\"n\">Verbal</th><th class=\"n\">Quantitative</th><th class=\"n\">Analytical</th></tr>\n";
    for (const JournalReport& journal : journals)
        for (std::size_t a = 0; a < journal.attempts.size(); ++a) {
            const Attempt& attempt = journal.attempts[a];
            html += "<tr><td>" + escaped(attemptName(journal, a)) + (attempt.finished ? "" : " (unfinished)") +
                    "</td><td class=\"date\">" + dateText(attempt.started) + "</td>";
            // A column is filled by the section's position in the vector. Sections the attempt did
            // not reach get an empty cell, so the scaled scores after them stay under their own
            // headings.
            for (int s = 0; s < kSections; ++s)
                html += "<td class=\"n\">" +
                        (s < static_cast<int>(attempt.sections.size())
                             ? std::to_string(attempt.sections[static_cast<std::size_t>(s)].right)
                             : std::string()) +
                        "</td>";
            for (int k = 0; k < kKinds; ++k)
                html += "<td class=\"n\">" +
                        (k < static_cast<int>(attempt.scores.size())
                             ? escaped(attempt.scores[static_cast<std::size_t>(k)].scaled)
                             : std::string()) +
                        "</td>";
            html += "</tr>\n";
        }
    html += "</table>\n<p>Sections: the number right. Scaled: as the course's score screen shows them.</p>\n";

    // The rows are collected before any heading is written, because the text above them depends on
    // whether any question was flagged.
    std::string flagged;
    int count = 0;
    for (const ItemStats& item : items) {
        const std::string flags = itemFlags(item);
        if (flags.empty()) continue;
        ++count;
        flagged += std::string("<tr><td>") + kRoman[item.section] + "</td><td class=\"n\">" +
                   std::to_string(item.question) + "</td><td>" + escaped(item.type) + "</td><td class=\"n\">" +
                   std::to_string(item.takers) + "</td><td class=\"n\">" +
                   number(static_cast<double>(item.right) / item.takers, 2) + "</td><td class=\"n\">" +
                   (item.haveDiscrimination ? number(item.discrimination, 2) : "") + "</td><td class=\"flag\">" +
                   flags + "</td></tr>\n";
    }
    html += "<h3>Questions to look at first</h3>\n";
    // Both texts print the limits from the constants that itemFlags tests, so they follow a change
    // of those. Percentages appear without decimals, so a limit that is not a whole per cent would
    // be shown rounded.
    if (count == 0)
        html += "<p>No question is flagged: none is answered right by almost everyone (" +
                number(kAlmostAllRight * 100) + "% or more) or by almost no one (" + number(kAlmostAllWrong * 100) +
                "% or less), and none discriminates negatively (flags need " + std::to_string(kMinimumTakers) +
                " takers or more).</p>\n";
    else
        html += "<p>Right for " + number(kAlmostAllRight * 100) + "% or more, for " + number(kAlmostAllWrong * 100) +
                "% or less, or right more often for those who did worse on the rest of the section (" +
                std::to_string(kMinimumTakers) +
                " takers or more). Every question's figures are in items.csv.</p>\n<table><tr><th>Section</th><th "
                "class=\"n\">Question</th><th>Type</th><th class=\"n\">Takers</th><th class=\"n\">Share "
                "right</th><th class=\"n\">Discrimination</th><th>Flag</th></tr>\n" +
                flagged + "</table>\n";
    return html;
}

}  // namespace

// Builds the page as one string and writes no file itself. The journals are first counted and
// their scored attempts gathered, since the heading and the choice of summary need those totals
// before any attempt is printed.
std::string indexHtml(const std::vector<JournalReport>& journals, const std::vector<ItemStats>& items,
                      Audience audience) {
    int attemptCount = 0, read = 0;
    // Holds pointers into the journals passed in, which must stay unchanged while the page is
    // built. finishedNames grows in step with it, one name for each pointer.
    std::vector<const Attempt*> finished;
    std::vector<std::string> finishedNames;
    for (const JournalReport& journal : journals) {
        if (!journal.problem.empty()) continue;
        ++read;
        for (std::size_t a = 0; a < journal.attempts.size(); ++a) {
            ++attemptCount;
            // Having scores is what admits an attempt to the history, not its finished flag,
            // because the chart and its table have nothing else to show.
            if (!journal.attempts[a].scores.empty()) {
                finished.push_back(&journal.attempts[a]);
                finishedNames.push_back(attemptName(journal, a));
            }
        }
    }
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Score "
        "report</title>\n<style>" +
        std::string(kStyle) + "</style>\n</head>\n<body>\n<h1>Score report</h1>\n";
    html += "<p class=\"meta\">" + std::to_string(attemptCount) + (attemptCount == 1 ? " attempt" : " attempts") +
            " of the timed test in " + std::to_string(read) + (read == 1 ? " journal" : " journals") +
            ", replayed through the course by " + escaped(kVersion) + ".</p>\n";
    // A journal without a timed test was still read, so it counts in the heading's total as well
    // as appearing in this list; one with a problem is not counted.
    std::string problems;
    for (const JournalReport& journal : journals) {
        if (!journal.problem.empty())
            problems += "<li class=\"problem\">" + escaped(journal.name) + " " + escaped(journal.problem) + "</li>\n";
        else if (journal.attempts.empty())
            problems += "<li>" + escaped(journal.name) + " holds no timed test.</li>\n";
    }
    if (!problems.empty()) html += "<h3>Not reported</h3>\n<ul>\n" + problems + "</ul>\n";
    // Several journals named are a class; the attempts of one student (the
    // data folder's, or one journal's several) are a history.
    if (audience == Audience::Class && read > 1)
        html += "<div class=\"summary\">\n" + classSummary(journals, items) + "</div>\n";
    // Cannot apply together with the class summary, which needs Audience::Class and more than one
    // journal read. If a class of five journals has just one that can be read, and it holds three
    // scored attempts, those are shown as a history. A single scored attempt gets no chart, as its
    // scores stand in its own section.
    if ((audience == Audience::Student || read == 1) && finished.size() > 1)
        html += "<div class=\"summary\">\n<h2>Your scaled scores over the attempts</h2>\n" + historyChart(finished) +
                historyTable(finished, finishedNames) + "</div>\n";
    // Attempts follow in the order of the journals given, after any summary, which the page-break
    // rules in kStyle expect to come first.
    for (const JournalReport& journal : journals)
        for (std::size_t a = 0; a < journal.attempts.size(); ++a) html += attemptHtml(journal, a);
    return html + "</body>\n</html>\n";
}

}  // namespace kvplay::report
