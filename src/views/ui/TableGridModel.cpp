/*
 * Presents the table's text, colours and edit rules to Qt, shifting indexes by one each way
 * because the grid counts its header row and row-number column. Cell contents are fetched from the
 * table at each request, so a repaint shows the current state without a copy to refresh. Typed
 * text goes to the table through setData, and its outcome decides what the views are told. The
 * counts kept here change only between Qt's begin and end calls, so the table has to report each
 * change of its size.
 */
#include "views/ui/TableGridModel.h"

#include "platform/PlatformHelpers.h"
#include "views/TableViewBase.h"

#include <QBrush>
#include <QColor>
#include <QMetaObject>

#include <string>

namespace {

// The bytes are read as UTF-8, and setData turns typed text back into UTF-8.
QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

CTableGridModel::CTableGridModel(CTableViewBase& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_rows(table.GetRowCount() - 1),
      m_columns(table.GetColumnCount() - 1) {}

int CTableGridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : m_rows;
}

int CTableGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

QVariant CTableGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return Text(m_table.GetCellText(row, column));
    case Qt::EditRole:
        // A blank cell holds one space, which the editor should not start with.
        return Text(m_table.GetCellText(row, column)).trimmed();
    case Qt::BackgroundRole:
        // 0x000080FF gives red 255, green 128 and blue 0. Without a colour the empty variant
        // leaves the background to the view.
        if (const auto colour = m_table.GetCellBackground(row, column)) {
            // 0x00BBGGRR
            return QBrush(QColor(static_cast<int>(*colour & 0xFFu), static_cast<int>(*colour >> 8 & 0xFFu),
                                 static_cast<int>(*colour >> 16 & 0xFFu)));
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return {};
    }
}

QVariant CTableGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    // Section -1 would otherwise read index 0, the corner where the two headers meet.
    if (role != Qt::DisplayRole || section < 0) {
        return {};
    }
    return orientation == Qt::Horizontal ? Text(m_table.GetCellText(0, section + 1))
                                         : Text(m_table.GetCellText(section + 1, 0));
}

Qt::ItemFlags CTableGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The grid tests this flag before a key opens an editor; a cell without it can still be
    // selected.
    if (m_table.IsCellEditable(index.row() + 1, index.column() + 1)) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool CTableGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    const CTableViewBase::EditResult result =
        m_table.EndEditCell(index.row() + 1, index.column() + 1, value.toString().toStdString());
    switch (result.outcome) {
    case CTableViewBase::EditOutcome::Stored:
        emit dataChanged(index, index);
        return true;
    // The message is copied because the lambda runs from the event loop, after this call has
    // returned. With the model as its context, Qt drops the call if the model is destroyed first.
    case CTableViewBase::EditOutcome::Refused:
        // After the editor has gone: a message box now would take the focus from the editor, whose
        // focus loss ends the edit a second time.
        QMetaObject::invokeMethod(
            this, [message = result.message] { ShowWarning(message, "Quarlint"); }, Qt::QueuedConnection);
        return false;
    case CTableViewBase::EditOutcome::Unchanged:
        break;
    }
    return false;
}

void CTableGridModel::GridReset() {
    beginResetModel();
    // The table must already hold its new size here, since the counts are read back from it.
    m_rows = m_table.GetRowCount() - 1;
    m_columns = m_table.GetColumnCount() - 1;
    endResetModel();
}

void CTableGridModel::GridRowsAdded(std::int32_t oldCount, std::int32_t newCount) {
    if (newCount <= oldCount) {
        return;
    }
    // Going from 5 to 8 grid rows adds grid rows 5 to 7, which are model rows 4 to 6, and m_rows
    // goes from 4 to 7.
    beginInsertRows({}, oldCount - 1, newCount - 2);
    m_rows = newCount - 1;
    endInsertRows();
}

void CTableGridModel::GridColumnInserted(std::int32_t gridColumn) {
    beginInsertColumns({}, gridColumn - 1, gridColumn - 1);
    ++m_columns;
    endInsertColumns();
}

void CTableGridModel::GridColumnRemoved(std::int32_t gridColumn) {
    beginRemoveColumns({}, gridColumn - 1, gridColumn - 1);
    --m_columns;
    endRemoveColumns();
}
