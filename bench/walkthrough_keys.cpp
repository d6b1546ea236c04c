// Writes the keys of the course walkthrough (or, with "first-menu", of a run
// that ends at the first menu) to standard output, so scripts can play the
// same run through a profiler, a terminal or many players at once.
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/e2e/e2e_flows.h"

int main(int argc, char** argv) {
    const bool firstMenu = argc > 1 && std::strcmp(argv[1], "first-menu") == 0;
    if (argc > 1 && !firstMenu && std::strcmp(argv[1], "walkthrough") != 0) {
        std::fprintf(stderr, "usage: walkthrough_keys [walkthrough|first-menu]\n");
        return 2;
    }
    const std::string keys = firstMenu ? e2e::firstMenuScript() : e2e::walkthroughScript();
    return std::fwrite(keys.data(), 1, keys.size(), stdout) == keys.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
