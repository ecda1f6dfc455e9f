#pragma once

#include "analysis/SampleValues.h"
#include "data/DataSetRegistry.h"
#include "data/FloatArray.h"
#include "format/DateTimeValue.h"

#include <cstdint>
#include <string>

class CDataSet;
class CDataSeries;
class IAnalysisHost;

// Analysis results: every analysis turns two new float arrays into a data series of the document's
// computed-data folder, through CreateDerivedDataSet, and normalises its index range with
// ClampIndexRange. UI thread only.

// The node kind of an analysis result.
inline constexpr std::int16_t kKindAnalysisResult = 3;

// What a derived data series is made from: a new data series' fields with the defaults of every
// analysis result, and the quantity the document's factory is given.
struct DerivedSeriesParams : DataSeriesParams {
    DerivedSeriesParams() {
        nodeKind = kKindAnalysisResult;
        tag = -1;
        smoothWindow = 0;
        sensorNumber = 255; // gives the free display range
    }
    std::int16_t quantity = -1;
};

// The fields of a result of source: its logger model, rate code, input count and start time.
[[nodiscard]] DerivedSeriesParams DerivedFrom(const CDataSet& source, std::string name, std::string unit,
                                              std::int16_t unitPrefix);

// Makes the series in the host's computed-data folder through the document's factory and marks it
// as an analysis result. Null, with nothing made, when the host has no computed-data folder or the
// factory refuses.
CDataSeries* CreateDerivedDataSet(IAnalysisHost& host, DerivedSeriesParams params);

// Normalises an inclusive index range against n elements: a reversed pair is swapped, an end
// outside 0..n-1 becomes 0 (from) or n - 1 (to). So (-1, -1) is the whole array, and an empty array
// gives (0, -1), an empty range.
void ClampIndexRange(std::int32_t& from, std::int32_t& to, std::int32_t n);

// The points of a result as it is built: X and Y arrays that grow together, and how many of the
// points hold a value (a point may hold MissingValue to mark a gap).
class DerivedPoints {
public:
    DerivedPoints();

    void Reserve(std::size_t count);
    // y is stored through ToStoredValue: a value that is not finite as a float becomes a gap.
    void Append(float x, double y) {
        const float stored = ToStoredValue(y);
        m_x->push_back(x);
        m_y->push_back(stored);
        if (stored != MissingValue) {
            ++m_values;
        }
    }
    void AppendGap(float x) {
        m_x->push_back(x);
        m_y->push_back(MissingValue);
    }
    [[nodiscard]] std::int32_t Count() const { return static_cast<std::int32_t>(m_x->size()); }
    // Points that hold a value.
    [[nodiscard]] std::int32_t ValueCount() const { return m_values; }
    // The Y of the last point appended; the point must exist.
    [[nodiscard]] float LastY() const { return m_y->back(); }
    [[nodiscard]] FloatArray& X() { return *m_x; }
    [[nodiscard]] FloatArray& Y() { return *m_y; }

    // The result series of source with these points, or null when fewer than 2 of them hold a
    // value (or when CreateDerivedDataSet makes nothing). The arrays pass to the series.
    CDataSeries* MakeSeries(IAnalysisHost& host, const CDataSet& source, std::string name, std::string unit,
                            std::int16_t unitPrefix);
    // As MakeSeries, from fields whose arrays become these points.
    CDataSeries* MakeSeries(IAnalysisHost& host, DerivedSeriesParams params);

private:
    FloatArrayPtr m_x;
    FloatArrayPtr m_y;
    std::int32_t m_values = 0;
};
