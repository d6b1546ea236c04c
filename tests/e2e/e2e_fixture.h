// A small course of our own for the end-to-end runs: the settings, frames whose
// texts say which frame they are (so a screen shows exactly what the course
// chose), answer keys of the sections' lengths, conversion tables whose parts
// say which table and which raw score they are, the two answer-sheet pictures
// and the three figure pictures. The course program is the player's own; only
// its data is ours.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "platform/video.h"
#include "runtime/commands.h"
#include "tests/e2e/e2e_player.h"

namespace e2e::fixture {

constexpr const char* kName = "KVFIX";
constexpr int kSections = 6;
// By menu number 1 to 6 (index 0 unused): questions, key frame, RESPAR start.
constexpr std::array<int, kSections + 1> kItems = {0, 38, 25, 30, 38, 25, 30};
constexpr std::array<int, kSections + 1> kKeyFrame = {0, 240, 695, 290, 530, 770, 580};
constexpr std::array<int, kSections + 1> kRespar = {0, 31, 69, 1, 137, 176, 99};
constexpr int kLastFrame = 802;
constexpr int kPictureHeader = 7;
constexpr int kQuantitativeFrameLine = 21;  // screen row of a quantitative explanation's number

// Colour, printer LPT, demoDelay 0, ENTER 13, alternative key 32, highlight
// mark 1Eh, key mode N, no extra scan codes, double borders, pending keys
// flushed, frames ended by 1Ah.
inline std::string settingsRecord() { return std::string("C      LPT000013032\x1eN 000   000201205187186200188Y\x1a"); }

// The correct letter of question q (from 1) of section s (menu number).
inline char keyLetter(int section, int question) { return "ABCDE"[(question * 3 + section) % 5]; }

inline std::string answerKey(int section) {
    std::string key;
    for (int q = 1; q <= kItems[section]; ++q) key += keyLetter(section, q);
    return key;
}

// A letter that is not the key of the question.
inline char wrongLetter(int section, int question) {
    const char key = keyLetter(section, question);
    return key == 'E' ? 'A' : static_cast<char>(key + 1);
}

// The conversion table of frame 780 + k: part n reads its table's tag and n.
inline const char* conversionTag(int frame) {
    static const char* const tags[] = {"VS", "QS", "AS", "VP", "QP", "AP"};
    return tags[frame - 780];
}
inline int conversionTop(int frame) {
    static const int tops[] = {76, 60, 50, 76, 60, 50};
    return tops[frame - 780];
}

inline std::string frameText(int frame) {
    switch (frame) {
        case 799: return "FRAME 799 MAIN MENU\r\n1 PRACTICE  2 TIMED TEST  0 END";
        case 802: return "FRAME 802 SECTION MENU\r\n1-6 SECTION  0 MAIN MENU";
        case 798: return "FRAME 798 RESULTS MENU\r\n1 SCORES  2 STRENGTHS  3 REVIEW  0 MAIN MENU";
        case 797: return "FRAME 797 REVIEW MENU\r\n1-6 SECTION  0 RESULTS MENU";
        case 794: return "FRAME 794 COLUMN HEADINGS";
        case 795: return "FRAME 795 LIST PROMPT";
        case 793: return "FRAME 793 SHEET";
        case 792: return "FRAME 792 WRONG";
        default: break;
    }
    for (int s = 1; s <= kSections; ++s)
        if (frame == kKeyFrame[s]) return answerKey(s);
    if (frame >= 780 && frame <= 785) {
        std::string table;
        for (int n = 0; n <= conversionTop(frame); ++n)
            table += "@" + std::string(conversionTag(frame)) + std::to_string(n) + "@\r\n";
        return table;
    }
    // The quantitative explanations are shown under their figures: their
    // number stands on row 21, clear of every drawing.
    const bool quantitative = (frame >= 251 && frame <= 285) || (frame >= 540 && frame <= 573);
    std::string text;
    if (quantitative)
        for (int line = 0; line < kQuantitativeFrameLine - 1; ++line) text += "\r\n";
    return text + "FRAME " + std::to_string(frame);
}

// One sheet page drawn with the run-time's own commands in the 640 x 200 mode:
// at every place the question number and the letters A to E inside circles
// where the course fills them.
inline std::vector<std::uint8_t> sheetPicture(int page) {
    const std::string record = settingsRecord();
    kv::takeSettings(reinterpret_cast<const unsigned char*>(record.data()), static_cast<int>(record.size()));
    kv::SCREEN("6");
    char statement[64];
    for (int place = 1; place <= 21; ++place) {
        const int block = (place - 1) / 7, rank = place - 7 * block;
        const int row = 3 + 2 * rank, column = block == 0 ? 3 : block == 1 ? 30 : 57;
        const int circleColumn = block == 0 ? 59 : block == 1 ? 275 : 491;
        std::snprintf(statement, sizeof statement, "%d,%d,7,0,H,1,\"%2d\"", row, column, place + 21 * (page - 1));
        kv::DISPLY(statement);
        for (int letter = 1; letter <= 5; ++letter) {
            std::snprintf(statement, sizeof statement, "%d,%d,7,0,H,1,\"%c\"", row, column + 4 * letter,
                          "ABCDE"[letter - 1]);
            kv::DISPLY(statement);
            std::snprintf(statement, sizeof statement, "%d,%d,14,7", (row + 1) * 8 - 5,
                          circleColumn + 32 * (letter - 1));
            kv::CIRCLE(statement);
        }
    }
    std::vector<std::uint8_t> file(kPictureHeader, 0);
    const std::uint8_t* memory = pc::cgaMemory();
    file.insert(file.end(), memory, memory + pc::kCgaMemoryBytes);
    kv::SCREEN("3");
    return file;
}

// A type C picture of the whole screen: `count` bytes of `value` at the top
// and nothing else. It covers all 16,384 bytes, so that nothing of an earlier
// picture in the loader's buffer shows through.
inline std::string figurePicture(std::uint8_t value, int count) {
    constexpr int kMaxRun = 127;
    std::string file{static_cast<char>(value), static_cast<char>(count)};
    for (int left = static_cast<int>(pc::kCgaMemoryBytes) - count; left > 0; left -= kMaxRun)
        file += std::string{'\0', static_cast<char>(left < kMaxRun ? left : kMaxRun)};
    return file;
}

// Writes the course into `dir`; returns its BASE.
inline std::string writeCourse(const std::string& dir) {
    const std::string base = dir + "/" + kName;
    std::string text, index;
    for (int frame = 0; frame <= kLastFrame; ++frame) {
        char entry[16];
        std::snprintf(entry, sizeof entry, "%7zu\r\n", text.size());
        text += frameText(frame) + '\x1a';
        index += entry;
    }
    writeWholeFile(base + ".CFG", settingsRecord());
    writeWholeFile(base + ".FRM", text);
    writeWholeFile(base + ".IND", index);
    for (int page = 1; page <= 2; ++page) {
        const auto picture = sheetPicture(page);
        writeWholeFile(dir + "/PAGE" + std::to_string(page) + ".PIC", std::string(picture.begin(), picture.end()));
    }
    writeWholeFile(dir + "/KOV27.CMP", figurePicture(0xF0, 8));
    writeWholeFile(dir + "/KOV27A.CMP", figurePicture(0x0F, 8));
    writeWholeFile(dir + "/KOV9.CMP", figurePicture(0xFF, 4));
    return base;
}

// A frame's text as a course's own files hold it (for the built course, whose
// keys the scripts must know): the index entry, then the text up to the
// terminator. Empty when the frame is missing.
inline std::string readCourseFrame(const std::string& base, int frame) {
    const std::string index = readWholeFile(base + ".IND"), frames = readWholeFile(base + ".FRM");
    const std::string settings = readWholeFile(base + ".CFG");
    const char terminator = settings.size() > 50 ? settings[50] : '\x1a';
    const std::size_t at = static_cast<std::size_t>(frame) * 9;
    if (at + 7 > index.size()) return {};
    const long offset = std::strtol(index.substr(at, 7).c_str(), nullptr, 10);
    if (offset < 0 || static_cast<std::size_t>(offset) >= frames.size()) return {};
    const std::size_t end = frames.find(terminator, static_cast<std::size_t>(offset));
    return frames.substr(static_cast<std::size_t>(offset), end - static_cast<std::size_t>(offset));
}

}  // namespace e2e::fixture
