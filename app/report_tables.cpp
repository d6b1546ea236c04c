// The report's two tables: answers.csv (one row an attempt and question, the
// long format that loads as it is into a spreadsheet or an SQL engine) and
// items.csv (one row a question: the class's item analysis), and the core
// that makes all three files from journal bytes.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/report.h"

namespace kvplay::report {
namespace {

// A field as CSV wants it: quoted when it holds a comma, a quote or a line end.
std::string csvField(const std::string& text) {
    // Text without any of the four special characters goes out as it is. Otherwise it is wrapped
    // in quotes and its inner quotes are doubled, so a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The seconds in tenths, as answers.csv writes them.
int tenthsOf(int hundredths) { return (hundredths + 5) / 10; }

// Pearson's correlation of x with y; false when either does not vary.
bool correlation(const std::vector<double>& x, const std::vector<double>& y, double& r) {
    // One pass gathers the sums that the formula needs. It runs over the length of x, so y must
    // hold at least as many values.
    const double n = static_cast<double>(x.size());
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        syy += y[i] * y[i];
        sxy += x[i] * y[i];
    }
    // These are the variances times n squared, which is zero when the values are all alike. If
    // five takers all got a question right, vx is 5 * 5 - 5 * 5 = 0, and the division below would
    // have no meaning; r is then left as it was.
    const double vx = n * sxx - sx * sx, vy = n * syy - sy * sy;
    if (vx <= 0 || vy <= 0) return false;
    r = (n * sxy - sx * sy) / std::sqrt(vx * vy);
    return true;
}

// Takes its own copy because it sorts. The input is in tenths and the result in seconds: 10 and 13
// tenths give 11.5 tenths, so 1.15 seconds. An empty list gives 0.
double median(std::vector<int> tenths) {
    if (tenths.empty()) return 0;
    std::sort(tenths.begin(), tenths.end());
    const std::size_t middle = tenths.size() / 2;
    const double value = tenths.size() % 2 == 1 ? tenths[middle] : (tenths[middle - 1] + tenths[middle]) / 2.0;
    return value / 10.0;
}

// "12.5", or "12.25" for a median between two tenths.
std::string medianText(double seconds) {
    // A median is a whole or a half tenth, so two decimals hold it. Only one zero is dropped:
    // 12.50 becomes 12.5 and 12.00 becomes 12.0.
    std::string text = fixed(seconds, 2);
    if (text.back() == '0') text.pop_back();
    return text;
}

}  // namespace

// Whole numbers are used throughout, so the rounding happens once, in tenthsOf: 1234 hundredths
// give 123 tenths and "12.3", 1235 give "12.4".
std::string secondsText(int hundredths) {
    const int tenths = tenthsOf(hundredths);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// The first attempt keeps the journal's bare name; the second, at index 1, gets "#2".
std::string attemptName(const JournalReport& journal, std::size_t attempt) {
    return attempt == 0 ? journal.name : journal.name + "#" + std::to_string(attempt + 1);
}

std::vector<ItemStats> itemStatistics(const std::vector<JournalReport>& journals) {
    // The samples behind one question, an entry per taker at the same index in all three lists.
    // They are kept whole because the correlation and the median can only be worked out once the
    // last journal has been read.
    struct Taken {
        std::vector<double> right, rest;
        std::vector<int> tenths;
    };
    std::vector<ItemStats> items;
    std::vector<Taken> taken;
    // Finds the place of a question or makes one. It adds to items and taken together, so that one
    // index serves both, and hands back an index because a later push_back may move the elements.
    auto slot = [&](int section, int question) -> std::size_t {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].section == section && items[i].question == question) return i;
        ItemStats item;
        item.section = section;
        item.question = question;
        item.type = questionType(section, question);
        items.push_back(item);
        taken.emplace_back();
        return items.size() - 1;
    };
    for (const JournalReport& journal : journals)
        for (const Attempt& attempt : journal.attempts)
            for (const Section& section : attempt.sections) {
                // A section still open when its journal stopped is left out; otherwise the
                // questions not reached would count as omitted.
                if (!section.handedIn) continue;
                int sectionRight = 0;
                // The test for a blank matters: the key is also a blank where the course gave no
                // letter for it, and two blanks must not count as a right answer.
                for (const Question& q : section.questions) sectionRight += q.response != ' ' && q.response == q.key;
                for (std::size_t n = 0; n < section.questions.size(); ++n) {
                    const Question& q = section.questions[n];
                    const std::size_t i = slot(section.number, static_cast<int>(n) + 1);
                    const bool right = q.response != ' ' && q.response == q.key;
                    ItemStats& item = items[i];
                    ++item.takers;
                    item.right += right;
                    if (q.response == ' ')
                        ++item.omitted;
                    else
                        ++item.letters[static_cast<std::size_t>(q.response - 'A')];
                    taken[i].right.push_back(right);
                    // The score on the section's other questions, so that a question is not
                    // correlated with itself. With 20 right in the section, a taker who got this
                    // one right has 19 here, and one who missed it has 20.
                    taken[i].rest.push_back(sectionRight - right);
                    // Rounded as in answers.csv, so that the median can be worked out again from
                    // that table.
                    taken[i].tenths.push_back(tenthsOf(q.hundredths));
                }
            }
    for (std::size_t i = 0; i < items.size(); ++i) {
        // With fewer takers haveDiscrimination is not set here, and items.csv leaves the field
        // empty.
        if (items[i].takers >= kMinimumTakers)
            items[i].haveDiscrimination = correlation(taken[i].right, taken[i].rest, items[i].discrimination);
        items[i].medianSeconds = median(taken[i].tenths);
    }
    // Sorting moves items but not taken, so the shared index no longer holds after this; whatever
    // needs the samples has to come before it.
    std::sort(items.begin(), items.end(), [](const ItemStats& a, const ItemStats& b) {
        return a.section != b.section ? a.section < b.section : a.question < b.question;
    });
    return items;
}

namespace {

std::string answersCsv(const std::vector<JournalReport>& journals) {
    std::string csv = "journal,section,question,type,response,key,correct,seconds\n";
    for (const JournalReport& journal : journals)
        for (std::size_t a = 0; a < journal.attempts.size(); ++a) {
            // Quoted after the attempt's suffix is added, so that the quotes enclose the whole
            // name.
            const std::string name = csvField(attemptName(journal, a));
            for (const Section& section : journal.attempts[a].sections) {
                if (!section.handedIn) continue;
                for (std::size_t n = 0; n < section.questions.size(); ++n) {
                    const Question& q = section.questions[n];
                    const bool right = q.response != ' ' && q.response == q.key;
                    csv += name + "," + std::to_string(section.number) + "," + std::to_string(n + 1) + "," +
                           questionType(section.number, static_cast<int>(n) + 1) + "," +
                           (q.response == ' ' ? "" : std::string(1, q.response)) + "," + std::string(1, q.key) + "," +
                           (right ? "1" : "0") + "," + secondsText(q.hundredths) + "\n";
                }
            }
        }
    return csv;
}

std::string itemsCsv(const std::vector<ItemStats>& items) {
    std::string csv = "section,question,type,takers,correct_share,A,B,C,D,E,omitted,discrimination,median_seconds\n";
    for (const ItemStats& item : items) {
        // The share is a fraction of the takers, with omissions counted in the total: 3 right of 4
        // gives 0.750.
        csv += std::to_string(item.section) + "," + std::to_string(item.question) + "," + item.type + "," +
               std::to_string(item.takers) + "," +
               fixed(item.takers > 0 ? static_cast<double>(item.right) / item.takers : 0, 3);
        for (int count : item.letters) csv.append(",").append(std::to_string(count));
        csv.append(",").append(std::to_string(item.omitted)).append(",");
        // An empty field keeps "not worked out" apart from a correlation of zero.
        csv += (item.haveDiscrimination ? fixed(item.discrimination, 3) : "") + "," + medianText(item.medianSeconds) +
               "\n";
    }
    return csv;
}

}  // namespace

Files writeFiles(const std::vector<JournalReport>& journals, Audience audience) {
    // Worked out once, so that the page and items.csv show the same figures.
    const std::vector<ItemStats> items = itemStatistics(journals);
    return Files{indexHtml(journals, items, audience), answersCsv(journals), itemsCsv(items)};
}

Files reportFromJournals(const std::vector<NamedBytes>& journals, const Course& course, Audience audience) {
    std::vector<JournalReport> reports;
    reports.reserve(journals.size());
    // Journals are replayed one after another, since a replay swaps the platform's host and clock.
    // One that cannot be replayed stays in the list with its problem and no attempts, and so adds
    // no rows to the tables.
    for (const NamedBytes& journal : journals) reports.push_back(replayJournal(journal.name, journal.bytes, course));
    return writeFiles(reports, audience);
}

}  // namespace kvplay::report
