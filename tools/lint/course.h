// The frame numbers as the course's procedures compute them: V1D's, A1D's and
// A2D's arithmetic, ABC's choice of a choice frame, Q1D's and Q2D's counting,
// step by step as the procedures run, so the lint can hold the built frames
// against the course itself rather than against the compiler's tables.
#pragma once

#include <vector>

namespace kvlint {

// F of question `item` of `section` (1 to 6).
int explanationFrame(int section, int item);
// The frame ABC (analytical) or V1D (verbal) shows for `letter` (1-5) when the
// key is `key` (1-5); 0 when the course beeps instead (ABC and the key).
int choiceFrameShown(int section, int item, int key, int letter);
// Whether A1D or A2D calls ABC for the question.
bool offersChoices(int section, int item);
// Q1D's and Q2D's second frame (F + 1) for the question, or 0.
int secondFrame(int section, int item);
// Q1D's frame 274, Q2D's 562.
int sharedFrameShown(int section);

}  // namespace kvlint
