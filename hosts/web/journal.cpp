#include "hosts/web/journal.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <emscripten.h>

#include "platform/clock.h"
#include "platform/journal.h"

// The page's storage: each append is stored (synchronously) before it returns.
EM_JS(int, kvw_journal_append, (const std::uint8_t* bytes, int count),
      { return Module.page.journalAppend(HEAPU8.subarray(bytes, bytes + count)) ? 1 : 0; });
EM_JS(void, kvw_journal_keep, (int wholeBytes), { Module.page.journalKeep(wholeBytes); });
EM_JS(void, kvw_journal_finished, (int status), { Module.page.journalFinished(status); });
EM_JS(void, kvw_journal_opened, (int start, const char* problem),
      { Module.page.journalOpened(start, UTF8ToString(problem)); });

namespace kvplay {
namespace {

bool append(void*, const std::uint8_t* bytes, std::size_t count, bool) {
    return kvw_journal_append(bytes, static_cast<int>(count)) != 0;
}

// The main menu's exit: the session is finished. (F10 leaves it: the journal
// then withdraws the key that ended the run, and the host tells the page.)
void finished(void*, int status) { kvw_journal_finished(status); }

const pc::JournalSink theSink{append, finished, nullptr};

std::vector<std::uint8_t> readStored(const char* path) {
    std::vector<std::uint8_t> bytes;
    if (std::FILE* file = std::fopen(path, "rb")) {
        std::uint8_t chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + got);
        std::fclose(file);
        std::remove(path);
    }
    return bytes;
}

void opened(WebJournalStart start, const std::string& problem = "") {
    kvw_journal_opened(static_cast<int>(start), problem.c_str());
}

// The page deals with what it kept (sets it aside, keeps it as the finished
// session) before the new journal's header reaches its storage.
void startNew(const pc::JournalIdentity& identity, WebJournalStart start, const std::string& problem = "") {
    opened(start, problem);
    if (!pc::startJournal(identity, pc::getDateTime(), theSink)) opened(WebJournalStart::NotKept);
}

}  // namespace

void openWebJournal(const char* base, const char* player, const char* storedPath) {
    const std::vector<std::uint8_t> stored = readStored(storedPath);
    pc::JournalIdentity identity;
    std::string error;
    if (!pc::courseIdentity(base, player, identity, error)) {
        opened(WebJournalStart::NoCourse, error);
        return;
    }
    if (stored.empty()) {
        startNew(identity, WebJournalStart::Fresh);
        return;
    }
    const pc::JournalCheck check = pc::checkJournal(stored.data(), stored.size(), identity);
    if (check.state == pc::JournalState::Finished) {
        startNew(identity, WebJournalStart::AfterEnd);
        return;
    }
    if (check.state != pc::JournalState::Resumable) {
        startNew(identity, WebJournalStart::SetAside, check.problem);
        return;
    }
    // A record cut short by the tab's closing is dropped from the storage
    // too, so that what follows is appended after whole records.
    kvw_journal_keep(static_cast<int>(check.wholeBytes));
    std::string problem;
    if (!pc::resumeJournal(stored.data(), check.wholeBytes, identity, theSink, problem)) {
        startNew(identity, WebJournalStart::SetAside, problem);
        return;
    }
    opened(WebJournalStart::Resumed);
}

}  // namespace kvplay
