// settings.txt to KV12.CFG, read back by the run-time as start-up reads it.
#include <gtest/gtest.h>

#include "engine/settings.h"
#include "frames/frames.h"
#include "runtime/startup.h"
#include "tools/course_fixture.h"
#include "tools/frames/files.h"

namespace {

// Follows the course settings from text to the running program: the text is parsed into a record,
// the run-time takes that record into its global settings, and start-up reads the same settings
// from files built on disk. The parsed settings come back even when parsing fails, with the
// failure recorded against the calling test. Tests that load the run-time reset it first, because
// its settings are shared between tests. The last test spoils the real text and expects a refusal.
course::CourseSettings realSettings() {
    course::CourseSettings settings;
    course::Diagnostics d;
    EXPECT_TRUE(course::parseSettings("settings.txt", kvtest::realContent(course::kSettingsFile), settings, d))
        << d.text();
    return settings;
}

TEST(Settings, TheRecordHoldsTheCoursesSettings) {
    const course::CourseSettings s = realSettings();
    const std::string record(s.record.begin(), s.record.end());
    // Numbers are stored as three digits, so 13 appears as 013, and the blanks count in the
    // comparison. The escape \x1e ends properly because N is not a hex digit.
    EXPECT_EQ(record, "C      LPT000013032\x1eN 000   000201205187186200188Y\x1a");
    kvtest::freshRunTime();
    kv::takeSettings(s.record.data(), static_cast<int>(s.record.size()));
    const kv::SettingsRecord& k = kv::settings;
    EXPECT_EQ(k.displayType, 'C');
    EXPECT_TRUE(kv::printsToPrinter());
    EXPECT_EQ(k.demoDelay, 0);
    EXPECT_EQ(k.enterKey, 13);
    EXPECT_EQ(k.altKey, 32);
    EXPECT_EQ(k.highlightMark, '\x1e');
    EXPECT_EQ(k.keyMode, 'N');
    EXPECT_EQ(k.scanCodeTwelve, 0);
    EXPECT_EQ(k.scanCodeEleven, 0);
    EXPECT_EQ(k.borderTopLeft, 201);
    EXPECT_EQ(k.borderHorizontal, 205);
    EXPECT_EQ(k.borderTopRight, 187);
    EXPECT_EQ(k.borderVertical, 186);
    EXPECT_EQ(k.borderBottomLeft, 200);
    EXPECT_EQ(k.borderBottomRight, 188);
    EXPECT_EQ(k.flushKeys, 'Y');
    EXPECT_EQ(k.frameTerminator, '\x1a');
}

// Start-up opens the built files and the course's first frame is there.
TEST(Settings, StartUpOpensTheBuiltCourse) {
    kvtest::freshRunTime();
    const kvtest::Compiled c = kvtest::compileDirectory(KV_CONTENT_DIR);
    ASSERT_TRUE(c.ok) << c.diagnostics.text();
    const std::string dir = kvtest::makeTempDirectory();
    std::string error;
    ASSERT_TRUE(kvframes::writeCourseFiles(dir, "KV12", c.course, error)) << error;
    // Static storage lets the lambda below fill both variables without capturing anything.
    static std::string menu;
    static char mark;
    kv::startUp((dir + "/KV12").c_str(), [] {
        kv::readFrame(799);
        menu = kv::FrameBuffer;
        mark = kv::settings.highlightMark;
    });
    EXPECT_EQ(kvtest::takeOutput(), "");
    EXPECT_EQ(mark, '\x1e');
    EXPECT_NE(menu.find("MAIN MENU"), std::string::npos);
}

// One edit to the real text: from gives way to to, and words must then appear in the diagnostics.
struct Fault {
    const char* what;
    std::string from, to;
    const char* words;
};

TEST(Settings, MalformedSettingsAreRefused) {
    const std::string real = kvtest::realContent(course::kSettingsFile);
    const std::vector<Fault> faults = {
        {"missing", "keyMode: N\n", "", "the setting keyMode is missing"},
        {"unknown", "keyMode: N\n", "keyMode: N\nkeyColour: 3\n", "unknown field 'keyColour'"},
        {"twice", "keyMode: N\n", "keyMode: N\nkeyMode: N\n", "given twice"},
        {"number too big", "enterKey: 13", "enterKey: 1000", "-99 to 999"},
        {"two characters", "keyMode: N", "keyMode: NO", "one character"},
        {"print target", "printTarget: LPT", "printTarget: LPT1", "exactly three characters"},
        {"mark equals terminator", "highlightMark: code 30", "highlightMark: code 26", "must be different"},
        {"terminator is a line end", "frameTerminator: code 26", "frameTerminator: code 13", "may not be CR"},
    };
    for (const Fault& f : faults) {
        std::string text = real;
        // If from is no longer in settings.txt, find gives npos and replace throws, so a stale
        // case fails instead of testing unspoiled text.
        text.replace(text.find(f.from), f.from.size(), f.to);
        course::CourseSettings s;
        course::Diagnostics d;
        EXPECT_FALSE(course::parseSettings("settings.txt", text, s, d)) << f.what;
        EXPECT_NE(d.text().find(f.words), std::string::npos) << f.what << "\n" << d.text();
    }
}

}  // namespace
