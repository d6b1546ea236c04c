// The journal of keys, looks and clock readings: its format judged byte by
// byte (cut, flipped, foreign), its replay (unseen, silent, never waiting, the
// clock going on from the last time it holds), and the native file's life (set
// aside, finished, locked).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/journal.h"
#include "platform/journal_file.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/speaker.h"
#include "platform/status.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A host that hands out scripted keys, one a wait, and counts what it is asked.
class ScriptHost final : public pc::Host {
  public:
    std::string keys;
    std::size_t nextKey = 0;
    // With 0 a key comes at every wait; with 1000 the waits numbered 1 to 1000 bring nothing and
    // wait 1001 brings the key.
    int emptyWaits = 0;  // waits that come back with no key before each one that brings a key
    int presents = 0, waits = 0, sleeps = 0, tones = 0, polls = 0;
    std::string output;

    void writeOutput(const char* bytes, std::size_t count) override { output.append(bytes, count); }
    void present() override { ++presents; }
    void sleep(int) override { ++sleeps; }
    bool waitForKey() override {
        ++waits;
        // False tells the caller that the input has ended, which readKey then reports as -1. It
        // differs from a wake without a key, which returns true.
        if (nextKey >= keys.size()) return false;
        if (waits % (emptyWaits + 1) != 0) return true;  // woken, but no key yet
        pc::pushKey(static_cast<std::uint8_t>(keys[nextKey++]));
        return true;
    }
    void pollInput() override { ++polls; }
    void tone(int, int) override { ++tones; }
    // Thrown rather than exiting, so that a test can catch the end of the program and look at its
    // status and at the journal.
    void endProgram(int status) override { throw kvtest::ProgramEnded(status); }
};

// Keeps in memory what the journal would write to a file, along with the size and durability of
// each append, so tests can judge both the bytes and the moments of syncing.
struct MemorySink {
    Bytes bytes;
    std::vector<std::pair<std::size_t, bool>> appends;  // (count, durable)
    // When set, an append fails before anything is stored, so the bytes stay as they were.
    bool refuse = false;
    // Stays at -1 until the journal reports a normal end, so -1 in a test means that the finish
    // call did not come.
    int finishedStatus = -1;

    // The callbacks are plain functions that get this object back through their first argument.
    // The sink holds its address, so the object must stay in place for as long as the journal may
    // call it.
    pc::JournalSink sink() {
        return pc::JournalSink{[](void* self, const std::uint8_t* b, std::size_t n, bool durable) {
                                   auto& s = *static_cast<MemorySink*>(self);
                                   if (s.refuse) return false;
                                   s.bytes.insert(s.bytes.end(), b, b + n);
                                   s.appends.emplace_back(n, durable);
                                   return true;
                               },
                               [](void* self, int status) { static_cast<MemorySink*>(self)->finishedStatus = status; },
                               this};
    }
};

// CRC-32 as the journal chains it, continued from `crc`.
std::uint32_t crcAfter(std::uint32_t crc, const Bytes& bytes) {
    crc = ~crc;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// The identity that both the recording and the checks use by default; a test of a foreign journal
// changes a fresh copy. Each course file is given as its size followed by its checksum.
pc::JournalIdentity identity() {
    pc::JournalIdentity id;
    id.course = "KV12";
    id.cfg = {51, 0x11111111};
    id.frm = {90000, 0x22222222};
    id.ind = {7200, 0x33333333};
    id.player = "kvplay 0.1.0";
    return id;
}

const pc::DateTime kStart{2026, 1, 5, 9, 0, 0, 0};

// Gives each test a scripted host, an empty key queue and a virtual clock at kStart. The journal,
// the host and the clock are global to the player, so both ends of a test must put them in a known
// state.
class Journal : public ::testing::Test {
  protected:
    ScriptHost host;
    void SetUp() override {
        // Closed before the host is set: a running journal stands in for the host and gives the
        // former one back when it ends, which must not undo the next line.
        pc::closeJournal();
        pc::setHost(host);
        pc::clearKeys();
        pc::useVirtualClock(kStart);
    }
    void TearDown() override {
        pc::closeJournal();
        pc::useHostClock();
        // The scripted host is a member of the fixture and dies with it, so the global must stop
        // pointing to it here.
        pc::setHost(pc::nullHost());
    }

    // A session: each character of `events` is a key read ('k'), a clock
    // reading ('c') or a look for a waiting key ('w'); the clock moves a second
    // before each. Returns the values the program saw, one a line.
    std::string play(const std::string& events) {
        // The values are gathered as text so that a recorded run and its replay can be compared
        // with a single string comparison.
        std::string seen;
        for (char e : events) {
            // The step is in hundredths, so the events of "ck" fall at 09:00:01 and 09:00:02 when
            // the clock starts at kStart.
            pc::advanceVirtualClock(100);
            if (e == 'k') seen += "key " + std::to_string(pc::readKey()) + "\n";
            if (e == 'w') seen += "look " + std::to_string(pc::keyAvailable()) + "\n";
            if (e == 'c') {
                const pc::DateTime t = pc::getDateTime();
                seen += "clock " + std::to_string(t.minute) + ":" + std::to_string(t.second) + "\n";
            }
        }
        return seen;
    }

    // The bytes of a recorded session, and what it saw.
    Bytes record(const std::string& keys, const std::string& events, std::string* seen = nullptr) {
        MemorySink memory;
        host.keys = keys;
        // Rewound so that one test can record several sessions, each from its first key.
        host.nextKey = 0;
        // The start time is kStart whatever the virtual clock shows, so two recordings made at
        // different hours still carry the same start.
        EXPECT_TRUE(pc::startJournal(identity(), kStart, memory.sink()));
        const std::string s = play(events);
        if (seen != nullptr) *seen = s;
        // Must come before the return, because the sink points to the local memory object.
        pc::closeJournal();
        pc::setHost(host);
        return memory.bytes;
    }

    // The header's own length is a 16-bit number at bytes 10 and 11, low byte first: 0x2C, 0x01
    // would mean 300.
    static std::size_t headerLength(const Bytes& b) { return b[10] | b[11] << 8; }
    // The offsets where records start, and the end.
    static std::vector<std::size_t> recordStarts(const Bytes& b) {
        std::vector<std::size_t> starts;
        // The byte after a record's type is the length of its contents, and 6 more bytes go with
        // each record: a key's record with 9 bytes of contents takes 15. The walk does no
        // checking, so it is only for whole journals recorded here.
        for (std::size_t at = headerLength(b); at < b.size(); at += 6 + b[at + 1]) starts.push_back(at);
        // With the end added, a session of two records gives three offsets, and each record runs
        // from one offset to the next.
        starts.push_back(b.size());
        return starts;
    }
    static pc::JournalCheck check(const Bytes& b) { return pc::checkJournal(b.data(), b.size(), identity()); }
};

TEST_F(Journal, RecordsEveryKeyLookAndReadingInOrderAndSyncsOnlyForKeys) {
    MemorySink memory;
    host.keys = "AB";
    ASSERT_TRUE(pc::startJournal(identity(), kStart, memory.sink()));
    play("cwkck");
    // The header, then reading, look, key, reading, key: one append each, and
    // only the header and the keys wait for the disk.
    ASSERT_EQ(memory.appends.size(), 6u);
    // In the order of the appends: header, reading, look, key, reading, key.
    const std::vector<bool> durable = {true, false, false, true, false, true};
    for (std::size_t i = 0; i < durable.size(); ++i) EXPECT_EQ(memory.appends[i].second, durable[i]) << i;
    const pc::JournalCheck c = check(memory.bytes);
    EXPECT_EQ(c.state, pc::JournalState::Resumable) << c.problem;
    EXPECT_EQ(c.keys, 2);
    EXPECT_EQ(c.readings, 2);
    EXPECT_EQ(c.looks, 1);
    // Equal lengths mean that the check dropped nothing from the end.
    EXPECT_EQ(c.wholeBytes, memory.bytes.size());
    EXPECT_EQ(c.course, "KV12");
    EXPECT_EQ(c.started.hour, 9);
}

TEST_F(Journal, AKeyWaitThatWakesWithoutAKeyAddsNothing) {
    // A long wait for a key: the host wakes a thousand times before the key.
    MemorySink memory;
    host.keys = "X";
    host.emptyWaits = 1000;
    ASSERT_TRUE(pc::startJournal(identity(), kStart, memory.sink()));
    EXPECT_EQ(pc::readKey(), 'X');
    // The thousand empty waits and the one that brought the key.
    EXPECT_EQ(host.waits, 1001);
    EXPECT_EQ(memory.appends.size(), 2u);  // the header and the key
}

TEST_F(Journal, ReplayGivesWhatTheRunSawUnseenAndThenGoesOnLive) {
    std::string seen;
    // The length is given because the keys include a zero byte, at which a plain literal would
    // end. Seven events put the last key at 09:00:07.
    const Bytes bytes = record(std::string("AB\0;", 4), "ckwckkk", &seen);
    pc::clearKeys();
    // Assigning in place clears the counters and keeps the address, so the host already set stays
    // valid.
    host = ScriptHost{};
    host.keys = "Z";
    MemorySink memory;
    // The sink starts with the old bytes because a resumed journal only appends; the check at the
    // end of the test then sees the old and new records as one file.
    memory.bytes = bytes;
    std::string problem;
    pc::useVirtualClock(pc::DateTime{2030, 6, 1, 12, 0, 0, 0});  // the clock would say otherwise
    ASSERT_TRUE(pc::resumeJournal(bytes.data(), bytes.size(), identity(), memory.sink(), problem)) << problem;
    EXPECT_TRUE(pc::journalReplaying());
    // A tone and a wait are not records in the journal, yet during a replay they must pass without
    // reaching the host.
    pc::speakerTone(50, 1000);
    pc::waitHundredths(500);
    const std::string replayed = play("ckwckkk");
    EXPECT_EQ(replayed, seen);
    // The replay ends by itself once the last record has been used.
    EXPECT_FALSE(pc::journalReplaying());
    // Nothing was shown, asked, waited for or sounded during the replay.
    EXPECT_EQ(host.presents, 0);
    EXPECT_EQ(host.waits, 0);
    EXPECT_EQ(host.polls, 0);
    EXPECT_EQ(host.sleeps, 0);
    EXPECT_EQ(host.tones, 0);
    // Live now: the clock goes on from the last time recorded (the last key),
    // the screen is shown before the wait, and the journal grows on.
    const pc::DateTime now = pc::getDateTime();
    EXPECT_EQ(now.year, 2026);
    // The seventh event was recorded at 09:00:07. The clock set to 2030 above has no say in it.
    EXPECT_EQ(now.minute * 60 + now.second, 7);
    EXPECT_EQ(pc::readKey(), 'Z');
    EXPECT_EQ(host.presents, 1);
    const pc::JournalCheck c = check(memory.bytes);
    EXPECT_EQ(c.state, pc::JournalState::Resumable) << c.problem;
    // Four keys from the recording and the live Z; likewise two readings and the live one.
    EXPECT_EQ(c.keys, 5);
    EXPECT_EQ(c.readings, 3);
}

TEST_F(Journal, OnTheHostClockTheTimeBetweenTheStopAndTheResumeDoesNotCount) {
    const Bytes bytes = record("A", "ck");  // a key at 09:00:02 in 2026
    pc::useHostClock();
    MemorySink memory;
    memory.bytes = bytes;
    std::string problem;
    ASSERT_TRUE(pc::resumeJournal(bytes.data(), bytes.size(), identity(), memory.sink(), problem));
    // This reading and the key after it use up the two recorded events, in the order in which they
    // were recorded; only the reading after them is live.
    pc::getDateTime();
    pc::readKey();
    const pc::DateTime now = pc::getDateTime();  // live: the host's clock, moved back
    EXPECT_EQ(now.year, 2026);
    EXPECT_EQ(now.month, 1);
    EXPECT_EQ(now.day, 5);
    EXPECT_EQ(now.hour, 9);
    EXPECT_EQ(now.minute, 0);
    // The host's clock really runs from the replayed key on, so half a second is allowed: 200 to
    // 250 hundredths past the minute.
    EXPECT_LE(now.second * 100 + now.hundredths, 2 * 100 + 50);
    EXPECT_GE(now.second * 100 + now.hundredths, 2 * 100);
}

// While the course waits, the host calls whileWaiting about once a second: the
// journal keeps the clock every 10 seconds, never read by the course, and a
// resumed clock goes on from the latest of those and the last reading.
TEST_F(Journal, TheClockKeptWhileWaitingGivesBackAtMostTenSeconds) {
    MemorySink memory;
    host.keys = "A";
    ASSERT_TRUE(pc::startJournal(identity(), kStart, memory.sink()));
    pc::readKey();  // at 09:00:00
    // 35 seconds of reading without a key, one call a second; then killed.
    for (int second = 1; second <= 35; ++second) {
        pc::advanceVirtualClock(100);
        pc::whileWaiting();
    }
    std::vector<int> types;
    for (std::size_t at = headerLength(memory.bytes); at < memory.bytes.size(); at += 6 + memory.bytes[at + 1])
        types.push_back(memory.bytes[at]);
    EXPECT_EQ(types, (std::vector<int>{1, 5, 5, 5}));  // the key, then the clock at 10, 20 and 30 s
    EXPECT_EQ(memory.appends.back(), (std::pair<std::size_t, bool>{14, false}));  // never synced
    pc::closeJournal();

    // The replay skips them; the clock goes on from 09:00:30, not 09:00:00.
    host = ScriptHost{};
    host.keys = "B";
    pc::useVirtualClock(pc::DateTime{2030, 6, 1, 12, 0, 0, 0});
    std::string problem;
    ASSERT_TRUE(pc::resumeJournal(memory.bytes.data(), memory.bytes.size(), identity(), memory.sink(), problem))
        << problem;
    EXPECT_EQ(pc::readKey(), 'A');
    EXPECT_FALSE(pc::journalReplaying());
    const pc::DateTime now = pc::clockNow();
    EXPECT_EQ(now.hour * 3600 + now.minute * 60 + now.second, 9 * 3600 + 30);
    const pc::JournalCheck c = check(memory.bytes);
    EXPECT_EQ(c.stopped.second, 30);
    EXPECT_EQ(c.keys, 1);

    // With no journal kept, waiting costs nothing.
    pc::closeJournal();
    const std::size_t size = memory.bytes.size();
    pc::advanceVirtualClock(6000);
    pc::whileWaiting();
    EXPECT_EQ(memory.bytes.size(), size);
}

// F10 (any end but the main menu's exit) leaves the session: the key that
// ended it is withdrawn, and a resume waits for that key again.
TEST_F(Journal, AnEndThatIsNotTheMainMenusExitLeavesTheSession) {
    MemorySink memory;
    host.keys = std::string("AB\0D", 4);  // two keys, then F10 (0, 68)
    host.keys[3] = 68;
    ASSERT_TRUE(pc::startJournal(identity(), kStart, memory.sink()));
    pc::readKey();
    pc::readKey();
    pc::keyAvailable();
    pc::readKey();
    pc::readKey();  // the F10's two bytes
    EXPECT_THROW(pc::endProgram(0), kvtest::ProgramEnded);
    EXPECT_EQ(pc::journalEnd(), pc::JournalEnd::Left);
    EXPECT_EQ(pc::journalKeys(), 2);
    EXPECT_EQ(memory.finishedStatus, -1);
    pc::JournalCheck c = check(memory.bytes);
    EXPECT_EQ(c.state, pc::JournalState::Resumable) << c.problem;
    EXPECT_EQ(c.keys, 2);
    EXPECT_EQ(c.leaves, 1);

    // Resumed: A and B and the look come back; then the run is live, and ends
    // at the main menu's exit this time.
    host = ScriptHost{};
    host.keys = "C";
    pc::setHost(host);
    std::string problem;
    ASSERT_TRUE(pc::resumeJournal(memory.bytes.data(), memory.bytes.size(), identity(), memory.sink(), problem));
    EXPECT_EQ(pc::readKey(), 'A');
    EXPECT_EQ(pc::readKey(), 'B');
    pc::keyAvailable();
    EXPECT_FALSE(pc::journalReplaying());
    EXPECT_EQ(pc::readKey(), 'C');
    EXPECT_THROW(pc::endProgram(1), kvtest::ProgramEnded);
    c = check(memory.bytes);
    EXPECT_EQ(c.state, pc::JournalState::Finished);
    EXPECT_EQ(c.keys, 3);

    // A withdrawal that does not point at a key record of its own run is
    // damage, its check right or not.
    const Bytes one = record("A", "ck");
    const std::vector<std::size_t> starts = recordStarts(one);
    for (const std::size_t from : {starts[1], one.size(), std::size_t{1}, starts[0], starts[1] + 1, one.size() + 20}) {
        SCOPED_TRACE(from);
        Bytes forged = one;
        Bytes payload = {6, 12};
        for (int i = 0; i < 4; ++i) payload.push_back(static_cast<std::uint8_t>(from >> (8 * i)));
        payload.insert(payload.end(), {0xEA, 0x07, 1, 5, 9, 0, 5, 0});
        std::uint32_t chain = 0;
        for (int i = 0; i < 4; ++i) chain |= static_cast<std::uint32_t>(one[one.size() - 4 + i]) << (8 * i);
        const std::uint32_t crc = crcAfter(chain, payload);
        forged.insert(forged.end(), payload.begin(), payload.end());
        for (int i = 0; i < 4; ++i) forged.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
        forged.insert(forged.end(), {2, 2, 0, 0, 0, 0, 0, 0});  // something after it: not a torn last record
        // At the key record it is sound and withdraws the key; at itself it
        // withdraws nothing.
        const bool sound = from == starts[1] || from == one.size();
        EXPECT_EQ(check(forged).state, sound ? pc::JournalState::Resumable : pc::JournalState::Damaged);
        if (sound) {
            EXPECT_EQ(check(forged).keys, from == starts[1] ? 0 : 1);
        }
    }
}

TEST_F(Journal, AReplayThatDoesNotFitEndsTheRunWithStatusTwo) {
    const Bytes bytes = record("A", "ck");
    MemorySink memory;
    memory.bytes = bytes;
    std::string problem;
    ASSERT_TRUE(pc::resumeJournal(bytes.data(), bytes.size(), identity(), memory.sink(), problem));
    try {
        // The mismatch ends the program through the host, which throws here; a plain return would
        // mean the replay had accepted the wrong event.
        pc::readKey();  // the journal holds a clock reading first
        FAIL() << "the replay went on";
    } catch (const kvtest::ProgramEnded& ended) {
        EXPECT_EQ(ended.status, 2);
    }
    EXPECT_NE(pc::journalProblem().find("does not fit this course"), std::string::npos) << pc::journalProblem();
    EXPECT_EQ(memory.finishedStatus, -1);  // not a normal end
    // A failed replay appends nothing, so the journal is left as it was found.
    EXPECT_EQ(memory.bytes.size(), bytes.size());
}

TEST_F(Journal, OnlyANormalEndFinishesTheJournal) {
    // Both rounds record the same single key and differ only in how the program ends.
    for (const bool inputEnds : {false, true}) {
        SCOPED_TRACE(inputEnds ? "input ended" : "ENDRUN");
        MemorySink memory;
        host = ScriptHost{};
        host.keys = "A";
        ASSERT_TRUE(pc::startJournal(identity(), kStart, memory.sink()));
        pc::readKey();
        if (inputEnds) {
            // The script holds one key, so this second read finds the input ended.
            EXPECT_EQ(pc::readKey(), -1);
        }
        EXPECT_THROW(pc::endProgram(inputEnds ? 3 : 1), kvtest::ProgramEnded);
        EXPECT_FALSE(pc::journalRecording());
        // Addresses are compared, as it must be the very host that was set before the journal
        // started.
        EXPECT_EQ(&pc::host(), &host);  // given back
        EXPECT_EQ(check(memory.bytes).state, inputEnds ? pc::JournalState::Resumable : pc::JournalState::Finished);
        // An ended input leaves the session open to a resume, so the sink must not be told that it
        // finished.
        EXPECT_EQ(memory.finishedStatus, inputEnds ? -1 : 1);
    }
}

TEST_F(Journal, ClosedByTheHostItStaysUnfinished) {
    MemorySink memory;
    host.keys = "AB";
    ASSERT_TRUE(pc::startJournal(identity(), kStart, memory.sink()));
    pc::readKey();
    pc::closeJournal();  // a window closed: the F10 that follows is the host's
    // B goes straight from the host to the program and stays out of the journal, so the count
    // below is 1.
    pc::readKey();
    EXPECT_THROW(pc::endProgram(0), kvtest::ProgramEnded);
    const pc::JournalCheck c = check(memory.bytes);
    EXPECT_EQ(c.state, pc::JournalState::Resumable);
    EXPECT_EQ(c.keys, 1);
}

TEST_F(Journal, ASinkThatFailsStopsTheJournalButNotTheRun) {
    MemorySink memory;
    host.keys = "AB";
    ASSERT_TRUE(pc::startJournal(identity(), kStart, memory.sink()));
    memory.refuse = true;
    EXPECT_EQ(pc::readKey(), 'A');
    EXPECT_FALSE(pc::journalRecording());
    EXPECT_NE(pc::journalProblem().find("stopped writing"), std::string::npos);
    EXPECT_EQ(pc::readKey(), 'B');
}

TEST_F(Journal, ForeignAndUnknownJournalsAreRefusedWithTheirReason) {
    const Bytes bytes = record("A", "ck");
    const struct {
        const char* what;
        std::function<void(pc::JournalIdentity&)> change;
        pc::JournalState state;
        // These texts have no subject because the file code puts the path in front of them, as the
        // messages in the later tests show.
        const char* problem;
    } cases[] = {
        {"another course", [](pc::JournalIdentity& id) { id.course = "KV13"; }, pc::JournalState::OtherCourse,
         "is the journal of course KV12, not of KV13"},
        {"another build of the frames", [](pc::JournalIdentity& id) { id.frm.crc ^= 1; },
         pc::JournalState::OtherCourseData, "was kept with other course files (KV12.FRM has changed since)"},
        {"another settings record", [](pc::JournalIdentity& id) { id.cfg.size = 52; },
         pc::JournalState::OtherCourseData, "was kept with other course files (KV12.CFG has changed since)"},
        {"another player", [](pc::JournalIdentity& id) { id.player = "kvplay 0.2.0"; }, pc::JournalState::OtherPlayer,
         "was kept by kvplay 0.1.0, and this is kvplay 0.2.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pc::JournalIdentity id = identity();
        // One field changes in each case, so the state and the text can come only from that field.
        c.change(id);
        const pc::JournalCheck result = pc::checkJournal(bytes.data(), bytes.size(), id);
        EXPECT_EQ(result.state, c.state);
        EXPECT_EQ(result.problem, c.problem);
    }
    Bytes version2 = bytes;
    // Byte 8 is the low byte of the version. The header is not made consistent again, so the
    // version must be judged before the header's check, or this would come out as damage.
    version2[8] = 2;
    EXPECT_EQ(check(version2).state, pc::JournalState::UnknownVersion);
    EXPECT_EQ(check(version2).problem, "is a journal of version 2, and this kvplay reads version 1");
    EXPECT_EQ(check(Bytes{}).state, pc::JournalState::NotAJournal);
    const std::string text = "Section I answers: ABCDE";
    EXPECT_EQ(check(Bytes(text.begin(), text.end())).problem, "is not a kvplay journal");
}

TEST_F(Journal, CutAtEveryByteItReplaysUpToTheLastWholeRecord) {
    const Bytes bytes = record("AB", "ckck");
    const std::vector<std::size_t> starts = recordStarts(bytes);
    // Stops one short of the full size, so each length tried lacks at least one byte.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE("cut at " + std::to_string(size));
        const pc::JournalCheck c = pc::checkJournal(bytes.data(), size, identity());
        if (size == 0) {
            EXPECT_EQ(c.state, pc::JournalState::NotAJournal);
        } else if (size < headerLength(bytes)) {
            // This includes cuts inside the first eight bytes: a beginning that matches so far
            // counts as a cut journal, not as a foreign file.
            EXPECT_EQ(c.state, pc::JournalState::CutInHeader);
            EXPECT_EQ(c.problem, "is cut short inside its header");
        } else {
            ASSERT_EQ(c.state, pc::JournalState::Resumable) << c.problem;
            // Finds the last record boundary at or before the cut. A cut anywhere from starts[1]
            // to one byte before starts[2] gives starts[1], and a cut inside the first record
            // gives the header's length.
            std::size_t whole = headerLength(bytes);
            for (std::size_t s : starts)
                if (s <= size) whole = s;
            EXPECT_EQ(c.wholeBytes, whole);
        }
    }
    // A file made longer whose last bytes never came: zeros after the records.
    Bytes zeros = bytes;
    // Zeros must be taken as an unwritten end and not as a damaged record, so the journal stays
    // resumable and they are left out of the whole bytes.
    zeros.resize(bytes.size() + 40, 0);
    EXPECT_EQ(check(zeros).state, pc::JournalState::Resumable);
    EXPECT_EQ(check(zeros).wholeBytes, bytes.size());
}

TEST_F(Journal, AFlippedByteAnywhereButTheLastRecordIsDamage) {
    const Bytes bytes = record("AB", "ckck");
    const std::vector<std::size_t> starts = recordStarts(bytes);
    // The final entry is the end of the file, so the one before it is where the last record
    // starts: four events give five entries, and this is entry 3.
    const std::size_t lastRecord = starts[starts.size() - 2];
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        SCOPED_TRACE("byte " + std::to_string(at));
        Bytes flipped = bytes;
        // Flips a single bit, so the byte always changes.
        flipped[at] ^= 0x20;
        const pc::JournalCheck c = check(flipped);
        // Bytes 0 to 7 tell a journal from other files, and the two after them hold the version.
        if (at < 8) {
            EXPECT_EQ(c.state, pc::JournalState::NotAJournal);
        } else if (at == 8 || at == 9) {
            EXPECT_EQ(c.state, pc::JournalState::UnknownVersion);
        } else if (at < lastRecord + 2) {
            // The header, a record before the last, or the last one's type or
            // length (then it is no longer a record at all).
            EXPECT_EQ(c.state, pc::JournalState::Damaged);
        } else {
            // Torn as a power cut tears the record being written: dropped.
            EXPECT_EQ(c.state, pc::JournalState::Resumable);
            // Only the last record is given up, and a resume would append from this offset.
            EXPECT_EQ(c.wholeBytes, lastRecord);
        }
    }
}

TEST_F(Journal, RecordsSplicedFromAnotherJournalFailTheirCheck) {
    // Each record's check runs on from the one before it and from the header:
    // a record that is whole and right in its own journal is damage in another.
    const Bytes a = record("AB", "kk");
    // An hour later, so that the times in the records differ while the keys, the identity and the
    // start are the same.
    pc::useVirtualClock(pc::DateTime{2026, 1, 5, 10, 0, 0, 0});
    const Bytes b = record("AB", "kk");
    ASSERT_EQ(recordStarts(a).size(), 3u);
    ASSERT_EQ(recordStarts(b).size(), 3u);
    const std::size_t secondA = recordStarts(a)[1], secondB = recordStarts(b)[1];
    Bytes spliced(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(secondA));
    spliced.insert(spliced.end(), b.begin() + static_cast<std::ptrdiff_t>(secondB), b.end());
    // The first journal's own second record follows the foreign one on purpose. A failed check in
    // the very last record counts as a torn write and is dropped, so the foreign record must not
    // be the last for this to be damage.
    spliced.insert(spliced.end(), a.begin() + static_cast<std::ptrdiff_t>(secondA), a.end());
    EXPECT_EQ(check(spliced).state, pc::JournalState::Damaged);
}

TEST_F(Journal, AFinishedJournalHasNothingToResumeAndNothingMayFollowItsEnd) {
    MemorySink memory;
    host.keys = "A";
    ASSERT_TRUE(pc::startJournal(identity(), kStart, memory.sink()));
    pc::readKey();
    EXPECT_THROW(pc::endProgram(1), kvtest::ProgramEnded);
    pc::setHost(host);
    EXPECT_EQ(check(memory.bytes).state, pc::JournalState::Finished);
    EXPECT_EQ(check(memory.bytes).problem, "holds a session that has ended: there is nothing to resume");
    std::string problem;
    // The resume runs the same check and refuses, giving its reason in problem.
    EXPECT_FALSE(pc::resumeJournal(memory.bytes.data(), memory.bytes.size(), identity(), memory.sink(), problem));
    Bytes more = memory.bytes;
    const Bytes again = record("A", "k");
    // 15 bytes are one whole key record, 6 and its 9 bytes of contents.
    more.insert(more.end(), again.end() - 15, again.end());  // a key's record after the end
    EXPECT_EQ(check(more).state, pc::JournalState::Damaged);
}

// --- the native file ---------------------------------------------------------

class JournalFile : public Journal {
  protected:
    // Declared before path, which is built from it; members are initialised in the order of their
    // declaration.
    std::string dir = kvtest::makeTempDirectory();
    std::string path = dir + "/KV12.journal";

    // Only opens and judges the file. Recording or replaying starts with beginJournalFile, which a
    // test calls afterwards if it needs it.
    pc::JournalFileResult open(bool resume, std::string& message, bool named = false) {
        pc::JournalFileRequest request;
        request.path = path;
        request.resume = resume;
        request.named = named;
        // The %s is where the path of the journal set aside goes when the hint is printed.
        request.resumeHint = "kvplay --resume --journal=%s KV12";
        return pc::openJournalFile(request, identity(), message);
    }
    Bytes fileBytes(const std::string& name) {
        const std::string text = kvtest::readFileText(name);
        return Bytes(text.begin(), text.end());
    }
    void writeBytes(const std::string& name, const Bytes& bytes) {
        kvtest::writeFile(name, std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(JournalFile, ANewRunKeepsAnUnfinishedJournalAsideAndAFinishedOneAsTheLast) {
    std::string message;
    const Bytes unfinished = record("A", "ck");
    writeBytes(path, unfinished);
    ASSERT_EQ(open(false, message), pc::JournalFileResult::Opened) << message;
    const std::string aside = dir + "/KV12.20260105-090000.journal";
    EXPECT_EQ(pc::journalFileNotices(),
              std::vector<std::string>{"an unfinished session was kept in " + aside +
                                       "; to resume it: kvplay --resume --journal=" + aside + " KV12"});
    EXPECT_EQ(fileBytes(aside), unfinished);

    // The new run, played to its normal end, becomes the last session.
    host = ScriptHost{};
    host.keys = "B";
    ASSERT_TRUE(pc::beginJournalFile(kStart, message)) << message;
    pc::readKey();
    EXPECT_THROW(pc::endProgram(1), kvtest::ProgramEnded);
    EXPECT_NE(::access(path.c_str(), F_OK), 0);
    const Bytes last = fileBytes(dir + "/KV12.last.journal");
    EXPECT_EQ(check(last).state, pc::JournalState::Finished);
    EXPECT_EQ(check(last).keys, 1);

    // Another unfinished one with the same start goes beside the first.
    writeBytes(path, unfinished);
    ASSERT_EQ(open(false, message), pc::JournalFileResult::Opened);
    EXPECT_EQ(fileBytes(dir + "/KV12.20260105-090000-2.journal"), unfinished);
    EXPECT_EQ(fileBytes(aside), unfinished);
}

TEST_F(JournalFile, AFileThatIsNotAJournalIsLeftAlone) {
    kvtest::writeFile(path, "my notes\n");
    std::string message;
    EXPECT_EQ(open(false, message, true), pc::JournalFileResult::Refused);
    EXPECT_EQ(message, path + " is not a kvplay journal: it is left as it is (name another with --journal=FILE)");
    EXPECT_EQ(kvtest::readFileText(path), "my notes\n");
    ASSERT_EQ(::symlink("/etc/passwd", (dir + "/link.journal").c_str()), 0);
    // The second attempt goes through a symbolic link. The refusal alone is checked, not its
    // wording.
    path = dir + "/link.journal";
    EXPECT_EQ(open(false, message, true), pc::JournalFileResult::Refused);
}

TEST_F(JournalFile, AJournalInUseByAnotherPlayerIsRefused) {
    writeBytes(path, record("A", "k"));
    const int other = ::open(path.c_str(), O_RDWR);
    // A lock of this kind belongs to the open file and not to the process, so this second
    // descriptor in the same process blocks the player's code as another player would.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    // Neither a new run, which would move the file aside, nor a resume may touch a journal in use.
    for (const bool resume : {false, true}) {
        std::string message;
        EXPECT_EQ(open(resume, message), pc::JournalFileResult::Refused);
        EXPECT_NE(message.find("another kvplay is playing with the journal " + path), std::string::npos) << message;
    }
    ::close(other);
}

TEST_F(JournalFile, AResumeDropsACutLastRecordAndAppendsAfterTheOneBefore) {
    const Bytes bytes = record("AB", "kk");
    Bytes cut(bytes.begin(), bytes.end() - 3);
    writeBytes(path, cut);
    std::string message;
    ASSERT_EQ(open(true, message), pc::JournalFileResult::Opened) << message;
    EXPECT_EQ(pc::journalFileNotices(),
              std::vector<std::string>{path + " was cut short in its last record; it is resumed from the one before"});
    EXPECT_EQ(fileBytes(path).size(), recordStarts(bytes)[1]);
    host = ScriptHost{};
    host.keys = "C";
    ASSERT_TRUE(pc::beginJournalFile(kStart, message)) << message;
    EXPECT_EQ(pc::readKey(), 'A');  // replayed
    EXPECT_EQ(pc::readKey(), 'C');  // live
    pc::closeJournal();
    const pc::JournalCheck c = check(fileBytes(path));
    EXPECT_EQ(c.state, pc::JournalState::Resumable) << c.problem;
    EXPECT_EQ(c.keys, 2);
}

TEST_F(JournalFile, ResumingWhatCannotBeResumedSaysWhy) {
    std::string message;
    // The directory is new and nothing has been written to it, so there is no journal at this
    // path.
    EXPECT_EQ(open(true, message), pc::JournalFileResult::Refused);
    EXPECT_EQ(message, "there is no unfinished session of KV12 to resume (" + path + " does not exist)");
    Bytes damaged = record("AB", "kk");
    // Three bytes into the first record is past its type and length, inside its contents. A second
    // record follows, so this is damage and not a torn end.
    damaged[headerLength(damaged) + 3] ^= 1;
    writeBytes(path, damaged);
    EXPECT_EQ(open(true, message), pc::JournalFileResult::Refused);
    // The position reported is where the bad record starts, three bytes before the byte that was
    // changed.
    EXPECT_EQ(message, path + " is damaged at byte " + std::to_string(headerLength(damaged)));
}

TEST(JournalPlaces, TheUsersDataDirectoryByTheRulesOfXdg) {
    // Both variables are changed for the whole process, so their values are kept to be put back at
    // the end.
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied into strings because the pointers from getenv may no longer hold the old text after
    // setenv. Afterwards the pointers serve only to tell whether a variable was set.
    const std::string data = savedData ? savedData : "", home = savedHome ? savedHome : "";
    ::setenv("HOME", "/home/student", 1);
    ::setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(pc::journalDirectory(), "/data/kvplay");
    ::setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: not to be used
    EXPECT_EQ(pc::journalDirectory(), "/home/student/.local/share/kvplay");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(pc::journalDirectory(), "/home/student/.local/share/kvplay");
    ::unsetenv("HOME");
    // With neither variable there is no place to offer, and the empty string says so.
    EXPECT_EQ(pc::journalDirectory(), "");
    EXPECT_EQ(pc::sessionJournalPath("/d", "KV12"), "/d/KV12.journal");
    // The mark goes in before the extension, so the finished session lies beside the current one
    // under its own name.
    EXPECT_EQ(pc::finishedJournalPath("/d/KV12.journal"), "/d/KV12.last.journal");
    // A variable that was not set at the start needs nothing here, since both have been unset by
    // now.
    if (savedHome) ::setenv("HOME", home.c_str(), 1);
    if (savedData) ::setenv("XDG_DATA_HOME", data.c_str(), 1);
}

}  // namespace
