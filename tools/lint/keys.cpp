// The editor's rules on the answers themselves: keys that a test-wise student
// cannot read (no even spread in blocks of five, no repeated run, no step
// pattern, the two sections of a kind keyed apart), and no keyed choice
// standing word for word in another item's stem, where a student who reads
// that stem is handed the answer. See lint.h.
#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "tools/lint/lint.h"

namespace kvlint {
namespace {

using course::Question;
using course::Section;

std::string sectionName(const Section& s) { return std::string("Section ") + course::romanNumeral(s.number); }

std::string questions(int first, int last) { return std::to_string(first) + "-" + std::to_string(last); }

// The keys of a section that is written whole, question 1 first; empty while
// any question is missing (a draft has no key to read yet).
std::string keysOf(const Section& s) {
    std::string keys;
    for (int n = 1; n <= course::questionsInSection(s.number); ++n) {
        const Question* q = s.question(n);
        if (q == nullptr || q->key < 'A' || q->key > 'E') return {};
        keys += q->key;
    }
    return keys;
}

const course::Location& keyAt(const Section& s, int number) { return s.question(number)->keyWhere; }

constexpr int kBlock = 5;         // the letters A to E; an aligned block of five
constexpr int kSlack = 2;         // each letter within n/5 of its share, give or take this
constexpr int kLongestRun = 2;    // a letter at most twice in a row
constexpr int kRun = 5;           // a run of five keys must not come back
constexpr int kSteps = 5;         // five positions in step ...
constexpr int kShortestStep = 2;  // ... with a step from 2 ...
constexpr int kLongestStep = 6;   // ... to 6
constexpr int kAgreeShare = 5;    // the two sections of a kind agree in at most 1 in 5

bool checked(const Section& s, const std::set<int>* only) { return only == nullptr || only->count(s.number) != 0; }

void spread(const Section& s, const std::string& keys, course::Diagnostics& diagnostics) {
    const int n = static_cast<int>(keys.size());
    const int fewest = n / kBlock - kSlack;
    const int most = (n + kBlock - 1) / kBlock + kSlack;
    for (char letter = 'A'; letter <= 'E'; ++letter) {
        const int count = static_cast<int>(std::count(keys.begin(), keys.end(), letter));
        if (count >= fewest && count <= most) continue;
        const std::size_t last = keys.rfind(letter);
        const int at = last == std::string::npos ? n : static_cast<int>(last) + 1;
        diagnostics.error(keyAt(s, at), sectionName(s) + " keys " + letter + " " + std::to_string(count) +
                                            (count == 1 ? " time" : " times") + "; each letter should be the key " +
                                            std::to_string(fewest) + " to " + std::to_string(most) + " times");
    }
}

void blocks(const Section& s, const std::string& keys, course::Diagnostics& diagnostics) {
    int first = 0;  // the first aligned block holding every letter
    for (int b = 0; b + kBlock <= static_cast<int>(keys.size()); b += kBlock) {
        std::string block = keys.substr(static_cast<std::size_t>(b), kBlock);
        std::sort(block.begin(), block.end());
        if (block != "ABCDE") continue;
        if (first == 0) {
            first = b + 1;
            continue;
        }
        diagnostics.error(keyAt(s, b + kBlock), "questions " + questions(b + 1, b + kBlock) + " of " + sectionName(s) +
                                                    " are keyed with each letter once, as " + "questions " +
                                                    questions(first, first + kBlock - 1) +
                                                    " are; a student who sees it guesses the last of a block");
    }
}

void repeatsInARow(const Section& s, const std::string& keys, course::Diagnostics& diagnostics) {
    for (int i = kLongestRun; i < static_cast<int>(keys.size()); ++i) {
        bool same = true;
        for (int j = 1; j <= kLongestRun; ++j)
            same = same && keys[static_cast<std::size_t>(i - j)] == keys[static_cast<std::size_t>(i)];
        if (same)
            diagnostics.error(keyAt(s, i + 1), "questions " + questions(i + 1 - kLongestRun, i + 1) + " of " +
                                                   sectionName(s) + " are all keyed " +
                                                   keys[static_cast<std::size_t>(i)] +
                                                   "; a letter three times in a row looks like a pattern");
    }
}

void steps(const Section& s, const std::string& keys, course::Diagnostics& diagnostics) {
    const int n = static_cast<int>(keys.size());
    for (int step = kShortestStep; step <= kLongestStep; ++step)
        for (int first = 0; first + (kSteps - 1) * step < n; ++first) {
            bool same = true;
            std::string at;
            for (int m = 0; m < kSteps; ++m) {
                const int i = first + m * step;
                same = same && keys[static_cast<std::size_t>(i)] == keys[static_cast<std::size_t>(first)];
                at += (m == 0 ? "" : m == kSteps - 1 ? " and " : ", ") + std::to_string(i + 1);
            }
            if (same)
                diagnostics.error(keyAt(s, first + (kSteps - 1) * step + 1),
                                  "questions " + at + " of " + sectionName(s) + " are all keyed " +
                                      keys[static_cast<std::size_t>(first)] + ", a step of " + std::to_string(step) +
                                      ": a pattern a student can follow");
        }
}

// A run of five keys at `at` (0-based) in `keys` that also stands in `in`
// (at another place when both are one section): where it stands first.
int runFoundAt(const std::string& keys, int at, const std::string& in, bool sameSection) {
    const std::string run = keys.substr(static_cast<std::size_t>(at), kRun);
    for (std::size_t from = in.find(run); from != std::string::npos; from = in.find(run, from + 1)) {
        const int where = static_cast<int>(from);
        if (!sameSection || where < at) return where;
    }
    return -1;
}

void runs(const Section& s, const std::string& keys, const Section* other, const std::string& otherKeys,
          course::Diagnostics& diagnostics) {
    const bool sameSection = other == nullptr;
    const std::string& in = sameSection ? keys : otherKeys;
    for (int at = 0; at + kRun <= static_cast<int>(keys.size()); ++at) {
        const int found = runFoundAt(keys, at, in, sameSection);
        if (found < 0) continue;
        diagnostics.error(keyAt(s, at + kRun), "questions " + questions(at + 1, at + kRun) + " of " + sectionName(s) +
                                                   " are keyed " + keys.substr(static_cast<std::size_t>(at), kRun) +
                                                   ", as questions " + questions(found + 1, found + kRun) + " of " +
                                                   sectionName(sameSection ? s : *other) +
                                                   " are; a run of five keys must not come back");
    }
}

void agreement(const Section& s, const std::string& keys, const Section& other, const std::string& otherKeys,
               course::Diagnostics& diagnostics) {
    const std::size_t overlap = std::min(keys.size(), otherKeys.size());
    int same = 0;
    for (std::size_t i = 0; i < overlap; ++i) same += keys[i] == otherKeys[i] ? 1 : 0;
    const int most = static_cast<int>(overlap) / kAgreeShare;
    if (same > most)
        diagnostics.error(keyAt(s, 1), sectionName(s) + " and " + sectionName(other) + " have the same key at " +
                                           std::to_string(same) + " of " + std::to_string(overlap) +
                                           " question numbers; at most " + std::to_string(most) +
                                           " may agree, or a student carries the keys across");
}

// A text as words: lower case, letters and digits, everything else a gap.
std::string words(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!out.empty() && out.back() != ' ') {
            out += ' ';
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// A keyed choice of fewer words or letters than these (a number, a name, "4
// only") stands in other stems by chance; longer ones are statements a stem
// can only hold by giving them away.
constexpr int kShortestGiveawayWords = 3;
constexpr std::size_t kShortestGiveawayLetters = 12;

bool giveawayLength(const std::string& w) {
    return std::count(w.begin(), w.end(), ' ') + 1 >= kShortestGiveawayWords &&
           static_cast<std::size_t>(std::count_if(w.begin(), w.end(), [](char c) { return c != ' '; })) >=
               kShortestGiveawayLetters;
}

// What a student reads before the choices: the stem, or the given and the
// columns of a comparison.
std::string stemWords(const Question& q) {
    return words(q.stem.plain() + " " + q.given.plain() + " " + q.columnA.plain() + " " + q.columnB.plain());
}

std::string itemName(const Section& s, const Question& q) {
    return "question " + std::to_string(q.number) + " of " + sectionName(s);
}

void giveaways(const course::Course& sources, const std::set<int>* only, course::Diagnostics& diagnostics) {
    for (const Section& s : sources.sections) {
        if (!checked(s, only)) continue;
        for (const Question& q : s.questions) {
            if (q.key < 'A' || q.key > 'E') continue;
            const course::Text& keyed = q.choices[static_cast<std::size_t>(q.key - 'A')];
            if (!keyed.present()) continue;
            const std::string answer = words(keyed.plain());
            if (!giveawayLength(answer)) continue;
            for (const Section& t : sources.sections) {
                if (t.kind != s.kind) continue;
                for (const Question& p : t.questions) {
                    if (&p == &q) continue;
                    if ((" " + stemWords(p) + " ").find(" " + answer + " ") == std::string::npos) continue;
                    diagnostics.error(keyed.where, itemName(s, q) + ": its keyed answer \"" + answer +
                                                       "\" stands in the stem of " + itemName(t, p) +
                                                       ", which hands a student the answer");
                }
            }
        }
    }
}

}  // namespace

void lintKeys(const course::Course& sources, const std::set<int>* only, course::Diagnostics& diagnostics) {
    std::array<std::string, course::kSections> keys;
    for (const Section& s : sources.sections) keys[static_cast<std::size_t>(s.number - 1)] = keysOf(s);
    for (const Section& s : sources.sections) {
        const std::string& k = keys[static_cast<std::size_t>(s.number - 1)];
        if (k.empty() || !checked(s, only)) continue;
        spread(s, k, diagnostics);
        blocks(s, k, diagnostics);
        repeatsInARow(s, k, diagnostics);
        steps(s, k, diagnostics);
        runs(s, k, nullptr, {}, diagnostics);
        // The other section of the kind: each pair is reported once, at the later.
        for (const Section& t : sources.sections) {
            const std::string& tk = keys[static_cast<std::size_t>(t.number - 1)];
            if (t.kind != s.kind || t.number >= s.number || tk.empty()) continue;
            runs(s, k, &t, tk, diagnostics);
            agreement(s, k, t, tk, diagnostics);
        }
    }
    giveaways(sources, only, diagnostics);
}

}  // namespace kvlint
