#pragma once

#include "format/DateTimeValue.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The external logger's status bodies: the older models' short one and the long one, in bytes.
inline constexpr int kShortStatusBodyBytes = 39;
inline constexpr int kLongStatusBodyBytes = 45;

// The most samples an external status reports; its decoder caps larger counts to this.
inline constexpr std::int32_t kMaxReportedSamples = 50000;

// The logger's status as last reported, kept by the logger link: written by the external status
// decoders and by the built-in logger's identification and info blocks, read by the rest of the link
// and by the document. Values from the logger are stored as they come unless a field says otherwise;
// readers bound them before using one as a count or an index, as the readers below do.
struct StatusInfo {
    static constexpr int kInputs = 8;

    // Inputs and channels.
    std::int16_t m_inputsUsed = 0;                      // number of inputs in use
    std::int16_t m_channelCount = 0;                    // number of active channels
    std::array<std::int16_t, kInputs> m_channelInput{}; // input index 0-7 of each active channel
    std::array<std::uint8_t, kInputs> m_inputSensors{}; // sensor number on each input; 0 = none
    std::array<std::int32_t, kInputs> m_inputCodes{};   // per input: zero count or identification word

    // The inputs in use and the active channels, each bounded to the eight inputs.
    [[nodiscard]] int InputsInUse() const { return std::clamp<int>(m_inputsUsed, 0, kInputs); }
    [[nodiscard]] int ActiveChannels() const { return std::clamp<int>(m_channelCount, 0, kInputs); }
    // The input of channel k when k is 0 to 7 and the map names an input 0 to 7 for it, else
    // std::nullopt. The channel count is not consulted.
    [[nodiscard]] std::optional<std::size_t> ChannelInput(int k) const {
        if (k < 0 || k >= kInputs) {
            return std::nullopt;
        }
        const int input = m_channelInput[static_cast<std::size_t>(k)];
        if (input < 0 || input >= kInputs) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(input);
    }
    // The sensor number on channel k's input; 0 (none) where ChannelInput gives no input.
    [[nodiscard]] std::uint8_t ChannelSensor(int k) const {
        const std::optional<std::size_t> input = ChannelInput(k);
        return input ? m_inputSensors[*input] : std::uint8_t{0};
    }

    // Recording set-up held by the logger.
    std::int16_t m_rateCode = 0;
    std::uint8_t m_rateByte = 0;    // the built-in logger's rate byte as last reported
    std::int32_t m_samples = 0;     // sample count
    std::uint8_t m_triggerType = 0; // 0 none, 3 event logging
    std::int32_t m_triggerLevel = 0;
    std::uint8_t m_triggerSource = 0;             // input index
    std::int16_t m_experimentIndex = 0;           // the logger's current experiment, 0-based
    std::array<std::uint8_t, 4> m_timingParams{}; // the timing module's four parameters
    CDateTimeValue m_loggerClock{};               // the logger's clock
    // The logger's averaging: as it reported it, or as the link set it for the next request that
    // sends it.
    std::uint8_t m_averaging = 0;
    // The logger's experiment count as it answered it, the current experiment from a run's start on;
    // -1 from the start of a search until either.
    std::int16_t m_experimentCount = 0;

    // Logger model and options.
    std::uint8_t m_loggerModel = 9;
    double m_loggerVersion = 7.0;  // compared with 6.0, 9.0, 9.5, 11.0, 12.0 by the conversions
    std::int32_t m_twelveBit = 0;  // readings are 12-bit (else 10-bit)
    std::int32_t m_autoDetect = 0; // the logger detects its sensors itself
    std::int32_t m_distanceLongRange = 0;
    std::int32_t m_powerSaving = 0;

    // Reply bookkeeping.
    // The status byte of the last external reply, or the type byte of the last built-in frame.
    std::uint8_t m_lastReplyType = 0;
    std::uint8_t m_echoedCommand = 0; // the command byte the external logger repeats in its status body
    std::int32_t m_sequence = 0;      // body byte 0: block number and run-start test
    std::int32_t m_prevSequence = 255;
    std::uint8_t m_timingFrames = 0; // the last long status announced timing frames

    // The built-in logger.
    std::uint8_t m_builtInDialect = 0; // set by the info block, cleared at every opening of the port
    std::uint8_t m_builtInRunning = 0;
    std::int32_t m_builtInFastRate = 0; // 0 or 16: the fast-rate bit of the identification block's flags
    double m_builtInVersion = 0.0;      // firmware version
    std::array<std::uint8_t, 13> m_builtInInfo{}; // the info block's bytes as last received
    double m_builtInGain = 0.0;                   // a raw reading r becomes trunc(r * gain + offset)
    double m_builtInOffset = 0.0;
};
