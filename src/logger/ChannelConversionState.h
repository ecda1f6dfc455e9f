#pragma once

#include <array>
#include <cstdint>

// What the stateful conversions keep of one active channel between its samples. Fixed in size: it
// holds a few earlier values, never the run's samples, so it costs the same at minute 1 and at
// hour 10. Reset() gives the state of a channel before the first sample of a run.
struct ChannelConversionState {
    static constexpr int kBeatIntervals = 16;
    static constexpr int kMaxBeatIntervalsInUse = 15;

    // Earlier values of the channel, newest first: for distance and rotary motion h0 is the previous
    // sample's value and h1 the one before it, h2 and h3 older; the pulley keeps its previous two
    // velocities in h0 and h1 and its running distance in h2; the heart rate keeps the times (sample
    // indexes) of its last peak and trough in h0 and h1 and their readings in h2 and h3.
    std::array<double, 4> history{};

    // Heart rate: the two readings before the current one, and the intervals between beats in
    // samples (newest first) with the number of them in use (1 to 15).
    double previousReading = 0.0;
    double readingBeforePrevious = 0.0;
    std::array<double, kBeatIntervals> beatIntervals{};
    int beatIntervalsInUse = 1;

    // Rotary motion: the previous raw reading, the full turns counted since the run's start and the
    // angle at the start.
    double rotaryPreviousReading = 0.0;
    double rotaryTurns = 0.0;
    double rotaryStartAngle = 0.0;

    // The built-in logger's counter: the total so far in the run (the logger sends each sample's
    // count only).
    double counterTotal = 0.0;

    void Reset() { *this = ChannelConversionState{}; }
};
