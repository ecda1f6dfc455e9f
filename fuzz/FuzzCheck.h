#pragma once

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

// A property the reader must keep, whatever the input: a violation is a finding, reported by
// aborting so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

// The checks shared by the program's own files (settings, calibration, user-defined sensors), whose
// stores read and write themselves: Store has Serialize(CArchiveWriter&) and
// Serialize(CArchiveReader&) returning Result<FileLoadOutcome>, here passed as write and read.
//   - A read that fails, or finds another kind of file, leaves the store exactly as it was: its
//     bytes written before and after are the same.
//   - What a read took writes back, and that file reads again into a fresh store as the same bytes.
// makeStore gives a store in its constructed state.
template <class MakeStore, class Write, class Read>
void CheckStore(std::span<const std::uint8_t> data, MakeStore makeStore, Write write, Read read,
                auto foreignOutcome) {
    auto store = makeStore();
    CArchiveWriter before;
    write(store, before);

    CArchiveReader in(data);
    const auto outcome = read(store, in);
    CArchiveWriter after;
    write(store, after);
    if (!outcome.ok() || outcome.value() == foreignOutcome) {
        FUZZ_CHECK(after.Bytes() == before.Bytes());
        return;
    }

    auto again = makeStore();
    CArchiveReader backIn(after.Bytes());
    const auto reread = read(again, backIn);
    FUZZ_CHECK(reread.ok());
    CArchiveWriter second;
    write(again, second);
    FUZZ_CHECK(second.Bytes() == after.Bytes());
}
