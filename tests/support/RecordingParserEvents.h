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

// Put between a link's parser and the link for the object's life: writes the receive hooks it sees
// into a trace (shared with a FakeLinkHost's calls, so that one list shows the order of everything),
// each as "Hook(hex bytes)", and hands every event on to the link. The status bodies are decoded by
// the link's own decoder, or by only the fields that steer the parser, so that a test can route
// replies without the real decoders, or not at all.
class RecordingParserEvents final : public IParserEvents {
public:
    enum class Decoding { ByTheLink, SteeringFieldsOnly, None };

    explicit RecordingParserEvents(CLoggerLink& link, std::vector<std::string>* into = nullptr,
                                   Decoding decoding = Decoding::ByTheLink)
        : trace(into), m_link(link), m_decoding(decoding) {
        m_link.Parser().RouteEventsTo(*this);
    }
    ~RecordingParserEvents() override { m_link.Parser().RouteEventsTo(m_link); }
    RecordingParserEvents(const RecordingParserEvents&) = delete;
    RecordingParserEvents& operator=(const RecordingParserEvents&) = delete;

    std::vector<std::string>* trace;
    // The 12-bit flag that a long status decoded by its steering fields leaves.
    bool longStatusTwelveBit = true;
    // Runs in place of the chunk state's work when set; the download start then enters that state.
    std::function<void()> onBuiltInChunk;
    // Runs in place of the link's decoding of the built-in identification block when set.
    std::function<void(std::span<const std::uint8_t>)> onBuiltInIdentify;
    int tableRefreshes = 0;
    // Each AppendFrameValues call: its values (all eight) and its new-frame argument.
    struct AppendedFrame {
        std::vector<double> values;
        int newFrame = 0;
    };
    std::vector<AppendedFrame> appendedFrames;

    void DecodeShortStatus(std::span<const std::uint8_t> body) override {
        Record("DecodeShortStatus", body);
        if (m_decoding == Decoding::ByTheLink) {
            Link().DecodeShortStatus(body);
        } else if (m_decoding == Decoding::SteeringFieldsOnly) {
            StatusInfo& s = Status();
            s.m_prevSequence = s.m_sequence;
            s.m_sequence = body[0];
            s.m_inputsUsed = body[1];
            s.m_rateCode = body[8];
            s.m_samples = body[9] << 8 | body[10];
            s.m_triggerType = body[12];
            s.m_loggerModel = static_cast<std::uint8_t>(body[13] >> 4);
            s.m_experimentIndex = body[29];
        }
    }
    void DecodeLongStatus(std::span<const std::uint8_t> body) override {
        Record("DecodeLongStatus", body);
        if (m_decoding == Decoding::ByTheLink) {
            Link().DecodeLongStatus(body);
        } else if (m_decoding == Decoding::SteeringFieldsOnly) {
            StatusInfo& s = Status();
            s.m_timingFrames = (s.m_lastReplyType >> 4) == 3 ? 1 : 0;
            s.m_sequence = body[0];
            s.m_inputsUsed = body[1];
            s.m_rateCode = body[10];
            s.m_samples = body[11] << 8 | body[12];
            s.m_loggerModel = static_cast<std::uint8_t>(body[13] >> 4);
            s.m_triggerType = body[14];
            s.m_experimentIndex = body[35];
            s.m_twelveBit = longStatusTwelveBit ? 1 : 0;
        }
    }
    void StartRunFromStatus() override {
        Record("StartRunFromStatus");
        Link().StartRunFromStatus();
    }
    void OnDownloadBlockStatus() override {
        Record("OnDownloadBlockStatus");
        Link().OnDownloadBlockStatus();
    }
    void ReceiveDownloadBlock() override {
        Record("ReceiveDownloadBlock(" + std::to_string(m_link.Parser().ExpectedBytes()) + ")");
        Link().ReceiveDownloadBlock();
    }
    void HandleSlowRunFrame(std::span<const std::uint8_t> frame) override {
        Record("HandleSlowRunFrame", frame);
        Link().HandleSlowRunFrame(frame);
    }
    void HandleFastRunFrame(std::span<const std::uint8_t> frame) override {
        Record("HandleFastRunFrame", frame);
        Link().HandleFastRunFrame(frame);
    }
    void HandleTimingResult(std::span<const std::uint8_t> frame) override {
        Record("HandleTimingResult", frame);
        Link().HandleTimingResult(frame);
    }
    void UpdateLiveValues(std::span<const std::uint8_t> values) override {
        Record("UpdateLiveValues", values);
        Link().UpdateLiveValues(values);
    }
    void OnSetupEcho() override { Link().OnSetupEcho(); }
    void ResetDownloadCounters() override {
        Record("ResetDownloadCounters");
        Link().ResetDownloadCounters();
    }
    void ParseBuiltInIdentify(std::span<const std::uint8_t> body) override {
        Record("ParseBuiltInIdentify(" + std::to_string(body.size()) + " bytes)");
        if (onBuiltInIdentify) {
            onBuiltInIdentify(body);
        } else {
            Link().ParseBuiltInIdentify(body);
        }
    }
    void HandleBuiltInDataFrame(std::span<const std::uint8_t> frame) override {
        Record("HandleBuiltInDataFrame", frame);
        Link().HandleBuiltInDataFrame(frame);
    }
    void HandleBuiltInTimingResult(std::span<const std::uint8_t> payload) override {
        Record("HandleBuiltInTimingResult", payload);
        Link().HandleBuiltInTimingResult(payload);
    }
    void StartBuiltInDownload(std::span<const std::uint8_t> wordCount) override {
        Record("StartBuiltInDownload", wordCount);
        Link().StartBuiltInDownload(wordCount);
        if (onBuiltInChunk) {
            m_link.Parser().SetState(ParserState::DownloadChunk, 1);
        }
    }
    void ReceiveBuiltInChunk() override {
        Record("ReceiveBuiltInChunk");
        if (onBuiltInChunk) {
            onBuiltInChunk();
        } else {
            Link().ReceiveBuiltInChunk();
        }
    }
    void EndBuiltInRun() override {
        Record("EndBuiltInRun");
        Link().EndBuiltInRun();
    }
    int AppendFrameValues(std::span<const double> values, int newFrame) override {
        appendedFrames.push_back({{values.begin(), values.end()}, newFrame});
        return Link().AppendFrameValues(values, newFrame);
    }
    void RefreshSensorTables() override {
        ++tableRefreshes;
        Link().RefreshSensorTables();
    }

    void BuildSensorTables() override { Link().BuildSensorTables(); }
    void ApplyBuiltInLoggerInfo(std::span<const std::uint8_t> body) override {
        Link().ApplyBuiltInLoggerInfo(body);
    }
    void OnExternalLoggerAnswered() override { Link().OnExternalLoggerAnswered(); }
    [[nodiscard]] bool IsConnected() const override { return m_link.IsConnected(); }
    void QueueRun() override { Link().QueueRun(); }
    void QueueDownload() override { Link().QueueDownload(); }
    void QueueClearMemory() override { Link().QueueClearMemory(); }
    void QueueSetAutoDetect(int flag) override { Link().QueueSetAutoDetect(flag); }
    void StartRequestQueue() override { Link().StartRequestQueue(); }
    void SelectExperimentToDownload() override { Link().SelectExperimentToDownload(); }
    void EditAveraging() override { Link().EditAveraging(); }
    void StartStatusTimer() override { Link().StartStatusTimer(); }

private:
    // The link's own handling, reached through the interface it implements.
    [[nodiscard]] IParserEvents& Link() const { return m_link; }
    [[nodiscard]] StatusInfo& Status() const { return m_link.Decoder().Status(); }
    void Record(const std::string& entry) const {
        if (trace != nullptr) {
            trace->push_back(entry);
        }
    }
    void Record(const std::string& hook, std::span<const std::uint8_t> bytes) const {
        Record(HookCall(hook, bytes));
    }

    CLoggerLink& m_link;
    Decoding m_decoding;
};
