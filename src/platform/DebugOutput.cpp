/*
 * Writes debug texts to standard error and flushes each one, formatting printf-style texts in full
 * first.
 */
#include "platform/DebugOutput.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

void DebugOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void DebugPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Each vsnprintf pass uses up its argument list, so measuring the length takes a copy.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        DebugOutput(std::string_view(buffer.data(), static_cast<size_t>(length)));
    }
    va_end(args);
}
