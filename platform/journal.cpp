/*
 * Keeps a session's keys, looks for a waiting key and clock readings as CRC-chained records handed
 * to a sink, and plays them back so that an interrupted session can go on. startJournal writes a
 * header, while resumeJournal parses existing bytes and loads their records; both then use begin
 * to put JournalHost in front of the host in use. The functions in `journal` come in pairs: the
 * caller asks the replay function first and records a live value when it returns false, because
 * recording stays on during a replay. All of them share theJournal.
 */
#include "platform/journal.h"

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/host.h"
#include "platform/process.h"

namespace pc {
namespace {

// --- the format (docs/journal.md) ---------------------------------------------

constexpr std::uint8_t kMagic[8] = {'K', 'V', 'J', 'O', 'U', 'R', 'N', 'L'};
constexpr std::size_t kFixedHeader = 12;  // magic, version, header length
constexpr std::size_t kTimeBytes = 8;
// Each text has a one-byte length, so a header runs from 50 bytes (both texts empty) to 560 (both
// 255 long).
constexpr std::size_t kLongestHeader = kFixedHeader + 1 + 255 + 3 * 8 + 1 + 255 + kTimeBytes + 4;
constexpr std::size_t kShortestHeader = kFixedHeader + 1 + 3 * 8 + 1 + kTimeBytes + 4;
constexpr std::size_t kRecordFrame = 2 + 4;  // type and length, then the CRC

enum RecordType : std::uint8_t { kKey = 1, kLook = 2, kReading = 3, kEnd = 4 };

// The payload length each type must have.
int payloadLength(std::uint8_t type) {
    switch (type) {
        case kKey: return 1 + kTimeBytes;  // the byte, and the time it was read
        case kLook: return 2;              // the answer, 0 when no key waits
        case kReading: return kTimeBytes;
        case kEnd: return 1;  // the exit status
        default: return -1;
    }
}

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // Shifts the eight bits out, lowest first, folding in the polynomial whenever a 1 drops
        // off. 128 reaches 1 after seven shifts, and the eighth leaves 0xEDB88320 as its entry.
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

// CRC-32 (the one of zlib and PNG), continued from `crc`.
std::uint32_t crc32(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count) {
    // Undoing the final inversion on entry lets a sum be carried on: the CRC of A continued over B
    // equals the CRC of A and B joined. courseIdentity reads in chunks on the strength of this,
    // and the record chain rests on it.
    crc = ~crc;
    for (std::size_t i = 0; i < count; ++i) crc = kCrcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void putText(std::vector<std::uint8_t>& out, const std::string& text) {
    const std::size_t n = text.size() < 255 ? text.size() : 255;
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}
void putTime(std::vector<std::uint8_t>& out, const DateTime& t) {
    // Two bytes of year and six single bytes make up kTimeBytes. getTime and Journal::appendTime
    // use the same layout, so the three must change together.
    put16(out, static_cast<std::uint32_t>(t.year));
    for (int field : {t.month, t.day, t.hour, t.minute, t.second, t.hundredths})
        out.push_back(static_cast<std::uint8_t>(field));
}

// A time as the journal holds it; false for fields no clock gives.
bool getTime(const std::uint8_t* p, DateTime& t) {
    // `t` is filled in even when the answer is false, so callers must test the result. The month
    // is checked before daysInMonth is asked about it, and second 60, a leap second, is accepted.
    t = DateTime{get16(p), p[2], p[3], p[4], p[5], p[6], p[7]};
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= daysInMonth(t.year, t.month) && t.hour <= 23 && t.minute <= 59 && t.second <= 60 &&
           t.hundredths <= 99;
}

std::vector<std::uint8_t> encodeHeader(const JournalIdentity& id, const DateTime& started) {
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    put16(out, kJournalVersion);
    put16(out, 0);  // the header's length, filled in below
    putText(out, id.course);
    for (const JournalIdentity::File* file : {&id.cfg, &id.frm, &id.ind}) {
        put32(out, file->size);
        put32(out, file->crc);
    }
    putText(out, id.player);
    putTime(out, started);
    // The 4 is the CRC still to come. The length must be in place before the CRC is taken, since
    // the CRC covers it. A 3-letter course and a 5-letter player give 50 + 3 + 5 = 58 bytes.
    const std::size_t length = out.size() + 4;
    out[10] = static_cast<std::uint8_t>(length);
    out[11] = static_cast<std::uint8_t>(length >> 8);
    put32(out, crc32(0, out.data(), out.size()));
    return out;
}

struct Record {
    std::uint8_t type = 0;
    std::uint8_t key = 0;
    int answer = 0;
    int status = 0;
    DateTime time{};
};

// Everything a check learns, the records included (for a replay).
struct Parsed {
    JournalCheck check;
    std::vector<Record> records;
    std::uint32_t lastCrc = 0;  // the chain's value after the last whole record
};

std::string number(std::size_t n) { return std::to_string(n); }

// Checks the header first, then whose journal it is, then the records against the CRC chain; the
// first thing found wrong decides the state and the message. It works on its arguments alone and
// leaves theJournal untouched.
Parsed parse(const std::uint8_t* bytes, std::size_t size, const JournalIdentity& expected, bool keepRecords) {
    Parsed parsed;
    JournalCheck& c = parsed.check;
    // A failed check reports no whole bytes and no records, so nothing of a refused file gets
    // replayed. The lambda hands back a copy of `parsed`.
    auto fail = [&](JournalState state, std::string problem) {
        c.state = state;
        c.problem = std::move(problem);
        c.wholeBytes = 0;
        parsed.records.clear();
        return parsed;
    };
    // A file shorter than the magic is compared as far as it goes: the five bytes KVJOU count as a
    // journal cut in its header, while an empty file is no journal.
    const std::size_t magicSeen = size < sizeof kMagic ? size : sizeof kMagic;
    if (size == 0 || std::memcmp(bytes, kMagic, magicSeen) != 0)
        return fail(JournalState::NotAJournal, "is not a kvplay journal");
    if (size < kFixedHeader) return fail(JournalState::CutInHeader, "is cut short inside its header");
    const std::uint16_t version = get16(bytes + 8);
    // Tested before the length and the CRC, so that another version is reported as such and not as
    // damage.
    if (version != kJournalVersion)
        return fail(JournalState::UnknownVersion, "is a journal of version " + number(version) +
                                                      ", and this kvplay reads version " + number(kJournalVersion));
    const std::size_t headerLength = get16(bytes + 10);
    if (headerLength < kShortestHeader || headerLength > kLongestHeader)
        return fail(JournalState::Damaged, "has a damaged header");
    if (size < headerLength) return fail(JournalState::CutInHeader, "is cut short inside its header");
    if (crc32(0, bytes, headerLength - 4) != get32(bytes + headerLength - 4))
        return fail(JournalState::Damaged, "has a damaged header");

    // The fields, each within the header's length.
    const std::uint8_t* p = bytes + kFixedHeader;
    const std::uint8_t* end = bytes + headerLength - 4;
    auto text = [&](std::string& out) {
        // A text needs its length byte and that many bytes more before `end`: a length of 3 needs
        // 4 bytes. A length of zero gives an empty text.
        if (p >= end || static_cast<std::size_t>(end - p) < 1u + *p) return false;
        out.assign(reinterpret_cast<const char*>(p + 1), *p);
        p += 1 + *p;
        return true;
    };
    JournalIdentity found;
    bool fields = text(found.course);
    for (JournalIdentity::File* file : {&found.cfg, &found.frm, &found.ind}) {
        if (!fields || end - p < 8) {
            fields = false;
            break;
        }
        file->size = get32(p);
        file->crc = get32(p + 4);
        p += 8;
    }
    // After the player, exactly the eight bytes of the time must remain, so a header with spare
    // bytes fails even when its CRC is right.
    fields =
        fields && text(found.player) && end - p == static_cast<std::ptrdiff_t>(kTimeBytes) && getTime(p, c.started);
    if (!fields) return fail(JournalState::Damaged, "has a damaged header");
    c.course = found.course;
    if (found.course != expected.course)
        return fail(JournalState::OtherCourse,
                    "is the journal of course " + found.course + ", not of " + expected.course);
    const struct {
        const JournalIdentity::File& found;
        const JournalIdentity::File& expected;
        const char* extension;
    } files[] = {
        {found.cfg, expected.cfg, ".CFG"}, {found.frm, expected.frm, ".FRM"}, {found.ind, expected.ind, ".IND"}};
    for (const auto& file : files)
        if (!(file.found == file.expected))
            return fail(JournalState::OtherCourseData, "was kept with other course files (" + expected.course +
                                                           file.extension + " has changed since)");
    if (found.player != expected.player)
        return fail(JournalState::OtherPlayer, "was kept by " + found.player + ", and this is " + expected.player);

    // The records. A record that the file ends inside, or one that fails its
    // check with nothing after it, is the last one a power cut tore: it is
    // dropped. Anything wrong before the last record is damage.
    std::size_t at = headerLength;
    // Each record's CRC continues from the one before, and the first from the header's. A record
    // therefore also vouches for what precedes it: taking one out of the middle or swapping two
    // upsets the CRCs that follow.
    std::uint32_t chain = get32(bytes + headerLength - 4);
    bool ended = false;
    c.wholeBytes = at;
    // Zeros at the very end are a file made longer whose last bytes never came.
    std::size_t zerosFrom = size;
    while (zerosFrom > at && bytes[zerosFrom - 1] == 0) --zerosFrom;
    // A `break` out of this loop means a dropped tail, not an error, and wholeBytes stays at the
    // end of the last good record. With that record ending at 75 and zeros from there to 4096, the
    // loop stops at 75.
    while (at < size) {
        const std::size_t left = size - at;
        if (at >= zerosFrom || left < 2) break;
        const std::uint8_t type = bytes[at];
        const int length = payloadLength(type);
        if (length < 0 || bytes[at + 1] != length || ended)
            return fail(JournalState::Damaged, "is damaged at byte " + number(at));
        const std::size_t whole = kRecordFrame + static_cast<std::size_t>(length);
        if (left < whole) break;
        const std::uint32_t crc = crc32(chain, bytes + at, 2 + static_cast<std::size_t>(length));
        if (crc != get32(bytes + at + 2 + length)) {
            if (left == whole) break;
            return fail(JournalState::Damaged, "is damaged at byte " + number(at));
        }
        const std::uint8_t* payload = bytes + at + 2;
        Record r;
        r.type = type;
        bool valid = true;
        switch (type) {
            case kKey:
                r.key = payload[0];
                valid = getTime(payload + 1, r.time);
                ++c.keys;
                break;
            case kLook:
                r.answer = get16(payload);
                ++c.looks;
                break;
            case kReading:
                valid = getTime(payload, r.time);
                ++c.readings;
                break;
            case kEnd:
                r.status = payload[0];
                ended = true;
                break;
        }
        if (!valid) return fail(JournalState::Damaged, "is damaged at byte " + number(at));
        // End records stay out, so the types in a replay are 1 to 3; take uses them to index its
        // table of names.
        if (keepRecords && type != kEnd) parsed.records.push_back(r);
        chain = crc;
        at += whole;
        c.wholeBytes = at;
    }
    parsed.lastCrc = chain;
    c.state = ended ? JournalState::Finished : JournalState::Resumable;
    if (ended) c.problem = "holds a session that has ended: there is nothing to resume";
    return parsed;
}

// --- the journal of the run ----------------------------------------------------

void failReplay(const std::string& problem);

// The state of the run's journal. `recording` is true from begin until stop, through a replay as
// well; `replaying` is true in the part of that time when answers come from `replay`.
class Journal {
  public:
    bool recording = false;
    bool replaying = false;
    bool inputEnded = false;  // the host said no key will ever come
    bool failed = false;      // the replay did not fit: the end is not a normal one
    JournalSink sink{};
    std::uint32_t chain = 0;
    std::vector<Record> replay;
    std::size_t next = 0;
    // Time of the last key or reading taken, or the session's start before there is one; goLive
    // sets the clock to it.
    DateTime lastTime{};
    std::string problem;
    Host* inner = nullptr;

    void append(std::uint8_t type, const std::uint8_t* payload, std::size_t length, bool durable) {
        if (!recording || sink.append == nullptr) return;
        // The 16 leaves room for the longest payload, a key's 9 bytes. `length` is not checked
        // here, so a longer payload type needs a larger buffer.
        std::uint8_t bytes[kRecordFrame + 16];
        bytes[0] = type;
        bytes[1] = static_cast<std::uint8_t>(length);
        std::memcpy(bytes + 2, payload, length);
        const std::uint32_t crc = crc32(chain, bytes, 2 + length);
        for (int i = 0; i < 4; ++i) bytes[2 + length + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        // `chain` moves on only once the sink has accepted the record. On failure stop() ends
        // recording and puts the inner host back, while `problem` remains for journalProblem; its
        // text uses errno as the sink left it.
        if (!sink.append(sink.context, bytes, kRecordFrame + length, durable)) {
            problem = std::string("the journal could not be written (") + std::strerror(errno) +
                      "): the rest of this session is not kept";
            stop();
            return;
        }
        chain = crc;
    }

    // A record whose payload is `prefix` (0 or 1 byte) and then a time.
    void appendTime(std::uint8_t type, const std::uint8_t* prefix, std::size_t prefixLength, const DateTime& t,
                    bool durable) {
        std::uint8_t payload[1 + kTimeBytes];
        if (prefixLength > 0) payload[0] = prefix[0];
        std::uint8_t* p = payload + prefixLength;
        p[0] = static_cast<std::uint8_t>(t.year);
        p[1] = static_cast<std::uint8_t>(t.year >> 8);
        const int fields[] = {t.month, t.day, t.hour, t.minute, t.second, t.hundredths};
        for (int i = 0; i < 6; ++i) p[2 + i] = static_cast<std::uint8_t>(fields[i]);
        append(type, payload, prefixLength + kTimeBytes, durable);
    }

    // The replay's next record into `out`, which must be of `type`; false once
    // the replay is over.
    bool take(std::uint8_t type, const char* asked, Record& out) {
        if (!replaying) return false;
        if (next >= replay.size()) {
            goLive();
            return false;
        }
        out = replay[next];
        if (out.type != type) {
            static const char* const kinds[] = {"", "a key", "a look for a waiting key", "a clock reading"};
            failReplay("does not fit this course: at its record " + number(next + 1) + " the course asked for " +
                       asked + " where the journal holds " + kinds[out.type]);
        }
        ++next;
        // A look carries no time, so lastTime stays at the key or reading before it.
        if (out.type != kLook) lastTime = out.time;
        // The run goes live as the last record is handed out, not at the next request, so the
        // clock is already set when the program carries on.
        if (next == replay.size()) goLive();
        return true;
    }

    // The last record has been taken: the run is live from here on, its clock
    // running on from the last time the journal holds.
    void goLive() {
        if (!replaying) return;
        replaying = false;
        replay.clear();
        replay.shrink_to_fit();
        setClockTo(lastTime);
    }

    void stop();
};

Journal theJournal;

// Stands between the program and the real host while a journal is kept: keeps
// the host unseen and silent during a replay, notes the end of input, and
// closes the journal at the end of the run.
class JournalHost final : public Host {
  public:
    // Output passes through during a replay too, unlike the screen, sleep, polling and speaker
    // calls below.
    void writeOutput(const char* bytes, std::size_t count) override { inner().writeOutput(bytes, count); }
    void present() override {
        if (!theJournal.replaying) inner().present();
    }
    void sleep(int hundredths) override {
        if (!theJournal.replaying) inner().sleep(hundredths);
    }
    bool waitForKey() override {
        const bool key = inner().waitForKey();
        // Noted so that endProgram writes no end record: a session that stops for want of input
        // can still be resumed.
        if (!key) theJournal.inputEnded = true;
        return key;
    }
    void pollInput() override {
        if (!theJournal.replaying) inner().pollInput();
    }
    void tone(int halfPeriod, int cycles) override {
        if (!theJournal.replaying) inner().tone(halfPeriod, cycles);
    }
    void endProgram(int status) override {
        Journal& j = theJournal;
        // Taken before the append below, because a failed append runs stop(), which clears the
        // pointer.
        Host& real = inner();
        // Only ENDRUN is a normal end: not input that ended, nor a replay that
        // did not fit.
        if (j.recording && !j.inputEnded && !j.failed) {
            const std::uint8_t payload = static_cast<std::uint8_t>(status);
            j.append(kEnd, &payload, 1, true);
            // `recording` is tested again because a failed append turns it off; the sink is told
            // of the finish only after it has accepted the end record.
            if (j.recording && j.sink.finished != nullptr) j.sink.finished(j.sink.context, status);
        }
        const std::string problem = j.problem;
        j.stop();
        real.endProgram(status);
        if (!problem.empty()) std::fprintf(stderr, "kvplay: %s\n", problem.c_str());
    }

  private:
    static Host& inner() { return theJournal.inner != nullptr ? *theJournal.inner : nullHost(); }
};

JournalHost theJournalHost;

void Journal::stop() {
    recording = replaying = false;
    replay.clear();
    next = 0;
    // If another host has been installed over JournalHost in the meantime, it is left in place.
    if (inner != nullptr && &host() == &theJournalHost) setHost(*inner);
    inner = nullptr;
}

void failReplay(const std::string& problem) {
    // Set before the program is ended, so that JournalHost::endProgram writes no end record for a
    // replay that did not fit.
    theJournal.failed = true;
    theJournal.problem = "the journal " + problem;
    endProgram(2);
}

bool begin(const JournalSink& sink, std::uint32_t chain) {
    Journal& j = theJournal;
    // stop() takes JournalHost out first; otherwise `inner` could be set to JournalHost itself,
    // and its calls would recurse without end.
    j.stop();
    j = Journal{};
    j.sink = sink;
    j.chain = chain;
    j.recording = true;
    j.inner = &host();
    setHost(theJournalHost);
    return true;
}

}  // namespace

// Collects what parse compares: the course name, the player, and the size and CRC of the three
// files. On failure `error` names the path that could not be read, and `identity` may be filled in
// part.
bool courseIdentity(const std::string& base, const std::string& player, JournalIdentity& identity, std::string& error) {
    identity = JournalIdentity{};
    // The course is what follows the last slash: "courses/ABC" gives ABC, while the files are
    // still opened under the full base.
    const std::size_t slash = base.rfind('/');
    identity.course = slash == std::string::npos ? base : base.substr(slash + 1);
    identity.player = player;
    const struct {
        const char* extension;
        JournalIdentity::File& file;
    } files[] = {{".CFG", identity.cfg}, {".FRM", identity.frm}, {".IND", identity.ind}};
    for (const auto& f : files) {
        const std::string path = base + f.extension;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            return false;
        }
        std::uint8_t buffer[65536];
        std::uint32_t crc = 0;
        std::uint64_t size = 0;
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                // The message is built before the close, which could change errno.
                error = "cannot read " + path + ": " + std::strerror(errno);
                ::close(fd);
                return false;
            }
            if (got == 0) break;
            crc = crc32(crc, buffer, static_cast<std::size_t>(got));
            size += static_cast<std::uint64_t>(got);
        }
        ::close(fd);
        f.file.size = static_cast<std::uint32_t>(size);
        f.file.crc = crc;
    }
    return true;
}

JournalCheck checkJournal(const std::uint8_t* bytes, std::size_t size, const JournalIdentity& expected) {
    return parse(bytes, size, expected, false).check;
}

// Returns false, with no journal in use, when the sink has no append or refuses the header.
// JournalHost is installed after the header has been accepted, so a refusal leaves the real host
// in place.
bool startJournal(const JournalIdentity& identity, const DateTime& started, const JournalSink& sink) {
    closeJournal();
    if (sink.append == nullptr) return false;
    const std::vector<std::uint8_t> header = encodeHeader(identity, started);
    if (!sink.append(sink.context, header.data(), header.size(), true)) return false;
    begin(sink, get32(header.data() + header.size() - 4));
    theJournal.lastTime = started;
    return true;
}

// Loads the records without calling the sink. New records continue the chain from the last whole
// one, so the sink must put them right at that point, the wholeBytes that checkJournal reports, in
// place of any torn tail.
bool resumeJournal(const std::uint8_t* bytes, std::size_t size, const JournalIdentity& identity,
                   const JournalSink& sink, std::string& problem) {
    closeJournal();
    Parsed parsed = parse(bytes, size, identity, true);
    if (parsed.check.state != JournalState::Resumable) {
        problem = parsed.check.problem;
        return false;
    }
    begin(sink, parsed.lastCrc);
    Journal& j = theJournal;
    j.replay = std::move(parsed.records);
    j.lastTime = parsed.check.started;
    j.replaying = true;
    // With nothing to replay the run goes live at once, and its clock runs on from the session's
    // start.
    if (j.replay.empty()) j.goLive();
    return true;
}

void closeJournal() { theJournal.stop(); }

bool journalRecording() { return theJournal.recording; }
bool journalReplaying() { return theJournal.replaying; }
// The text survives the end of the journal; it is cleared when a later start or resume reaches
// begin.
const std::string& journalProblem() { return theJournal.problem; }

namespace journal {

// On false, `key` is untouched. A key answered here must not be passed to recordKey, which tests
// `recording` alone and would append it a second time.
bool replayKey(std::uint8_t& key) {
    Record r;
    if (!theJournal.take(kKey, "a key", r)) return false;
    key = r.key;
    return true;
}

void recordKey(std::uint8_t key) {
    // The time goes in with the key so that a resumed session has a moment to run its clock on
    // from. Keys ask the sink for a durable write; looks and readings do not.
    if (theJournal.recording) theJournal.appendTime(kKey, &key, 1, clockNow(), true);
}

bool replayKeyWaiting(int& answer) {
    Record r;
    if (!theJournal.take(kLook, "a look for a waiting key", r)) return false;
    answer = r.answer;
    return true;
}

void recordKeyWaiting(int answer) {
    if (!theJournal.recording) return;
    // Low byte first, as get16 reads it back: an answer of 0x1234 is stored as 34 12.
    const std::uint8_t payload[2] = {static_cast<std::uint8_t>(answer), static_cast<std::uint8_t>(answer >> 8)};
    theJournal.append(kLook, payload, 2, false);
}

bool replayReading(DateTime& reading) {
    Record r;
    if (!theJournal.take(kReading, "a clock reading", r)) return false;
    reading = r.time;
    return true;
}

void recordReading(const DateTime& reading) {
    // With a prefix length of zero, appendTime does not read the null pointer.
    if (theJournal.recording) theJournal.appendTime(kReading, nullptr, 0, reading, false);
}

}  // namespace journal

}  // namespace pc
