// kvplay: plays the course named by BASE on the emulated PC.
#include <cstdio>
#include <cstring>

#include "engine/startup.h"

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("Usage: kvplay BASE\n"
                    "Plays the course whose files are BASE.CFG, BASE.FRM and BASE.IND.\n");
        return 0;
    }
    kv::startUp(argc >= 2 ? argv[1] : "", nullptr);
    // Start-up returns only when the course program does; none is built in yet.
    std::fprintf(stderr, "kvplay: there is no course program yet\n");
    return 1;
}
