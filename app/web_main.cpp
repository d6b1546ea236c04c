// kvplay for the web: the course on the emulated PC, shown by the web host on
// the page that loads this program (web/). The page has put the course files
// (and the journal it kept, if any) into the program's file system and starts
// it with the course's base name.
#include <emscripten.h>

#include <cstring>
#include <string>

#include "app/live_clock.h"
#include "app/version.h"
#include "course/course.h"
#include "engine/symbols.h"
#include "hosts/web/host.h"
#include "hosts/web/journal.h"
#include "platform/files.h"
#include "platform/host.h"
#include "runtime/startup.h"

namespace {

std::string text(const char* name) { return kv::stringText(kv::declaredVariable(name)); }

long number(const char* name) { return kv::numericValue(kv::declaredVariable(name)); }

}  // namespace

// Where the course stands, for the page's booklet and its offer of a kept
// test: the section's title, the responses of the section in hand, the
// question in hand and the mode ("T" timed, "P" practice ...), tab-separated.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kv_web_course_state() {
    static std::string state;
    state = text("TITLE") + "\t" + text("TEMPAR") + "\t" + std::to_string(number("ITEM")) + "\t" + text("MODE");
    return state.c_str();
}

int main(int argc, char** argv) {
    const char* base = argc > 1 ? argv[1] : "KV12";
    kvplay::WebHost& host = kvplay::webHost();
    pc::setHost(host);
    pc::setPrinterPath(kvplay::kWebPrinterPath);
    // The page's bar shows the time left of a timed section, moving by itself.
    kvplay::installLiveClock();
    // The journal stands between the course and the host: it goes in after the host.
    kvplay::openWebJournal(base, kvplay::kVersion, kvplay::kWebStoredJournalPath);
    kv::startUp(base, course::courseMain);
    return 1;  // the course always ends through ENDRUN
}
