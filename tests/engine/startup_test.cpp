#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "course/course.h"
#include "engine/settings.h"
#include "platform/files.h"
#include "platform/video.h"
#include "runtime/commands.h"
#include "screen/keyboard.h"
#include "screen/screen_state.h"
#include "support/test_support.h"

using namespace kv;

namespace {

// A course directory with the three files; `settings` is the whole CFG.
struct Course {
    // Must stay declared before `base`: members are initialised in declaration order, and `base`
    // is built from this path.
    std::string directory = kvtest::makeTempDirectory();
    std::string base = directory + "/COURSE";
    // Writes the .CFG byte for byte, so a test can pass a short, long or empty one, and a single
    // frame, number 0, with the text "hello".
    explicit Course(const std::string& settings = kvtest::settingsRecord()) {
        kvtest::writeFile(base + ".CFG", settings);
        kvtest::writeFrameFiles(base, {"hello"});
    }
};

// Runs start-up; the end of the program comes back as its status.
int runStartUp(const std::string& base, CourseProgram course) {
    // Under the test host the end of the program arrives as a ProgramEnded exception, which
    // unwinds out of the course program and startUp to this point.
    try {
        startUp(base.c_str(), course);
    } catch (const kvtest::ProgramEnded& ended) {
        return ended.status;
    }
    return -1;  // start-up returned: the course program returned
}

// Text memory holds two bytes a cell, the character at the even offset and its attribute at the
// odd one; 80 x 25 cells make 4000 bytes. Only characters are changed here.
void fillScreenWith(char c) {
    for (std::size_t i = 0; i < 4000; i += 2) pc::cgaMemory()[i] = static_cast<std::uint8_t>(c);
}

// Checks both bytes of each cell, so a clear that blanked the characters but left another
// attribute would fail.
bool screenIsBlankWithNormalAttribute() {
    for (std::size_t i = 0; i < 4000; i += 2)
        if (pc::cgaMemory()[i] != ' ' || pc::cgaMemory()[i + 1] != 7) return false;
    return true;
}

TEST(StartUp, AFailedOpenNamesTheFileAndEndsBeforeTheScreenIsTouched) {
    struct Case {
        const char* missing;  // extension removed from the course
        const char* named;
    } cases[] = {{".CFG", ".CFG"}, {".FRM", ".FRM"}, {".IND", ".IND"}};
    // Each round builds a new Course, so exactly one of the three files is missing and the other
    // two cannot be the cause of the failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        kvtest::freshRunTime();
        Course course;
        ::unlink((course.base + c.missing).c_str());
        // A marker that clearing the screen would wipe out; finding it afterwards shows that
        // start-up gave up first.
        fillScreenWith('Z');
        // A null course program will do, because start-up has to end before it would call one.
        EXPECT_EQ(runStartUp(course.base, nullptr), kExitOpenFailed);
        EXPECT_EQ(kvtest::takeOutput(), "\nUnable to open " + course.base + c.named);
        EXPECT_EQ(pc::cgaMemory()[0], 'Z');
    }
}

TEST(StartUp, BaseNamesAreRefusedWhenTheyCannotNameTheFiles) {
    kvtest::freshRunTime();
    // With an empty base the path is the bare extension, which is why the message names just
    // ".CFG".
    EXPECT_EQ(runStartUp("", nullptr), kExitOpenFailed);
    EXPECT_EQ(kvtest::takeOutput(), "\nUnable to open .CFG");

    // Eleven characters do not fit the name buffers even where the files exist.
    Course course;
    // The files are really created under this name, so the refusal can come only from the length
    // of the name and not from a failed open.
    const std::string longBase = course.directory + "/ELEVENCHARS";
    kvtest::writeFile(longBase + ".CFG", kvtest::settingsRecord());
    kvtest::writeFrameFiles(longBase, {"x"});
    EXPECT_EQ(runStartUp(longBase, nullptr), kExitOpenFailed);
    EXPECT_EQ(kvtest::takeOutput(), "\nUnable to open " + longBase + ".CFG");

    // A directory or a pipe where a course file should be is not opened.
    ::unlink((course.base + ".CFG").c_str());
    ::mkdir((course.base + ".CFG").c_str(), 0755);
    // The path exists but is a directory, so a test for existence alone would not be enough to
    // pass it.
    EXPECT_EQ(runStartUp(course.base, nullptr), kExitOpenFailed);
    ::unlink((course.base + ".FRM").c_str());
    ::mkfifo((course.base + ".FRM").c_str(), 0644);
    // Asked of openFile directly, since start-up would already stop at the .CFG directory. An
    // ordinary blocking open of a pipe for reading waits for a writer, so returning -1 at once
    // also keeps the run from hanging.
    EXPECT_EQ(pc::openFile((course.base + ".FRM").c_str()), -1);
}

// Runs inside startUp, so it sees the state before any course statement has changed it. It ends
// with status 1, which tells the calling test that these checks were reached.
CourseProgram courseThatLooks = [] {
    // What the course finds when its first statement runs.
    EXPECT_EQ(pc::videoState().cursorFirst, pc::kCursorHidden);
    EXPECT_EQ(pc::videoState().cursorLast, 13);
    EXPECT_EQ(pc::videoState().cursorRow, 0);
    EXPECT_TRUE(screenIsBlankWithNormalAttribute());
    EXPECT_EQ(ModeLetter, 'T');
    EXPECT_EQ(inputCursorEndLine, 7);
    // The test declares LEFT before start-up, so a count of 0 here shows that the table was
    // emptied.
    EXPECT_EQ(symbolCount, 0);
    // No open call is needed first: start-up has the frame files ready by the time the course
    // runs.
    readFrame(0);
    EXPECT_STREQ(FrameBuffer, "hello");
    ENDRUN("1");
};

TEST(StartUp, ClearsTheScreenOpensTheFramesAndRunsTheCourse) {
    kvtest::freshRunTime();
    Course course;
    fillScreenWith('Z');
    DCLNUM(100, "0,1,LEFT");  // start-up empties the table
    EXPECT_EQ(runStartUp(course.base, courseThatLooks), 1);
    EXPECT_EQ(kvtest::takeOutput(), "");
    // ENDRUN: text mode, a normal cursor, the frame files closed.
    EXPECT_EQ(pc::getVideoMode(), 3);
    EXPECT_EQ(pc::videoState().cursorFirst, 7);
    EXPECT_EQ(pc::videoState().cursorLast, 7);
    // The same call returned "hello" during the run; now it reports an error, because the files
    // behind it are closed.
    readFrame(0);
    EXPECT_EQ(kvtest::takeOutput(), "\nERROR, FRAME 0 NOT FOUND");
}

TEST(StartUp, ABaseNameMayCarryADirectoryAndDrivesMeanThatDirectory) {
    kvtest::freshRunTime();
    Course course;
    // The run comes first because the course name and directory asked for below are set by
    // start-up from the base path.
    EXPECT_EQ(runStartUp(course.base, [] { ENDRUN("1"); }), 1);
    EXPECT_EQ(std::string(courseName()), "COURSE");
    char path[256];
    // The drive prefix is dropped and the course directory takes its place; the name without a
    // drive below resolves the same way.
    ASSERT_TRUE(courseFilePath("B:PAGE1.PIC", path, sizeof path));
    EXPECT_EQ(std::string(path), course.directory + "/PAGE1.PIC");
    ASSERT_TRUE(courseFilePath("KOV9.CMP", path, sizeof path));
    EXPECT_EQ(std::string(path), course.directory + "/KOV9.CMP");
    // "PAGE1.PIC" alone needs nine characters and a NUL, so eight bytes cannot hold the path, and
    // the call reports failure instead of cutting it short.
    EXPECT_FALSE(courseFilePath("B:PAGE1.PIC", path, 8));
}

TEST(StartUp, EndrunExitsWithTheValueOfItsOperand) {
    struct Case {
        const char* operand;
        int status;
    } cases[] = {{"1", 1}, {"************", 0}, {"0", 0}, {"", 0}, {"258", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operand);
        kvtest::freshRunTime();
        Course course;
        static const char* operand;
        // Assigned apart from the declaration because a static's initialiser runs only once, and
        // later rounds would otherwise keep the first operand.
        operand = c.operand;
        EXPECT_EQ(runStartUp(course.base, [] { ENDRUN(operand); }), c.status);
    }
}

TEST(StartUp, NumericSettingsFollowTheNumberRule) {
    struct Case {
        const char* field;
        std::int16_t value;
    } cases[] = {{"013", 13}, {" 13", 13}, {"13 ", 13}, {"abc", 0}, {"-05", -5}, {"+7x", 7}, {"   ", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        std::string record = kvtest::settingsRecord();
        // Three bytes replace three, at 13 to 15 here and 46 to 48 below, so the record keeps its
        // 51 bytes and the other fields stay in place.
        record.replace(13, 3, c.field);  // enterKey
        record.replace(46, 3, c.field);  // borderBottomRight
        takeSettings(reinterpret_cast<const unsigned char*>(record.data()), 51);
        EXPECT_EQ(settings.enterKey, c.value);
        EXPECT_EQ(settings.borderBottomRight, c.value);
    }
}

TEST(StartUp, EverySettingIsTakenFromItsBytes) {
    // Positions count from 0: 'M' at 0, the reserved text at 1 to 6, the print target at 7 to 9,
    // three numbers at 10 to 18, '#' at 19, 'L' at 20, scan codes at 22 and 28, six border codes
    // at 31 to 48, 'N' at 49 and '~' at 50.
    const std::string record = "M123456LPT099013032#L 073   081201205187186200188N~";
    takeSettings(reinterpret_cast<const unsigned char*>(record.data()), 51);
    EXPECT_EQ(settings.displayType, 'M');
    EXPECT_STREQ(settings.reserved, "123456");
    EXPECT_TRUE(printsToPrinter());
    EXPECT_EQ(settings.demoDelay, 99);
    EXPECT_EQ(settings.enterKey, 13);
    EXPECT_EQ(settings.altKey, 32);
    EXPECT_EQ(settings.highlightMark, '#');
    EXPECT_EQ(settings.keyMode, 'L');
    EXPECT_EQ(settings.scanCodeTwelve, 73);
    EXPECT_EQ(settings.scanCodeEleven, 81);
    // Listed in record order. The six codes all differ, so two fields taken from each other's
    // bytes would show up.
    const std::int16_t border[] = {settings.borderTopLeft,  settings.borderHorizontal, settings.borderTopRight,
                                   settings.borderVertical, settings.borderBottomLeft, settings.borderBottomRight};
    const std::int16_t expected[] = {201, 205, 187, 186, 200, 188};
    EXPECT_TRUE(std::equal(std::begin(border), std::end(border), std::begin(expected)));
    EXPECT_EQ(settings.flushKeys, 'N');
    EXPECT_EQ(settings.frameTerminator, '~');
}

TEST(StartUp, ShortAndLongSettingsFiles) {
    // Missing bytes read as blanks: with the terminator itself a blank, frames
    // end at their first blank.
    kvtest::freshRunTime();
    // Twenty bytes cover positions 0 to 19, so the key mode at 20 is the first setting to be
    // missing.
    Course shortCourse(kvtest::settingsRecord().substr(0, 20));
    // Replaces the frames that Course wrote, this time ending them with a blank to match the
    // terminator this run will read.
    kvtest::writeFrameFiles(shortCourse.base, {"two words"}, ' ');
    EXPECT_EQ(runStartUp(shortCourse.base,
                         [] {
                             EXPECT_EQ(settings.keyMode, ' ');
                             EXPECT_EQ(settings.frameTerminator, ' ');
                             // The three missing bytes read as blanks, and a number field of
                             // blanks is 0.
                             EXPECT_EQ(settings.borderTopLeft, 0);
                             readFrame(0);
                             EXPECT_STREQ(FrameBuffer, "two");
                             ENDRUN("1");
                         }),
              1);

    // Bytes past the record are not read; an empty file is all blanks.
    Course longCourse(kvtest::settingsRecord('@') + "trailing bytes");
    EXPECT_EQ(runStartUp(longCourse.base,
                         [] {
                             EXPECT_EQ(settings.frameTerminator, '@');
                             ENDRUN("1");
                         }),
              1);
    Course emptyCourse("");
    EXPECT_EQ(runStartUp(emptyCourse.base,
                         [] {
                             EXPECT_EQ(settings.displayType, ' ');
                             ENDRUN("1");
                         }),
              1);
}

// Standard error (file descriptor 2) into a file for the life of the object.
class CapturedStandardError {
  public:
    CapturedStandardError() : path_(kvtest::makeTempDirectory() + "/stderr") {
        // Text still buffered from earlier goes to the old destination before the descriptor is
        // switched.
        std::fflush(stderr);
        // Keeps a second descriptor on the original standard error, the only way back once
        // descriptor 2 points at the file.
        saved_ = ::dup(2);
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~CapturedStandardError() { restore(); }
    // Ends the capture before reading, so the file is complete. Whatever is written to standard
    // error after the first call goes to the original destination and is not in the text.
    std::string text() {
        restore();
        return kvtest::readFileText(path_);
    }

  private:
    void restore() {
        // A value of -1 means already restored. This lets the destructor run after text() without
        // closing the saved descriptor twice.
        if (saved_ < 0) return;
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    std::string path_;
    int saved_ = -1;
};

// Uses lstat so that a symbolic link counts by itself, even a dangling one, where stat would
// follow it and report nothing there.
bool exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// Nothing writes the PrintStream, so start-up opens nothing for it: the file
// beside the course keeps what it held (or stays away), the printer file is
// not made, and a usable target is taken without a word.
TEST(StartUp, APrintTargetTouchesNoFile) {
    kvtest::freshRunTime();
    CapturedStandardError captured;
    {
        Course course(kvtest::settingsRecord('\x1a', "PRT"));
        kvtest::writeFile(course.base + ".PRT", "old contents");
        EXPECT_EQ(kvtest::runAsCourse(course.base, [] {}), 1);
        EXPECT_EQ(kvtest::readFileText(course.base + ".PRT"), "old contents");
    }
    {
        Course course(kvtest::settingsRecord('\x1a', "lpt"));  // lower case names a file
        EXPECT_EQ(kvtest::runAsCourse(course.base, [] { EXPECT_TRUE(checkPrintTarget()); }), 1);
        EXPECT_FALSE(exists(course.base + ".lpt"));
    }
    {
        Course course(kvtest::settingsRecord('\x1a', "LPT"));
        const std::string printer = course.directory + "/printer.txt";
        pc::setPrinterPath(printer.c_str());
        EXPECT_EQ(kvtest::runAsCourse(course.base, [] { EXPECT_TRUE(checkPrintTarget()); }), 1);
        pc::setPrinterPath(nullptr);
        EXPECT_FALSE(exists(printer));
    }
    EXPECT_EQ(captured.text(), "");
    EXPECT_EQ(kvtest::takeOutput(), "");
}

// A print target that could harm the course or reach outside its folder is a
// fault of the settings: one line on standard error naming the file and why,
// the run goes on, and no file is made, emptied or followed.
TEST(StartUp, APrintTargetThatCouldHarmTheCourseIsSaid) {
    const std::string course = "the extension of a file the course reads";
    const std::string notExtension = "is not a file name extension";
    struct Case {
        const char* name;
        std::string target;                        // bytes 7 to 9
        void (*prepare)(const std::string& base);  // before start-up
        std::string why;
    };
    static const auto outside = [](const std::string& base) { return base + "-outside"; };
    const Case cases[] = {
        {"the frame file", "FRM", nullptr, course},
        {"the frame file in lower case", "frm", nullptr, course},
        {"the index, mixed case", "InD", nullptr, course},
        {"the settings file", "CFG", nullptr, course},
        {"a picture", "PIC", nullptr, course},
        {"a compressed picture", "cmp", nullptr, course},
        {"blanks", "   ", nullptr, notExtension},
        {"a blank inside", "T T", nullptr, notExtension},
        {"a line feed", "\nTX", nullptr, notExtension},
        {"an escape", "\x1b[m", nullptr, notExtension},
        {"a NUL", std::string("T\0T", 3), nullptr, notExtension},
        {"DEL", "TX\x7f", nullptr, notExtension},
        {"a byte above 127", "T\xe9T", nullptr, notExtension},
        {"a path", "/..", nullptr, notExtension},
        {"a dot", "T.X", nullptr, notExtension},
        {"a wildcard", "T*X", nullptr, notExtension},
        {"a symbolic link out of the folder", "TXT",
         [](const std::string& base) {
             kvtest::writeFile(outside(base), "keep");
             ::symlink(outside(base).c_str(), (base + ".TXT").c_str());
         },
         "a symbolic link"},
        {"a dangling symbolic link", "TXT",
         [](const std::string& base) { ::symlink(outside(base).c_str(), (base + ".TXT").c_str()); }, "a symbolic link"},
        {"a hard link", "TXT",
         [](const std::string& base) {
             kvtest::writeFile(outside(base), "keep");
             ::link(outside(base).c_str(), (base + ".TXT").c_str());
         },
         "a file with other names"},
        {"a hard link to the frame file", "TXT",
         [](const std::string& base) { ::link((base + ".FRM").c_str(), (base + ".TXT").c_str()); },
         "a file the course reads"},
        {"a directory", "TXT", [](const std::string& base) { ::mkdir((base + ".TXT").c_str(), 0755); },
         "not a regular file"},
        {"a pipe", "TXT", [](const std::string& base) { ::mkfifo((base + ".TXT").c_str(), 0644); },
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::freshRunTime();
        Course course(kvtest::settingsRecord('\x1a', c.target));
        if (c.prepare != nullptr) c.prepare(course.base);
        const std::string frames = kvtest::readFileText(course.base + ".FRM");
        const std::string settingsFile = kvtest::readFileText(course.base + ".CFG");
        CapturedStandardError captured;
        EXPECT_EQ(kvtest::runAsCourse(course.base,
                                      [] {
                                          readFrame(0);
                                          EXPECT_STREQ(FrameBuffer, "hello");
                                      }),
                  1);
        const std::string warning = captured.text();
        EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
        EXPECT_EQ(warning.rfind("kvplay: printing is off: " + course.base + ".", 0), 0u) << warning;
        EXPECT_NE(warning.find(c.why), std::string::npos) << warning;
        for (const char control : {'\x1b', '\n', '\x7f'})
            EXPECT_EQ(warning.substr(0, warning.size() - 1).find(control), std::string::npos) << warning;
        // Nothing of the course and nothing outside it was touched.
        EXPECT_EQ(kvtest::readFileText(course.base + ".FRM"), frames);
        EXPECT_EQ(kvtest::readFileText(course.base + ".CFG"), settingsFile);
        if (exists(outside(course.base))) {
            EXPECT_EQ(kvtest::readFileText(outside(course.base)), "keep");
        }
        for (const auto& entry : std::filesystem::directory_iterator(course.directory)) {
            const std::string file = entry.path().filename();
            EXPECT_TRUE(file == "COURSE.CFG" || file == "COURSE.FRM" || file == "COURSE.IND" ||
                        file == "COURSE-outside" || file == "COURSE.TXT")
                << file;
        }
        EXPECT_EQ(kvtest::takeOutput(), "");
    }
}

// Settings files of 0 and 1 byte leave blanks in the print target: said once,
// and no file of blanks appears beside the course.
TEST(StartUp, AShortSettingsFileMakesNoPrintFileOfBlanks) {
    for (const std::string record : {"", "C"}) {
        SCOPED_TRACE(record.size());
        kvtest::freshRunTime();
        Course course(record);
        CapturedStandardError captured;
        EXPECT_EQ(kvtest::runAsCourse(course.base, [] {}), 1);
        EXPECT_FALSE(exists(course.base + ".   "));
        const std::string warning = captured.text();
        EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
        EXPECT_NE(warning.find("(bytes 20 20 20)"), std::string::npos) << warning;
    }
}

// What a run of the built course showed, said and sounded.
struct Played {
    std::vector<std::string> screens;
    std::string output;
    std::vector<std::pair<int, int>> tones;
    bool operator==(const Played&) const = default;
};

// Plays the built course with `keys` (bytes, and 0 then a scan code for an
// extended key) until they run out.
Played playCourse(const std::string& keys) {
    kvtest::RecordingHost& host = kvtest::freshRunTime();
    host.keepScreens = true;
    host.script = keys;
    runStartUp(KV_COURSE_BUILT, course::courseMain);
    Played played{std::move(host.screens), kvtest::takeOutput(), std::move(host.tones)};
    host.keepScreens = false;
    host.script.clear();
    return played;
}

// Whatever a run leaves behind (variables and responses, bound keys, the
// Position Stack, the Long Stack, a picture, a window, frames), the next run
// in the same process starts as the first did: the same keys show the same
// screens, write the same output and sound the same tones.
TEST(StartUp, ASecondRunInOneProcessShowsWhatTheFirstShowed) {
    const std::string F2 = std::string(1, '\0') + '\x3c', F4 = std::string(1, '\0') + '\x3e';
    // F2, bound to nothing, is refused with a beep; then into the timed test:
    // answers, a jump to a question, sections handed in.
    const std::string timed = F2 + "2\rA\rB\r7\rC\r\rD\r" + F4 + "E\rA\r" + F4 + "B\r";
    // The practice of a section, with its verdicts and explanations.
    const std::string practice = "1\r3\rA\r\r\rB\r\r\r";
    const Played first = playCourse(timed);
    ASSERT_GT(first.screens.size(), 10u);
    ASSERT_FALSE(first.tones.empty());
    const Played other = playCourse(practice);
    ASSERT_GT(other.screens.size(), 3u);
    EXPECT_EQ(playCourse(timed), first);

    // A run that fills every table and ends in the middle of things.
    kvtest::freshRunTime();
    kvtest::runAsCourse(KV_COURSE_BUILT, [] {
        for (int n = 0; n < 100; ++n) DCLNUM(100, ("-9,9,V" + std::to_string(n)).c_str());
        for (const char* key : {"F1,A", "F2,B", "F3,C", "F5,D"}) FUNKEY(key);
        for (int n = 0; n < 10; ++n) pushPosition(n + 1);
        COMPUT("V0,1,2,3,4,5");
        SCREEN("H");
        PICTUR("\"B:PAGE1.PIC\",H");
        WINDOW("3,3,20,70,1,7,Y");
        GETFRM("V1,799");
    });
    EXPECT_EQ(playCourse(timed), first);
    EXPECT_EQ(playCourse(practice), other);
}

// The whole way through in a child process of its own, on the host that writes
// to file descriptor 1: declarations, arithmetic, conditions, strings, frames,
// messages and the exit status.
void statementSequence() {
    DCLNUM(100, "-32000,32000,X,ITEM,REMAIN");
    DCLSTR(100, 2000, "4,S,KEY,NULL");
    DCLSTR(100, 2000, "47,KEYSTR,TEMPAR");
    // KEYSTR becomes "ABCDE". With ITEM at 3, SUBSTR then takes position 3 to 3, so KEY is "C",
    // the same text as S.
    GETFRM("KEYSTR,0");
    SETNUM("3,ITEM");
    SUBSTR("KEY,KEYSTR,ITEM,ITEM");
    SETSTR("S,\"C\"");
    // Puts "C" at position 3 of TEMPAR without touching positions 1 and 2, so the variable still
    // reads as empty.
    OVLSTR("TEMPAR,S,ITEM");
    // Operators follow their operands: 3 * 100 = 300, 1800 - 300 = 1500, 1500 / 60 = 25, 25 + 1 =
    // 26, the value the next condition expects.
    COMPUT("REMAIN,1800,ITEM,100,*,-,60,/,1,+");
    if (IFTEST(2, "S,=,KEY,&,REMAIN,=,26,&,TEMPAR,=,NULL")) INCNUM("X");  // TEMPAR's first byte is still NUL
    COMPUT("X,32001");                                                    // out of range: a message, X unchanged
    GETFRM("S,[1]1");
    // Reads position 3 although TEMPAR starts with a NUL, and gets back the "C" that OVLSTR left
    // there.
    SUBSTR("KEY,TEMPAR,3,3");
    // True only if every step before it worked: S is "250" from frame 1, X was raised once to 1
    // and not changed by the refused 32001, and KEY is "C". Otherwise the run ends with 0.
    if (IFTEST(2, "S,=,\"250\",&,X,=,1,&,KEY,=,\"C\"")) ENDRUN("1");
    ENDRUN("0");
}

TEST(StartUp, AStatementSequenceRunsEndToEndInItsOwnProcess) {
    Course course;
    kvtest::writeFrameFiles(course.base, {"ABCDE", "@200@@250@"});
    int pipeEnds[2];
    // Created before the fork so that both processes hold its ends.
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        // Replaces the host the tests use, so output goes to descriptor 1, now the pipe, and
        // ENDRUN really ends the process. Status 99 below would mean that startUp returned.
        pc::setHost(pc::nullHost());
        startUp(course.base.c_str(), statementSequence);
        ::_exit(99);
    }
    ::close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    // Reads until the end of the pipe, which comes only when no process holds a write end; hence
    // the parent closes its own first. Draining it before waitpid also means the child cannot
    // block on a full pipe.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, got);
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The status value has meaning only after a normal exit, so a child killed by a signal stops
    // the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The whole output is this one message: 32001 lies above the declared limit of 32000, and the
    // other statements print nothing.
    EXPECT_EQ(output, "\nCOMPUT ERROR, illegal value, X =32001");
}

}  // namespace
