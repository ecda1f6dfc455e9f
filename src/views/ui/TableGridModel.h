#pragma once

#include <QAbstractTableModel>

#include <cstdint>

class CTableViewBase;

// The grid's cells for the QTableView, made on demand by the table (CTableViewBase): grid row 0 is
// the horizontal header, grid column 0 the vertical header with the row numbers, and grid cell
// (r, j) with r, j >= 1 the model's cell (r - 1, j - 1). The model keeps only its row and column
// counts, which follow the grid through the Grid... calls below, so that the views hear of every
// change in Qt's order (begin, change, end). UI thread only.
class CTableGridModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit CTableGridModel(CTableViewBase& table, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A typed value: stored, or refused with a warning shown once the editor has closed.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The grid's counts changed as said; the model follows.
    void GridReset();
    void GridRowsAdded(std::int32_t oldCount, std::int32_t newCount);
    void GridColumnInserted(std::int32_t gridColumn);
    void GridColumnRemoved(std::int32_t gridColumn);

private:
    CTableViewBase& m_table;
    int m_rows = 0;    // the grid's rows less the header row
    int m_columns = 0; // the grid's columns less the row-number column
};
