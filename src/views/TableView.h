#pragma once

#include <cstdint>

class CDataSet;

// What the document needs of the table pane. UI thread only.
class ITableView {
public:
    virtual ~ITableView() = default;

    // Clears the grid and resets the document's table layout.
    virtual void ResetTable() = 0;
    // A column for the data set at position (-1: at the end).
    virtual void AddColumn(CDataSet* dataSet, std::int32_t position) = 0;
    // Takes the data set's columns out of the table; nothing when the table does not show it. The
    // grid keeps its column count.
    virtual void RemoveColumn(CDataSet* dataSet) = 0;
    // Grows the grid to the first column's sample count plus 50 rows of reserve, keeps the last
    // filled row in view and refreshes.
    virtual void UpdateRowCount() = 0;
    virtual void ScrollToLastRow() = 0;
    virtual void RedrawGrid() = 0;
    // Does nothing.
    virtual void RefreshColumns() = 0;
    virtual void PrintRows(std::int32_t firstRow, std::int32_t lastRow) = 0;
    // Whether that row's time cell has text.
    [[nodiscard]] virtual bool HasTimeText(std::int32_t row) const = 0;
};
