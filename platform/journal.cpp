#include "platform/journal.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/host.h"
#include "platform/process.h"
#include "platform/status.h"

namespace pc {
namespace {

// --- the format (docs/journal.md) ---------------------------------------------

constexpr std::uint8_t kMagic[8] = {'K', 'V', 'J', 'O', 'U', 'R', 'N', 'L'};
constexpr std::size_t kFixedHeader = 12;  // magic, version, header length
constexpr std::size_t kTimeBytes = 8;
constexpr std::size_t kLongestHeader = kFixedHeader + 1 + 255 + 3 * 8 + 1 + 255 + kTimeBytes + 4;
constexpr std::size_t kShortestHeader = kFixedHeader + 1 + 3 * 8 + 1 + kTimeBytes + 4;
constexpr std::size_t kRecordFrame = 2 + 4;     // type and length, then the CRC
constexpr std::int64_t kTickHundredths = 1000;  // the clock kept while waiting, every 10 s
constexpr int kFinishingStatus = 1;
constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);  // the main menu's exit: the only end that finishes

enum RecordType : std::uint8_t { kKey = 1, kLook = 2, kReading = 3, kEnd = 4, kTick = 5, kLeft = 6 };

// The payload length each type must have.
int payloadLength(std::uint8_t type) {
    switch (type) {
        case kKey: return 1 + kTimeBytes;  // the byte, and the time it was read
        case kLook: return 2;              // the answer, 0 when no key waits
        case kReading: return kTimeBytes;
        case kEnd: return 1;                // the exit status
        case kTick: return kTimeBytes;      // the host's clock while the course waits
        case kLeft: return 4 + kTimeBytes;  // where the withdrawn key starts, and when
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
void set32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The one encoding of a time: year (16 bits), then a byte a field.
void encodeTime(std::uint8_t* p, const DateTime& t) {
    p[0] = static_cast<std::uint8_t>(t.year);
    p[1] = static_cast<std::uint8_t>(t.year >> 8);
    const int fields[] = {t.month, t.day, t.hour, t.minute, t.second, t.hundredths};
    for (int i = 0; i < 6; ++i) p[2 + i] = static_cast<std::uint8_t>(fields[i]);
}

// A time as the journal holds it; false for fields no clock gives.
bool decodeTime(const std::uint8_t* p, DateTime& t) {
    t = DateTime{get16(p), p[2], p[3], p[4], p[5], p[6], p[7]};
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= daysInMonth(t.year, t.month) && t.hour <= 23 && t.minute <= 59 && t.second <= 60 &&
           t.hundredths <= 99;
}

bool earlier(const DateTime& a, const DateTime& b) {
    const int x[] = {a.year, a.month, a.day, a.hour, a.minute, a.second, a.hundredths};
    const int y[] = {b.year, b.month, b.day, b.hour, b.minute, b.second, b.hundredths};
    return std::lexicographical_compare(std::begin(x), std::end(x), std::begin(y), std::end(y));
}

// The header's fields after the fixed part, in order: one table that both the
// writer and the reader follow.
enum class Field : std::uint8_t { Text, File, Time };
struct HeaderFields {
    JournalIdentity identity;
    DateTime started{};
};
struct FieldRow {
    Field kind;
    std::string* (*text)(HeaderFields&);
    JournalIdentity::File* (*file)(HeaderFields&);
};
constexpr FieldRow kHeaderFields[] = {
    {Field::Text, [](HeaderFields& h) { return &h.identity.course; }, nullptr},
    {Field::File, nullptr, [](HeaderFields& h) { return &h.identity.cfg; }},
    {Field::File, nullptr, [](HeaderFields& h) { return &h.identity.frm; }},
    {Field::File, nullptr, [](HeaderFields& h) { return &h.identity.ind; }},
    {Field::Text, [](HeaderFields& h) { return &h.identity.player; }, nullptr},
    {Field::Time, nullptr, nullptr},
};

std::vector<std::uint8_t> encodeHeader(const JournalIdentity& id, const DateTime& started) {
    HeaderFields fields{id, started};
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    put16(out, kJournalVersion);
    put16(out, 0);  // the header's length, filled in below
    for (const FieldRow& row : kHeaderFields) {
        switch (row.kind) {
            case Field::Text: {
                const std::string& text = *row.text(fields);
                const std::size_t n = text.size() < 255 ? text.size() : 255;
                out.push_back(static_cast<std::uint8_t>(n));
                out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
                break;
            }
            case Field::File:
                put32(out, row.file(fields)->size);
                put32(out, row.file(fields)->crc);
                break;
            case Field::Time:
                out.resize(out.size() + kTimeBytes);
                encodeTime(out.data() + out.size() - kTimeBytes, fields.started);
                break;
        }
    }
    const std::size_t length = out.size() + 4;
    out[10] = static_cast<std::uint8_t>(length);
    out[11] = static_cast<std::uint8_t>(length >> 8);
    put32(out, crc32(0, out.data(), out.size()));
    return out;
}

// The fields between `p` and `end` by the table; false unless they fill it
// exactly and each is valid.
bool decodeHeaderFields(const std::uint8_t* p, const std::uint8_t* end, HeaderFields& fields) {
    for (const FieldRow& row : kHeaderFields) {
        const std::size_t left = static_cast<std::size_t>(end - p);
        switch (row.kind) {
            case Field::Text:
                if (left < 1u || left < 1u + *p) return false;
                row.text(fields)->assign(reinterpret_cast<const char*>(p + 1), *p);
                p += 1 + *p;
                break;
            case Field::File:
                if (left < 8) return false;
                *row.file(fields) = {get32(p), get32(p + 4)};
                p += 8;
                break;
            case Field::Time:
                if (left < kTimeBytes || !decodeTime(p, fields.started)) return false;
                p += kTimeBytes;
                break;
        }
    }
    return p == end;
}

using Record = JournalRecord;

// Everything a check learns, the records included (for a replay).
struct Parsed {
    JournalCheck check;
    std::vector<Record> records;
    std::uint32_t lastCrc = 0;  // the chain's value after the last whole record
    DateTime resumeAt{};        // where a resumed clock goes on from
    std::size_t keptFrom = 0;   // a withdrawal may reach no further back than this
};

std::string number(std::size_t n) { return std::to_string(n); }

// The identity found against the one expected: "" when they agree, else the
// reason, with `state` set.
std::string compareIdentity(const JournalIdentity& found, const JournalIdentity& expected, JournalState& state) {
    if (found.course != expected.course) {
        state = JournalState::OtherCourse;
        return "is the journal of course " + found.course + ", not of " + expected.course;
    }
    const struct {
        const JournalIdentity::File& found;
        const JournalIdentity::File& expected;
        const char* extension;
    } files[] = {
        {found.cfg, expected.cfg, ".CFG"}, {found.frm, expected.frm, ".FRM"}, {found.ind, expected.ind, ".IND"}};
    for (const auto& file : files)
        if (!(file.found == file.expected)) {
            state = JournalState::OtherCourseData;
            return "was kept with other course files (" + expected.course + file.extension + " has changed since)";
        }
    if (found.player != expected.player) {
        state = JournalState::OtherPlayer;
        return "was kept by " + found.player + ", and this is " + expected.player;
    }
    return {};
}

// A left record at `at`: the key that ended the run, whose record starts at
// `from`, is withdrawn with everything after it, so that a resume stands where
// that key was awaited. `from` at the left record itself withdraws nothing;
// anywhere else but a key record is damage (false).
bool withdraw(Parsed& parsed, std::size_t from, std::size_t at) {
    if (from > at) return false;
    std::vector<Record>& records = parsed.records;
    std::size_t keep = records.size();
    while (keep > 0 && records[keep - 1].offset >= from) --keep;
    if (from != at && (keep == records.size() || records[keep].offset != from || records[keep].type != kKey))
        return false;
    for (std::size_t i = keep; i < records.size(); ++i) {
        if (records[i].type == kKey) --parsed.check.keys;
        if (records[i].type == kLook) --parsed.check.looks;
        if (records[i].type == kReading) --parsed.check.readings;
    }
    records.resize(keep);
    return true;
}

// The records after the header. A record that the file ends inside, or one
// that fails its check with nothing after it, is the last one a power cut
// tore: it is dropped. Anything wrong before the last record is damage.
// Returns "" or the damage.
std::string parseRecords(const std::uint8_t* bytes, std::size_t size, std::size_t headerLength, Parsed& parsed) {
    JournalCheck& c = parsed.check;
    std::size_t at = headerLength;
    std::uint32_t chain = get32(bytes + headerLength - 4);
    bool ended = false;
    c.wholeBytes = at;
    DateTime latest = c.started;  // the last time a replay reaches, or later
    // Zeros at the very end are a file made longer whose last bytes never came.
    std::size_t zerosFrom = size;
    while (zerosFrom > at && bytes[zerosFrom - 1] == 0) --zerosFrom;
    std::size_t keptFrom = headerLength;  // a leave withdraws nothing before this
    while (at < size) {
        const std::size_t left = size - at;
        if (at >= zerosFrom || left < 2) break;
        const std::uint8_t type = bytes[at];
        const int length = payloadLength(type);
        auto damage = [at] { return "is damaged at byte " + number(at); };
        if (length < 0 || bytes[at + 1] != length || ended) return damage();
        const std::size_t whole = kRecordFrame + static_cast<std::size_t>(length);
        if (left < whole) break;
        const std::uint32_t crc = crc32(chain, bytes + at, 2 + static_cast<std::size_t>(length));
        if (crc != get32(bytes + at + 2 + length)) {
            if (left == whole) break;
            return damage();
        }
        const std::uint8_t* payload = bytes + at + 2;
        Record r;
        r.type = type;
        r.offset = at;
        bool valid = true;
        switch (type) {
            case kKey:
                r.key = payload[0];
                valid = decodeTime(payload + 1, r.time);
                latest = r.time;
                ++c.keys;
                break;
            case kLook:
                r.answer = get16(payload);
                ++c.looks;
                break;
            case kReading:
                valid = decodeTime(payload, r.time);
                latest = r.time;
                ++c.readings;
                break;
            case kTick:
                valid = decodeTime(payload, r.time);
                if (valid && earlier(latest, r.time)) latest = r.time;
                break;
            case kEnd: ended = true; break;
            case kLeft:
                valid = decodeTime(payload + 4, r.time) && get32(payload) >= keptFrom &&
                        withdraw(parsed, get32(payload), at);
                if (!valid) break;
                if (earlier(latest, r.time)) latest = r.time;
                keptFrom = at + whole;
                ++c.leaves;
                break;
        }
        if (!valid) return damage();
        if (type == kKey || type == kLook || type == kReading) parsed.records.push_back(r);
        if (type != kLook && type != kEnd) c.stopped = r.time;
        chain = crc;
        at += whole;
        c.wholeBytes = at;
    }
    parsed.lastCrc = chain;
    parsed.resumeAt = latest;
    parsed.keptFrom = keptFrom;
    c.state = ended ? JournalState::Finished : JournalState::Resumable;
    if (ended) c.problem = "holds a session that has ended: there is nothing to resume";
    return {};
}

// Reads a journal; `keepRecords` keeps what a replay needs.
Parsed parse(const std::uint8_t* bytes, std::size_t size, const JournalIdentity& expected, bool keepRecords) {
    Parsed parsed;
    JournalCheck& c = parsed.check;
    auto fail = [&](JournalState state, std::string problem) {
        c.state = state;
        c.problem = std::move(problem);
        c.wholeBytes = 0;
        parsed.records.clear();
        return parsed;
    };
    const std::size_t magicSeen = size < sizeof kMagic ? size : sizeof kMagic;
    if (size == 0 || std::memcmp(bytes, kMagic, magicSeen) != 0)
        return fail(JournalState::NotAJournal, "is not a kvplay journal");
    if (size < kFixedHeader) return fail(JournalState::CutInHeader, "is cut short inside its header");
    const std::uint16_t version = get16(bytes + 8);
    if (version != kJournalVersion)
        return fail(JournalState::UnknownVersion, "is a journal of version " + number(version) +
                                                      ", and this kvplay reads version " + number(kJournalVersion));
    const std::size_t headerLength = get16(bytes + 10);
    if (headerLength < kShortestHeader || headerLength > kLongestHeader)
        return fail(JournalState::Damaged, "has a damaged header");
    if (size < headerLength) return fail(JournalState::CutInHeader, "is cut short inside its header");
    if (crc32(0, bytes, headerLength - 4) != get32(bytes + headerLength - 4))
        return fail(JournalState::Damaged, "has a damaged header");
    HeaderFields fields;
    if (!decodeHeaderFields(bytes + kFixedHeader, bytes + headerLength - 4, fields))
        return fail(JournalState::Damaged, "has a damaged header");
    c.course = fields.identity.course;
    c.started = c.stopped = fields.started;
    JournalState state = JournalState::Resumable;
    const std::string foreign = compareIdentity(fields.identity, expected, state);
    if (!foreign.empty()) return fail(state, foreign);
    const std::string damage = parseRecords(bytes, size, headerLength, parsed);
    if (!damage.empty()) return fail(JournalState::Damaged, damage);
    if (!keepRecords) {
        parsed.records.clear();
        parsed.records.shrink_to_fit();
    }
    return parsed;
}

// --- the journal of the run ----------------------------------------------------

void failReplay(const std::string& problem);

// Hundredths of a second from `a` to `b` (negative when b is earlier), by the
// calendar.
std::int64_t hundredthsBetween(const DateTime& a, const DateTime& b) {
    auto days = [](const DateTime& t) {
        // Days from 1 March of year 0, so that a leap day ends its year.
        const int y = t.month <= 2 ? t.year - 1 : t.year;
        const int m = t.month <= 2 ? t.month + 9 : t.month - 3;
        return static_cast<std::int64_t>(y) * 365 + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + t.day - 1;
    };
    auto stamp = [&](const DateTime& t) {
        return ((days(t) * 24 + t.hour) * 60 + t.minute) * 6000 + t.second * 100 + t.hundredths;
    };
    return stamp(b) - stamp(a);
}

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
    DateTime resumeAt{};  // where the clock goes on from once the replay is over
    std::string problem;
    Host* inner = nullptr;
    std::size_t written = 0;        // the journal's length so far
    std::size_t keyStart = kNoKey;  // where the record of the last key begun starts
    std::size_t keptFrom = 0;       // after the last withdrawal: none reaches back past it
    bool afterLead = false;         // the last key byte was the 0 that leads an extended key
    DateTime lastStamp{};           // the time of the last record that holds one
    JournalEnd end = JournalEnd::None;
    int keys = 0;          // key records the session holds (replayed ones included)
    int replayedKeys = 0;  // of them, those the replay has handed out
    int keysAtStart = 0;   // before the last key begun

    void append(std::uint8_t type, const std::uint8_t* payload, std::size_t length, bool durable) {
        if (!recording || sink.append == nullptr) return;
        std::uint8_t bytes[kRecordFrame + 16];
        bytes[0] = type;
        bytes[1] = static_cast<std::uint8_t>(length);
        if (length > 0) std::memcpy(bytes + 2, payload, length);  // an end record has no payload
        const std::uint32_t crc = crc32(chain, bytes, 2 + length);
        set32(bytes + 2 + length, crc);
        if (!sink.append(sink.context, bytes, kRecordFrame + length, durable)) {
            const char* reason = sink.reason != nullptr ? sink.reason(sink.context) : nullptr;
            problem = std::string("the journal stopped writing (") +
                      (reason != nullptr && *reason != '\0' ? reason : "its storage refused it") +
                      "): what you do from here on is not kept";
            setJournalWarning("Journal stopped: your work from here on is not kept");
            stop();
            return;
        }
        chain = crc;
        written += kRecordFrame + length;
    }

    // A record whose payload is `prefix` (0 to 4 bytes) and then a time.
    void appendTime(std::uint8_t type, const std::uint8_t* prefix, std::size_t prefixLength, const DateTime& t,
                    bool durable) {
        std::uint8_t payload[4 + kTimeBytes];
        if (prefixLength > 0) std::memcpy(payload, prefix, prefixLength);  // a plain reading has none
        encodeTime(payload + prefixLength, t);
        const std::size_t before = written;
        append(type, payload, prefixLength + kTimeBytes, durable);
        if (written != before) lastStamp = t;
    }

    void appendKey(std::uint8_t key) {
        const std::size_t at = written;
        appendTime(kKey, &key, 1, clockNow(), true);
        if (!recording) return;
        if (!afterLead) {
            keyStart = at;
            keysAtStart = keys;
        }
        ++keys;
        afterLead = !afterLead && key == 0;
    }

    // The course waits: the host's clock goes into the journal every 10
    // seconds, so that a run cut while the student reads gives back no more.
    void tick() {
        if (!recording || replaying) return;
        const DateTime now = clockNow();
        if (hundredthsBetween(lastStamp, now) >= kTickHundredths || hundredthsBetween(lastStamp, now) < 0)
            appendTime(kTick, nullptr, 0, now, false);
    }

    // The session is left, not finished (F10): the key that ended it is
    // withdrawn, so that a resume stands where it was awaited.
    void leave() {
        std::uint8_t from[4];
        // With no key of its own to withdraw, the record withdraws nothing.
        set32(from, static_cast<std::uint32_t>(keyStart != kNoKey && keyStart >= keptFrom ? keyStart : written));
        appendTime(kLeft, from, 4, clockNow(), true);
        if (recording) keys = keysAtStart;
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
        if (out.type == kKey) {
            if (!afterLead) {
                keyStart = out.offset;
                keysAtStart = replayedKeys;
            }
            ++replayedKeys;
            afterLead = !afterLead && out.key == 0;
        }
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
        setClockTo(resumeAt);
        lastStamp = resumeAt;
    }

    void stop();
};

Journal theJournal;

void tickWhileWaiting() { theJournal.tick(); }

// Stands between the program and the real host while a journal is kept: keeps
// the host unseen and silent during a replay, notes the end of input, and
// closes the journal at the end of the run.
class JournalHost final : public Host {
  public:
    void writeOutput(const char* bytes, std::size_t count) override { inner().writeOutput(bytes, count); }
    void present() override {
        if (!theJournal.replaying) inner().present();
    }
    void sleep(int hundredths) override {
        if (!theJournal.replaying) inner().sleep(hundredths);
    }
    bool waitForKey() override {
        const bool key = inner().waitForKey();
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
        Host& real = inner();
        // Only the main menu's exit finishes a session; any other end by the
        // course (F10) leaves it to be taken up again. Neither is written for
        // input that ended or a replay that did not fit.
        if (j.recording && !j.inputEnded && !j.failed) {
            if (status == kFinishingStatus) {
                const std::uint8_t payload = static_cast<std::uint8_t>(status);
                j.append(kEnd, &payload, 1, true);
                if (j.recording) j.end = JournalEnd::Finished;
                if (j.recording && j.sink.finished != nullptr) j.sink.finished(j.sink.context, status);
            } else {
                j.leave();
                if (j.recording) j.end = JournalEnd::Left;
            }
        }
        j.stop();
        real.endProgram(status);
        sayJournalProblem();
    }

  private:
    static Host& inner() { return theJournal.inner != nullptr ? *theJournal.inner : nullHost(); }
};

JournalHost theJournalHost;

void Journal::stop() {
    recording = replaying = false;
    replay.clear();
    next = 0;
    setWaitingHook(nullptr);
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

bool begin(const JournalSink& sink, std::uint32_t chain, std::size_t written) {
    Journal& j = theJournal;
    j.stop();
    j = Journal{};
    j.sink = sink;
    j.chain = chain;
    j.written = j.keptFrom = written;
    j.recording = true;
    j.inner = &host();
    setHost(theJournalHost);
    setWaitingHook(tickWhileWaiting);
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

std::vector<JournalRecord> journalRecords(const std::uint8_t* bytes, std::size_t size,
                                          const JournalIdentity& expected) {
    Parsed parsed = parse(bytes, size, expected, true);
    const JournalState state = parsed.check.state;
    if (state != JournalState::Resumable && state != JournalState::Finished) return {};
    return std::move(parsed.records);
}

bool startJournal(const JournalIdentity& identity, const DateTime& started, const JournalSink& sink) {
    closeJournal();
    if (sink.append == nullptr) return false;
    const std::vector<std::uint8_t> header = encodeHeader(identity, started);
    if (!sink.append(sink.context, header.data(), header.size(), true)) return false;
    begin(sink, get32(header.data() + header.size() - 4), header.size());
    theJournal.lastStamp = started;
    return true;
}

bool resumeJournal(const std::uint8_t* bytes, std::size_t size, const JournalIdentity& identity,
                   const JournalSink& sink, std::string& problem) {
    closeJournal();
    Parsed parsed = parse(bytes, size, identity, true);
    if (parsed.check.state != JournalState::Resumable) {
        problem = parsed.check.problem;
        return false;
    }
    begin(sink, parsed.lastCrc, parsed.check.wholeBytes);
    Journal& j = theJournal;
    j.replay = std::move(parsed.records);
    j.resumeAt = parsed.resumeAt;
    j.keys = parsed.check.keys;
    j.keptFrom = parsed.keptFrom;
    j.replaying = true;
    if (j.replay.empty()) j.goLive();
    return true;
}

void closeJournal() { theJournal.stop(); }

bool journalRecording() { return theJournal.recording; }
bool journalReplaying() { return theJournal.replaying; }
const std::string& journalProblem() { return theJournal.problem; }
JournalEnd journalEnd() { return theJournal.end; }
int journalKeys() { return theJournal.keys; }

void sayJournalProblem() {
    static std::string said;
    if (theJournal.problem.empty() || theJournal.problem == said) return;
    said = theJournal.problem;
    std::fprintf(stderr, "kvplay: %s\n", said.c_str());
}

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
    if (theJournal.recording) theJournal.appendKey(key);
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
