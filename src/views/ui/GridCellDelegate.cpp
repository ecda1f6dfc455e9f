#include "views/ui/GridCellDelegate.h"

#include "views/ui/GridInPlaceEdit.h"

QWidget* CGridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    auto* editor = new CGridInPlaceEdit(parent, index.row() + 1, index.column() + 1);
    editor->setFont(option.font);
    editor->setAlignment(Qt::AlignCenter);
    return editor;
}

void CGridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    static_cast<CGridInPlaceEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
}

void CGridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    model->setData(index, static_cast<CGridInPlaceEdit*>(editor)->text(), Qt::EditRole);
}

void CGridCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex& /*index*/) const {
    static_cast<CGridInPlaceEdit*>(editor)->SetCellRect(option.rect);
}
