#include "logger/LoggerLink.h"

#include "support/LinkRig.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// A connected link with active channels on the given inputs, whose stored samples the test sees.
class SampleLink final : public CLoggerLink {
public:
    using CLoggerLink::CLoggerLink;
    using CLoggerLink::DecodeSampleWords;

    void Connect(std::array<std::uint8_t, 8> sensors, int channels, std::int32_t samples) {
        m_connected = 1;
        m_status.m_inputSensors = sensors;
        m_status.m_channelCount = static_cast<std::int16_t>(channels);
        int k = 0;
        for (int i = 0; i < 8 && k < channels; ++i) {
            if (sensors[static_cast<std::size_t>(i)] != 0) {
                m_status.m_channelInput[static_cast<std::size_t>(k++)] = static_cast<std::int16_t>(i);
            }
        }
        m_status.m_samples = samples;
        m_status.m_builtInGain = 1.0;
        m_status.m_builtInOffset = 0.0;
    }
    void SetCorrection(double gain, double offset) {
        m_status.m_builtInGain = gain;
        m_status.m_builtInOffset = offset;
    }
    void SetSamplesReceived(std::int32_t n) { m_sampleCounter = n; }
    [[nodiscard]] const std::array<double, 8>& Decoded() const { return m_decodedSamples; }

    std::vector<std::vector<double>> stored;

protected:
    int AppendFrameValues(std::span<const double> values, int newFrame) override {
        EXPECT_EQ(newFrame, 1);
        stored.emplace_back(values.begin(), values.begin() + m_status.m_channelCount);
        return 0;
    }
};

class SampleWordsTest : public testing::Test {
protected:
    SampleWordsTest() { rig.port->open = true; }

    [[nodiscard]] std::vector<std::uint8_t> Written() const {
        std::vector<std::uint8_t> bytes;
        for (const auto& w : rig.port->written) {
            bytes.insert(bytes.end(), w.bytes.begin(), w.bytes.end());
        }
        return bytes;
    }

    LinkRig<SampleLink> rig;
    SampleLink& link = *rig.link;
};

// Sensors on inputs 1, 3 and 4: voltage (analog word), GM counter (32-bit count), voltage.
constexpr std::array<std::uint8_t, 8> kMixed{2, 0, 32, 1};
const std::vector<std::uint8_t> kMixedSample{0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x0F, 0xFE};

TEST_F(SampleWordsTest, DecodesOneFieldPerChannelByItsSensorsFormat) {
    link.Connect(kMixed, 3, 100);
    EXPECT_EQ(link.DecodeSampleWords(kMixedSample, false, true), 8);
    ASSERT_EQ(link.stored.size(), 1U);
    EXPECT_EQ(link.stored[0], (std::vector<double>{2048.0, 256.0, 4094.0}));
    EXPECT_TRUE(Written().empty());
}

TEST_F(SampleWordsTest, AppliesTheLoggersOwnCorrectionToAnalogWords) {
    link.Connect({2}, 1, 100);
    link.SetCorrection(0.5, 0.4);
    const std::vector<std::uint8_t> sample{0x00, 0x03};
    EXPECT_EQ(link.DecodeSampleWords(sample, true, false), 2);
    EXPECT_EQ(link.Decoded()[0], 1.0);
    EXPECT_TRUE(link.stored.empty());
}

TEST_F(SampleWordsTest, CompleteRunStopsTheLoggerAndDecodesNothing) {
    link.Connect(kMixed, 3, 100);
    link.SetSamplesReceived(100);
    EXPECT_EQ(link.DecodeSampleWords(kMixedSample, false, true), 0);
    EXPECT_EQ(Written(), (std::vector<std::uint8_t>{0xBC, 0x9E, 0x03, 0x02}));
    EXPECT_TRUE(link.stored.empty());
    EXPECT_EQ(link.Decoded()[0], 0.0);

    // A live reading never stops the logger.
    rig.port->written.clear();
    EXPECT_EQ(link.DecodeSampleWords(kMixedSample, true, false), 0);
    EXPECT_TRUE(Written().empty());
}

TEST_F(SampleWordsTest, ContinuousRecordingDecodesWhateverTheCount) {
    link.Connect(kMixed, 3, GetContinuousSamplesValue());
    link.SetSamplesReceived(100000);
    EXPECT_EQ(link.DecodeSampleWords(kMixedSample, false, true), 8);
    EXPECT_EQ(link.stored.size(), 1U);
}

TEST_F(SampleWordsTest, ShortFrameDecodesNothing) {
    link.Connect(kMixed, 3, 100);
    const std::vector<std::uint8_t> cut(kMixedSample.begin(), kMixedSample.end() - 1);
    EXPECT_EQ(link.DecodeSampleWords(cut, false, true), 0);
    EXPECT_TRUE(link.stored.empty());
}

} // namespace
