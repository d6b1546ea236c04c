// Key scripts for the player run headless: the raw bytes of standard input,
// one byte each time the course waits for a key. Scripts are written as a
// list of readable pieces ("2\r", F4, ENTER, SPACE) joined together.
#pragma once

#include <initializer_list>
#include <string>

namespace e2e {

inline const std::string ENTER = "\r";
inline const std::string SPACE = " ";
inline const std::string BACKSPACE = "\b";

// An extended key: the byte 0, then its scan code.
inline std::string extended(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

constexpr int kScanF1 = 59;
inline const std::string F1 = extended(kScanF1);
inline const std::string F4 = extended(kScanF1 + 3);
inline const std::string F10 = extended(kScanF1 + 9);

inline std::string keys(std::initializer_list<std::string> pieces) {
    std::string script;
    for (const auto& piece : pieces) script += piece;
    return script;
}

inline std::string repeat(const std::string& piece, int times) {
    std::string script;
    for (int i = 0; i < times; ++i) script += piece;
    return script;
}

// A typed entry ended by ENTER: "12" gives "12\r".
inline std::string entry(const std::string& text) { return text + ENTER; }

}  // namespace e2e
