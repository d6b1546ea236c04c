// The course's files at fault, one at a time, under the whole walkthrough: a
// file that is missing, that cannot be read, that is empty or that is cut off
// half way. The three files opened at start-up end the run at once with the
// file's name; everything else is met and survived on the way.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/e2e/e2e_flows.h"
#include "tests/e2e/e2e_test.h"

namespace e2e {
namespace {

enum class Fault { Missing, Unreadable, Empty, CutInHalf };

const char* describe(Fault fault) {
    switch (fault) {
        case Fault::Missing: return "missing";
        case Fault::Unreadable: return "unreadable";
        case Fault::Empty: return "empty";
        case Fault::CutInHalf: return "cut in half";
    }
    return "";
}

// A copy of the fixture course with `file` at fault; returns its BASE.
std::string courseWith(const TempDir& dir, const std::string& file, Fault fault) {
    namespace fs = std::filesystem;
    const fs::path from = fs::path(fixtureBase()).parent_path();
    fs::copy(from, dir.path(), fs::copy_options::recursive);
    const fs::path path = fs::path(dir.path()) / file;
    const auto size = fs::file_size(path);
    switch (fault) {
        case Fault::Missing: fs::remove(path); break;
        // A directory in the file's place: it opens, but no byte can be read
        // from it, whoever runs the test (permissions do not stop root).
        case Fault::Unreadable:
            fs::remove(path);
            fs::create_directory(path);
            break;
        case Fault::Empty: fs::resize_file(path, 0); break;
        case Fault::CutInHalf: fs::resize_file(path, size / 2); break;
    }
    return (fs::path(dir.path()) / fs::path(fixtureBase()).filename()).string();
}

void expectOrderlyEnd(const Played& run) {
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0);
    EXPECT_TRUE(run.status == kStatusF10 || run.status == kStatusMenuEnd || run.status == kStatusOpenFailed ||
                run.status == kStatusEndOfInput)
        << "status " << run.status << "\n"
        << run.err;
}

constexpr Fault kFaults[] = {Fault::Missing, Fault::Unreadable, Fault::Empty, Fault::CutInHalf};

TEST(CourseFiles, TheFilesOpenedAtStartUp) {
    const std::string name = std::filesystem::path(fixtureBase()).filename().string();
    for (const char* extension : {".CFG", ".FRM", ".IND"}) {
        for (Fault fault : kFaults) {
            SCOPED_TRACE(std::string(extension) + " " + describe(fault));
            TempDir dir;
            const std::string base = courseWith(dir, name + extension, fault);
            const Played run = play(walkthroughScript(), 0, base, false);
            expectOrderlyEnd(run);
            if (fault == Fault::Missing || fault == Fault::Unreadable) {
                EXPECT_EQ(run.status, kStatusOpenFailed);
                EXPECT_EQ(run.out, "\nUnable to open " + base + extension);
            }
        }
    }
}

// The six sheets left empty, then every question of every section in review,
// so that every figure is drawn; back to the main menu and out. (The sheets'
// second page is not reached: the walkthrough answers every question.)
std::string everyFigure() {
    std::string script = timedTest(noResponses()) + entry("3");
    for (int section = 1; section <= 6; ++section) script += entry(std::to_string(section)) + repeat(ENTER, 100);
    return script + entry("0") + entry("0") + entry("0");
}

// Pictures are opened as the course reaches them: one that cannot be opened
// is named and the course goes on; one that is short leaves the rest of the
// picture to what the buffer held. Either way the run still ends at the main
// menu.
TEST(CourseFiles, PicturesMetOnTheWay) {
    const struct {
        const char* file;
        std::string script;
    } cases[] = {{"PAGE1.PIC", walkthroughScript()},
                 {"PAGE2.PIC", walkthroughScript()},
                 {"KOV27.CMP", everyFigure()},
                 {"KOV27A.CMP", everyFigure()},
                 {"KOV9.CMP", everyFigure()}};
    for (const auto& [file, script] : cases) {
        for (Fault fault : kFaults) {
            SCOPED_TRACE(std::string(file) + " " + describe(fault));
            TempDir dir;
            const Played run = play(script, 0, courseWith(dir, file, fault), false);
            expectOrderlyEnd(run);
            EXPECT_EQ(run.status, kStatusMenuEnd);
            const std::string message = std::string("Unable to open B:") + file + "\n";
            if (fault == Fault::Missing || fault == Fault::Unreadable) {
                ASSERT_FALSE(run.out.empty());
                std::string rest = run.out;  // nothing but that message, once for each time it is shown
                while (rest.compare(0, message.size(), message) == 0) rest.erase(0, message.size());
                EXPECT_EQ(rest, "");
            } else {
                EXPECT_EQ(run.out, "");
            }
        }
    }
}

// A settings file whose print target would name a course file, a blank name
// or a link out of the course's folder: the player says once that printing is
// off, touches no file, and the course plays the same on the next run.
TEST(CourseFiles, APrintTargetNeverEmptiesACourseFileOrFollowsALink) {
    namespace fs = std::filesystem;
    const std::string name = fs::path(fixtureBase()).filename().string();
    const std::string record = fixture::settingsRecord();
    const struct {
        const char* what;
        std::string settings;
        bool linkOut;  // <name>.TXT is a symbolic link to a file outside
    } cases[] = {
        {"the frame file", record.substr(0, 7) + "FRM" + record.substr(10), false},
        {"the index in lower case", record.substr(0, 7) + "ind" + record.substr(10), false},
        {"the settings file", record.substr(0, 7) + "CfG" + record.substr(10), false},
        {"a picture", record.substr(0, 7) + "PIC" + record.substr(10), false},
        {"a link out of the folder", record.substr(0, 7) + "TXT" + record.substr(10), true},
        {"a settings file of one byte", "C", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, elsewhere;
        fs::copy(fs::path(fixtureBase()).parent_path(), dir.path(), fs::copy_options::recursive);
        const std::string base = (fs::path(dir.path()) / name).string();
        writeWholeFile(base + ".CFG", c.settings);
        const std::string outside = elsewhere.path() + "/keep.txt";
        writeWholeFile(outside, "not the course's");
        if (c.linkOut) fs::create_symlink(outside, base + ".TXT");
        std::vector<std::string> before;
        for (const auto& entry : fs::directory_iterator(dir.path())) before.push_back(readWholeFile(entry.path()));
        for (int run = 1; run <= 2; ++run) {
            const Played played = play(entry("0"), 0, base);
            EXPECT_EQ(played.status, kStatusMenuEnd) << played.err;
            EXPECT_EQ(played.out, "");
            EXPECT_EQ(played.err.rfind("kvplay: printing is off: " + base + ".", 0), 0u) << played.err;
            EXPECT_EQ(std::count(played.err.begin(), played.err.end(), '\n'), 1) << played.err;
            // The main menu's frame is read (cut at its first blank where the
            // settings leave the terminator a blank).
            ASSERT_FALSE(played.screens.empty());
            EXPECT_NE(played.screens.front().find("FRAME"), std::string::npos);
        }
        std::vector<std::string> after;
        for (const auto& entry : fs::directory_iterator(dir.path())) after.push_back(readWholeFile(entry.path()));
        EXPECT_EQ(after, before);  // the same files, none new, none emptied
        EXPECT_EQ(readWholeFile(outside), "not the course's");
    }
}

}  // namespace
}  // namespace e2e
