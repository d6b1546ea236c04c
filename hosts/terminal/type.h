// Whether a terminal type can show the course at all, asked of terminfo before
// anything is sent to the terminal.
#pragma once

#include <string>

namespace kvplay {

// False, with `why` set to what the terminal lacks and what to use instead,
// for a type terminfo does not know and for one that cannot move the cursor
// (a "dumb" terminal, a printing one), which would show the first screen and
// then run blind. `fd` is the terminal's descriptor. Leaves nothing of
// terminfo's behind.
bool terminalTypeCanShow(const char* type, int fd, std::string& why);

}  // namespace kvplay
