#pragma once

#include "platform/AtomicFile.h"

#include <cstdint>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Writes path atomically in a child process that is killed in the middle of the write, after the
// bytes "half"; returns the child's process number, whose process is gone by then.
inline pid_t WriteKilledHalfway(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        (void)WriteFileAtomicallyInPieces(path, [](const AtomicFileSink& write) -> Status {
            const std::uint8_t half[] = {'h', 'a', 'l', 'f'};
            write(half);
            ::_exit(0);
        });
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}
