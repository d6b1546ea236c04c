/*
 * Loads a type's terminfo entry just long enough to read two capabilities, and puts the previous
 * current terminal back before judging them.
 */
#include "hosts/terminal/type.h"

#include <curses.h>
#include <term.h>  // its capability names are macros: kept to this file

namespace kvplay {

bool terminalTypeCanShow(const char* type, int fd, std::string& why) {
    const std::string instead = ": play the course in the window (--host=window) or with --host=headless";
    int error = 0;
    TERMINAL* before = cur_term;
    // Given `&error`, setupterm returns on failure; given null it would print a message and exit
    // the process.
    if (setupterm(type, fd, &error) != OK) {
        if (error == 0)
            why = std::string("the terminal type \"") + type + "\" is not known to terminfo" + instead +
                  ", or set TERM to the terminal's type";
        else
            why = "no terminfo database was found, so the terminal cannot be driven" + instead;
        return false;
    }
    const char* move = tigetstr("cup");
    // Null means the capability is absent, -1 that the name is no string capability.
    const bool canMove = move != nullptr && move != reinterpret_cast<const char*>(-1);
    const bool printing = tigetflag("hc") > 0;
    // Both answers are taken before this, as `move` may point into the entry freed here.
    del_curterm(cur_term);
    set_curterm(before);
    if (!canMove || printing) {
        why = std::string("the terminal type \"") + type +
              "\" cannot move the cursor (terminfo gives it no cursor addressing), which the course's screens need" +
              instead;
        return false;
    }
    return true;
}

}  // namespace kvplay
