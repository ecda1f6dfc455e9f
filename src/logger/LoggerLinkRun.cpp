// The receive hooks of a run: its start from a sample status, the sample frames of both dialects,
// the photogate timing results, the live values and the built-in logger's end of a run, each handed
// to the run recorder.
#include "logger/BuiltInFrames.h"
#include "logger/LoggerLink.h"

void CLoggerLink::StartRunFromStatus() {
    m_recorder.StartRun(static_cast<std::int16_t>(CollectSelectedQuantities()));
}

void CLoggerLink::HandleSlowRunFrame(std::span<const std::uint8_t> frame) {
    m_recorder.HandleSlowRunFrame(frame);
}

void CLoggerLink::HandleFastRunFrame(std::span<const std::uint8_t> frame) {
    m_recorder.HandleFastRunFrame(frame);
}

void CLoggerLink::HandleTimingResult(std::span<const std::uint8_t> frame) {
    m_recorder.HandleTimingResult(frame);
}

void CLoggerLink::HandleBuiltInTimingResult(std::span<const std::uint8_t> payload) {
    m_recorder.HandleBuiltInTimingResult(payload);
}

void CLoggerLink::UpdateLiveValues(std::span<const std::uint8_t> values) {
    m_recorder.UpdateLiveValues(values);
}

int CLoggerLink::AppendFrameValues(std::span<const double> values, int newFrame) {
    return m_recorder.AppendFrameValues(values, newFrame);
}

void CLoggerLink::EndBuiltInRun() {
    m_recorder.EndBuiltInRun();
}

void CLoggerLink::HandleBuiltInDataFrame(std::span<const std::uint8_t> frame) {
    if (m_parser.IsLiveAnswerExpected()) {
        // The frame answers the live-values request; the next one is run data again.
        m_parser.ClearLiveAnswer();
        if (DecodeSample(frame) > 0) {
            m_recorder.UpdateBuiltInLiveValues(
                std::span(m_run.m_decodedSamples)
                    .first(static_cast<std::size_t>(GetStatus().ActiveChannels())));
        }
        return;
    }
    StatusInfo& status = m_decoder.Status();
    if (status.m_sequence < 0) {
        // The first data frame after the run-started frame opens the run.
        status.m_builtInRunning = 1;
        m_recorder.StartRun(static_cast<std::int16_t>(CollectSelectedQuantities()));
        status.m_sequence = 0;
    }
    // A frame may hold several samples; each takes the bytes its channels' formats need.
    DecodeSamples(frame, false);
    // The logger stops when told to: right after the last sample of a counted run, not at a frame
    // that might never come.
    if (m_recorder.TakeStopAtCount()) {
        m_requests.SendBytes(BuiltInFrame(BuiltInCommand::Stop));
    }
    m_recorder.AfterBuiltInRunData();
}
