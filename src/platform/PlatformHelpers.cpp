/*
 * Forwards prompts, folders and memory requests to the platform services, and converts colours
 * between packed RGB and HLS. The prompt handler is looked up at each call, so a newly installed
 * one serves the next question. The colour functions keep no state: RgbToHls splits a colour, and
 * HlsToRgb packs hue, lightness and saturation back into one.
 */
#include "platform/PlatformHelpers.h"

#include "platform/AppPaths.h"
#include "platform/DebugOutput.h"
#include "platform/MemoryStatus.h"

#include <algorithm>
#include <cstdint>

int ShowWarning(std::string text, std::string caption) {
    if (IPromptHandler* handler = GetPromptHandler()) {
        handler->Warning(text, caption);
    } else {
        DebugOutput(caption + ": " + text + "\n");
    }
    return 0;
}

int AskYesNo(std::string text) {
    return AskYesNo(std::move(text), DefaultAnswer::Yes);
}

int AskYesNo(std::string text, DefaultAnswer defaultAnswer) {
    IPromptHandler* handler = GetPromptHandler();
    if (handler == nullptr) {
        return kAnswerNo;
    }
    const int answer = defaultAnswer == DefaultAnswer::No ? handler->YesNoDefaultNo(text) : handler->YesNo(text);
    // A handler's answer other than Yes, even kAnswerCancel, becomes No, so callers see just two
    // values.
    return answer == kAnswerYes ? kAnswerYes : kAnswerNo;
}

int AskYesNoCancel(std::string text) {
    IPromptHandler* handler = GetPromptHandler();
    if (handler == nullptr) {
        return kAnswerCancel;
    }
    const int answer = handler->YesNoCancel(text);
    // An unknown code becomes Cancel, the answer that chooses neither course.
    return answer == kAnswerYes || answer == kAnswerNo ? answer : kAnswerCancel;
}

std::string GetAppFolder() {
    return AppFolderPath() + "/";
}

std::string GetDataFolder() {
    return DataFolderPath() + "/";
}

std::uint64_t GetFreeMemory() {
    return AvailablePhysicalMemory();
}

void CompactHeap() {
    TrimHeap();
}

HlsColour RgbToHls(std::uint32_t colour) {
    constexpr double kScale = 0.00392156862745098;
    const double red = static_cast<double>((colour >> 16) & 0xFF) * kScale;
    const double green = static_cast<double>((colour >> 8) & 0xFF) * kScale;
    const double blue = static_cast<double>(colour & 0xFF) * kScale;

    const double max = std::max({red, green, blue});
    const double min = std::min({red, green, blue});
    HlsColour result;
    result.lightness = (max + min) * 0.5;
    // A grey has no hue: hue and saturation stay 0, and the divisions below never meet a zero
    // divisor.
    if (max == min) {
        return result;
    }
    const double delta = max - min;
    // The two divisors keep saturation within 0 to 1: max 1 and min 0.5 give lightness 0.75 and
    // 0.5 / 0.5 = 1.
    result.saturation = result.lightness < 0.5 ? delta / (max + min) : delta / (2.0 - max - min);
    double hue;
    if (red == max) {
        hue = (green - blue) / delta;
    } else if (green == max) {
        hue = (blue - red) / delta + 2.0;
    } else {
        hue = (red - green) / delta + 4.0;
    }
    hue *= 0.16666666666666666;
    // Hue is a fraction of a full turn. Magenta, 0xFF00FF, gives (0 - 1) / 1 = -1, then -1/6,
    // which wraps to 5/6.
    if (hue < 0.0) {
        hue += 1.0;
    }
    result.hue = hue;
    return result;
}

namespace {

double HlsChannel(double m1, double m2, double x) {
    // A hue from 0 to 1 shifted by a third leaves the range by less than one turn, so one
    // correction is enough.
    if (x < 0.0) {
        x += 1.0;
    } else if (x > 1.0) {
        x -= 1.0;
    }
    if (6.0 * x < 1.0) {
        return m1 + (m2 - m1) * x * 6.0;
    }
    if (2.0 * x < 1.0) {
        return m2;
    }
    if (3.0 * x < 2.0) {
        return m1 + (m2 - m1) * (0.6666666666666666 - x) * 6.0;
    }
    return m1;
}

std::uint32_t ChannelByte(double channel) {
    // Truncation toward zero and the low 8 bits, done on a wide integer so that a value out of
    // range (a lightness above 1, say) wraps instead of being undefined.
    const double scaled = channel * 255.0;
    // Written as a negation so that NaN also gives 0. Inside the range, 1.1 becomes 280.5, then
    // 280, then 24.
    if (!(scaled > -2147483648.0 && scaled < 2147483648.0)) {
        return 0;
    }
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled)) & 0xFF;
}

} // namespace

std::uint32_t HlsToRgb(double hue, double lightness, double saturation) {
    double red, green, blue;
    if (saturation == 0.0) {
        red = green = blue = lightness;
    } else {
        // m2 is the highest channel level and m1 the lowest, with lightness halfway. Hue 0,
        // lightness 0.5 and saturation 1 give m2 = 1 and m1 = 0, hence 0xFF0000.
        const double m2 = lightness <= 0.5 ? lightness * (1.0 + saturation)
                                           : lightness + saturation - lightness * saturation;
        const double m1 = 2.0 * lightness - m2;
        red = HlsChannel(m1, m2, hue + 0.3333333333333333);
        green = HlsChannel(m1, m2, hue);
        blue = HlsChannel(m1, m2, hue - 0.3333333333333333);
    }
    return (ChannelByte(red) << 16) | (ChannelByte(green) << 8) | ChannelByte(blue);
}
