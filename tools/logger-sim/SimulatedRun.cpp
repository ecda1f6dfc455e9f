// The simulated logger's experiments: the external logger's slow and fast runs, manual samples and
// timing results, the built-in logger's data frames, and the faults a run can be given.
#include "SimulatedLogger.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// The first argument of BuildExternalReply for a sample. In a fast run it precedes only sample 0,
// and the later frames follow with no status of their own.
constexpr std::uint8_t kSampleStatus = 0x10; // long body, reply kind 0: sample data follows
constexpr std::uint8_t kRunEndedStatus = 0x13;
constexpr std::uint8_t kTimingResultStatus = 0x39; // long body with timing frames, reply kind 9
constexpr std::uint8_t kBuiltInDataFrame = 0x09;
constexpr std::uint8_t kBuiltInTimingResult = 0x11;
// A sample count of exactly 89 in the external logger's status means record until stopped. The
// built-in logger uses 0 for the same purpose.
constexpr std::uint16_t kContinuousExternal = 89;
// Compared after the upper four bits of an input code are masked off, so 0x1FFF also counts as an
// input without a sensor.
constexpr std::uint16_t kNoSensorCode = 0x0FFF;

// Seconds between samples of a rate code, as the loggers run them; 0 for manual sampling.
double IntervalSeconds(std::uint8_t rateCode, std::size_t inputs, bool builtIn) {
    // Codes not listed, such as 0 and 14, fall to the default and give 0.0, which both start
    // methods take as manual sampling and leave the run off.
    switch (rateCode) {
    case 1:
        return 3600.0;
    case 2:
        return 60.0;
    case 3:
        return 10.0;
    case 4:
        return 1.0;
    case 5:
        return 0.1;
    case 6:
        return 0.04;
    case 7:
        return 0.01;
    case 8:
        return 0.002;
    case 9:
        return 0.001;
    case 10:
    case 15: {
        // The highest rate for the number of inputs.
        constexpr double kExternal[] = {11200, 3701, 2631, 2041, 1667, 1409, 1220, 1076};
        constexpr double kBuiltIn[] = {20000, 10000, 6666, 5000, 4000, 3333, 2857, 2500};
        // The clamp keeps the index inside the eight entries, and no inputs at all would otherwise
        // wrap below zero. Three inputs give slot 2, so the external logger samples every 1/2631
        // s, about 0.38 ms.
        const std::size_t slot = std::clamp<std::size_t>(inputs, 1, 8) - 1;
        return 1.0 / (builtIn ? kBuiltIn[slot] : kExternal[slot]);
    }
    case 11:
        return 1800.0;
    case 12:
        return 600.0;
    case 13:
        return 0.02;
    default:
        return 0.0;
    }
}

} // namespace

std::uint64_t CSimulatedLogger::NowMs() const {
    // A supplied clock takes precedence. Otherwise the steady clock serves, which never runs
    // backwards, so a change of the system time cannot shift the due times counted from startMs.
    if (m_nowMs) {
        return m_nowMs();
    }
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// Gives one value for each input in use, numbered without gaps: sensors 2,0,1 make channels 0 and
// 1. With no supplied function, channel 1 at sample 5 reads 100 + 400 + 5 = 505, and the mask
// wraps larger values into 12 bits.
std::vector<std::uint16_t> CSimulatedLogger::Readings(int sample) const {
    std::vector<std::uint16_t> readings(m_run.inputs);
    for (std::size_t k = 0; k < m_run.inputs; ++k) {
        const int channel = static_cast<int>(k);
        readings[k] = static_cast<std::uint16_t>(
            (m_readings ? m_readings(channel, sample) : 100 + 400 * channel + sample) & 0x0FFF);
    }
    return readings;
}

// The samples, end reports, noise-free replies and timing results built here go out through this
// method, so its check for a hung-up line silences them together.
void CSimulatedLogger::SendRaw(const Bytes& bytes) {
    if (m_hungUp || bytes.empty()) {
        return;
    }
    Log("sent", bytes);
    m_pty.WriteToSlave(bytes.data(), bytes.size());
}

// Ends the run as well as the line, so SendDueSamples has nothing left to send and SendRaw drops
// whatever a caller still passes on.
void CSimulatedLogger::HangUp() {
    m_hungUp = true;
    m_run.on = false;
    m_pty.HangUp();
}

// --- Starting and stopping ------------------------------------------------------------------------

void CSimulatedLogger::StartExternalRun() {
    const SimStatus& s = m_status;
    // A fresh SimRun puts the sample counters back to their starting values, the manual one
    // included, so faults and readings count anew in each run.
    m_run = SimRun{};
    m_run.inputs = static_cast<std::size_t>(
        std::count_if(s.sensors.begin(), s.sensors.end(), [](std::uint8_t sensor) { return sensor != 0; }));
    m_run.intervalMs = 1000.0 * IntervalSeconds(s.rateCode, m_run.inputs, false);
    if (m_run.inputs == 0 || m_run.intervalMs <= 0.0) {
        return; // manual sampling: each run command sends one sample
    }
    m_run.on = true;
    m_run.fast = s.rateCode == 5 || s.rateCode == 6 || s.rateCode == 7 || s.rateCode == 13 ||
                 (s.model == 9 && s.rateCode >= 8 && s.rateCode <= 10);
    // Word frames belong to model 9 at codes 8 to 10, which are also fast. The same codes on
    // another model give a slow run with packed frames.
    m_run.wordFrames = s.model == 9 && s.rateCode >= 8 && s.rateCode <= 10;
    m_run.continuous = s.samples == kContinuousExternal;
    // The count is 0 for a continuous run and then plays no part, because SendDueSamples tests
    // continuous first.
    m_run.count = m_run.continuous ? 0 : s.samples;
    m_run.startMs = NowMs();
    // Each run is a new experiment of the logger.
    ++m_status.experimentIndex;
}

void CSimulatedLogger::StartBuiltInRun() {
    // Reset before the input count, because the early return below must leave a run that is off
    // and yet marked as built-in.
    m_run = SimRun{};
    m_run.builtIn = true;
    m_run.inputs = static_cast<std::size_t>(
        std::count_if(m_builtIn.inputCodes.begin(), m_builtIn.inputCodes.end(),
                      [](std::uint16_t code) { return (code & 0x0FFF) != kNoSensorCode; }));
    m_run.intervalMs = 1000.0 * IntervalSeconds(m_builtIn.rateCode, m_run.inputs, true);
    if (m_run.inputs == 0 || m_run.intervalMs <= 0.0) {
        return;
    }
    m_run.on = true;
    m_run.continuous = m_builtIn.samples == 0;
    m_run.count = m_builtIn.samples;
    m_run.startMs = NowMs();
}

// Clears only the flag and sends nothing. The end report comes from SendDueSamples when the count
// is reached, not from a stop.
void CSimulatedLogger::StopRun() {
    m_run.on = false;
}

// --- Samples ----------------------------------------------------------------------------------------

bool CSimulatedLogger::ApplyFaults(int sample, Bytes& frame) {
    if (sample == m_faults.dropSample) {
        return false;
    }
    if (sample == m_faults.cutFrame) {
        frame.resize(frame.size() / 2);
    }
    return true;
}

void CSimulatedLogger::SendExternalSample(int sample) {
    const std::vector<std::uint16_t> readings = Readings(sample);
    // A stream's frames of an odd count alternate their short and long forms unless it records
    // until stopped; a slow run and the stream's first frame take the short one.
    const bool longForm = m_run.fast && !m_run.continuous && sample % 2 == 1;
    Bytes frame = m_run.wordFrames ? BuildWordFrame(readings) : BuildPackedFrame(readings, longForm);
    // The faults act before the status is put in front, so a cut shortens only the frame, and a
    // dropped sample takes its status and noise with it.
    const bool whole = ApplyFaults(sample, frame);
    if (!whole) {
        return;
    }
    if (sample == m_faults.noiseBefore) {
        SendNoise(m_faults.noiseBytes);
    }
    Bytes bytes;
    if (!m_run.fast || sample == 0) {
        SimStatus status = m_status;
        // One ahead of the sample number and wrapped to a byte: sample 0 carries 1 and sample 255
        // carries 0.
        status.sequence = static_cast<std::uint8_t>((sample + 1) % 256);
        // Taken from the form of the frame and not from its present size, so a cut frame is still
        // announced at full length. Three inputs in word frames give 6.
        const std::size_t length =
            m_run.wordFrames ? 2 * m_run.inputs : PackedFrameLength(m_run.inputs, longForm);
        bytes = BuildExternalReply(kSampleStatus,
                                   BuildLongStatusBody(status, 0, static_cast<std::uint8_t>(length)));
    }
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    SendRaw(bytes);
    // A cut frame is not counted as sent, and a dropped one has already returned above.
    if (sample != m_faults.cutFrame) {
        ++m_run.sent;
    }
}

void CSimulatedLogger::SendBuiltInSample(int sample) {
    const Bytes payload = BuildSamplePayload(m_builtIn, Readings(sample));
    Bytes frame = BuildBuiltInReply(kBuiltInDataFrame, payload);
    // Here the fault acts on the finished reply, so a cut also removes its closing bytes, unlike
    // the external logger's, whose status stays whole.
    if (!ApplyFaults(sample, frame)) {
        return;
    }
    if (sample == m_faults.noiseBefore) {
        SendNoise(m_faults.noiseBytes);
    }
    SendRaw(frame);
    if (sample != m_faults.cutFrame) {
        ++m_run.sent;
    }
}

void CSimulatedLogger::SendExternalManualSample() {
    // Counted again at each command, so a change of sensors between two manual samples takes
    // effect.
    m_run.inputs = static_cast<std::size_t>(std::count_if(m_status.sensors.begin(), m_status.sensors.end(),
                                                          [](std::uint8_t sensor) { return sensor != 0; }));
    if (m_run.inputs == 0) {
        return;
    }
    // The number advances even when a fault drops the sample, so the next command goes on with the
    // following reading.
    SendExternalSample(m_run.manualSamples++);
}

void CSimulatedLogger::SendBuiltInManualSample() {
    m_run.inputs = static_cast<std::size_t>(
        std::count_if(m_builtIn.inputCodes.begin(), m_builtIn.inputCodes.end(),
                      [](std::uint16_t code) { return (code & 0x0FFF) != kNoSensorCode; }));
    if (m_run.inputs == 0) {
        return;
    }
    SendBuiltInSample(m_run.manualSamples++);
}

// Sends every sample that has fallen due since the last call, so a late call catches up in one
// burst. It must be called repeatedly, as nothing here waits.
void CSimulatedLogger::SendDueSamples() {
    if (!m_run.on || m_hungUp) {
        return;
    }
    const std::uint64_t now = NowMs();
    while (m_run.on && (m_run.continuous || m_run.next < m_run.count)) {
        const int sample = m_run.next;
        // Reckoned from the start of the run and not from the previous sample, so rounding does
        // not add up. At 11200 samples a second, samples 0 to 5 fall due at 0 ms and sample 6 at 1
        // ms.
        const auto due = m_run.startMs + static_cast<std::uint64_t>(std::llround(sample * m_run.intervalMs));
        if (due > now) {
            return;
        }
        if (sample == m_faults.hangUpAt) {
            HangUp();
            return;
        }
        if (sample == m_faults.silentFrom) {
            // This changes the behaviour of the whole logger, so commands after the run are
            // affected too.
            m_behaviour = Behaviour::Silent;
            m_run.on = false;
            return;
        }
        // Moved on before sending, so a sample lost to a fault still uses up its place: ten
        // samples with one dropped put nine on the line.
        ++m_run.next;
        if (m_run.builtIn) {
            SendBuiltInSample(sample);
        } else {
            SendExternalSample(sample);
        }
    }
    // Reached in the same call that sends the last sample, so the end report follows it without
    // another interval. An external run with a count of 0 comes here at once.
    if (m_run.on && !m_run.continuous && m_run.next >= m_run.count) {
        m_run.on = false;
        // The built-in logger waits for the program's stop; the external one reports the end.
        if (!m_run.builtIn) {
            SendRaw(BuildExternalReply(kRunEndedStatus, BuildLongStatusBody(m_status, 0, 0)));
        }
    }
}

// --- Timing results ---------------------------------------------------------------------------------

void CSimulatedLogger::SendTimingResults(bool builtIn) {
    // Sends all passages in their order, or nothing when there are none. The built-in logger takes
    // the clock counts, the external one the three times, so a passage must have both filled in.
    for (const SimPassage& passage : m_passages) {
        if (builtIn) {
            SendRaw(BuildBuiltInReply(kBuiltInTimingResult, BuildBuiltInTimingPayload(passage.counts)));
        } else {
            SendRaw(BuildExternalReply(
                kTimingResultStatus, BuildLongStatusBody(m_status, 0, 10),
                BuildTimingResult(m_held.timingParams, passage.t1, passage.t2, passage.t3)));
        }
    }
}
