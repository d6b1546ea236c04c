// Other libraries' chatter kept off the student's terminal. Without a sound
// card the sound library prints a screenful of its configuration errors as the
// sound opens, and without a display the display library complains about the
// session's runtime directory; none of it is the player's to say. Standard
// error is pointed at /dev/null while those libraries start and stop, and
// SDL's own log goes nowhere, unless --verbose asks to see it all.
#pragma once

namespace kvplay {

// While it lives, file descriptor 2 writes to /dev/null (when `quiet`);
// the old standard error comes back when it goes.
class QuietStandardError {
  public:
    explicit QuietStandardError(bool quiet);
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

// SDL's log messages: dropped, or (verbose) left to SDL's own output.
void routeLibraryLog(bool verbose);

}  // namespace kvplay
