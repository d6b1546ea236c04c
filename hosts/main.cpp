// kvplay: plays the KV12 course on the emulated PC, in a window, in a terminal
// or headless.
#include <cstdio>
#include <signal.h>
#include <sys/stat.h>

#include "course/course.h"
#include "engine/startup.h"
#include "hosts/headless_host.h"
#include "hosts/options.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host.h"

namespace {

constexpr const char* kVersion = "kvplay 0.1.0";

}  // namespace

int main(int argc, char** argv) {
    kvplay::Options options;
    std::string error;
    if (!kvplay::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "kvplay: %s\n%s", error.c_str(), kvplay::usageText());
        return 2;
    }
    if (options.help) {
        std::fputs(kvplay::usageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts(kVersion);
        return 0;
    }
    if (options.host == kvplay::HostKind::Window || options.host == kvplay::HostKind::Terminal) {
        std::fprintf(stderr, "kvplay: the %s host is not part of this build; use --host=headless\n",
                     options.host == kvplay::HostKind::Window ? "window" : "terminal");
        return 2;
    }
    if (!options.screens.empty()) {
        struct stat info;
        if (::stat(options.screens.c_str(), &info) != 0 && ::mkdir(options.screens.c_str(), 0777) != 0) {
            std::fprintf(stderr, "kvplay: cannot make the screens directory %s\n", options.screens.c_str());
            return 2;
        }
    }

    // A reader that went away must not kill the run with a signal.
    ::signal(SIGPIPE, SIG_IGN);
    static kvplay::HeadlessHost headless(options.screens, options.keyHundredths);
    pc::setHost(headless);
    if (options.virtualClock) pc::useVirtualClock(options.start);
    pc::setPrinterPath(options.printer.c_str());

    kv::startUp(options.base.c_str(), course::courseMain);
    return 1;  // the course always ends through ENDRUN
}
