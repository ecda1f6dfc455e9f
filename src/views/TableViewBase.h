#pragma once

#include "data/DataSetTracker.h"
#include "data/TableLayout.h"
#include "data/TimeColumnFormat.h"
#include "format/DateTimeValue.h"
#include "format/SamplingRates.h"
#include "views/TableHost.h"
#include "views/TableView.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The table pane without its window: the grid's rows and columns, the text of every cell, which
// cells take typed values and what a typed value does. The widget derives from it and supplies the
// window (visibility, repaint, scrolling) and the drawing.
//
// Grid coordinates: row 0 is the header row and column 0 the row-number column; grid row r >= 1
// stands for sample r - 1, grid column 1 is the time column and grid column j >= 2 shows the data
// series of the layout's column j - 2. The grid holds no text and no copy of the data: every text is
// made from the data series when it is asked for, so the cost of a screen does not depend on the
// number of rows. Rows are reserved kRowReserve at a time ahead of the data.
//
// The table reads its columns from the document's CTableLayout and changes them only through it.
// Columns of a data series that is destroyed leave the layout at once (the layout watches the
// document's tracker); the grid then repaints. UI thread only.
class CTableViewBase : public ITableView {
public:
    static constexpr std::int32_t kInitialRows = 51; // the header row and 50 sample rows
    static constexpr std::int32_t kInitialColumns = 10;
    static constexpr std::int32_t kRowReserve = 50;
    static constexpr std::int32_t kRowNumberWidth = 38;
    static constexpr std::int32_t kTimeColumnWidth = 60;
    static constexpr std::int32_t kDataColumnWidth = 75;
    static constexpr std::int32_t kHeaderHeight = 25;
    // The newest sample's row is kept about this many rows below the top of the scrolled area.
    static constexpr std::int32_t kFollowRowsBelowTop = 15;
    // 0x00BBGGRR: RGB(171, 210, 222), the cell whose X value the manual X dialog asks for.
    static constexpr std::uint32_t kManualXHighlight = 0x00DED2ABu;

    explicit CTableViewBase(ITableHost& host);
    ~CTableViewBase() override = default;
    CTableViewBase(const CTableViewBase&) = delete;
    CTableViewBase& operator=(const CTableViewBase&) = delete;

    // --- The operations the document calls (ITableView) -----------------------------------------
    // Back to the initial grid (51 rows, 10 columns, scrolled to the top, nothing selected), and the
    // document's layout emptied (CTableLayout::Reset).
    void ResetTable() override;
    // A layout column for the series: appended when position < 1, else inserted before layout column
    // position - 1. The grid gains a column when the new one would have none, and rows when the
    // series has more samples than the grid has sample rows. A null series adds nothing.
    void AddColumn(CDataSet* dataSet, std::int32_t position) override;
    // Removes every layout column that shows the series; the grid drops the series' first column and
    // appends one of the same width, so it keeps its column count. Nothing when no column shows it.
    void RemoveColumn(CDataSet* dataSet) override;
    // Follows the first layout column's series: when it has samples beyond the last row seen, the
    // grid grows to hold them with kRowReserve rows in reserve, and, while the pane is visible,
    // scrolls the newest one into view and repaints. Also runs again for an unchanged count.
    void UpdateRowCount() override;
    // Scrolls the newest sample's row into view, whether or not the pane is visible.
    void ScrollToLastRow() override;
    // While the pane is visible, repaints every cell.
    void RedrawGrid() override;
    // Does nothing: the operations above and the cell texts keep the grid up to date.
    void RefreshColumns() override {}
    // Keeps first and last as the print range and starts printing.
    void PrintRows(std::int32_t firstRow, std::int32_t lastRow) override;
    // Whether cell (row, 1) has a text: true for every row of the grid (a blank cell holds " "),
    // false outside it.
    [[nodiscard]] bool HasTimeText(std::int32_t row) const override;

    // The initial grid layout: 51 rows, 10 columns, the row-number and time columns' widths.
    void SetupGrid();
    // The layout's column i, or null (a column with no series) outside it.
    [[nodiscard]] CDataSet* GetColumnDataSet(std::int32_t layoutColumn) const;
    [[nodiscard]] TableColumn GetColumn(std::int32_t layoutColumn) const;

    // --- The grid -------------------------------------------------------------------------------
    [[nodiscard]] std::int32_t GetRowCount() const { return m_rowCount; }
    [[nodiscard]] std::int32_t GetColumnCount() const { return static_cast<std::int32_t>(m_columnWidths.size()); }
    // Pixels; 0 outside the grid.
    [[nodiscard]] std::int32_t GetColumnWidth(std::int32_t gridColumn) const;
    void SetColumnWidth(std::int32_t gridColumn, std::int32_t width);
    // The index of the newest sample as last seen by UpdateRowCount (count - 1); 0 after a reset.
    [[nodiscard]] std::int32_t GetLastRow() const { return m_nLastRow; }
    [[nodiscard]] std::int32_t GetPrintFirstRow() const { return m_nPrintFirstRow; }
    [[nodiscard]] std::int32_t GetPrintLastRow() const { return m_nPrintLastRow; }
    // The top row of the scrolled area that puts grid row `row` about kFollowRowsBelowTop rows below
    // it: the sample row index, 0 at the top.
    [[nodiscard]] static std::int32_t TopRowToShow(std::int32_t row);

    // --- Texts ----------------------------------------------------------------------------------
    // The text of a grid cell. Without a current run every cell is " ". Otherwise: (0, 0) is empty;
    // the header row holds the headers (GetHeaderText); column 0 the row number; column 1 the time
    // of the sample while the first layout column has a series and the row is within the longest
    // column's samples; columns from 2 the series' value with the column's decimals and exponent
    // form. A cell without a value (past the data, the missing value, no series) is " ".
    [[nodiscard]] std::string GetCellText(std::int32_t row, std::int32_t column) const;
    // Column 1: the time column's header, or "Samples" when the data was sampled by hand (rate code
    // 0) or the last run was the timer module's (kind 3). Column j >= 2: "<folder>-<name>(<prefix>
    // <unit>)", the folder part only for a named parent and the unit part only for a unit. Any other
    // column: empty.
    [[nodiscard]] std::string GetHeaderText(std::int32_t column) const;
    // The time text of sample i: t = i x factor x the interval, shown by the format's time unit:
    // seconds (0, 3) and milliseconds (2) with the format's decimals and exponent form,
    // microseconds (1) as t x 1,000,000 the same way, minutes (4) as "mm:ss", hours (5) as
    // "hh:mm:ss", a date (6) as "dd/mm/yy hh:mm:ss" from the start (empty for a start that is not
    // valid), manual (7) as i in the format's "%.<n>f" number format; " " for any other unit.
    [[nodiscard]] static std::string FormatTimeCell(std::int32_t sample, const CDateTimeValue& start,
                                                    double factor, const RateDescriptor& rate,
                                                    const TimeColumnFormat& format);
    // The background of a cell that has one of its own: the cell whose X value the manual X dialog
    // asks for. std::nullopt for every other cell.
    [[nodiscard]] std::optional<std::uint32_t> GetCellBackground(std::int32_t row, std::int32_t column) const;

    // --- Typed values ---------------------------------------------------------------------------
    // Whether the cell takes a typed value: a sample row of a column whose series is a manual
    // column (node kind 2).
    [[nodiscard]] bool IsCellEditable(std::int32_t row, std::int32_t column) const;

    enum class EditOutcome {
        Unchanged, // not editable, or the same text as before
        Stored,    // the value is in the series
        Refused,   // not a number the series can hold; the series is as it was
    };
    struct EditResult {
        EditOutcome outcome = EditOutcome::Unchanged;
        std::string message; // why a value was refused
    };
    // The end of an edit of cell (row, column) with the typed text (ParseTypedValue reads it). A
    // number, or an empty text for no value, goes to sample row - 1 of the column's series as
    // X = the sample index and Y = the value (the arrays grow with missing values up to it); the
    // graph redraws in full next time and rescales the plot of the series, and the document is
    // marked changed. A refused text changes nothing; the caller shows the message.
    EditResult EndEditCell(std::int32_t row, std::int32_t column, const std::string& text);

protected:
    [[nodiscard]] ITableHost& Host() const { return *m_pDocument; }
    [[nodiscard]] CTableLayout& Layout() const { return m_pDocument->GetTableLayout(); }

    // The window. Called only from the operations above.
    [[nodiscard]] virtual bool IsGridVisible() const = 0;
    // Every cell and header is asked for again at the next paint.
    virtual void InvalidateGrid() = 0;
    // The grid went back to its initial layout (SetupGrid): rows, columns and widths changed
    // together, scrolled to the top with nothing selected.
    virtual void GridReset() {}
    // Rows oldCount .. newCount - 1 were added at the end.
    virtual void GridRowsAdded(std::int32_t /*oldCount*/, std::int32_t /*newCount*/) {}
    // A grid column was inserted at gridColumn (its width is set), or removed from there.
    virtual void GridColumnInserted(std::int32_t /*gridColumn*/) {}
    virtual void GridColumnRemoved(std::int32_t /*gridColumn*/) {}
    // Scrolls so that sample row topRow is at the top, and further when needed to keep sample row
    // keepVisible on the screen.
    virtual void ScrollGridTo(std::int32_t /*topRow*/, std::int32_t /*keepVisible*/) {}
    // Prints the print range (the printing itself is the widget's).
    virtual void PrintGrid() {}

private:
    void AppendGridColumn(std::int32_t width);
    void GrowRowsFor(std::int32_t samples);
    void FollowRow(std::int32_t row, std::int32_t newest);
    void DataSetDestroyed();

    ITableHost* m_pDocument;
    std::int32_t m_nLastRow = 0;
    std::int32_t m_rowCount = 0;
    std::vector<std::int32_t> m_columnWidths; // one per grid column
    std::int32_t m_nPrintFirstRow = 0;
    std::int32_t m_nPrintLastRow = 0;
    CDataSetTracker::Subscription m_destroyedSets;
};
