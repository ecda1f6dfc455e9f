#include "logger/ExternalFrames.h"

#include <algorithm>

Frame ExternalFrame(ExternalCommand command, std::span<const std::uint8_t> parameters) {
    // Reserved whole and filled by push_back and insert: a frame initialised from the three head
    // bytes and then grown makes g++ 12 warn about the reallocation copy it cannot follow.
    Frame frame;
    frame.reserve(3 + parameters.size());
    frame.push_back(kExternalFrameHead0);
    frame.push_back(kExternalFrameHead1);
    frame.push_back(static_cast<std::uint8_t>(command));
    frame.insert(frame.end(), parameters.begin(), parameters.end());
    return frame;
}

Frame ExternalFrame(ExternalCommand command, std::uint8_t parameter) {
    const std::array<std::uint8_t, 1> parameters{parameter};
    return ExternalFrame(command, parameters);
}

std::uint8_t ToBcd(std::uint16_t value) {
    return static_cast<std::uint8_t>(((value / 10) % 10) << 4 | (value % 10));
}

std::uint8_t FromBcd(std::uint8_t value) {
    return static_cast<std::uint8_t>((value & 0x0F) + 10 * (value >> 4));
}

namespace {

bool InRange(long value, long low, long high) {
    return value >= low && value <= high;
}

// The mode byte: model 6 reads power saving the other way round from every later model.
std::uint8_t ModeByte(std::uint8_t loggerModel, bool powerSaving) {
    if (loggerModel == 6) {
        return powerSaving ? 0 : 2;
    }
    return powerSaving ? 1 : 0;
}

// The low byte of each of the first `width` code units, blanks after the text's end.
void AppendPaddedText(Frame& frame, std::u16string_view text, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        frame.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i] & 0xFF) : std::uint8_t{0x20});
    }
}

} // namespace

std::optional<Frame> ExternalSetupFrame(const LoggerRequest& request, std::uint8_t loggerModel,
                                        const LocalClockReading& now) {
    if (!InRange(request.inputCount, 0, static_cast<long>(request.sensors.size()))) {
        return std::nullopt;
    }
    const auto inputs = std::span(request.sensors).first(static_cast<std::size_t>(request.inputCount));

    Frame frame = ExternalFrame(ExternalCommand::Setup);
    frame.push_back(
        static_cast<std::uint8_t>(std::ranges::count_if(inputs, [](std::uint8_t s) { return s != 0; })));
    frame.insert(frame.end(), inputs.begin(), inputs.end());

    const std::array<std::pair<long, long>, 5> checked{{
        {request.rateCode, 14},
        {request.samplesIndex, 16},
        {request.triggerType, 5},
        {request.triggerLevel, 63},
        {request.triggerSource, 5},
    }};
    for (const auto& [value, high] : checked) {
        if (!InRange(value, 0, high)) {
            return std::nullopt;
        }
        frame.push_back(static_cast<std::uint8_t>(value));
    }

    frame.push_back(ModeByte(loggerModel, request.powerSaving != 0));
    frame.push_back(0);

    // Model 9 takes its clock in plain binary; every other model in packed BCD.
    const std::array<int, 7> clock{now.second, now.minute, now.hour,      now.weekday + 1,
                                   now.day,    now.month,  now.year % 100};
    for (const int field : clock) {
        const auto value = static_cast<std::uint16_t>(field);
        frame.push_back(loggerModel == 9 ? static_cast<std::uint8_t>(value) : ToBcd(value));
    }
    return frame;
}

Frame ExternalUserSensorFrame(std::uint8_t index, std::u16string_view name, std::u16string_view unit,
                              const std::array<std::int32_t, 4>& coefficients) {
    Frame frame = ExternalFrame(ExternalCommand::UserSensor, index);
    AppendPaddedText(frame, name, 11);
    // The zero term goes as a quotient and remainder of 256, each truncated toward zero, so a
    // negative term keeps its sign in both bytes (-300 is FF D4).
    const std::int32_t zeroTerm = coefficients[3];
    const std::int32_t quotient = zeroTerm / 256;
    frame.push_back(static_cast<std::uint8_t>(quotient & 0xFF));
    frame.push_back(static_cast<std::uint8_t>((zeroTerm - 256 * quotient) & 0xFF));
    for (std::size_t i = 0; i < 3; ++i) {
        frame.push_back(static_cast<std::uint8_t>(coefficients[i] & 0xFF));
    }
    AppendPaddedText(frame, unit, 2);
    frame.push_back(0);
    frame.push_back(0);
    return frame;
}
