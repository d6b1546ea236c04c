#include "engine/messages.h"

#include <cstdarg>
#include <cstdio>

#include "platform/process.h"

namespace kv {

void printMessage(const char* format, ...) {
    // Long enough for every message with a 155-character operand string in it.
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length < 0) return;
    if (static_cast<unsigned>(length) >= sizeof text) length = sizeof text - 1;
    pc::writeStandardOutput(text, static_cast<unsigned>(length));
}

}  // namespace kv
