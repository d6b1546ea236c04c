// The run-time's messages: formatted into a fixed buffer (no allocation) and
// written byte for byte to standard output.
#pragma once

namespace kv {

void printMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kv
