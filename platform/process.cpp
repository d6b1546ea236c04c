/*
 * Hands output and the masked exit status to the host, skipping empty writes.
 */
#include "platform/process.h"

#include <cstdlib>
#include <cstring>

#include "platform/host.h"

namespace pc {

void writeStandardOutput(const char* bytes, std::size_t count) {
    if (count > 0) host().writeOutput(bytes, count);
}

void writeStandardOutput(const char* text) { writeStandardOutput(text, std::strlen(text)); }

void endProgram(int status) {
    status &= 0xFF;
    host().endProgram(status);
    // Keeps the [[noreturn]] promise should the host's endProgram return.
    std::exit(status);
}

}  // namespace pc
