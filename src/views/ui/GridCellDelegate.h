#pragma once

#include <QStyledItemDelegate>

// Paints the table's cells, makes the cell editor (CGridInPlaceEdit), which starts with the cell's
// text selected, so that a typed character replaces it, and hands the typed text to the model. UI
// thread only.
class CGridCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The cell's background (its own, or the selection's), its text centred on one line and the
    // focus frame: no icon, check box or elision, so that a screen of cells paints in a few
    // milliseconds.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};
