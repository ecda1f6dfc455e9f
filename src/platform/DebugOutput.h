#pragma once

#include <string_view>

// The one place debug texts go: standard error. The texts are written as given, line ends included.
void DebugOutput(std::string_view text);

// printf-style convenience for the debug texts that carry a name ("Can't load %s.\n\r").
// Only for diagnostics: numbers formatted here follow the C library's locale.
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
