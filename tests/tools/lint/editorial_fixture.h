// A small test that keeps every editorial rule: Sections I and IV with five
// completions, an analogy, a reading question and an antonym each; one
// comparison in Sections III and VI. The tests spoil one thing at a time.
#pragma once

#include <array>
#include <string>

#include "tools/course_fixture.h"

namespace kvtest::editorial {

inline std::string verbal(int n, const char* type, char key, const std::string& stem,
                          const std::array<std::string, 5>& choices) {
    std::string q = "[question " + std::to_string(n) + "]\ntype: " + type + "\nkey: " + key + "\nstem: " + stem + "\n";
    for (int c = 0; c < 5; ++c)
        q += std::string(1, static_cast<char>('A' + c)) + ": " + choices[static_cast<std::size_t>(c)] + "\n";
    for (int c = 0; c < 5; ++c) q += std::string("explain ") + static_cast<char>('A' + c) + ": Why.\n";
    return q;
}

// Five completions with keys `keys`, their choices all different words.
inline std::string completions(const std::string& keys, const std::array<const char*, 5>& words) {
    std::string s;
    for (int n = 1; n <= 5; ++n) {
        const std::string w = words[static_cast<std::size_t>(n - 1)];
        s += verbal(n, "sentence completion", keys[static_cast<std::size_t>(n - 1)],
                    "The " + w + " sentence, with its blank, is ____.", {w + "a", w + "b", w + "c", w + "d", w + "e"});
    }
    return s;
}

inline std::string sectionI(const std::string& keys = "BDAEC") {
    return kvtest::sectionHeader(1, false) + completions(keys, {"alpha", "bravo", "charlie", "delta", "echo"}) +
           verbal(8, "analogy", 'E', "GRANARY : GRAIN ::",
                  {"quarry : stone", "bakery : bread", "orchard : fruit", "kiln : pottery", "arsenal : weapons"}) +
           verbal(17, "reading comprehension", 'A', "The primary purpose of the passage is to",
                  {"describe", "argue", "refute", "compare", "praise"}) +
           verbal(28, "antonym", 'A', "ABSTEMIOUS", {"self-indulgent", "latent", "inquisitive", "mature", "affluent"});
}

inline std::string sectionIV(const std::string& keys = "EBACD") {
    return kvtest::sectionHeader(4, false) + completions(keys, {"foxtrot", "golf", "hotel", "india", "juliet"}) +
           // "indulgent" is not "self-indulgent"; "quiver" and "arrows" are words of no other item.
           verbal(9, "analogy", 'C', "QUIVER : ARROWS ::",
                  {"indulgent : lax", "gray : toward", "scabbard : sword", "catalogue : programmer",
                   "emphasis : analysis"}) +
           verbal(17, "reading comprehension", 'B', "The primary purpose of the passage is to",
                  {"describe", "argue", "refute", "compare", "praise"}) +
           verbal(30, "antonym", 'D', "CANDOR", {"kiln", "garrulity", "brevity", "duplicity", "pottery"});
}

inline std::string comparison(int section, const std::string& given) {
    return kvtest::sectionHeader(section, false) +
           "[question 1]\ntype: quantitative comparison\nkey: D\ngiven: " + given +
           "\ncolumn A: x\ncolumn B: 3\nexplanation: Worked.\n";
}

inline std::array<std::string, 6> sources() {
    return {sectionI(), "", comparison(3, "x² = 16"), sectionIV(), "", comparison(6, "x² = 25")};
}

}  // namespace kvtest::editorial
