/*
 * Joins the table's logic to a grid widget and keeps the two in step. The table announces changes
 * through the overrides here, which pass them to the model and then set the widths and scroll
 * position on the grid. Widths also travel the other way when the user drags a header, and
 * SyncingGrid marks the resizes the pane makes itself so that they are not written back. Grid
 * column c is the view's column c - 1 throughout.
 */
#include "views/ui/TableView.h"

#include "views/ui/GridCellDelegate.h"
#include "views/ui/GridCtrl.h"
#include "views/ui/TableGridModel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QVBoxLayout>

CTableView::CTableView(ITableHost& document, QWidget* parent) : QWidget(parent), CTableViewBase(document) {
    setObjectName(QStringLiteral("tableView"));
    m_pModel = new CTableGridModel(*this, this);
    m_pGrid = new CGridCtrl(document, this);
    m_pGrid->setItemDelegate(new CGridCellDelegate(m_pGrid));
    m_pGrid->setModel(m_pModel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pGrid);
    ApplyColumnWidths();
    // The user may widen a column; the table keeps the width for the column it moves with.
    connect(m_pGrid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                // The signal is the same for a drag and for setColumnWidth; the flag is what tells
                // them apart.
                if (!m_bSyncingGrid) {
                    SetColumnWidth(section + 1, size);
                }
            });
}

CTableView::~CTableView() {
    // The grid and the model read the table's state, which goes before the QWidget part.
    delete m_pGrid;
    m_pGrid = nullptr;
    delete m_pModel;
    m_pModel = nullptr;
}

namespace {

// Room beside a header's text for the header's frame and margins.
constexpr int kHeaderPadding = 12;

} // namespace

void CTableView::AddColumn(CDataSet* dataSet, std::int32_t position) {
    // The base class goes first so that the new column is counted and has its header text when the
    // widths are fitted.
    CTableViewBase::AddColumn(dataSet, position);
    FitHeaders();
}

void CTableView::FitHeaders() {
    if (m_pGrid == nullptr) {
        return;
    }
    const QFontMetrics metrics(m_pGrid->horizontalHeader()->font());
    // Columns 0 and 1, the row numbers and the time, keep their widths.
    for (std::int32_t column = 2; column < GetColumnCount(); ++column) {
        const int wanted =
            metrics.horizontalAdvance(QString::fromStdString(GetHeaderText(column))) + kHeaderPadding;
        // A header 80 pixels wide wants 92: a column of 70 grows to 92, while one of 100 stays, so
        // a width the user enlarged is not reduced.
        if (GetColumnWidth(column) < wanted) {
            // The table is told directly because the guard below stops the header's signal from
            // doing it.
            SetColumnWidth(column, wanted);
            const SyncingGrid syncing(*this);
            m_pGrid->setColumnWidth(column - 1, wanted);
        }
    }
}

bool CTableView::IsGridVisible() const {
    return isVisible();
}

void CTableView::InvalidateGrid() {
    if (m_pGrid == nullptr) {
        return;
    }
    // Scroll areas paint on their viewports, so the grid and both headers are each updated there.
    m_pGrid->viewport()->update();
    m_pGrid->horizontalHeader()->viewport()->update();
    m_pGrid->verticalHeader()->viewport()->update();
}

void CTableView::ApplyColumnWidths() {
    const SyncingGrid syncing(*this);
    for (std::int32_t column = 1; column < GetColumnCount(); ++column) {
        m_pGrid->setColumnWidth(column - 1, GetColumnWidth(column));
    }
}

void CTableView::GridReset() {
    if (m_pModel == nullptr) {
        return;
    }
    const SyncingGrid syncing(*this);
    m_pGrid->clearSelection();
    m_pModel->GridReset();
    // Resetting the model makes the header set up its sections again, so the table's widths must
    // be put back afterwards.
    ApplyColumnWidths();
    m_pGrid->verticalScrollBar()->setValue(0);
    m_pGrid->horizontalScrollBar()->setValue(0);
}

void CTableView::GridRowsAdded(std::int32_t oldCount, std::int32_t newCount) {
    if (m_pModel != nullptr) {
        m_pModel->GridRowsAdded(oldCount, newCount);
    }
}

void CTableView::GridColumnInserted(std::int32_t gridColumn) {
    if (m_pModel == nullptr) {
        return;
    }
    const SyncingGrid syncing(*this);
    m_pModel->GridColumnInserted(gridColumn);
    // Qt gives an inserted section the default width; the table must already know the new column
    // for its own width to replace it.
    m_pGrid->setColumnWidth(gridColumn - 1, GetColumnWidth(gridColumn));
}

void CTableView::GridColumnRemoved(std::int32_t gridColumn) {
    if (m_pModel != nullptr) {
        const SyncingGrid syncing(*this);
        m_pModel->GridColumnRemoved(gridColumn);
    }
}

void CTableView::ScrollGridTo(std::int32_t topRow, std::int32_t keepVisible) {
    if (m_pGrid != nullptr) {
        m_pGrid->ScrollToTopRow(topRow, keepVisible);
    }
}
