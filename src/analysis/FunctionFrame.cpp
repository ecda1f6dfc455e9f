/*
 * Checks and prepares what a function calculation needs, then builds its result series. The
 * constructor normalises the range, tests folder, source and array lengths, and sets m_valid only
 * as its last step. UnitPrefix and MakeSeries read the source without a null test, so they need a
 * frame that became valid.
 */
#include "analysis/FunctionFrame.h"

#include "analysis/AnalysisHost.h"
#include "analysis/DerivedDataSet.h"
#include "analysis/SampleValues.h"
#include "analysis/SeriesPairing.h"
#include "data/DataSet.h"

#include <utility>

FunctionFrame::FunctionFrame(IAnalysisHost& host, const FunctionInput& in, bool takesTime,
                             std::optional<std::span<const float>> alsoCovering)
    : m_host(host), m_in(in), m_from(in.from), m_to(in.to) {
    ClampIndexRange(m_from, m_to, static_cast<std::int32_t>(in.values.size()));
    const auto covers = [this](std::span<const float> values) {
        // Strictly greater, because m_to is inclusive: a last index of 9 needs 10 values.
        return values.size() > static_cast<std::size_t>(m_to);
    };
    if (host.GetDerivedFolder() == nullptr || in.g1 == nullptr || m_to < m_from || !covers(in.x) ||
        (alsoCovering && !covers(*alsoCovering))) {
        return;
    }
    m_interval = SampleInterval(*in.g1, host.GetLoggerKind());
    m_usesTime = takesTime && in.g1IsTime;
    if (m_usesTime) {
        // The slice starts at m_from, so its element 0 belongs to that index, not to index 0 of
        // the source.
        MakeTimeValues(*in.g1, host.GetLoggerKind(), in.x.subspan(static_cast<std::size_t>(m_from), Count()),
                       m_time);
    }
    m_valid = true;
}

std::int16_t FunctionFrame::UnitPrefix() const {
    // The source's prefix belongs to its own values, so it is dropped when times take their place.
    return m_usesTime ? std::int16_t{0} : m_in.g1->m_unitPrefix;
}

CDataSeries* FunctionFrame::MakeSeries(DerivedPoints& points) const {
    return MakeSeries(points, m_in.name, m_in.unit, UnitPrefix());
}

CDataSeries* FunctionFrame::MakeSeries(DerivedPoints& points, std::string name, std::string unit,
                                       std::int16_t unitPrefix) const {
    return points.MakeSeries(m_host, *m_in.g1, std::move(name), std::move(unit), unitPrefix);
}
