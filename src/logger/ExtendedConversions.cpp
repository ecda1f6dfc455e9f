/*
 * Turns raw counts into values for sensors that the linear formula alone does not serve, choosing
 * the method by sensor number. Live takes zero counts from the tables and leaves the channel
 * states alone; Recording takes the call's zero count and, for sensors that look back, the state
 * of the call's channel. The finish in a result tells the caller which steps still follow. A
 * channel's samples must come in order and once each, because stored readings count as the samples
 * just before. Outside those states, the recorded sensor-15 temperature and the spirometer's span
 * and divisor also outlast a call.
 */
#include "logger/ExtendedConversions.h"

#include "logger/LookupTemperatures.h"
#include "logger/ReadingConverter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <optional>

namespace {

// The answer when a lookup or a divisor fails, and the mark of a band without its own zero count.
// NaN differs even from itself, so test it with std::isnan, not ==.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// pH: the span the tables hold is the electrode's slope at 25 °C; with a temperature sensor on the
// first input it follows the temperature, 82 × (T + 273) / 298.
constexpr int kPhTemperatureSensor = 15;
constexpr double kPhSpanAt25 = 82.0;
constexpr double kOneOver298 = 0.003355704697986577;

// The spirometer's three bands: the flow head's two outer ranges each have their own zero and
// scale, the middle one the sensor's zero count.
struct SpirometerBand {
    std::int32_t span;
    std::int32_t divisor;
    double zeroCount; // NaN: the conversion's own zero count
};
constexpr SpirometerBand kSpirometerLow12{20, 49, 3360.0};
constexpr SpirometerBand kSpirometerHigh12{20, 49, 736.0};
// The 10-bit zero counts are a quarter of the 12-bit ones (3360 / 4 = 840, 736 / 4 = 184). Change
// them in pairs.
constexpr SpirometerBand kSpirometerLow10{20, 49, 840.0};
constexpr SpirometerBand kSpirometerHigh10{20, 49, 184.0};
constexpr SpirometerBand kSpirometerMiddle{17, 14, kNaN};
constexpr double kSecondsPerMinute = 60.0;

// Numerically the inches in one metre, so CounterReading applies it only after the factor 0.001:
// 1000 × 0.001 × 39.37 = 39.37.
constexpr double kMillimetresToInches = 39.370078740157474;

// Rotary motion: a full turn of the encoder is 256 degrees of its scale; a reading that jumps
// between the top and the bottom 200 counts has passed the turn's end.
constexpr double kDegreesPerTurn = 256.0;
constexpr double kWrapMargin = 200.0;
// 1/512 volt per scaled unit, and Rotary's scaled units are tenths of a degree: 1280 (128 degrees)
// gives 2.5 + 2.5 = 5 volts.
constexpr double kRotaryVoltsPerDegree = 0.001953125;
constexpr double kRotaryVoltsAtZero = 2.5;
constexpr int kRotaryVoltage = 7;

// The built-in logger's pulley period (s) for one slot of the wheel at one metre per second.
constexpr double kPulleyPeriodAtOneMetrePerSecond = 0.20475;

// Heart rate: a beat is a trough after a peak that stands out by more than this many counts; the
// first five seconds only settle the detector.
constexpr double kBeatAmplitude = 100.0;
constexpr double kSettleSeconds = 5.0;

// The newest value into the history, the oldest out.
void PushHistory(ChannelConversionState& state, double value) {
    // Shift from the oldest end; the other way round h[0] would spread over every slot. At the
    // next sample h[1] is then two samples back and h[3] four.
    std::array<double, 4>& h = state.history;
    h[3] = h[2];
    h[2] = h[1];
    h[1] = h[0];
    h[0] = value;
}

// The first (order 1) or second (order 2) central difference of x over the history: the
// derivative at the sample `order` places before the current one, which the shift then names.
// std::nullopt while the run has fewer than 2 × order samples.
std::optional<double> CentralDifference(int order, double x, const ChannelConversionState& state, double dt,
                                        std::int32_t sampleIndex, std::int16_t& shift) {
    // Order 2 reaches back to h[3], four samples ago, so index 4 is the first that can answer.
    // This test also keeps values of an earlier run out of the result.
    if (sampleIndex < 2 * order) {
        return std::nullopt;
    }
    // Written only when there is a derivative; otherwise the caller's shift stays as it was.
    shift = static_cast<std::int16_t>(-order);
    const std::array<double, 4>& h = state.history;
    // x must not be in the history yet. With dt = 1 and the samples 0, 1, 4, 9, 16, order 1 gives
    // (16 - 4) / 2 = 6, the slope at 9, and order 2 gives (16 - 8 + 0) / 4 = 2, the curvature at
    // 4.
    return order == 1 ? (x - h[1]) / (2.0 * dt) : (x - 2.0 * h[1] + h[3]) / (dt * dt * 4.0);
}

SpecialResult Tail(double value) {
    return {value, SpecialFinish::Tail};
}

SpecialResult Final(double value) {
    return {value, SpecialFinish::Final};
}

SpecialResult Pending() {
    return Final(PendingValue);
}

} // namespace

// Live multiplies sensor 25 by 100 without asking for the dialect, so the dialect has to be
// settled here.
bool CExtendedConversions::HandlesLive(int sensor, bool builtInDialect) {
    switch (sensor) {
    case 25:
    case 36:
        return builtInDialect;
    case 15:
    case 18:
    case 19:
    case 20:
    case 31:
    case 33:
        return true;
    default:
        return false;
    }
}

// Recording does not check the quantity of sensor 29, so the limit to quantity 0 is kept here
// alone.
bool CExtendedConversions::HandlesRecording(int sensor, int quantity) {
    switch (sensor) {
    case 13:
    case 15:
    case 18:
    case 19:
    case 20:
    case 25:
    case 31:
    case 33:
    case 36:
    case 48:
        return true;
    case 29:
        return quantity == 0;
    default:
        return false;
    }
}

double CExtendedConversions::Scale(double a, double b, int sensor) const {
    return ScaleLinear(a, b, sensor, m_tables);
}

void CExtendedConversions::ResetRunState() {
    for (ChannelConversionState& state : m_channels) {
        state.Reset();
    }
}

const ChannelConversionState& CExtendedConversions::ChannelState(int channel) const {
    // A channel out of range gets the nearest state (-1 reads channel 0, 12 reads channel 7),
    // whereas Recording turns such a channel away.
    return m_channels[static_cast<std::size_t>(std::clamp(channel, 0, kChannels - 1))];
}

SpecialResult CExtendedConversions::Live(int sensor, double raw, const ConversionEnvironment& env,
                                         const CalibrationValues& calibration) {
    switch (sensor) {
    case 15:
        // Leaves m_phTemperature alone: a temperature read live does not compensate the pH sensor.
        return Tail(LookupTemperature(sensor, raw, m_tables, env.twelveBit).value_or(kNaN));
    case 18:
    case 19:
    case 20:
        // Calibrated in Celsius like sensor 20, so that the meter shows what a run records.
        return {LookupTemperature(sensor, raw, m_tables, env.twelveBit).value_or(kNaN),
                SpecialFinish::CelsiusToCalibrate};
    case 25:
        return Tail(raw * 100.0);
    case 31:
        return Tail(SpirometerReading(raw, m_tables.m_zeroCounts[31], false, env));
    case 33:
        return Tail(CounterReading(raw, Scale(raw, m_tables.m_zeroCounts[33], 33), env, calibration));
    case 36:
        return Tail(PulleyVelocity(raw, m_tables.m_zeroCounts[36], env.builtInDialect));
    default:
        return {};
    }
}

SpecialResult CExtendedConversions::Recording(const SpecialRecordingCall& call, const ConversionEnvironment& env,
                                              const CalibrationValues& calibration) {
    const int sensor = call.channel.sensor;
    switch (sensor) {
    case 13:
        // A reading at its zero count gives 700. The offset is added after the span, so
        // compensation turns the line about that point without moving it.
        return Tail(PhReading(call, env) + 700.0);
    case 15: {
        const std::optional<double> t = LookupTemperature(sensor, call.raw, m_tables, env.twelveBit);
        // A failed lookup keeps the last good temperature; storing NaN would spoil the pH readings
        // that follow.
        if (t) {
            m_phTemperature = *t;
        }
        return Tail(t.value_or(kNaN));
    }
    case 18:
    case 19:
    case 20:
        return {LookupTemperature(sensor, call.raw, m_tables, env.twelveBit).value_or(kNaN),
                SpecialFinish::CelsiusToCalibrate};
    case 31:
        return Tail(SpirometerReading(call.raw, call.zeroCount, true, env));
    default:
        break;
    }

    // The sensors above have returned by now, whatever their channel; those below index m_channels
    // and need a valid one.
    const int channel = call.channel.channel;
    if (channel < 0 || channel >= kChannels) {
        return {};
    }
    ChannelConversionState& state = m_channels[static_cast<std::size_t>(channel)];
    switch (sensor) {
    case 25:
        return Distance(call, env, state);
    case 29:
        return HeartRate(call, env, state);
    case 33: {
        double x = Scale(call.raw, call.zeroCount, 33);
        if (env.builtInDialect) {
            // The built-in logger counts each sample afresh; the run's total starts at its first.
            if (call.sampleIndex == 0) {
                state.counterTotal = 0.0;
            }
            // Scaled counts of 4, 6 and 2 record as 4, 10 and 12. The total grows whatever
            // updateHistory says, so converting a later sample twice would count it twice.
            x += state.counterTotal;
            state.counterTotal = x;
        }
        return Tail(CounterReading(call.raw, x, env, calibration));
    }
    case 36:
        return Pulley(call, env, state);
    case 48:
        return Rotary(call, env, calibration, state);
    default:
        return {};
    }
}

double CExtendedConversions::PhReading(const SpecialRecordingCall& call, const ConversionEnvironment& env) const {
    double span = m_tables.m_spans[13];
    if (env.firstInputSensor == kPhTemperatureSensor) {
        // The temperature is in hundredths: 2500 gives 298 × 82 / 298 = 82, and 3500 gives about
        // 84.75. It is the last one recorded, so sensor 15 must be converted first for a pH value
        // to use its own sample's temperature.
        span = (m_phTemperature * 0.01 + 273.0) * kPhSpanAt25 * kOneOver298;
    }
    const double divisor = m_tables.m_divisors[13];
    if (divisor == 0.0) {
        return kNaN;
    }
    const double d = call.raw - call.zeroCount;
    const double p = d * span;
    // Both forms agree but for rounding; large products divide first. With span 82, d = 400 gives
    // 32800 and takes the first form, d = 1000 gives 82000 and takes the second.
    return p < 65536.0 ? p / divisor : d / divisor * span;
}

double CExtendedConversions::SpirometerReading(double raw, double zeroCount, bool recording,
                                               const ConversionEnvironment& env) {
    const double below = env.twelveBit ? 1392.0 : 348.0;
    const double above = env.twelveBit ? 2704.0 : 676.0;
    // A reading exactly on a limit stays in the middle band, as both tests are strict.
    SpirometerBand band = kSpirometerMiddle;
    if (raw < below) {
        band = env.twelveBit ? kSpirometerLow12 : kSpirometerLow10;
    } else if (raw > above) {
        band = env.twelveBit ? kSpirometerHigh12 : kSpirometerHigh10;
    }
    // Both values must be in the tables before Scale runs, since it works from them. They are
    // rewritten at every reading, live ones too, so no earlier band lingers.
    m_tables.m_spans[31] = band.span;
    m_tables.m_divisors[31] = band.divisor;
    double x = Scale(raw, std::isnan(band.zeroCount) ? zeroCount : band.zeroCount, 31);
    if (recording && env.preferences.spirometerUnit == 1) {
        x /= kSecondsPerMinute;
    }
    // A 12-bit count is a quarter of a 10-bit one, so this brings both resolutions to the same
    // scale.
    if (env.twelveBit) {
        x *= 0.25;
    }
    return x;
}

double CExtendedConversions::CounterReading(double raw, double x, const ConversionEnvironment& env,
                                            const CalibrationValues& calibration) const {
    // With two per count in x, one count adds 0.002 in case 0 (before the inch factor), 10 in case
    // 1 and a hundredth of the parameter in case 2.
    switch (env.preferences.counterSensor) {
    case 0:
        return env.preferences.rainUnit == 1 ? x * 0.001 * kMillimetresToInches : x * 0.001;
    case 1:
        return x * 5.0;
    case 2:
        return calibration.parameter * x * 0.005;
    default: {
        // One per count, live as recorded: the count itself, not the scaled value that holds two
        // per count.
        const std::int32_t decimal = m_tables.m_decimals[33];
        // The factor makes up in advance for the tail's decimal division; zero decimals need none.
        return decimal != 0 ? raw * 10.0 * decimal : raw;
    }
    }
}

SpecialResult CExtendedConversions::Distance(const SpecialRecordingCall& call, const ConversionEnvironment& env,
                                             ChannelConversionState& state) const {
    double x = env.builtInDialect ? call.raw * 100.0 : Scale(call.raw, call.zeroCount, 25);
    if (!call.ignoreZeroOffset) {
        // Sign and fraction of the offset are dropped: 12.7 and -12.7 both take 12 off. This comes
        // before the direction change, so the sign turns about the zeroed position.
        x -= std::fabs(std::trunc(call.zeroOffset));
    }
    if (env.preferences.distanceDirection == 1) {
        x = -x;
    }
    const int q = call.quantity;
    const double dt = env.sampleInterval;
    SpecialResult result = Tail(x);
    switch (q) {
    case 3:
        result = Tail(-x);
        break;
    case 1:
    case 2:
    case 4:
    case 5: {
        // Velocity (1, 4) and acceleration (2, 5); the incoming ones (4, 5) turn the sign.
        const int order = q == 1 || q == 4 ? 1 : 2;
        const std::optional<double> d = CentralDifference(order, x, state, dt, call.sampleIndex, call.shift);
        result = d ? Tail(q >= 4 ? -*d : *d) : Pending();
        break;
    }
    default:
        break;
    }
    // Pushed after the difference was taken, and also while the answer is pending, or the history
    // would never fill. Exactly one push per sample keeps h[1] two samples back.
    if (q != 0 && q != 3 && call.updateHistory) {
        PushHistory(state, x);
    }
    return result;
}

SpecialResult CExtendedConversions::HeartRate(const SpecialRecordingCall& call, const ConversionEnvironment& env,
                                              ChannelConversionState& state) {
    std::array<double, 4>& h = state.history; // last peak time, last trough time, their readings
    std::array<double, ChannelConversionState::kBeatIntervals>& intervals = state.beatIntervals;
    int& inUse = state.beatIntervalsInUse;
    const double t = call.sampleIndex;
    const double raw = call.raw;
    const double dt = env.sampleInterval;
    if (call.sampleIndex == 0) {
        // Equal times let either a peak or a trough come first. The starting readings admit a
        // first peak above 100 and a first trough below 900.
        h = {0.0, 0.0, 1000.0, 0.0};
        state.previousReading = 0.0;
        state.readingBeforePrevious = 0.0;
        intervals.fill(0.0);
        inUse = 1;
    }
    const double p = state.previousReading;
    const double pp = state.readingBeforePrevious;
    // Times are in samples here: at dt = 0.02 the detector settles up to sample 250.
    const bool settling = t <= kSettleSeconds / dt;
    const double samplesPerMinute = 60.0 / dt;

    std::optional<double> result;
    // The turning point is the previous sample, seen one sample late. Troughs are stamped equally
    // late, so intervals stay right. Peaks and troughs must alternate, and a peak within half the
    // last interval of the one before is ignored.
    if (raw < p && p >= pp && h[1] >= h[0] && p - h[3] > kBeatAmplitude && t - h[0] > intervals[1] * 0.5) {
        h[0] = t;
        h[2] = p;
    } else if (raw > p && p <= pp && h[0] >= h[1] && h[2] - p > kBeatAmplitude) {
        intervals[0] = t - h[1];
        // Being strict, this also keeps the interval above zero, so the division by the mean below
        // is sound.
        if (intervals[0] > intervals[1] * 0.5) {
            h[1] = t;
            h[3] = p;
            if (settling) {
                result = 0.0;
            } else {
                // A gap this long is taken as a missed beat and replaced: after 40 samples, one of
                // 70 exceeds 60 and counts as 40.
                if (intervals[1] > 0.0 && intervals[0] > intervals[1] * 1.5) {
                    intervals[0] = intervals[1];
                }
                double sum = 0.0;
                for (int k = 0; k < inUse; ++k) {
                    sum += intervals[static_cast<std::size_t>(k)];
                }
                // At dt = 0.02 there are 3000 samples a minute, so a mean of 40 gives 75 beats.
                // inUse grows only afterwards, to make room for the shift; the limit must not
                // exceed the array's size.
                result = samplesPerMinute / (sum / inUse);
                inUse = std::min(inUse + 1, ChannelConversionState::kMaxBeatIntervalsInUse);
                for (int k = inUse - 1; k >= 1; --k) {
                    intervals[static_cast<std::size_t>(k)] = intervals[static_cast<std::size_t>(k - 1)];
                }
            }
        }
    }
    if (!result) {
        if (settling) {
            result = 0.0;
        } else {
            result = KeepLastValue;
            // The rate falls while beats stay away.
            const double sinceBeat = t - h[1];
            // inUse passes 4 at the fourth rated beat at the earliest. After an interval of 40,
            // the rate starts to fall at 51 samples: 3000 / 51 = 58.8.
            if (inUse > 4 && sinceBeat > intervals[1] * 1.25) {
                intervals[0] = sinceBeat;
                result = samplesPerMinute / sinceBeat;
            }
        }
    }
    // The detector moves on at every call, whatever updateHistory says.
    state.readingBeforePrevious = p;
    state.previousReading = raw;
    return Final(*result);
}

double CExtendedConversions::PulleyVelocity(double raw, double zeroCount, bool builtInDialect) const {
    if (!builtInDialect) {
        return Scale(raw, zeroCount, 36);
    }
    // Zero counts as standstill and must be caught before the division by the period.
    if (raw == 0.0) {
        return 0.0;
    }
    const double divisor = m_tables.m_divisors[36];
    return divisor != 0.0 ? kPulleyPeriodAtOneMetrePerSecond / raw * m_tables.m_spans[36] / divisor : kNaN;
}

SpecialResult CExtendedConversions::Pulley(const SpecialRecordingCall& call, const ConversionEnvironment& env,
                                           ChannelConversionState& state) const {
    const double v = PulleyVelocity(call.raw, call.zeroCount, env.builtInDialect);
    const double dt = env.sampleInterval;
    SpecialResult result = Tail(v);
    switch (call.quantity) {
    case 1:
        // Slot 2 holds the distance covered. Summing starts at the third sample: velocities 1, 1,
        // 2, 2 at dt = 0.5 give 0, 0, 1, 2.
        if (call.sampleIndex < 2) {
            state.history[2] = 0.0;
        } else {
            state.history[2] += dt * v;
        }
        result = Tail(state.history[2]);
        break;
    case 2: {
        const std::optional<double> a = CentralDifference(1, v, state, dt, call.sampleIndex, call.shift);
        result = a ? Tail(*a) : Pending();
        break;
    }
    default:
        break;
    }
    if ((call.quantity == 1 || call.quantity == 2) && call.updateHistory) {
        // Only two slots move; PushHistory would overwrite the distance in slot 2.
        state.history[1] = state.history[0];
        state.history[0] = v;
    }
    return result;
}

SpecialResult CExtendedConversions::Rotary(const SpecialRecordingCall& call, const ConversionEnvironment& env,
                                           const CalibrationValues& calibration,
                                           ChannelConversionState& state) const {
    const double scaled = Scale(call.raw, call.zeroCount, 48);
    const int q = call.quantity;
    // Returns before the turn count and the start angle are touched.
    if (q == kRotaryVoltage) {
        return Final(scaled * kRotaryVoltsPerDegree + kRotaryVoltsAtZero);
    }
    double angle = 0.0;
    if (call.sampleIndex == 0) {
        state.rotaryPreviousReading = call.raw;
        state.rotaryTurns = 0.0;
        state.rotaryStartAngle = scaled * 0.1;
    } else {
        const double fullScale = m_tables.m_adcFullScale;
        const double previous = state.rotaryPreviousReading;
        // Both readings must lie near the ends: with a full scale of 4095, going from 4000 to 50
        // adds a turn, and from 50 to 4000 takes one off.
        if (previous > fullScale - kWrapMargin && call.raw < kWrapMargin) {
            state.rotaryTurns += 1.0;
        } else if (previous < kWrapMargin && call.raw > fullScale - kWrapMargin) {
            state.rotaryTurns -= 1.0;
        }
        state.rotaryPreviousReading = call.raw;
        // Relative to the first sample: a start at 20 degrees, one turn and a reading of 5 degrees
        // give 256 + 5 - 20 = 241.
        angle = state.rotaryTurns * kDegreesPerTurn + scaled * 0.1 - state.rotaryStartAngle;
    }

    const double dt = env.sampleInterval;
    const double radius = calibration.parameter;
    SpecialResult result = Final(angle);
    switch (q) {
    case 1:
        result = Final(angle * kRadiansPerDegree);
        break;
    case 2:
        result = Final(angle * radius * kRadiansPerDegree);
        break;
    case 3:
    case 4:
    case 5:
    case 6: {
        // Angular velocity (3) and acceleration (4), and along the wheel (5, 6) times its radius.
        const int order = q == 3 || q == 5 ? 1 : 2;
        const std::optional<double> d = CentralDifference(order, angle, state, dt, call.sampleIndex, call.shift);
        if (!d) {
            result = Pending();
        } else {
            // The history holds degrees; the factor to radians can follow the difference because
            // differencing is linear.
            const double angular = *d * kRadiansPerDegree;
            result = Final(q >= 5 ? angular * radius : angular);
        }
        break;
    }
    default:
        break;
    }
    if (q >= 1 && q <= 6 && call.updateHistory) {
        PushHistory(state, angle);
    }
    return result;
}
