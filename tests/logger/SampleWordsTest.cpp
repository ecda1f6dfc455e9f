/*
 * Drives DecodeSampleWords on a link that the fixture marks connected by writing the decoder's
 * status fields directly, with no status frame received. Each test sets the inputs, channel count
 * and sample limit through Connect, passes in raw sample bytes, and checks the returned byte
 * count. The effects are read from three places: the run's decoded values, the frames the event
 * recorder was given and the bytes written to the port. Connect resets the correction to gain 1
 * and offset 0, so a test that needs another calls SetCorrection after it.
 */
#include "logger/LoggerLink.h"

#include "support/LinkRig.h"
#include "support/RecordingParserEvents.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

class SampleWordsTest : public testing::Test {
protected:
    SampleWordsTest() { rig.port->open = true; }

    // A connected link with active channels on the given inputs.
    void Connect(std::array<std::uint8_t, 8> sensors, int channels, std::int32_t samples) {
        link.Search().MarkConnected();
        StatusInfo& s = link.Decoder().Status();
        s.m_inputSensors = sensors;
        s.m_channelCount = static_cast<std::int16_t>(channels);
        // Channels are numbered by active input, skipping the empty ones: kMixed with three
        // channels gives inputs 0, 2 and 3.
        int k = 0;
        for (int i = 0; i < 8 && k < channels; ++i) {
            if (sensors[static_cast<std::size_t>(i)] != 0) {
                s.m_channelInput[static_cast<std::size_t>(k++)] = static_cast<std::int16_t>(i);
            }
        }
        s.m_samples = samples;
        SetCorrection(1.0, 0.0);
    }
    void SetCorrection(double gain, double offset) {
        link.Decoder().Status().m_builtInGain = gain;
        link.Decoder().Status().m_builtInOffset = offset;
    }

    // The samples handed to the run's data series, each by its active channels.
    [[nodiscard]] std::vector<std::vector<double>> Stored() const {
        std::vector<std::vector<double>> stored;
        for (const auto& frame : events.appendedFrames) {
            EXPECT_EQ(frame.newFrame, 1);
            // Only the first GetChannelCount() values belong to active channels, so the rest of
            // the frame is cut off before comparing.
            stored.emplace_back(frame.values.begin(), frame.values.begin() + link.GetChannelCount());
        }
        return stored;
    }

    [[nodiscard]] std::vector<std::uint8_t> Written() const {
        std::vector<std::uint8_t> bytes;
        for (const auto& w : rig.port->written) {
            bytes.insert(bytes.end(), w.bytes.begin(), w.bytes.end());
        }
        return bytes;
    }

    // Members are built in this order: link refers into rig, and events takes link.
    LinkRig rig;
    CLoggerLink& link = *rig.link;
    RecordingParserEvents events{link};
};

// Sensors on inputs 1, 3 and 4: voltage (analog word), GM counter (32-bit count), voltage.
constexpr std::array<std::uint8_t, 8> kMixed{2, 0, 32, 1};
// Fields of 2, 4 and 2 bytes: 0x0800 is 2048, 0x00000100 is 256 and 0x0FFE is 4094.
const std::vector<std::uint8_t> kMixedSample{0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x0F, 0xFE};

TEST_F(SampleWordsTest, DecodesOneFieldPerChannelByItsSensorsFormat) {
    Connect(kMixed, 3, 100);
    EXPECT_EQ(link.DecodeSampleWords(kMixedSample, false, true), 8);
    ASSERT_EQ(Stored().size(), 1U);
    EXPECT_EQ(Stored()[0], (std::vector<double>{2048.0, 256.0, 4094.0}));
    EXPECT_TRUE(Written().empty());
}

TEST_F(SampleWordsTest, AppliesTheLoggersOwnCorrectionToAnalogWords) {
    Connect({2}, 1, 100);
    SetCorrection(0.5, 0.4);
    // The raw word 3 gives 3 × 0.5 + 0.4 = 1.9, which is truncated to 1.
    const std::vector<std::uint8_t> sample{0x00, 0x03};
    EXPECT_EQ(link.DecodeSampleWords(sample, true, false), 2);
    EXPECT_EQ(link.Run().m_decodedSamples[0], 1.0);
    EXPECT_TRUE(Stored().empty());
}

TEST_F(SampleWordsTest, CompleteRunStopsTheLoggerAndDecodesNothing) {
    Connect(kMixed, 3, 100);
    // The counter has reached the 100 samples set by Connect, so the run counts as complete.
    link.Run().m_sampleCounter = 100;
    EXPECT_EQ(link.DecodeSampleWords(kMixedSample, false, true), 0);
    EXPECT_EQ(Written(), (std::vector<std::uint8_t>{0xBC, 0x9E, 0x03, 0x02}));
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(link.Run().m_decodedSamples[0], 0.0);

    // A live reading never stops the logger.
    rig.port->written.clear();
    EXPECT_EQ(link.DecodeSampleWords(kMixedSample, true, false), 0);
    EXPECT_TRUE(Written().empty());
}

TEST_F(SampleWordsTest, ContinuousRecordingDecodesWhateverTheCount) {
    Connect(kMixed, 3, GetContinuousSamplesValue(LoggerKind::External));
    link.Run().m_sampleCounter = 100000;
    EXPECT_EQ(link.DecodeSampleWords(kMixedSample, false, true), 8);
    EXPECT_EQ(Stored().size(), 1U);
}

TEST_F(SampleWordsTest, ShortFrameDecodesNothing) {
    Connect(kMixed, 3, 100);
    // Seven of the eight bytes remain; the first two fields are whole, yet nothing is decoded or
    // stored.
    const std::vector<std::uint8_t> cut(kMixedSample.begin(), kMixedSample.end() - 1);
    EXPECT_EQ(link.DecodeSampleWords(cut, false, true), 0);
    EXPECT_TRUE(Stored().empty());
}

} // namespace
