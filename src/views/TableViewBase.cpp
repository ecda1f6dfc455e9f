/*
 * Presents data series as a grid whose cell texts are computed on request; its own state is little
 * more than the row count, the column widths, the newest sample seen and the print range. Calls
 * from the document change the shared layout and the grid's size together, and virtual hooks then
 * tell the derived widget what moved. Painting comes back through GetCellText, which reads the
 * current run, the layout and the series afresh. Typed text takes the other way: EndEditCell
 * checks it, writes it to the series, then has the graph rescale and the document marked as
 * changed.
 */
#include "views/TableViewBase.h"

#include "data/DataNode.h"
#include "data/DataSet.h"
#include "format/MissingValue.h"
#include "format/NumberFormat.h"
#include "format/Units.h"
#include "graph/GraphViewBase.h"
#include "views/TypedValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr std::uint8_t kRunKindTiming = 3;
const std::string kBlank = " ";

// Strips spaces only, not tabs. The result is a view into the caller's characters, so a temporary
// string may be passed only where the view is used up within the same expression, as in
// EndEditCell.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// "mm:ss" or "hh:mm:ss" of whole seconds; the first field widens as needed.
std::string ClockText(std::int64_t seconds, bool withHours) {
    // 3725 seconds give "62:05" without hours and "01:02:05" with them. The buffer has room for
    // the widest 64-bit first field.
    char text[48];
    if (withHours) {
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    }
    return text;
}

// The value in a "%.<n>f" number format. The time column's format may also be a clock format made
// for another interval ("%02d:%02d"), which cannot take a fractional number: the value is then shown
// without decimals.
std::string InNumberFormat(double value, const std::string& format) {
    int decimals = 0;
    if (format == "%f") {
        decimals = 6;
    } else if (format.size() >= 4 && format.size() <= 5 && format.compare(0, 2, "%.") == 0 &&
               format.back() == 'f') {
        // The length test leaves one or two characters between "%." and "f", so stoi gets neither
        // an empty text nor a number too large: "%.3f" yields 3 and "%.12f" yields 12.
        const std::string digits = format.substr(2, format.size() - 3);
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            decimals = std::stoi(digits);
        }
    }
    return FormatFixed(value, decimals);
}

// The start moved on by t seconds, as "dd/mm/yy hh:mm:ss"; the start's fractions of a second are
// dropped and hours past midnight carry into the following days.
std::string DateText(const CDateTimeValue& start, double t) {
    if (start.status != kDateTimeValid) {
        return {};
    }
    const DateTimeFields fields = DateTimeSplit(start.ticks);
    // A start at 23:59:30 with t = 45 gives 86415 seconds, which are handed on below as 24 h 0 min
    // 15 s, that is 00:00:15 of the next day.
    const double total = (fields.hour * 60.0 + fields.minute) * 60.0 + fields.second + t;
    constexpr double kMaxSeconds = static_cast<double>(std::numeric_limits<std::int32_t>::max()) * 3600.0;
    // The negated form also catches NaN, for which both comparisons are false. The upper bound
    // keeps the hour count within 32 bits.
    if (!(total >= 0.0 && total < kMaxSeconds)) {
        return {};
    }
    const auto whole = static_cast<std::int64_t>(total);
    CDateTimeValue moved;
    if (!DateTimeSet(moved, fields.year, fields.month, fields.day, static_cast<std::int32_t>(whole / 3600),
                     static_cast<std::int32_t>(whole % 3600 / 60), static_cast<std::int32_t>(whole % 60))) {
        return {};
    }
    return FormatDateTimeSlashes(moved);
}

} // namespace

CTableViewBase::CTableViewBase(ITableHost& host) : m_pDocument(&host) {
    m_destroyedSets = host.GetDataSetTracker().Subscribe([this](const CDataSet&) { DataSetDestroyed(); });
    // ResetTable would not do here: it empties the document's layout and calls IsGridVisible,
    // which is pure virtual and has no implementation while the base class is being constructed.
    SetupGrid();
}

void CTableViewBase::SetupGrid() {
    m_rowCount = kInitialRows;
    // The vector's size is the grid's column count, so this also drops columns appended since and
    // widths set through SetColumnWidth.
    m_columnWidths.assign(static_cast<std::size_t>(kInitialColumns), kDataColumnWidth);
    m_columnWidths[0] = kRowNumberWidth;
    m_columnWidths[1] = kTimeColumnWidth;
    m_nLastRow = 0;
}

std::int32_t CTableViewBase::GetColumnWidth(std::int32_t gridColumn) const {
    if (gridColumn < 0 || gridColumn >= GetColumnCount()) {
        return 0;
    }
    return m_columnWidths[static_cast<std::size_t>(gridColumn)];
}

void CTableViewBase::SetColumnWidth(std::int32_t gridColumn, std::int32_t width) {
    if (gridColumn >= 0 && gridColumn < GetColumnCount()) {
        m_columnWidths[static_cast<std::size_t>(gridColumn)] = std::max(width, 0);
    }
}

std::int32_t CTableViewBase::TopRowToShow(std::int32_t row) {
    // Row 40 gives 25; rows up to 15 give 0, the top of the grid.
    return std::max(row - kFollowRowsBelowTop, 0);
}

CDataSet* CTableViewBase::GetColumnDataSet(std::int32_t layoutColumn) const {
    return Layout().GetColumnDataSet(layoutColumn);
}

TableColumn CTableViewBase::GetColumn(std::int32_t layoutColumn) const {
    return Layout().GetColumn(layoutColumn);
}

// --- Grid operations -------------------------------------------------------------------------

void CTableViewBase::ResetTable() {
    Layout().Reset();
    SetupGrid();
    // The hook comes after the layout and the sizes have been reset, so a widget that reads them
    // here finds the new state.
    GridReset();
    if (IsGridVisible()) {
        InvalidateGrid();
    }
}

void CTableViewBase::AppendGridColumn(std::int32_t width) {
    // The width is stored before the hook runs, so the widget can already ask for the new column's
    // width.
    m_columnWidths.push_back(width);
    GridColumnInserted(GetColumnCount() - 1);
}

void CTableViewBase::GrowRowsFor(std::int32_t samples) {
    // Sample s sits in grid row s + 1: the grid holds samples 0 .. rowCount - 2.
    if (samples >= m_rowCount) {
        // The initial 51 rows still hold 50 samples; the 51st makes it 101 rows. Rows are only
        // added here, and only a reset takes them away.
        const std::int32_t old = m_rowCount;
        m_rowCount = samples + kRowReserve;
        GridRowsAdded(old, m_rowCount);
    }
}

void CTableViewBase::AddColumn(CDataSet* dataSet, std::int32_t position) {
    if (dataSet == nullptr) {
        return;
    }
    CTableLayout& layout = Layout();
    // The row-number and time columns take two places, so n layout columns fill n + 2 grid
    // columns. With the initial 10, eight series fit and the ninth (n = 8) appends a column.
    if (layout.GetColumnCount() + 2 >= GetColumnCount()) {
        AppendGridColumn(kDataColumnWidth);
    }
    // Even for a series inserted in the middle, the grid grows at its end. Widths therefore stay
    // with their grid positions and do not move along with the series.
    layout.AddColumn(dataSet, position);
    GrowRowsFor(dataSet->GetYCount());
    // An inserted column moves the ones after it.
    InvalidateGrid();
}

void CTableViewBase::RemoveColumn(CDataSet* dataSet) {
    CTableLayout& layout = Layout();
    const std::int32_t first = layout.FindColumn(dataSet);
    // FindColumn answers 0 also for a series that no column shows.
    if (dataSet == nullptr || layout.GetColumnDataSet(first) != dataSet) {
        return;
    }
    const std::int32_t gridColumn = first + 2;
    if (gridColumn < GetColumnCount()) {
        // Read before the erase, since the column appended below takes over this width.
        const std::int32_t width = GetColumnWidth(gridColumn);
        m_columnWidths.erase(m_columnWidths.begin() + gridColumn);
        GridColumnRemoved(gridColumn);
        layout.RemoveDataSetColumns(dataSet);
        AppendGridColumn(width);
    } else {
        layout.RemoveDataSetColumns(dataSet);
    }
    InvalidateGrid();
}

void CTableViewBase::FollowRow(std::int32_t row, std::int32_t newest) {
    ScrollGridTo(TopRowToShow(row), newest);
}

void CTableViewBase::UpdateRowCount() {
    const CDataSet* first = Layout().GetColumnDataSet(0);
    const std::int32_t samples = first != nullptr ? first->GetYCount() : 0;
    // Compares a count with an index: after 20 samples m_nLastRow is 19, so a repeated call with
    // 20 still passes and 19 or fewer stops. An empty or absent first column stops here too, as
    // m_nLastRow is never below 0.
    if (samples <= m_nLastRow) {
        return;
    }
    GrowRowsFor(samples);
    // Recorded even while the pane is hidden, so that a later ScrollToLastRow knows the newest
    // sample.
    m_nLastRow = samples - 1;
    if (IsGridVisible()) {
        if (samples < m_rowCount) {
            // With 40 samples this asks for row 42, which puts sample row 27 at the top, and for
            // sample 39 to stay visible.
            FollowRow(samples + 2, m_nLastRow);
        }
        InvalidateGrid();
    }
}

void CTableViewBase::ScrollToLastRow() {
    // m_nLastRow + 1 is the sample count, so the target is the same row as in UpdateRowCount.
    // After a reset it is row 3, which means the top.
    FollowRow(std::max(m_nLastRow + 1, 0) + 2, m_nLastRow);
}

void CTableViewBase::RedrawGrid() {
    if (IsGridVisible()) {
        InvalidateGrid();
    }
}

void CTableViewBase::PrintRows(std::int32_t firstRow, std::int32_t lastRow) {
    // PrintGrid takes no arguments and reads the range from these members, so they must be set
    // first.
    m_nPrintFirstRow = firstRow;
    m_nPrintLastRow = lastRow;
    PrintGrid();
}

bool CTableViewBase::HasTimeText(std::int32_t row) const {
    return row >= 0 && row < m_rowCount && !GetCellText(row, 1).empty();
}

void CTableViewBase::DataSetDestroyed() {
    // The layout has dropped the columns of the set that goes; the cells read the layout afresh.
    InvalidateGrid();
}

// --- Texts -----------------------------------------------------------------------------------

std::string CTableViewBase::GetHeaderText(std::int32_t column) const {
    const CTableLayout& layout = Layout();
    if (column == 1) {
        const bool counted = Host().GetDataRateCode() == 0 || Host().GetLastRunKind() == kRunKindTiming;
        return counted ? "Samples" : layout.m_timeColumn.header;
    }
    const CDataSet* series = column >= 2 ? layout.GetColumnDataSet(column - 2) : nullptr;
    if (series == nullptr) {
        return {};
    }
    std::string header;
    // A series "Light" with unit "lx" in the folder "Run 1" reads "Run 1-Light(lx)" when its
    // prefix has no text.
    if (const CDataNode* parent = series->GetParent(); parent != nullptr && !parent->m_name.empty()) {
        header = parent->m_name + "-";
    }
    header += series->m_name;
    if (!series->m_unit.empty()) {
        header += '(';
        header += UnitPrefixText(series->m_unitPrefix);
        header += series->m_unit;
        header += ')';
    }
    return header;
}

std::string CTableViewBase::GetCellText(std::int32_t row, std::int32_t column) const {
    const CDataSet* run = Host().GetCurrentRun();
    // Tested before the header row, so without a run the headers are blank as well.
    if (run == nullptr || row < 0 || column < 0) {
        return kBlank;
    }
    if (row == 0) {
        return GetHeaderText(column);
    }
    if (column == 0) {
        return std::to_string(row);
    }
    const CTableLayout& layout = Layout();
    const std::int32_t sample = row - 1;
    if (column == 1) {
        // The limit is the longest column, so times go on beside a shorter series whose own cells
        // are already blank.
        if (layout.GetColumnDataSet(0) == nullptr || sample >= layout.GetMaxRowCount()) {
            return kBlank;
        }
        return FormatTimeCell(sample, run->m_startTime, 1.0, Host().GetRunRate(*run), layout.m_timeColumn);
    }
    const TableColumn shown = layout.GetColumn(column - 2);
    if (shown.dataSet == nullptr) {
        return kBlank;
    }
    const float value = shown.dataSet->GetY(sample);
    // An exact comparison works because the missing value is a marker stored as it is, not a
    // calculated number.
    if (value == MissingValue) {
        return kBlank;
    }
    return FormatNumber(value, shown.format.decimals, false, shown.format.scientific != 0);
}

std::string CTableViewBase::FormatTimeCell(std::int32_t sample, const CDateTimeValue& start, double factor,
                                           const RateDescriptor& rate, const TimeColumnFormat& format) {
    // Seconds, kept in double until the text is made. Sample 90 at an interval of 0.5 with factor
    // 1 gives 45, shown as 45000 in milliseconds and "00:45" as a minutes clock.
    const double t = static_cast<double>(sample) * factor * rate.interval;
    const bool exponent = format.scientific != 0;
    // Clock texts count whole seconds; a time beyond the 64-bit range has no clock.
    const auto wholeSeconds = [t] {
        // Converting NaN or a number outside the 64-bit range to an integer is undefined, so such
        // times, and negative ones, count as 0.
        return t >= 0.0 && t < 9.0e18 ? static_cast<std::int64_t>(t) : std::int64_t{0};
    };
    switch (format.timeUnit) {
    case AxisTimeUnit::SecondsLegacy:
    case AxisTimeUnit::Seconds:
        return FormatNumber(static_cast<float>(t), format.decimals, false, exponent);
    case AxisTimeUnit::Milliseconds:
        return FormatNumber(static_cast<float>(t * 1000.0), format.decimals, false, exponent);
    case AxisTimeUnit::Microseconds:
        return FormatNumber(static_cast<float>(t * 1000000.0), format.decimals, false, exponent);
    case AxisTimeUnit::MinutesClock:
        return ClockText(wholeSeconds(), false);
    case AxisTimeUnit::HoursClock:
        return ClockText(wholeSeconds(), true);
    case AxisTimeUnit::Date:
        return DateText(start, t);
    case AxisTimeUnit::Manual:
        return InNumberFormat(static_cast<double>(sample), format.numberFormat);
    }
    return kBlank;
}

std::optional<std::uint32_t> CTableViewBase::GetCellBackground(std::int32_t row, std::int32_t column) const {
    const CDataSet* target = Host().GetManualXTarget();
    // The row just past the series' data: with 4 values in rows 1 to 4, row 5 is marked.
    if (target != nullptr && column == 2 && row == target->GetYCount() + 1) {
        return kManualXHighlight;
    }
    return std::nullopt;
}

// --- Typed values ----------------------------------------------------------------------------

bool CTableViewBase::IsCellEditable(std::int32_t row, std::int32_t column) const {
    // Also keeps the layout index column - 2 from going negative.
    if (row < 1 || column < 2) {
        return false;
    }
    const CDataSet* series = Layout().GetColumnDataSet(column - 2);
    return series != nullptr && series->m_nodeKind == kKindManualColumn;
}

CTableViewBase::EditResult CTableViewBase::EndEditCell(std::int32_t row, std::int32_t column,
                                                       const std::string& text) {
    // Comparing texts before parsing protects precision: a cell that shows 1.23 for a stored
    // 1.2345 and is left unedited must not write 1.23 back.
    if (!IsCellEditable(row, column) || Trimmed(text) == Trimmed(GetCellText(row, column))) {
        return {};
    }
    const TypedValue typed = ParseTypedValue(text);
    if (typed.kind == TypedValue::Kind::Refused) {
        return {EditOutcome::Refused, typed.message};
    }
    CDataSet* series = Layout().GetColumnDataSet(column - 2);
    const std::int32_t sample = row - 1;
    // The cell shows GetY, the stored value in the series' unit prefix: what is typed is what the
    // cell shows afterwards.
    float value = MissingValue;
    // An empty text is neither refused nor a number, so the value stays missing and clears the
    // sample.
    if (typed.kind == TypedValue::Kind::Number) {
        // Undoes the scaling of the display: where the factor is 1000, a typed 250 is stored as
        // 0.25.
        const double stored = typed.value / static_cast<double>(UnitFactor(kPrefixNone, series->m_unitPrefix));
        // Checked in double, before the narrowing to float; the negated form refuses NaN and
        // infinity too. Nothing has been written yet, so the series is unchanged.
        if (!(std::fabs(stored) <= static_cast<double>(std::numeric_limits<float>::max()))) {
            return {EditOutcome::Refused, text + " is out of the table's range in this column's unit."};
        }
        value = static_cast<float>(stored);
    }
    series->SetX(sample, static_cast<float>(sample));
    series->SetY(sample, value);

    if (CGraphViewBase* graph = Host().GetGraphView()) {
        graph->m_pictureComplete = 0;
        std::int32_t plot = 0;
        // The plot index counts only when the entry found has an owner; a series that is not on
        // the graph has nothing to rescale.
        if (graph->FindPlotIndex(series, &plot).m_pOwner != nullptr) {
            graph->AutoScalePlot(static_cast<std::int16_t>(plot), 0, 0, 0, 0);
        }
    }
    Host().SetDataChanged();
    // The new sample may lengthen the longest column, which gives more rows a time.
    InvalidateGrid();
    return {EditOutcome::Stored, {}};
}
