// kvplay for the web: the course on the emulated PC, shown by the web host on
// the page that loads this program (web/). The page has put the course files
// (and the journal it kept, if any) into the program's file system and starts
// it with the course's base name.
#include "app/version.h"
#include "course/course.h"
#include "hosts/web/host.h"
#include "hosts/web/journal.h"
#include "platform/files.h"
#include "platform/host.h"
#include "runtime/startup.h"

int main(int argc, char** argv) {
    const char* base = argc > 1 ? argv[1] : "KV12";
    kvplay::WebHost& host = kvplay::webHost();
    pc::setHost(host);
    pc::setPrinterPath(kvplay::kWebPrinterPath);
    // The journal stands between the course and the host: it goes in after the host.
    kvplay::openWebJournal(base, kvplay::kVersion, kvplay::kWebStoredJournalPath);
    kv::startUp(base, course::courseMain);
    return 1;  // the course always ends through ENDRUN
}
