/*
 * Rebuilds frame numbers by the course's own counting, so that the gaps between neighboring
 * questions' numbers are the room left for their choice, second and shared frames.
 */
#include "tools/lint/course.h"

namespace kvlint {
namespace {

// Items that offersChoices() names are followed by a gap of four: item 2 gives 601 and item 3
// gives 3 + 599 + 4 = 606, leaving 602 to 605 for the choices of item 2.
int a1d(int item) {
    int f = item + 599;
    if (item <= 2) return f;
    f += 4;
    if (item <= 6) return f;
    f += item < 11 ? 4 * (item - 6) : 20;
    if (item <= 13) return f;
    f += item < 17 ? 4 * (item - 13) : 16;
    if (item <= 18) return f;
    f += item < 24 ? 4 * (item - 18) : 24;
    return f;
}

int a2d(int item) {
    int f = 699 + item;
    for (int t : {8, 9, 10, 13, 14, 15, 23, 24, 25}) {
        if (item < t) break;
        f += 4;
    }
    return f;
}

// Each threshold steps over one frame: item 7 gives 257 and item 8 gives 259, leaving 258 to
// secondFrame(); threshold 21 steps over the shared frame 274.
int q1d(int item) {
    int f = 250 + item;
    for (int t : {8, 12, 17, 21, 29}) {
        if (item < t) break;
        ++f;
    }
    return f;
}

int q2d(int item) {
    int f = item + 539;
    for (int t : {12, 14, 21, 25}) {
        if (item < t) break;
        ++f;
    }
    return f;
}

}  // namespace

int explanationFrame(int section, int item) {
    switch (section) {
        case 1: return (item - 1) * 6 + 1;
        case 4: return (item - 1) * 6 + 300;
        case 2: return a1d(item);
        case 5: return a2d(item);
        case 3: return q1d(item);
        default: return q2d(item);
    }
}

bool offersChoices(int section, int item) {
    if (section == 2)
        return (item > 5 && item < 11) || (item > 12 && item < 17) || (item > 17 && item < 24) || item == 2 ||
               item == 25;
    if (section == 5) return (item > 6 && item < 10) || (item > 11 && item < 15) || item > 21;
    return false;
}

// Outside the verbal sections the key has no frame, so letters after it move down one: with key 3,
// letters 1, 2, 4 and 5 give F + 1 to F + 4.
int choiceFrameShown(int section, int item, int key, int letter) {
    const int f = explanationFrame(section, item);
    if (section == 1 || section == 4) return f + letter;
    if (key < letter) return f + letter - 1;
    if (key == letter) return 0;
    return f + letter;
}

int secondFrame(int section, int item) {
    const bool two = section == 3 ? (item == 7 || item == 16 || item == 11 || item == 28)
                                  : section == 6 && (item == 11 || item == 13 || item == 24);
    return two ? explanationFrame(section, item) + 1 : 0;
}

int sharedFrameShown(int section) { return section == 3 ? 274 : section == 6 ? 562 : 0; }

}  // namespace kvlint
