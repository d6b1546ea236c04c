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
    // The same keys, when they are all the input, end the run at the main menu.
    const Played first = playQuietly(firstMenuScript());
    ASSERT_EQ(first.status, kStatusMenuEnd) << first.err;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir work;
        const std::string dir = work.path();
        writeWholeFile(dir + "/keys.bin", c.before + firstMenuScript() + rest);
        // The player, then the next reader of the same standard input:
        // sh run.sh DIR PLAYER BASE.
        writeWholeFile(dir + "/run.sh",
                       "XDG_DATA_HOME=\"$1\" \"$2\" --host=headless --clock=virtual --printer=\"$1/printer.txt\" "
                       "\"$3\" >\"$1/out.txt\" 2>\"$1/err.txt\"\n"
                       "echo $? >\"$1/status.txt\"\n"
                       "cat >\"$1/rest.txt\"\n");
        std::string command = c.pipe ? "cat " + quoted(dir + "/keys.bin") + " | " : std::string();
        for (const std::string& word :
             {std::string("sh"), quoted(dir + "/run.sh"), quoted(dir), quoted(KV_PLAYER), quoted(fixtureBase())})
            command.append(word).append(" ");
        if (!c.pipe) command.append("<").append(quoted(dir + "/keys.bin"));
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(readWholeFile(dir + "/status.txt"), std::to_string(kStatusMenuEnd) + "\n");
        EXPECT_EQ(readWholeFile(dir + "/err.txt"), "");
        EXPECT_EQ(readWholeFile(dir + "/rest.txt"), rest);
    }
}

}  // namespace
}  // namespace e2e
