// kvplay for the web: the course on the emulated PC, shown by the web host on
// the page that loads this program (web/). The page has put the course files
// into the program's file system and starts it with the course's base name.
#include "course/course.h"
#include "hosts/web_host.h"
#include "platform/files.h"
#include "platform/host.h"
#include "runtime/startup.h"

int main(int argc, char** argv) {
    const char* base = argc > 1 ? argv[1] : "KV12";
    kvplay::WebHost& host = kvplay::webHost();
    pc::setHost(host);
    pc::setPrinterPath(kvplay::kWebPrinterPath);
    kv::startUp(base, course::courseMain);
    return 1;  // the course always ends through ENDRUN
}
