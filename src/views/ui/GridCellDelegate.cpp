/*
 * Paints the cells of a grid and supplies the editor for changing them. paint works in layers,
 * first the background, then the text, then the focus frame, taking its colours from the option's
 * palette. The editor made by createEditor is filled from the model, placed over the cell and read
 * back by the other methods, which cast it to CGridInPlaceEdit unchecked and so must only be given
 * editors made here.
 */
#include "views/ui/GridCellDelegate.h"

#include "views/ui/GridInPlaceEdit.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int kTextMargin = 2;

} // namespace

void CGridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    // Disabled wins over active; an enabled cell in an inactive window gets the Inactive colours.
    const QPalette::ColorGroup group =
        (option.state & QStyle::State_Enabled) == 0 ? QPalette::Disabled
        : (option.state & QStyle::State_Active) != 0 ? QPalette::Normal
                                                       : QPalette::Inactive;
    // The highlight replaces the model's own background. With neither, nothing is filled.
    if (selected) {
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    } else if (const QVariant background = index.data(Qt::BackgroundRole); background.isValid()) {
        painter->fillRect(option.rect, background.value<QBrush>());
    }
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    // The margin is taken off both sides: a cell 100 wide leaves 96 for the text.
    painter->drawText(option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0),
                      Qt::AlignCenter | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    if ((option.state & QStyle::State_HasFocus) != 0) {
        QStyleOptionFocusRect focus;
        // Copies the common base part, such as rectangle and state; backgroundColor belongs to the
        // focus option and is set separately.
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

QWidget* CGridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    // Model indexes count from 0 and the editor's from 1, so the top-left cell becomes 1, 1.
    auto* editor = new CGridInPlaceEdit(parent, index.row() + 1, index.column() + 1);
    editor->setFont(option.font);
    editor->setAlignment(Qt::AlignCenter);
    return editor;
}

void CGridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    static_cast<CGridInPlaceEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
}

void CGridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // The text goes to the model as typed; nothing is parsed here.
    model->setData(index, static_cast<CGridInPlaceEdit*>(editor)->text(), Qt::EditRole);
}

void CGridCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex& /*index*/) const {
    static_cast<CGridInPlaceEdit*>(editor)->SetCellRect(option.rect);
}
