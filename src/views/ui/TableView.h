#pragma once

#include "views/TableViewBase.h"

#include <QWidget>

class CGridCtrl;
class CTableGridModel;

// The table pane: the grid (CGridCtrl) over the table's cells, covering the pane. It reads the
// document it is given (the table layout, the current run, the data series) whenever it paints, and
// stores typed values into manual columns. The main view makes it with the document and puts it in
// its pane; the document reaches it as ITableView. UI thread only.
class CTableView final : public QWidget, public CTableViewBase {
    Q_OBJECT

public:
    explicit CTableView(ITableHost& document, QWidget* parent = nullptr);
    ~CTableView() override;

    // As the table does; a data column whose header does not fit then widens to fit it.
    void AddColumn(CDataSet* dataSet, std::int32_t position) override;

    [[nodiscard]] CGridCtrl* GetGrid() const { return m_pGrid; }
    [[nodiscard]] CTableGridModel* GetModel() const { return m_pModel; }

protected:
    [[nodiscard]] bool IsGridVisible() const override;
    void InvalidateGrid() override;
    void GridReset() override;
    void GridRowsAdded(std::int32_t oldCount, std::int32_t newCount) override;
    void GridColumnInserted(std::int32_t gridColumn) override;
    void GridColumnRemoved(std::int32_t gridColumn) override;
    void ScrollGridTo(std::int32_t topRow, std::int32_t keepVisible) override;

private:
    // While the grid follows the table, its header's size changes are the table's own.
    class SyncingGrid {
    public:
        explicit SyncingGrid(CTableView& view) : m_view(view), m_was(view.m_bSyncingGrid) {
            view.m_bSyncingGrid = true;
        }
        ~SyncingGrid() { m_view.m_bSyncingGrid = m_was; }
        SyncingGrid(const SyncingGrid&) = delete;
        SyncingGrid& operator=(const SyncingGrid&) = delete;

    private:
        CTableView& m_view;
        bool m_was;
    };

    // The widths of the time and data columns (the row-number column is the vertical header).
    void ApplyColumnWidths();
    // Widens the data columns whose headers are wider than they are.
    void FitHeaders();

    CTableGridModel* m_pModel = nullptr;
    CGridCtrl* m_pGrid = nullptr;
    bool m_bSyncingGrid = false;
};
