/*
 * Sets up a table view whose row heights and column widths never depend on cell contents, and adds
 * its own ways to start a cell edit. A key press comes to keyPressEvent, which offers the four
 * edit keys to EditCurrentByKey and leaves the rest to Qt. Edits begun with the mouse come through
 * the edit override instead, which switches the open editor to moving its caret. Both paths find
 * the editor with indexWidget once it is open, so they need the delegate to make a
 * CGridInPlaceEdit.
 */
#include "views/ui/GridCtrl.h"

#include "views/TableViewBase.h"
#include "views/ui/GridInPlaceEdit.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

CGridCtrl::CGridCtrl(ITableHost& document, QWidget* parent) : QTableView(parent), m_pDocument(&document) {
    setObjectName(QStringLiteral("grid"));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Scrolling by item makes the scroll bar's value a row number, which ScrollToTopRow relies on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    // Every row is as high as the others and no header section is sized from its contents, so that
    // no layout pass reads the cells of rows off the screen.
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->setDefaultAlignment(Qt::AlignCenter);
    rows->setFixedWidth(CTableViewBase::kRowNumberWidth);
    QHeaderView* columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setFixedHeight(CTableViewBase::kHeaderHeight);
    columns->setHighlightSections(false);
    rows->setHighlightSections(false);
}

bool CGridCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!QTableView::edit(index, trigger, event)) {
        return false;
    }
    if (trigger == QAbstractItemView::DoubleClicked || trigger == QAbstractItemView::SelectedClicked) {
        if (auto* editor = qobject_cast<CGridInPlaceEdit*>(indexWidget(index))) {
            editor->StartAfterTap();
        }
    }
    return true;
}

bool CGridCtrl::EditCurrentByKey(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    // The base class's edit is called directly, past the override above. False for a read-only
    // cell or an open editor sends the key on to Qt's own handling.
    if (state() == QAbstractItemView::EditingState || !current.isValid() ||
        (model()->flags(current) & Qt::ItemIsEditable) == 0 ||
        !QTableView::edit(current, QAbstractItemView::EditKeyPressed, nullptr)) {
        return false;
    }
    auto* editor = qobject_cast<CGridInPlaceEdit*>(indexWidget(current));
    if (editor == nullptr) {
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        editor->PutCaretAtEnd();
        break;
    case Qt::Key_Backspace: {
        editor->PutCaretAtEnd();
        // The key that opened the editor never reached it, so a copy follows once the selection is
        // gone. With the text still selected it would clear "12.5" instead of leaving "12.".
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, event->modifiers(), event->text());
        QApplication::sendEvent(editor, &backspace);
        break;
    }
    default: // Space: the whole text selected, nothing typed yet
        break;
    }
    return true;
}

void CGridCtrl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool startsEdit =
        key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace || key == Qt::Key_Space;
    if (startsEdit && event->modifiers() == Qt::NoModifier && EditCurrentByKey(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void CGridCtrl::ScrollToTopRow(int topRow, int keepVisible) {
    // The scroll range follows the rows only at the next layout pass; the new rows must count now.
    updateGeometries();
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(std::clamp(topRow, bar->minimum(), bar->maximum()));
    const int rowHeight = std::max(verticalHeader()->defaultSectionSize(), 1);
    const int rowsOnScreen = std::max(viewport()->height() / rowHeight, 1);
    // With 10 rows on screen and row 5 on top, rows 5 to 14 show; keepVisible 20 is past them, so
    // the top becomes 20 - 10 + 1 = 11 and row 20 is the last one shown.
    if (keepVisible >= bar->value() + rowsOnScreen) {
        bar->setValue(std::clamp(keepVisible - rowsOnScreen + 1, bar->minimum(), bar->maximum()));
    }
}
