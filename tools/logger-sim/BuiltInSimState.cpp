/*
 * Keeps the simulated built-in logger's set-up and turns it into the bytes the logger reports. A
 * set-up frame is taken into the state, and the identification block, info block and sample
 * payloads are then built from that state. Input codes are stored with their format bits, because
 * the sample layout depends on them, and lose them only when reported.
 */
#include "BuiltInSimState.h"

namespace {

// Reads a word high byte first, the reverse of PutWord; bytes must reach at least to offset + 1.
std::uint16_t Word(const Bytes& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

constexpr std::uint16_t kNoSensorCode = 0x0FFF;
constexpr std::uint16_t kFormatMask = 0xF000;
constexpr std::uint16_t kTwelveBitFormat = 0x1000;

} // namespace

Bytes BuildIdentificationBlock(const SimBuiltInState& state) {
    Bytes block(kIdentificationBlockBytes, 0);
    block[0] = state.flags;
    const bool detecting = (state.flags & 0x01) != 0 && state.probeCodes.has_value();
    for (std::size_t i = 0; i < 8; ++i) {
        // The logger reports each input's code as it holds it, without the format bits.
        const std::uint16_t code = detecting ? (*state.probeCodes)[i] : state.inputCodes[i];
        // Words start at odd offsets, so the eight codes fill bytes 1 to 16. Bytes not set in this
        // function, such as byte 22, stay zero.
        PutWord(block, 1 + 2 * i, static_cast<std::uint16_t>(code & 0x0FFF));
    }
    block[17] = state.rateMode;
    PutWord(block, 18, state.rateCount);
    PutWord(block, 20, state.rateReload);
    PutWord(block, 23, state.samples);
    block[25] = state.rateCode;
    for (std::size_t i = 0; i < 4; ++i) {
        block[26 + i] = state.triggerLevel[i];
    }
    // Trigger type in the high nibble and source in the low one, as the set-up frame sent them.
    block[30] = state.sourceAndType;
    for (std::size_t i = 0; i < 8; ++i) {
        PutWord(block, 31 + 2 * i, state.zeroReadings[i]);
    }
    return block;
}

Bytes BuildStateInfoBlock(const SimBuiltInState& state) {
    return BuildInfoBlock(state.versionUnits, state.versionHundredths, state.fullScaleReading,
                          state.halfScaleReading);
}

// Each field sits four bytes later in the frame than in the identification block, for example the
// rate code at 29 instead of 25. The zero readings, live reading and probe codes are not part of
// the frame and keep their values.
void TakeBuiltInSetup(SimBuiltInState& state, const Bytes& frame) {
    state.flags = frame[4];
    for (std::size_t i = 0; i < 8; ++i) {
        state.inputCodes[i] = Word(frame, 5 + 2 * i);
    }
    state.rateMode = frame[21];
    state.rateCount = Word(frame, 22);
    state.rateReload = Word(frame, 24);
    state.samples = Word(frame, 27);
    state.rateCode = frame[29];
    for (std::size_t i = 0; i < 4; ++i) {
        state.triggerLevel[i] = frame[30 + i];
    }
    state.sourceAndType = frame[34];
}

Bytes BuildSamplePayload(const SimBuiltInState& state, const std::vector<std::uint16_t>& readings) {
    Bytes sample;
    std::size_t channel = 0;
    for (const std::uint16_t code : state.inputCodes) {
        if ((code & 0x0FFF) == kNoSensorCode) {
            continue;
        }
        const std::uint16_t reading = channel < readings.size() ? readings[channel] : 0;
        // Counts only inputs that hold a code, so readings has no gaps for empty ones. With codes
        // 0FFF, 1005 and 2007, the rest empty, and readings 0123 and 0456, the payload is 01 23 00
        // 00 04 56.
        ++channel;
        if ((code & kFormatMask) == kTwelveBitFormat) {
            sample.push_back(static_cast<std::uint8_t>(reading >> 8));
            sample.push_back(static_cast<std::uint8_t>(reading));
        } else {
            sample.insert(sample.end(),
                          {0, 0, static_cast<std::uint8_t>(reading >> 8), static_cast<std::uint8_t>(reading)});
        }
    }
    return sample;
}

Bytes BuildLiveSample(const SimBuiltInState& state) {
    // Eight copies are enough for every input; with no codes set the payload is empty.
    return BuildSamplePayload(state, std::vector<std::uint16_t>(8, state.liveReading));
}
