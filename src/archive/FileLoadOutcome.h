#pragma once

// How a load of one of the program's own files (settings, calibration, user-defined sensors) went,
// when it did not fail. A failure (a damaged or cut-off file, an unreadable one, or a missing file
// that could not be created) is the error side of the loader's Result. Then the object holds what it
// held before the load, except after a missing file that could not be created: the defaults are in
// effect then, as they would be with the file.
enum class FileLoadOutcome {
    Read,    // the file was read and taken over
    Missing, // there was no file; the defaults are in effect (and were written where the store
             // writes a missing file)
    Foreign, // another magic, or a version the store does not read: nothing was taken from it
    Older,   // a version older than the fields the store reads: the defaults are in effect
};
