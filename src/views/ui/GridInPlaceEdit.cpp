/*
 * Edits one cell's text in place and decides whether an arrow or page key belongs to the text or
 * to the grid. An editor starts in the mode where those keys leave the cell, and StartAfterTap
 * changes that for the rest of the edit. SetCellRect gives the starting rectangle, which FitText
 * then widens as the user types.
 */
#include "views/ui/GridInPlaceEdit.h"

#include <QKeyEvent>

#include <algorithm>

CGridInPlaceEdit::CGridInPlaceEdit(QWidget* parent, int row, int column)
    : QLineEdit(parent), m_nRow(row), m_nColumn(column) {
    setFrame(true);
    // textEdited is emitted for the user's changes but not for setText, so filling the editor does
    // not widen it.
    connect(this, &QLineEdit::textEdited, this, [this] { FitText(); });
}

void CGridInPlaceEdit::StartAfterTap() {
    m_bExitOnArrows = false;
    PutCaretAtEnd();
}

void CGridInPlaceEdit::PutCaretAtEnd() {
    deselect();
    end(false);
}

void CGridInPlaceEdit::SetCellRect(const QRect& rect) {
    m_rect = rect;
    setGeometry(rect);
}

void CGridInPlaceEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (m_bExitOnArrows || (event->modifiers() & Qt::ControlModifier) != 0) {
            // The grid takes the key: it commits the edit and moves to the neighbouring cell.
            m_nLastChar = event->key();
            event->ignore();
            return;
        }
        if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
            // One line: nothing to move to, and the edit goes on.
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void CGridInPlaceEdit::FitText() {
    if (!m_rect.isValid()) {
        return;
    }
    const int wanted = fontMetrics().horizontalAdvance(text() + QStringLiteral("  "));
    if (wanted <= m_rect.width()) {
        return;
    }
    QRect grown = m_rect;
    const int rightmost = parentWidget() != nullptr ? parentWidget()->rect().right() : m_rect.right();
    // With left 100, width 60 and 90 wanted, the right edge moves to 190 unless the parent ends
    // sooner. An editor already past the parent's edge keeps its width, and deleting text does not
    // shrink it.
    grown.setRight(std::min(m_rect.left() + wanted, std::max(rightmost, m_rect.right())));
    m_rect = grown;
    setGeometry(m_rect);
}
