#pragma once

#include <QLineEdit>
#include <QRect>

// The editor of one table cell. When editing was started by a key, the arrow and page keys end the
// edit (and move to the neighbouring cell, as the grid does); when it was started by a tap they move
// the caret, unless Control is held. While text is typed past its right edge the editor widens to
// fit it, up to the right edge of the grid. Escape, Tab and Enter are the item delegate's. UI thread
// only; the grid owns and deletes it.
class CGridInPlaceEdit final : public QLineEdit {
    Q_OBJECT

public:
    CGridInPlaceEdit(QWidget* parent, int row, int column);

    // Editing began with a tap: the arrow keys move the caret, which goes after the text, with
    // nothing selected. Without this call editing began with a key, and the arrow keys end it.
    void StartAfterTap();
    // The caret after the text, nothing selected.
    void PutCaretAtEnd();
    [[nodiscard]] bool ExitsOnArrows() const { return m_bExitOnArrows; }
    // The cell's rectangle in the grid's viewport; the editor grows from it.
    void SetCellRect(const QRect& rect);
    [[nodiscard]] int GetRow() const { return m_nRow; }
    [[nodiscard]] int GetColumn() const { return m_nColumn; }
    // The arrow or page key that ended the edit, 0 until then.
    [[nodiscard]] int GetLastChar() const { return m_nLastChar; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FitText();

    int m_nRow;
    int m_nColumn;
    int m_nLastChar = 0;
    bool m_bExitOnArrows = true;
    QRect m_rect;
};
