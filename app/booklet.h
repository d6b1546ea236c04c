// --booklet [--open]: where the printable test booklet is, and opening it in
// the desktop's browser.
#pragma once

#include "app/options.h"

namespace kvplay {

// Prints the booklet's path; with --open, hands it to the desktop's opener as
// a program of its own (its own session, its output kept out of the
// terminal) and returns at once. The exit status.
int showBooklet(const Options& options);

}  // namespace kvplay
