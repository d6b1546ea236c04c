// kvplay's command line: each option's values, and the errors it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

bool parse(std::vector<const char*> args, kvplay::Options& options, std::string& error) {
    args.insert(args.begin(), "kvplay");
    return kvplay::parseOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(Options, EachOptionSetsItsValue) {
    kvplay::Options options;
    std::string error;
    ASSERT_TRUE(parse({"--host=terminal", "--clock=virtual", "--key-seconds=1.5", "--start=2027-02-03T04:05:06",
                       "--printer=p.txt", "--redraw=full", "--screens=out", "course/KV12", "ignored"},
                      options, error))
        << error;
    EXPECT_EQ(options.host, kvplay::HostKind::Terminal);
    EXPECT_TRUE(options.virtualClock);
    EXPECT_EQ(options.keyHundredths, 150);
    EXPECT_EQ(options.start.year, 2027);
    EXPECT_EQ(options.start.second, 6);
    EXPECT_EQ(options.printer, "p.txt");
    EXPECT_TRUE(options.fullRedraw);
    EXPECT_EQ(options.screens, "out");
    EXPECT_EQ(options.base, "course/KV12");

    kvplay::Options defaults;
    ASSERT_TRUE(parse({"KV12"}, defaults, error));
    EXPECT_EQ(defaults.host, kvplay::HostKind::Default);
    EXPECT_FALSE(defaults.virtualClock);
    EXPECT_FALSE(defaults.fullRedraw);
    EXPECT_EQ(defaults.printer, "kvplay-print.txt");
}

TEST(Options, UnknownOptionsAndBadValuesAreRefusedByName) {
    const struct {
        const char* arg;
        const char* error;
    } cases[] = {
        {"--host=printer", "unknown host 'printer'"},
        {"--clock=fast", "unknown clock 'fast'"},
        {"--redraw=some", "unknown redraw 'some'"},
        {"--key-seconds=x", "bad number of seconds 'x'"},
        {"--start=yesterday", "bad start time 'yesterday'"},
        {"--colour", "unknown option '--colour'"},
    };
    for (const auto& c : cases) {
        kvplay::Options options;
        std::string error;
        EXPECT_FALSE(parse({c.arg, "KV12"}, options, error)) << c.arg;
        EXPECT_EQ(error, c.error) << c.arg;
    }
}

}  // namespace
