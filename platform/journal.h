// The journal of a run: every key byte the course reads, every answer it gets
// when it looks for a waiting key, and every clock reading it takes, in order,
// as they happen. The course is deterministic given exactly these, so a replay
// of a journal brings a run back to the state it had when it stopped; the run
// then goes on live and adds to the same journal.
//
// The bytes go through a sink that the host provides: the native player writes
// a file (platform/journal_file.h), the web host its browser storage. The
// format is described in docs/journal.md.
//
// A host uses it in this order:
//   1. courseIdentity(): what the journal must belong to.
//   2. For a new run: startJournal(). To resume: checkJournal() on the stored
//      bytes; if Resumable, drop what lies past wholeBytes from the storage,
//      then resumeJournal(). Both after the host is installed (setHost): they
//      stand between the program and that host.
//   3. Run the course. The main menu's exit (ENDRUN with status 1) appends the
//      end record and calls the sink's `finished`. Any other ENDRUN (F10)
//      appends a record that withdraws the key that ended the run: the session
//      stays resumable, from just before that key. Any other end leaves the
//      journal as it stands. While the course waits, the host's clock goes into
//      the journal every 10 seconds (pc::whileWaiting), never read by the course.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace pc {

constexpr std::uint16_t kJournalVersion = 1;

// The first bytes of every journal.
constexpr char kJournalMagic[8] = {'K', 'V', 'J', 'O', 'U', 'R', 'N', 'L'};

// What a journal belongs to. A journal replays only into the same course, with
// the very same course data (CFG, FRM and IND), under the same player.
struct JournalIdentity {
    struct File {
        std::uint32_t size = 0;
        std::uint32_t crc = 0;  // CRC-32 of the whole file
        bool operator==(const File&) const = default;
    };
    std::string course;  // the course's name, e.g. "KV12" (at most 255 bytes)
    File cfg, frm, ind;  // <course>.CFG, <course>.FRM, <course>.IND
    std::string player;  // the player's version text (at most 255 bytes)
};

// The identity of the course whose files are <base>.CFG, .FRM and .IND (base
// may name a directory too). False with `error` set when a file cannot be read.
bool courseIdentity(const std::string& base, const std::string& player, JournalIdentity& identity, std::string& error);

// Where the journal's bytes go.
struct JournalSink {
    // Add `count` bytes at the end of the journal (the header first, then one
    // whole record a call). With `durable` set, they and everything before them
    // must be on stable storage when it returns (native: write, then
    // fdatasync): the record of a key asks for that, so that the course never
    // acts on a key a power cut could lose. False when the bytes cannot be
    // kept: the journal stops there and the run goes on without it.
    bool (*append)(void* context, const std::uint8_t* bytes, std::size_t count, bool durable) = nullptr;
    // The run has ended normally (ENDRUN) with `status`; the end record was the
    // last append. May be null.
    void (*finished)(void* context, int status) = nullptr;
    void* context = nullptr;
    // Why the last append failed, in a few words ("No space left on device");
    // may be null. The journal's notice then names it.
    const char* (*reason)(void* context) = nullptr;
};

// --- reading a journal -------------------------------------------------------

enum class JournalState {
    Resumable,        // a session that did not end: it can be replayed
    Finished,         // a session that ended normally: nothing to resume
    NotAJournal,      // not a journal at all
    UnknownVersion,   // a journal of a format this player does not read
    CutInHeader,      // the file ends inside its header
    Damaged,          // a header or a record (not the last) fails its check
    OtherCourse,      // the journal of another course
    OtherCourseData,  // of this course, but kept with other course files
    OtherPlayer,      // kept by another version of the player
};

struct JournalCheck {
    JournalState state = JournalState::NotAJournal;
    // For every state but Resumable: what is wrong, a phrase that follows the
    // journal's name ("is damaged at byte 812").
    std::string problem;
    // The header and the whole records. Anything past it was cut short (the
    // last record of a journal written when the power went) and is dropped.
    std::size_t wholeBytes = 0;
    // From the header, when it could be read.
    std::string course;
    DateTime started{};
    // The last time the journal holds (a key, a reading, the clock kept while
    // waiting, the end of a run that left the session): when it stopped.
    DateTime stopped{};
    // Whole records of each kind.
    int keys = 0;
    int looks = 0;  // answers to "is a key waiting?"
    int readings = 0;
    int leaves = 0;  // runs that left the session (F10) and were taken up again
};

// Reads `size` bytes of a journal and judges them against `expected`. Never
// trusts them: any bytes at all give an answer, never a crash.
JournalCheck checkJournal(const std::uint8_t* bytes, std::size_t size, const JournalIdentity& expected);

// One record a replay goes through, in the journal's order: a key the course
// read, an answer to "is a key waiting?", or a clock reading it took.
struct JournalRecord {
    enum Kind : std::uint8_t { Key = 1, Look = 2, Reading = 3 };
    std::uint8_t type = 0;   // a Kind
    std::uint8_t key = 0;    // Key: the byte
    int answer = 0;          // Look: the answer
    DateTime time{};         // Key and Reading: when
    std::size_t offset = 0;  // where it starts in the journal
};

// The records of a journal that checkJournal finds Resumable or Finished, as a
// replay takes them: the clock kept while waiting and the records that only
// mark an end are left out, and so is a key that a later record withdrew.
// Empty for any other journal.
std::vector<JournalRecord> journalRecords(const std::uint8_t* bytes, std::size_t size, const JournalIdentity& expected);

// --- recording and replaying -------------------------------------------------

// Starts the journal of a new run: writes its header (durable) through `sink`.
// `started` is the time the header gives (the clock as the run starts). False,
// with nothing recorded, when the sink refuses the header.
bool startJournal(const JournalIdentity& identity, const DateTime& started, const JournalSink& sink);

// Replays a journal that checkJournal found Resumable, then records after it.
// The sink must already hold exactly the first wholeBytes of `bytes`. While
// the replay lasts the course's keys and clock readings come from the journal
// and the host is neither shown nor asked for keys, nor made to wait or sound
// (its output still goes through: a console host draws it on the screen). After
// the last record the run is live: the clock runs on from the last time the
// journal holds (the time in between does not count) and the next wait shows
// the screen as it stands. False, with `problem` set, when the bytes are not
// resumable. Should the course ask for something other than the journal holds
// next (a journal that does not fit after all), the run ends with status 2 and
// one line on standard error; it never goes on from a wrong state.
bool resumeJournal(const std::uint8_t* bytes, std::size_t size, const JournalIdentity& identity,
                   const JournalSink& sink, std::string& problem);

// Stops recording and leaves the journal unfinished; the host is given back.
// For a host that ends the run on the student's behalf (a window closed): the
// keys it then feeds the course are not the student's, and the session can be
// resumed later.
void closeJournal();

bool journalRecording();  // a journal is being kept (or replayed)
bool journalReplaying();  // the run is being replayed: nothing is shown

// Why the journal stopped during the run ("" when it did not). It also sets
// the platform's journal warning (platform/status.h) at once.
const std::string& journalProblem();

// How the course ended the run the journal kept: not (yet), by the main
// menu's exit (the session is finished), or by any other end of the course
// (F10: the session is left, and a resume goes on from just before the key
// that ended it).
enum class JournalEnd { None, Finished, Left };
JournalEnd journalEnd();

// The keys the session's journal holds (the replayed ones, those recorded
// since, less a key withdrawn): 0 when it holds nothing worth going on with.
int journalKeys();

// journalProblem() on standard error, "kvplay: " before it, once: at the end
// of the run, after the host has given the terminal back.
void sayJournalProblem();

// --- for the keyboard and the clock -----------------------------------------

namespace journal {

// Each replay* call answers from the journal while it replays (true), and
// gives false once the run is live; the record* calls then keep what the
// platform answered. Asked for another kind than the journal holds next, the
// replay ends the run (status 2).
bool replayKey(std::uint8_t& key);
void recordKey(std::uint8_t key);
bool replayKeyWaiting(int& answer);
void recordKeyWaiting(int answer);
bool replayReading(DateTime& reading);
void recordReading(const DateTime& reading);

}  // namespace journal

}  // namespace pc
