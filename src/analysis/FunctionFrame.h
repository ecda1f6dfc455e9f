#pragma once

#include "analysis/FunctionInput.h"
#include "data/FloatArray.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

class CDataSeries;
class DerivedPoints;
class IAnalysisHost;

// The steps that every computed function of one series shares: the range normalised against the
// value array, the checks for a computed-data folder, for G1 and for an X array that covers the
// range, the time values that take the place of the values under the time flag, and the result's
// unit prefix.
class FunctionFrame {
public:
    // takesTime: whether the computation honours the input's time flag. alsoCovering: a further
    // array that must cover the range (the sample numbers of paired mode).
    FunctionFrame(IAnalysisHost& host, const FunctionInput& in, bool takesTime,
                  std::optional<std::span<const float>> alsoCovering = std::nullopt);

    // False when the computation must make nothing.
    [[nodiscard]] bool Valid() const { return m_valid; }
    [[nodiscard]] std::int32_t From() const { return m_from; }
    [[nodiscard]] std::int32_t To() const { return m_to; }
    [[nodiscard]] std::size_t Count() const { return static_cast<std::size_t>(m_to - m_from + 1); }
    // The value (or time) of sample i of the range.
    [[nodiscard]] float Value(std::int32_t i) const {
        return m_usesTime ? m_time[static_cast<std::size_t>(i - m_from)] : m_in.values[static_cast<std::size_t>(i)];
    }
    [[nodiscard]] bool UsesTime() const { return m_usesTime; }
    // The seconds between two samples of G1's time base.
    [[nodiscard]] double Interval() const { return m_interval; }
    // None under the time flag, else G1's.
    [[nodiscard]] std::int16_t UnitPrefix() const;

    // The result with the input's name and unit, or null with fewer than 2 values.
    CDataSeries* MakeSeries(DerivedPoints& points) const;
    CDataSeries* MakeSeries(DerivedPoints& points, std::string name, std::string unit,
                            std::int16_t unitPrefix) const;

private:
    IAnalysisHost& m_host;
    const FunctionInput& m_in;
    bool m_valid = false;
    bool m_usesTime = false;
    std::int32_t m_from = -1;
    std::int32_t m_to = -1;
    double m_interval = 1.0;
    FloatArray m_time; // the range's times under the time flag
};
