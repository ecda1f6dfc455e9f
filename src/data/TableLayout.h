#pragma once

#include "data/DataSetTracker.h"
#include "data/TimeColumnFormat.h"
#include "format/SamplingRates.h"
#include "format/TimeUnits.h"

#include <cstdint>
#include <string>
#include <vector>

class CDataSet;

// The format of one table column. The reserved fields have no known meaning; they stay 0.
struct TableColumnFormat {
    CDataSet* dataSet = nullptr; // non-owning
    std::uint16_t reservedWord = 0;
    std::int16_t unitPrefix = 0;
    std::uint16_t decimals = 0;
    std::int16_t scientific = 0; // the exponent form, as the data series' number-format kind
    std::string numberFormat;    // "%.2f" for new columns
    std::int32_t reservedTrailingWord = 0;
    std::int16_t reservedTrailingShort = 0;
};

// One table column: the data set it shows (non-owning) and its format.
struct TableColumn {
    CDataSet* dataSet = nullptr;
    TableColumnFormat format;
};

// The document's model of the table pane: the columns, each showing one data series, and the
// leading time column, whose unit, number format and header follow the sample interval and the
// chosen time unit. Columns of a data set are removed when it is destroyed, once the layout watches
// the tracker (WatchDeletions). UI thread only.
class CTableLayout {
public:
    CTableLayout();
    CTableLayout(const CTableLayout&) = delete;
    CTableLayout& operator=(const CTableLayout&) = delete;

    // From now on the columns of a destroyed data set are removed.
    void WatchDeletions(CDataSetTracker& tracker);

    // A column for the data set with its unit prefix, decimals and number-format kind and the
    // number format "%.2f": appended when position < 1, else inserted at index position - 1 (at the
    // end when that is past it).
    void AddColumn(CDataSet* dataSet, std::int32_t position);
    [[nodiscard]] std::int32_t GetColumnCount() const { return static_cast<std::int32_t>(m_columns.size()); }
    // A copy of column i; a column with no data set outside 0..count-1.
    [[nodiscard]] TableColumn GetColumn(std::int32_t i) const;
    // The data set of column i, or null outside 0..count-1.
    [[nodiscard]] CDataSet* GetColumnDataSet(std::int32_t i) const;
    // The index of the first column that shows the data set; 0 when none does, the same answer as
    // for the first column. The table view takes grid column FindColumn + 2 as a series' own, which
    // for a series not in the table is then a data column, never the time column in front of them.
    // To tell "none" from column 0, compare GetColumnDataSet of the answer with the data set.
    [[nodiscard]] std::int32_t FindColumn(const CDataSet* dataSet) const;
    // The largest number of Y values among the columns' data sets; 0 without columns.
    [[nodiscard]] std::int32_t GetMaxRowCount() const;
    // Removes column i when 0 <= i < count.
    void RemoveColumn(std::int32_t i);
    // Removes every column that shows the data set.
    void RemoveDataSetColumns(const CDataSet* dataSet);

    // No columns; the time column in seconds with the number format of the stored sample interval.
    void Reset();
    // The time multiplier, unit text and (unless fixed) header of a time unit. A code outside 0..7
    // keeps the multiplier, one outside 0..6 the unit text.
    void SetTimeUnit(AxisTimeUnit unit);
    // The time column's number format and decimals for a sample interval in seconds; an interval
    // below 0.0000001 s keeps them.
    void SetIntervalFormat(double interval);

    std::string m_title = "Table";
    std::uint16_t m_rateCode = 0;   // time base of the table; 0 (manual) makes the time column count samples
    RateDescriptor m_rate;          // time base; its interval chooses the time column's number format
    std::int32_t m_fixedHeader = 0; // while set, a change of time unit keeps the header
    TimeColumnFormat m_timeColumn;
    std::string m_text;
    double m_timeMultiplier = 1.0; // from seconds to the time unit

private:
    std::vector<TableColumn> m_columns;
    CDataSetTracker::Subscription m_subscription;
};
