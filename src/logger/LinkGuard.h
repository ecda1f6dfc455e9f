#pragma once

#include "platform/DebugOutput.h"

#include <exception>

// Runs one entry point of the link's timer work. Nothing may escape into the timer callback: an
// exception ends the operation, the state stays as the operation left it, and the reason goes to
// the debug output.
template <class Work>
void RunLinkOperation(const char* operation, Work&& work) noexcept {
    try {
        work();
    } catch (const std::exception& error) {
        DebugPrintf("%s: %s\n", operation, error.what());
    } catch (...) {
        DebugPrintf("%s: unknown exception\n", operation);
    }
}
