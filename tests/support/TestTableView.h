#pragma once

#include "views/TableViewBase.h"

#include <vector>

// The table without a widget: a window whose visibility the test sets and that records what the
// table asked of it.
class TestTableView final : public CTableViewBase {
public:
    using CTableViewBase::CTableViewBase;

    struct Rows {
        std::int32_t from, to; // grid rows from .. to - 1 were added
    };
    struct Scroll {
        std::int32_t top, keepVisible;
    };

    bool visible = true;
    int invalidations = 0;
    int resets = 0;
    std::vector<Rows> rowsAdded;
    std::vector<std::int32_t> columnsInserted;
    std::vector<std::int32_t> columnsRemoved;
    std::vector<Scroll> scrolls;
    int prints = 0;

protected:
    [[nodiscard]] bool IsGridVisible() const override { return visible; }
    void InvalidateGrid() override { ++invalidations; }
    void GridReset() override { ++resets; }
    void GridRowsAdded(std::int32_t oldCount, std::int32_t newCount) override {
        rowsAdded.push_back({oldCount, newCount});
    }
    void GridColumnInserted(std::int32_t gridColumn) override { columnsInserted.push_back(gridColumn); }
    void GridColumnRemoved(std::int32_t gridColumn) override { columnsRemoved.push_back(gridColumn); }
    void ScrollGridTo(std::int32_t topRow, std::int32_t keepVisible) override {
        scrolls.push_back({topRow, keepVisible});
    }
    void PrintGrid() override { ++prints; }
};
