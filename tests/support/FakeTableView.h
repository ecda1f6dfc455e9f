/*
 * Keeps requests with arguments in lists and bare ones as counters. Nothing acts on anything else:
 * a reset leaves `columns` as it is, and a removal is only noted in `removed`. The order between
 * different kinds of request is not kept.
 */
#pragma once

#include "views/TableView.h"

#include <vector>

// A table pane that records what it was asked to do.
class FakeTableView final : public ITableView {
public:
    struct Column {
        CDataSet* dataSet;
        std::int32_t position;
    };

    void ResetTable() override { ++resets; }
    void AddColumn(CDataSet* dataSet, std::int32_t position) override {
        columns.push_back({dataSet, position});
    }
    void RemoveColumn(CDataSet* dataSet) override { removed.push_back(dataSet); }
    void UpdateRowCount() override { ++rowCountUpdates; }
    void ScrollToLastRow() override { ++scrollsToLastRow; }
    void RedrawGrid() override { ++redraws; }
    // Leaves no trace, so a test cannot see this call.
    void RefreshColumns() override {}
    void PrintRows(std::int32_t firstRow, std::int32_t lastRow) override {
        printed.push_back({firstRow, lastRow});
    }
    // With rowsWithTime at 3, rows 0 to 2 answer true and row 3 false; at 0, no row from 0 up has
    // a text.
    [[nodiscard]] bool HasTimeText(std::int32_t row) const override { return row < rowsWithTime; }

    int resets = 0;
    std::vector<Column> columns;
    std::vector<CDataSet*> removed;
    int rowCountUpdates = 0;
    int scrollsToLastRow = 0;
    int redraws = 0;
    struct Rows {
        std::int32_t first, last;
    };
    std::vector<Rows> printed;
    std::int32_t rowsWithTime = 0; // rows 0 .. rowsWithTime - 1 have a time text
};
