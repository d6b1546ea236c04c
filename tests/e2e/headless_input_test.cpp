// The headless player takes its keys from standard input and nothing more:
// whatever follows the keys the run used is still there for the next reader
// of the same input, be it a file (which the player reads ahead and gives
// back) or a pipe (which it reads a byte at a time).
#include <cstdlib>
#include <string>

#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/e2e_test.h"

namespace e2e {
namespace {

std::string quoted(const std::string& text) { return "'" + text + "'"; }

TEST(HeadlessInput, KeysAfterTheRunAreLeftForTheNextReader) {
    struct Case {
        const char* what;
        std::string before;  // keys the main menu refuses, before its exit
        bool pipe;
    };
    const Case cases[] = {
        {"a file", "", false},
        {"a pipe", "", true},
        {"a file longer than a block read", std::string(5000, 'x'), false},
    };
    const std::string rest = "LEFT FOR THE NEXT READER\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir work;
        const std::string dir = work.path();
        writeWholeFile(dir + "/keys.bin", c.before + firstMenuScript() + rest);
        // The player, then the next reader of the same standard input.
        writeWholeFile(dir + "/run.sh",
                       "XDG_DATA_HOME=" + quoted(dir) + " " + quoted(KV_PLAYER) +
                           " --host=headless --clock=virtual --printer=" + quoted(dir + "/printer.txt") + " " +
                           quoted(fixtureBase()) + " >" + quoted(dir + "/out.txt") + " 2>" + quoted(dir + "/err.txt") +
                           "\necho $? >" + quoted(dir + "/status.txt") + "\ncat >" + quoted(dir + "/rest.txt") + "\n");
        const std::string keys = quoted(dir + "/keys.bin"), script = quoted(dir + "/run.sh");
        const std::string command = c.pipe ? "cat " + keys + " | sh " + script : "sh " + script + " <" + keys;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(readWholeFile(dir + "/status.txt"), std::to_string(kStatusMenuEnd) + "\n");
        EXPECT_EQ(readWholeFile(dir + "/err.txt"), "");
        EXPECT_EQ(readWholeFile(dir + "/rest.txt"), rest);
    }
}

}  // namespace
}  // namespace e2e
