#pragma once

#include "data/DataNode.h"
#include "data/FloatArray.h"
#include "data/GraphAnnotation.h"
#include "data/LineFields.h"
#include "data/OnlineFunctionRecord.h"
#include "format/DateTimeValue.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CDataSetTracker;

// A node with X and Y arrays of 32-bit floats: the folders of the tree (which have no arrays), the
// computed-data folder, the channel data sets, and the base of every data series and saved graph.
//
// X holds the X values (for time data the sample numbers), Y the values in the base unit of the
// quantity; `GetY` scales by the unit prefix. The two arrays are equally long unless a caller filled
// them unequally. The arrays are shared with whoever else fills them (see FloatArray.h).
//
// Links: a data series derived from another (by an analysis, a fit, smoothing) has that series as
// its source and is among the source's dependents, at most kMaxDependents of them. These, the
// smoothing source and the function record's inputs are non-owning pointers. Destroying a data set
// unlinks it from its source and its dependents; when it is tracked (AttachTracker), every tracked
// data set also drops its pointers to it and the tracker's subscribers are told. UI thread only.
class CDataSet : public CDataNode, public LineFields {
public:
    static constexpr std::int32_t kMaxDependents = 8;

    CDataSet();
    ~CDataSet() override;

    [[nodiscard]] std::int32_t GetType() const override { return kNodeDataSet; }
    // visible = value, shown = (value != 0).
    void SetShown(std::int32_t value) override;

    // --- Arrays ---------------------------------------------------------------------------------
    [[nodiscard]] const FloatArrayPtr& GetXArray() const { return m_pX; }
    [[nodiscard]] const FloatArrayPtr& GetYArray() const { return m_pY; }
    // Takes over (shares) the arrays; either may be null.
    void SetArrays(FloatArrayPtr x, FloatArrayPtr y);
    [[nodiscard]] bool HasYArray() const { return m_pY != nullptr; }
    [[nodiscard]] std::int32_t GetXCount() const;
    [[nodiscard]] std::int32_t GetYCount() const;
    // The stored values; empty without an array. Valid until the next change of the array.
    [[nodiscard]] std::span<const float> XValues() const;
    [[nodiscard]] std::span<const float> YValues() const;

    // X[i] as stored; MissingValue when i is outside the X array.
    [[nodiscard]] float GetX(std::int32_t i) const;
    // Y[i] converted from the base unit to the unit prefix; MissingValue when i is outside the Y
    // array. A stored MissingValue comes back as MissingValue, unscaled.
    [[nodiscard]] float GetY(std::int32_t i) const;
    // Store one element. A negative index is ignored. An index past the end grows both arrays to
    // i + 1 elements: each new Y element is MissingValue and each new X element its own index, so
    // time data keeps its sample numbers. Arrays are made when missing.
    void SetX(std::int32_t i, float value);
    void SetY(std::int32_t i, float value);
    // Appends one point to both arrays (amortised O(1)); arrays are made when missing.
    void AppendPoint(float x, float y);

    [[nodiscard]] bool IsFahrenheit() const { return false; }

    // --- Nearest-point searches (linear scans, no allocation) -----------------------------------
    // Values and distances are those of GetY, compared as doubles; missing Y values are skipped.

    // The Y nearest to target and its index; of equal distances the first wins. Without a value:
    // 9999999.0 and index 0.
    [[nodiscard]] float FindNearestY(float target, std::int32_t& index) const;
    // The stored X of the point whose Y is nearest to target, scanning from start (below 0 counts as
    // 0); of equal distances the last wins. Only points within 9999999.0 count; without one the
    // result is MissingValue and index is not written.
    [[nodiscard]] float FindXOfNearestY(float target, std::int32_t start, std::int32_t& index) const;
    // For an XY graph: this set's Y values are the X coordinates, `other`'s Y values the Y
    // coordinates. The Y of the point nearest to (x, y) by squared float distance, below 10^8, and
    // its index; first wins. The scan stops at the first missing X coordinate; a missing Y
    // coordinate is skipped. Without a hit: other's Y at 0 and index 0.
    [[nodiscard]] float FindNearestXYPoint(float x, float y, const CDataSet& other,
                                           std::int32_t& index) const;
    // From max(start, 0), the Y of the first point with |X × scale - x × scale| <= tolerance, and
    // index = its index + 1. An empty X array gives 0.0 with index 0; no such point gives
    // MissingValue and leaves index unwritten.
    [[nodiscard]] float FindFirstYNearX(float x, float tolerance, float scale, std::int32_t start,
                                        std::int32_t& index) const;
    // The Y at the point whose X is nearest to x, for sorted X: from the integer part of
    // hint - X[0] (0 when negative) the first X not below x is taken, or the one before it when
    // that is nearer (the later on equal distances). An empty X array gives 0.0 with index 0; when
    // every X from there on is below x, MissingValue with index unwritten.
    [[nodiscard]] float GetYAtX(float x, std::int32_t hint, std::int32_t& index) const;

    // --- Links ----------------------------------------------------------------------------------
    [[nodiscard]] CDataSet* GetSource() const { return m_pSource; }
    [[nodiscard]] std::int32_t IsDerived() const { return m_derived; }
    // The data sets derived from this one, in order of linking.
    [[nodiscard]] std::span<CDataSet* const> GetDependents() const { return m_dependents; }
    [[nodiscard]] std::int16_t GetDependentCount() const {
        return static_cast<std::int16_t>(m_dependents.size());
    }
    // Records that `derived` was computed from this data set. Linking a dependent twice keeps one
    // entry. A dependent that had another source leaves that source's list. Refused (false) when
    // the list is full or `derived` is this set.
    [[nodiscard]] bool AddDependent(CDataSet& derived);

    // For a smoothed data series, the series it was smoothed from; non-owning.
    [[nodiscard]] CDataSet* GetSmoothSource() const { return m_smoothSource; }
    void SetSmoothSource(CDataSet* source) { m_smoothSource = source; }

    // Drops every pointer this data set keeps to `gone`, which is being destroyed: parent, source,
    // dependents, smoothing source and the function record's inputs. Saved graphs add their plot
    // lines. Called by the tracker on every tracked data set.
    virtual void ForgetDataSet(const CDataSet& gone);

    // From now on this data set's destruction is reported to `tracker` (and no longer to a tracker
    // it had before), and its pointers are cleared when another data set of that tracker goes.
    void AttachTracker(std::shared_ptr<CDataSetTracker> tracker);

    // --- Fields, in their record order ----------------------------------------------------------
    // The line fields (LineFields) are: colour 0, autoscale 1, line word 1 and line width 1,
    // visible 1, line words 3 and 4 and the logarithmic flag 0, markers 0, decimals 2, number format
    // and line text 2 empty, Y-axis range 0..0, number-format kind and display unit prefix 0.
    //
    // The m_reserved… fields have no known meaning: nothing reads them and no file keeps them. The
    // project file keeps m_fileShortAfterKind (written after the node kind), which has none either.
    std::string m_unit;              // unit text of the Y values
    CDateTimeValue m_startTime;      // start of the recording; 2002-06-17 17:46:00 until the maker sets it
    std::int16_t m_tag = 0;          // factory word: -1 logged data and data read from a file
    std::int16_t m_rateCode = 0;     // rate code of the recording; 0 manual
    float m_rangeMin = 0.0f;         // sensor range; 9999999.0 for data without a sensor type
    float m_rangeMax = 0.0f;         // -9999999.0 for data without a sensor type
    std::int16_t m_sensorNumber = 0; // 255 for none
    std::int32_t m_bShown = 1;       // shown on the graph; 0 for series read from a project file
    std::string m_reservedSetText;
    std::array<std::int32_t, 5> m_reservedWords{};
    std::int32_t m_reservedAfterAutoscale = 0;
    std::int32_t m_smoothWindow = 1; // window of the moving average that made this series
    std::int16_t m_reservedAfterSmoothWindow = 0;
    std::int16_t m_unitPrefix = 0;  // unit prefix of what GetY returns; arrays hold base units
    std::int16_t m_inputCount = 0;  // active logger inputs of the recording
    std::uint8_t m_loggerModel = 0; // logger that recorded the data
    double m_modelValue = 0.0;      // second form of the logger model; only the file reader sets it
    std::array<std::int32_t, kMaxDependents>
        m_pendingIndexes{};          // dependents' item indexes while a file is read
    std::int16_t m_pendingCount = 0; // valid entries of m_pendingIndexes
    std::int32_t m_reservedAfterDerived = 0;
    std::string m_fitText; // formula of a fitted series
    std::int16_t m_reservedAfterFitText = 30;
    float m_autoscaleFloor = -1.0f; // lowest value autoscaling may show; negative: none
    std::int32_t m_reservedAfterFloor = 0;
    std::int32_t m_xAxisFlag = 0;         // set while the graph uses this series as its X axis
    std::uint16_t m_fileShortAfterKind = 0;
    std::int16_t m_smoothSourceIndex = 0; // item index of the smoothing source as read from a file
    std::array<std::int32_t, 2> m_reservedAfterSmoothIndex{};
    std::vector<GraphAnnotation> m_annotations;
    OnlineFunctionRecord m_onlineFunction; // not kept in the project file
    std::string m_axisTitle; // the graph's X-axis title while this series is its X axis; not kept in files

private:
    // GetY's factor: from the base unit to m_unitPrefix.
    [[nodiscard]] float YFactor() const;
    // Makes whichever of the two arrays is missing.
    void EnsureArrays();
    void GrowTo(std::int32_t count);

    FloatArrayPtr m_pX;
    FloatArrayPtr m_pY;
    std::vector<CDataSet*> m_dependents;
    CDataSet* m_pSource = nullptr;
    std::int32_t m_derived = 0;
    CDataSet* m_smoothSource = nullptr;
    std::shared_ptr<CDataSetTracker> m_tracker;
};

// Widens min and max with the values[from .. to - 1] (to is cut to the array's end, from below 0
// counts as 0), skipping MissingValue, then multiplies both by factor, also when nothing was found.
// A linear scan without allocation; the result is that of the plain loop
//     if (v > max) max = v;  if (v < min) min = v;
void RangeMinMax(std::span<const float> values, std::int32_t from, std::int32_t to, float& min, float& max,
                 float factor);
