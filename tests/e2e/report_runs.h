// The report's tests: journals made by the real player, headless on the
// virtual clock with a key script, each in the test's own folder with its own
// data folder; the report made by the real player from them; and its files
// read back as rows.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_test.h"
#include "tests/e2e/journal_player.h"

namespace e2e::report {

struct Recorded {
    std::string path;  // the journal
    journal::PlayerRun run;
};

// Plays `keys` on `base`, keeping the journal as <work>/<name>.journal; with
// `screens` the screens the course waits on are kept too.
inline Recorded record(const std::string& work, const std::string& name, const std::string& keys, double keySeconds = 0,
                       bool screens = false, const std::string& base = fixtureBase()) {
    Recorded recorded;
    recorded.path = work + "/" + name + ".journal";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", keySeconds);
    const std::vector<std::string> options = {"--host=headless", "--clock=virtual",
                                              std::string("--key-seconds=") + seconds,
                                              "--printer=" + work + "/print.txt", "--journal=" + recorded.path};
    recorded.run =
        journal::runToEnd(work, work + "/data", options, base, keys, screens ? work + "/screens-" + name : "");
    return recorded;
}

struct Report {
    int status = -1;
    std::string out, err;
    std::string index, answers, items;
};

// kvplay --report=<work>/<dir> with `args`, its data folder <work>/data.
inline Report makeReport(const std::string& work, const std::vector<std::string>& args,
                         const std::string& dir = "report") {
    std::vector<std::string> options = {"--report=" + work + "/" + dir};
    options.insert(options.end(), args.begin(), args.end() - (args.empty() ? 0 : 1));
    const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t pid = journal::spawnPlayer(work, work + "/data", options, args.empty() ? "--" : args.back(), input);
    ::close(input);
    const journal::PlayerRun run = journal::collect(pid, work, "");
    Report report;
    report.status = run.status;
    report.out = run.out;
    report.err = run.err;
    report.index = readWholeFile(work + "/" + dir + "/index.html");
    report.answers = readWholeFile(work + "/" + dir + "/answers.csv");
    report.items = readWholeFile(work + "/" + dir + "/items.csv");
    return report;
}

// The rows of a CSV file without quoted fields, the header first.
inline std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = line.find(',', start);
            fields.push_back(line.substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        rows.push_back(fields);
    }
    return rows;
}

// The rows of every table of a page, each as its cells' texts joined by '|'.
inline std::vector<std::string> tableRows(const std::string& html) {
    std::vector<std::string> rows;
    std::size_t at = 0;
    while ((at = html.find("<tr", at)) != std::string::npos) {
        const std::size_t end = html.find("</tr>", at);
        std::string row, cell;
        bool inTag = false, first = true;
        for (std::size_t i = html.find('>', at) + 1; i < end; ++i) {
            const char c = html[i];
            if (c == '<') {
                inTag = true;
                if (html.compare(i, 4, "</td") == 0 || html.compare(i, 4, "</th") == 0) {
                    row += (first ? "" : "|") + cell;
                    cell.clear();
                    first = false;
                }
            } else if (c == '>') {
                inTag = false;
            } else if (!inTag) {
                cell += c;
            }
        }
        rows.push_back(row);
        at = end;
    }
    return rows;
}

inline bool hasRow(const std::vector<std::string>& rows, const std::string& row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

}  // namespace e2e::report
