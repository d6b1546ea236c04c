// kvplay's command line: each option's values, where BASE may stand, and the
// errors it refuses, one line each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

// Feeds argument lists to the real option parser and compares the Options it fills, or the error
// text it leaves, with what is expected. The parsing tests go through parse(), which puts the
// program name in front and passes the list on as a count and an array; the help test reads
// usageText() and keysText() directly. Accepted and refused command lines stand in two tables, and
// each row gets a fresh Options and error string, so nothing carries over from the row before.
bool parse(std::vector<const char*> args, kvplay::Options& options, std::string& error) {
    // The program name takes index 0, as in main's argv, so an empty list still gives a count of
    // 1. args is a copy, so the table rows stay unchanged.
    args.insert(args.begin(), "kvplay");
    // No null pointer follows the last argument here, so the parser has to stop by the count.
    return kvplay::parseOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(Options, EachOptionSetsItsValue) {
    kvplay::Options options;
    std::string error;
    ASSERT_TRUE(parse({"--host=terminal", "--clock=virtual", "--key-seconds=1.5", "--start=2027-02-03T04:05:06",
                       "--printer=p.txt", "--redraw=full", "--screens=out", "course/KV12"},
                      options, error))
        << error;
    EXPECT_EQ(options.host, kvplay::HostKind::Terminal);
    EXPECT_TRUE(options.virtualClock);
    // Seconds are held as whole hundredths: 1.5 becomes 150.
    EXPECT_EQ(options.keyHundredths, 150);
    // The year and the second are the two ends of the timestamp, so together they show that it was
    // read through to its last field.
    EXPECT_EQ(options.start.year, 2027);
    EXPECT_EQ(options.start.second, 6);
    EXPECT_EQ(options.printer, "p.txt");
    EXPECT_TRUE(options.fullRedraw);
    EXPECT_EQ(options.screens, "out");
    EXPECT_EQ(options.base, "course/KV12");
    // None of the arguments above names an action, so this is the default one.
    EXPECT_EQ(options.action, kvplay::Action::Play);

    // A second object is needed: the first already holds the values set above and would hide the
    // defaults.
    kvplay::Options defaults;
    ASSERT_TRUE(parse({}, defaults, error));
    EXPECT_EQ(defaults.host, kvplay::HostKind::Default);
    EXPECT_FALSE(defaults.virtualClock);
    EXPECT_FALSE(defaults.fullRedraw);
    EXPECT_EQ(defaults.printer, "kvplay-print.txt");
    EXPECT_EQ(defaults.base, "");  // the course the player came with
}

// What one command line gives: the action, BASE and one value to look at.
TEST(Options, ActionsShortLettersValuesAndBase) {
    using kvplay::Action;
    const struct {
        std::vector<const char*> args;
        Action action;
        std::string base;
        std::string printer;  // "" to skip
        bool open;
    } cases[] = {
        {{"-h"}, Action::Help, "", "", false},
        {{"--help"}, Action::Help, "", "", false},
        {{"-V"}, Action::Version, "", "", false},
        {{"--version"}, Action::Version, "", "", false},
        {{"--list-keys"}, Action::ListKeys, "", "", false},
        {{"--booklet"}, Action::Booklet, "", "", false},
        {{"--booklet", "--open", "KV12"}, Action::Booklet, "KV12", "", true},
        // Options after BASE, and a value as the next argument.
        {{"KV12", "--printer", "out.txt"}, Action::Play, "KV12", "out.txt", false},
        {{"--printer", "--odd.txt", "KV12"}, Action::Play, "KV12", "--odd.txt", false},
        // "--" ends the options: what follows is BASE, whatever it looks like.
        {{"--", "--help"}, Action::Play, "--help", "", false},
        {{"--printer=p", "--", "-V"}, Action::Play, "-V", "p", false},
        // A lone "-" is a name, not an option.
        {{"-"}, Action::Play, "-", "", false},
        // An equals sign only splits the name from the value once.
        {{"--printer=a=b"}, Action::Play, "", "a=b", false},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const char* arg : c.args) shown += std::string(arg) + " ";
        SCOPED_TRACE(shown);
        kvplay::Options options;
        std::string error;
        ASSERT_TRUE(parse(c.args, options, error)) << error;
        EXPECT_EQ(options.action, c.action);
        // Compared even when empty: here "" means that no BASE was given.
        EXPECT_EQ(options.base, c.base);
        // An unset printer holds its default name, kvplay-print.txt, so comparing it with "" would
        // fail.
        if (!c.printer.empty()) {
            EXPECT_EQ(options.printer, c.printer);
        }
        EXPECT_EQ(options.openBooklet, c.open);
    }
}

TEST(Options, UnknownOptionsBadValuesAndExtraArgumentsAreRefusedByName) {
    const struct {
        std::vector<const char*> args;
        // The whole message is compared, so a change of wording in the parser has to be made here
        // too.
        const char* error;
    } cases[] = {
        {{"--host=printer"}, "unknown host 'printer'"},
        {{"--clock=fast"}, "unknown clock 'fast'"},
        {{"--redraw=some"}, "unknown redraw 'some'"},
        {{"--key-seconds=x"}, "bad number of seconds 'x'"},
        {{"--start=yesterday"}, "bad start time 'yesterday'"},
        {{"--colour"}, "unknown option '--colour'"},
        {{"--colour=red"}, "unknown option '--colour'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-hV"}, "unknown option '-hV'"},
        {{"--hel"}, "unknown option '--hel'"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"--printer"}, "option '--printer' needs a value"},
        {{"--printer="}, "option '--printer' needs a value"},
        {{"--screens="}, "option '--screens' needs a value"},
        {{"--open"}, "option '--open' goes with '--booklet'"},
        {{"KV12", "more"}, "unexpected argument 'more' (BASE is already 'KV12')"},
        {{"KV12", "--", "more"}, "unexpected argument 'more' (BASE is already 'KV12')"},
    };
    for (const auto& c : cases) {
        // The first argument alone labels the row, so both KV12 rows show the same label. front()
        // needs a row with at least one argument.
        SCOPED_TRACE(c.args.front());
        kvplay::Options options;
        std::string error;
        // EXPECT rather than ASSERT, so a line wrongly accepted still has its message checked and
        // the later rows still run.
        EXPECT_FALSE(parse(c.args, options, error));
        EXPECT_EQ(error, c.error);
    }
}

// The help names every key a new user needs and what a small terminal does.
TEST(Options, TheHelpListsTheKeysOfEveryHostAndTheTerminalsSize) {
    const std::string help = kvplay::usageText();
    // The last entry has two spaces after the dashes, so it matches the help's entry for "--"
    // itself and not the start of a long option.
    for (const char* text : {"F4", "F10", "Esc 0", "Alt+Enter", "Space bar", "80 x 25", "80 x 24", "Ctrl-C",
                             "--list-keys", "--booklet", "-h, --help", "-V, --version", "--  "}) {
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
    const std::string keys = kvplay::keysText();
    for (const char* text : {"The terminal:", "The window:", "Headless", "Alt+Enter", "Esc 1", "0 68"})
        EXPECT_NE(keys.find(text), std::string::npos) << text;
    // Every line fits an 80-column terminal.
    for (const std::string& text : {help, keys}) {
        std::size_t start = 0;
        // end stands on the newline, so end - start is the line's length in bytes without it. For
        // "ab\ncde\n" the passes measure 2 - 0 = 2 and 6 - 3 = 3.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LE(end - start, 79u) << text.substr(start, end - start);
    }
}

}  // namespace
