/*
 * Keeps the table's columns in order and derives the time column's multiplier, unit text, header
 * and number format. A new column copies its display format from the data set at the moment it is
 * added. Once the layout watches a tracker, a dying set's columns go through the same removal as
 * an explicit request. Reset empties the columns and then reruns the time unit and interval steps,
 * keeping the stored rate.
 */
#include "data/TableLayout.h"

#include "data/DataSet.h"

#include <algorithm>

CTableLayout::CTableLayout() {
    m_rate.interval = 1.0;
}

void CTableLayout::WatchDeletions(CDataSetTracker& tracker) {
    // The callback captures this, which stays valid because the layout cannot be copied and its
    // subscription ends with it. Watching another tracker replaces the earlier subscription.
    m_subscription = tracker.Subscribe([this](const CDataSet& gone) { RemoveDataSetColumns(&gone); });
}

void CTableLayout::AddColumn(CDataSet* dataSet, std::int32_t position) {
    TableColumn column;
    column.dataSet = dataSet;
    column.format.dataSet = dataSet;
    column.format.numberFormat = "%.2f";
    if (dataSet != nullptr) {
        column.format.unitPrefix = dataSet->m_unitPrefix;
        column.format.decimals = static_cast<std::uint16_t>(dataSet->m_decimals);
        column.format.scientific = dataSet->m_scientific;
    }
    // Positions count from 1: with three columns, 2 inserts at index 1, while 0 and 4 append.
    if (position < 1 || position - 1 >= GetColumnCount()) {
        m_columns.push_back(std::move(column));
    } else {
        m_columns.insert(m_columns.begin() + (position - 1), std::move(column));
    }
}

TableColumn CTableLayout::GetColumn(std::int32_t i) const {
    if (i < 0 || i >= GetColumnCount()) {
        return {};
    }
    return m_columns[static_cast<std::size_t>(i)];
}

CDataSet* CTableLayout::GetColumnDataSet(std::int32_t i) const {
    return GetColumn(i).dataSet;
}

std::int32_t CTableLayout::FindColumn(const CDataSet* dataSet) const {
    const auto it = std::find_if(m_columns.begin(), m_columns.end(),
                                 [dataSet](const TableColumn& column) { return column.dataSet == dataSet; });
    return it == m_columns.end() ? 0 : static_cast<std::int32_t>(it - m_columns.begin());
}

std::int32_t CTableLayout::GetMaxRowCount() const {
    std::int32_t rows = 0;
    for (const TableColumn& column : m_columns) {
        if (column.dataSet != nullptr) {
            rows = std::max(rows, column.dataSet->GetYCount());
        }
    }
    return rows;
}

void CTableLayout::RemoveColumn(std::int32_t i) {
    if (i >= 0 && i < GetColumnCount()) {
        m_columns.erase(m_columns.begin() + i);
    }
}

void CTableLayout::RemoveDataSetColumns(const CDataSet* dataSet) {
    // Only addresses are compared, since the set may already be in its destructor.
    std::erase_if(m_columns, [dataSet](const TableColumn& column) { return column.dataSet == dataSet; });
}

namespace {

// The unit text of the time column for a unit code; null for a code that has none.
const char* UnitText(AxisTimeUnit unit) {
    switch (unit) {
    case AxisTimeUnit::SecondsLegacy:
    case AxisTimeUnit::Seconds:
        return "s";
    case AxisTimeUnit::Microseconds:
        return "\u00B5";
    case AxisTimeUnit::Milliseconds:
        return "ms";
    case AxisTimeUnit::MinutesClock:
        return "min";
    case AxisTimeUnit::HoursClock:
        return "h:m:s";
    case AxisTimeUnit::Date:
        return "Date";
    case AxisTimeUnit::Manual:
        break;
    }
    return nullptr;
}

} // namespace

void CTableLayout::SetTimeUnit(AxisTimeUnit unit) {
    const auto code = static_cast<std::int16_t>(unit);
    if (unit == AxisTimeUnit::Microseconds) {
        m_timeMultiplier = 1000000.0;
    } else if (unit == AxisTimeUnit::Milliseconds) {
        m_timeMultiplier = 1000.0;
    } else if (code >= 0 && code <= 7) {
        m_timeMultiplier = 1.0;
    }
    m_timeColumn.timeUnit = unit;
    if (const char* text = UnitText(unit)) {
        m_timeColumn.unitText = text;
    }
    // Built after the unit text, which it includes: milliseconds give "Time (ms)", while rate code
    // 0 gives "Samples" in any unit.
    if (m_fixedHeader == 0) {
        m_timeColumn.header = m_rateCode == 0 ? "Samples" : "Time (" + m_timeColumn.unitText + ")";
    }
}

void CTableLayout::SetIntervalFormat(double interval) {
    struct Row {
        double atLeast;
        const char* format;
        std::int16_t decimals;
    };
    static constexpr Row kRows[] = {
        {3600.0, "%02d:%02d:%02d", 0},
        {60.0, "%02d:%02d", 0},
        {1.0, "%.0f", 0},
        {0.1, "%.1f", 1},
        {0.01, "%.2f", 2},
        {0.001, "%.3f", 3},
        {0.0001, "%.4f", 4},
        {0.00001, "%.5f", 5},
        {0.000001, "%.6f", 6},
        {0.0000001, "%.7f", 7},
    };
    // The rows descend and the first match wins: 0.05 s fails 0.1 but reaches 0.01, so it gets
    // "%.2f" and 2 decimals.
    for (const Row& row : kRows) {
        if (interval >= row.atLeast) {
            m_timeColumn.numberFormat = row.format;
            m_timeColumn.decimals = row.decimals;
            m_timeColumn.scientific = 0;
            return;
        }
    }
}

void CTableLayout::Reset() {
    m_columns.clear();
    m_timeColumn.decimals = 2;
    m_timeColumn.scientific = 0;
    m_timeMultiplier = 1.0;
    // Cleared before SetTimeUnit, which would otherwise keep the old header.
    m_fixedHeader = 0;
    m_timeColumn.reservedWord = 0;
    SetTimeUnit(AxisTimeUnit::Seconds);
    // Runs last, so the interval's decimals replace the 2 set above; that 2 stays only when the
    // interval matches no row.
    SetIntervalFormat(m_rate.interval);
}
