/*
 * Converts raw logger counts into physical values, by one path for live meters and another for
 * recorded channels. Both scale the count about a zero count, apply the sensor's own formula and
 * finish in Tail with the decimal divisor and the calibration. Sensors handled by m_special branch
 * off before the scaling, and their finish tells how much of that ending is still to be applied.
 * Arithmetic that fails travels as NaN or infinity until Finite replaces it with the missing
 * value. Recording can also rewrite the shared table entries of sensor 30, so the order of
 * conversions matters.
 */
#include "logger/ReadingConverter.h"

#include "format/Units.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Live values stay in Celsius, in full precision; the meters put them into the user's unit.
constexpr std::optional<std::int16_t> kLiveUnit = std::nullopt;
constexpr double kLuxToWattsPerSquareMetreKilo = 1.4641288433382136; // 1000 / 683
constexpr double kLuxToWattsPerSquareMetre = 0.0014641288433382138;  // 1 / 683
constexpr double kBuiltInAccelerationScale = 0.0035714285714285713;  // 1 / 280

// Sensors read in milli-units by both conversions (±50 mV, the two milliamp currents, conductivity).
bool IsMilliScaled(int sensor) {
    return sensor == 4 || sensor == 10 || sensor == 12 || sensor == 30;
}

// The oldest logger generation (model 6) puts its user-defined sensors at 37 to 46, over built-in
// types; they convert as user-defined sensors there too, not by the formula of the type whose number
// they took (the colorimeter's absorbance, the force sensor's sign).
bool IsUserSensorSlot(int sensor, std::uint8_t loggerModel) {
    return sensor >= CSensorTypeTable::kFirstUserSlot || (loggerModel == 6 && sensor >= 37 && sensor <= 46);
}

// The built-in logger's accelerometer reads about its midscale with a scale of its own.
double BuiltInAcceleration(double raw) {
    // Midscale 2048 gives 0, and a reading of 2328, which is 280 counts higher, gives 108.
    return (raw - 2048.0) * 108.0 * kBuiltInAccelerationScale;
}

std::size_t Index(int sensor) {
    return static_cast<std::size_t>(sensor);
}

// A Celsius value in the user's unit, in single precision as the temperature conversion gives it.
double CelsiusToUnit(double celsius, std::int16_t unit) {
    return CelsiusToUserUnit(static_cast<float>(celsius), -1, unit);
}

double Finite(double value) {
    return std::isfinite(value) ? value : kConversionMissingValue;
}

// A zero divisor, such as a sample interval of 0, gives NaN, which the callers' Finite turns into
// the missing value.
double Divided(double x, double divisor) {
    return divisor != 0.0 ? x / divisor : kNaN;
}

} // namespace

// An unknown sensor number or a zero divisor gives NaN rather than 0, so that the callers can tell
// a failed scaling from a real zero.
double ScaleLinear(double a, double b, int sensor, const CSensorTables& tables) {
    if (sensor < 0 || sensor >= kSensorNumberCount) {
        return kNaN;
    }
    const double span = tables.m_spans[Index(sensor)];
    const double divisor = tables.m_divisors[Index(sensor)];
    if (divisor == 0.0) {
        return kNaN;
    }
    const double d = a - b;
    const double p = d * span;
    // Products below 65536 are multiplied first and larger ones divided first. With a span of 50,
    // a difference of 1000 takes the first form and 2000 the second; in doubles the two differ
    // only by rounding. Negative products take the first form, whatever their size.
    return p < 65536.0 ? p / divisor : d / divisor * span;
}

double CReadingConverter::Tail(double x, int sensor, std::optional<std::int16_t> temperatureUnit,
                               const CalibrationValues& calibration) const {
    const std::int32_t decimal = m_tables.m_decimals[Index(sensor)];
    if (decimal != 0) {
        // The divisor is ten times the entry, not a power of ten: an entry of 10 divides by 100,
        // and 0 leaves the value as it is.
        x /= 10.0 * decimal;
    }
    double y = calibration.gain * x + calibration.offset;
    // The unit changes after the calibration, so gain and offset always apply to Celsius values.
    // Live conversions pass no unit and skip this step.
    if (temperatureUnit && sensor >= 14 && sensor <= 20) {
        y = CelsiusToUnit(y, *temperatureUnit);
    }
    return y;
}

double CReadingConverter::ConvertSensorValue(int sensor, double raw, const ConversionEnvironment& env,
                                             const CalibrationValues& calibration) {
    if (!IsSensorNumber(sensor)) {
        return 0.0;
    }
    if (CExtendedConversions::HandlesLive(sensor, env.builtInDialect)) {
        const SpecialResult special = m_special.Live(sensor, raw, env, calibration);
        // Final takes no calibration, CelsiusToCalibrate takes gain and offset but no decimal
        // divisor, and Tail takes the whole ending.
        switch (special.finish) {
        case SpecialFinish::Final:
            return Finite(special.value);
        case SpecialFinish::CelsiusToCalibrate:
            return Finite(calibration.gain * special.value + calibration.offset);
        case SpecialFinish::Tail:
            break;
        }
        return Finite(Tail(special.value, sensor, kLiveUnit, calibration));
    }

    // Live values use the table's zero count; neither the channel's input code nor a zero offset
    // enters here.
    const double l = ScaleLinear(raw, m_tables.m_zeroCounts[Index(sensor)], sensor, m_tables);
    if (IsUserSensorSlot(sensor, env.loggerModel)) {
        return Finite(Tail(l, sensor, kLiveUnit, calibration));
    }
    const bool newModel = env.loggerModel > 6;
    double x = IsMilliScaled(sensor) ? l * 0.001 : l;
    switch (sensor) {
    case 5:
    case 34:
    case 49:
        x = l * 1000.0;
        break;
    case 8:
        // As the run records it, so that the meter shows the same.
        x = env.builtInDialect ? BuiltInAcceleration(raw) : l;
        break;
    case 13:
        x = l + 700.0;
        break;
    case 22:
        x = Divided(l, env.sampleInterval);
        break;
    case 23:
        x = (l + 106.0) * 0.001;
        break;
    case 39:
    case 43:
    case 45:
        x = newModel ? l * 0.001 : l;
        break;
    case 41:
        x = newModel ? l * 1000.0 : l;
        break;
    default:
        break;
    }
    return Finite(Tail(x, sensor, kLiveUnit, calibration));
}

// Sensor numbers from 37 on model 6, or from 51 on later models, take their zero from the tables.
// The others use the channel's input code, which model 9 quarters while its readings are not
// 12-bit: 2048 becomes 512.
double CReadingConverter::ChannelZeroCount(const ChannelReading& channel,
                                           const ConversionEnvironment& env) const {
    const int n = channel.sensor;
    if ((env.loggerModel == 6 && n >= 37) || (env.loggerModel > 6 && n >= 51)) {
        return m_tables.m_zeroCounts[Index(n)];
    }
    if (env.loggerModel == 9 && !env.twelveBit) {
        return channel.inputCode / 4;
    }
    return channel.inputCode;
}

// An invalid sensor or channel gives 0.0, not the missing value. The shift is cleared before the
// first return, so no value from an earlier call is left in it.
double CReadingConverter::ConvertChannelValue(const ChannelReading& channel, double raw,
                                              std::int32_t sampleIndex, std::int16_t& shift, int quantity,
                                              bool updateHistory, bool ignoreZeroOffset,
                                              const ConversionEnvironment& env,
                                              const CalibrationValues& calibration) {
    shift = 0;
    const int n = channel.sensor;
    if (!IsSensorNumber(n) || channel.channel < 0 || channel.channel >= 8) {
        return 0.0;
    }
    double zeroCount = ChannelZeroCount(channel, env);
    const int q = quantity;
    const bool newModel = env.loggerModel > 6;
    const double forceSign = env.preferences.forceDirection == 1 ? -1.0 : 1.0;

    if (n == 30 && (env.loggerModel == 6 || env.loggerModel == 10)) {
        // The conductivity cell's divisor follows the reading; the rewrite stays for later conversions.
        const double divisor = std::trunc(143.0 - raw * 0.125);
        m_tables.m_spans[30] = 50;
        // Casting NaN or a value outside the 32-bit range to an integer is undefined, so such a
        // divisor becomes 0.
        m_tables.m_divisors[30] = std::isfinite(divisor) && std::fabs(divisor) < 2147483647.0
                                      ? static_cast<std::int32_t>(divisor)
                                      : 0;
        m_tables.m_decimals[30] = 10;
        zeroCount = 0.0;
    }

    // Read after the block above, which may just have set this entry for sensor 30.
    const std::int32_t decimal = m_tables.m_decimals[Index(n)];
    const double offsetScale = decimal != 0 ? 10.0 * decimal : 1.0;
    // Scaled up by the factor Tail divides by: with an entry of 10, an offset of 0.5 becomes 50
    // here and counts as 0.5 again after Tail.
    const double r = ignoreZeroOffset ? 0.0 : channel.zeroOffset * offsetScale;

    if (CExtendedConversions::HandlesRecording(n, q)) {
        const SpecialRecordingCall call{channel,     raw, zeroCount,     r,    ignoreZeroOffset,
                                        sampleIndex, q,   updateHistory, shift};
        const SpecialResult special = m_special.Recording(call, env, calibration);
        // These two markers must reach the caller unchanged, so they return before any calibration
        // or unit could alter them.
        if (special.value == PendingValue || special.value == KeepLastValue) {
            return special.value;
        }
        switch (special.finish) {
        case SpecialFinish::Final:
            return Finite(special.value);
        case SpecialFinish::CelsiusToCalibrate:
            return Finite(CelsiusToUnit(calibration.gain * special.value + calibration.offset,
                                        env.preferences.temperatureUnit));
        case SpecialFinish::Tail:
            break;
        }
        return Finite(Tail(special.value, n, env.preferences.temperatureUnit, calibration));
    }

    const double l = ScaleLinear(raw, zeroCount, n, m_tables);
    if (IsUserSensorSlot(n, env.loggerModel)) {
        return Finite(Tail(l - r, n, env.preferences.temperatureUnit, calibration));
    }
    double x = IsMilliScaled(n) ? l * 0.001 : l;
    // The zero offset is subtracted inside the cases that use it; the default and cases such as 8,
    // 23 and 34 leave it out.
    switch (n) {
    case 5:
        // A scaled 0.683 gives 683 by default and 1 for quantity 1.
        x = (l - r) * (q == 1 ? kLuxToWattsPerSquareMetreKilo : 1000.0);
        break;
    case 6:
        x = q == 1 ? (l - r) * kLuxToWattsPerSquareMetre : l - r;
        break;
    case 8:
        x = env.builtInDialect ? BuiltInAcceleration(raw) : l;
        if (q == 1) {
            x *= 9.81;
        }
        break;
    case 9:
        x = forceSign * l - r;
        if (q == 1) {
            x = -x;
        }
        break;
    case 22:
        x = Divided(l - r, env.sampleInterval);
        break;
    case 23:
        x = l + 106.0;
        // A sum of 1000 becomes 0.9869 for quantity 1, 100000 for quantity 2 and 1 otherwise,
        // before Tail.
        x *= q == 1 ? 0.0009869 : q == 2 ? 100.0 : 0.001;
        break;
    case 34:
        // Scaled afresh from a zero count of 0, because l already has the channel's zero count
        // taken off.
        x = ScaleLinear(raw, 0.0, 34, m_tables) * 4.0 * 1000.0;
        break;
    case 37:
        if (env.preferences.colorimeterMode == 1) {
            // A scaled value of 1000 gives 0 and 100 gives 10 before Tail. Zero and negative
            // values have no logarithm and give 0.
            x = l > 0.0 ? -10.0 * std::log10(l * 0.1 * 0.01) : 0.0;
        }
        break;
    case 38:
    case 47:
        x = forceSign * (l - r);
        break;
    case 39:
    case 43:
        x = l - r;
        if (newModel) {
            x *= q == 1 ? 10.0 : 0.001;
        }
        break;
    case 41:
        x = l - r;
        if (newModel) {
            x *= q == 1 ? 0.01 : q == 2 ? 0.009869 : 1000.0;
        }
        break;
    case 42:
        x = l - r;
        if (newModel && env.preferences.forceDirection == 1) {
            x = -x;
        }
        break;
    case 44:
        x = l - r;
        if (newModel && q == 1) {
            x *= kLuxToWattsPerSquareMetre;
        }
        break;
    case 45:
        if (newModel) {
            // Quantities 1 and 2 start from the raw count, so the zero count has no part in them:
            // 2048 gives 500 or 100.
            x = q == 1 ? raw * 0.244140625 : q == 2 ? raw * 0.048828125 : l * 0.001;
        }
        break;
    case 49:
        x = l - r;
        switch (q) {
        case 1:
            x *= 0.01;
            break;
        case 2:
            x *= 0.009869;
            break;
        case 3:
            x *= 10.19784;
            break;
        case 4:
            // The calibration parameter enters squared, so doubling it makes the result four times
            // as large before Tail.
            x *= calibration.parameter * calibration.parameter * 0.008009364806621034;
            break;
        default:
            x *= 1000.0;
            break;
        }
        break;
    case 50:
        x = l - r;
        if (q == 1) {
            x *= 0.0001;
        }
        break;
    default:
        break;
    }
    return Finite(Tail(x, n, env.preferences.temperatureUnit, calibration));
}
