#pragma once

#include "logger/LoggerLink.h"

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

// "Hook(01 02 03)": a hook and the bytes it was handed, as the trace below writes it.
inline std::string HookCall(const std::string& hook, std::span<const std::uint8_t> bytes) {
    std::string hex = CLoggerLink::HexDump(bytes);
    if (!hex.empty()) {
        hex.pop_back();
    }
    return hook + "(" + hex + ")";
}

// The same for bytes a test writes out in braces.
inline std::string HookCall(const std::string& hook, std::initializer_list<std::uint8_t> bytes) {
    return HookCall(hook, std::span(bytes.begin(), bytes.size()));
}

// A logger link whose receive hooks write what the parser hands them into a trace (shared with a
// FakeLinkHost's calls, so one list shows the order of everything), each as "Hook(hex bytes)". Its
// status decoders take just the fields that steer the parser from the body's layout, so that a test
// can route replies without the real decoders.
class RecordingLink : public CLoggerLink {
public:
    using CLoggerLink::CLoggerLink;

    std::vector<std::string>* trace = nullptr;
    // The 12-bit flag that a long status leaves.
    bool longStatusTwelveBit = true;
    // Runs in place of the chunk state's work when set.
    std::function<void()> onBuiltInChunk;

    void MarkConnected() { m_connected = 1; }
    void SetRunArraysFresh(bool fresh) { m_runArraysFresh = fresh ? 1 : 0; }
    [[nodiscard]] StatusInfo& MutableStatus() { return m_status; }
    // Puts bytes into the ring without running the parser.
    void Fill(std::span<const std::uint8_t> bytes) {
        for (const std::uint8_t byte : bytes) {
            m_ring[m_ringWrite] = byte;
            m_ringWrite = (m_ringWrite + 1) % kRingSize;
        }
    }
    void SetParserState(std::int16_t state, std::int16_t expected) {
        m_parserState = state;
        m_expectedBytes = expected;
    }
    [[nodiscard]] std::uint32_t ReadIndex() const { return m_ringRead; }
    [[nodiscard]] bool IsFastRun() const { return m_fastRun != 0; }
    [[nodiscard]] std::uint8_t AutoDetectAnswer() const { return m_autoDetectAnswer; }
    [[nodiscard]] std::uint8_t Averaging() const { return m_averaging; }
    [[nodiscard]] bool LiveAnswerExpected() const { return m_liveAnswer != 0; }
    [[nodiscard]] bool SelectiveArmed() const { return m_selectiveArmed != 0; }

protected:
    void DecodeShortStatus(std::span<const std::uint8_t> body) override {
        Record("DecodeShortStatus", body);
        m_status.m_prevSequence = m_status.m_sequence;
        m_status.m_sequence = body[0];
        m_status.m_inputsUsed = body[1];
        m_status.m_rateCode = body[8];
        m_status.m_samples = body[9] << 8 | body[10];
        m_status.m_triggerType = body[12];
        m_status.m_loggerModel = static_cast<std::uint8_t>(body[13] >> 4);
        m_status.m_experimentIndex = body[29];
    }
    void DecodeLongStatus(std::span<const std::uint8_t> body) override {
        Record("DecodeLongStatus", body);
        m_status.m_timingFrames = (m_status.m_lastReplyType >> 4) == 3 ? 1 : 0;
        m_status.m_sequence = body[0];
        m_status.m_inputsUsed = body[1];
        m_status.m_rateCode = body[10];
        m_status.m_samples = body[11] << 8 | body[12];
        m_status.m_loggerModel = static_cast<std::uint8_t>(body[13] >> 4);
        m_status.m_triggerType = body[14];
        m_status.m_experimentIndex = body[35];
        m_status.m_twelveBit = longStatusTwelveBit ? 1 : 0;
    }
    void StartRunFromStatus() override { Record("StartRunFromStatus"); }
    void OnDownloadBlockStatus() override { Record("OnDownloadBlockStatus"); }
    void ReceiveDownloadBlock() override {
        Record("ReceiveDownloadBlock(" + std::to_string(m_expectedBytes) + ")");
        CLoggerLink::ReceiveDownloadBlock();
    }
    void HandleSlowRunFrame(std::span<const std::uint8_t> frame) override {
        Record("HandleSlowRunFrame", frame);
    }
    void HandleFastRunFrame(std::span<const std::uint8_t> frame) override {
        Record("HandleFastRunFrame", frame);
    }
    void HandleTimingResult(std::span<const std::uint8_t> frame) override {
        Record("HandleTimingResult", frame);
    }
    void UpdateLiveValues(std::span<const std::uint8_t> values) override {
        Record("UpdateLiveValues", values);
    }
    void ParseBuiltInIdentify(std::span<const std::uint8_t> body) override {
        Record("ParseBuiltInIdentify(" + std::to_string(body.size()) + " bytes)");
    }
    void HandleBuiltInDataFrame(std::span<const std::uint8_t> frame) override {
        Record("HandleBuiltInDataFrame", frame);
    }
    void HandleBuiltInTimingResult(std::span<const std::uint8_t> payload) override {
        Record("HandleBuiltInTimingResult", payload);
    }
    void StartBuiltInDownload(std::span<const std::uint8_t> wordCount) override {
        Record("StartBuiltInDownload", wordCount);
        if (onBuiltInChunk) {
            m_parserState = 22;
        }
    }
    void ReceiveBuiltInChunk() override {
        Record("ReceiveBuiltInChunk");
        if (onBuiltInChunk) {
            onBuiltInChunk();
        } else {
            CLoggerLink::ReceiveBuiltInChunk();
        }
    }
    void EndBuiltInRun() override { Record("EndBuiltInRun"); }
    void ResetDownloadCounters() override { Record("ResetDownloadCounters"); }

private:
    void Record(const std::string& entry) {
        if (trace != nullptr) {
            trace->push_back(entry);
        }
    }
    void Record(const std::string& hook, std::span<const std::uint8_t> bytes) {
        Record(HookCall(hook, bytes));
    }
};
