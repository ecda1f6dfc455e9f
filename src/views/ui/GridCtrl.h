#pragma once

#include <QTableView>

class ITableHost;

// The table's grid: a QTableView over the table's model (CTableGridModel) with the cell editor
// (CGridCellDelegate). Beside Qt's own editing it starts an edit with Enter (caret after the text),
// Backspace (caret after the text, the last character deleted) and Space (the text selected), and
// a tap puts the caret after the text. It keeps the document it reads, for printing. UI thread only.
class CGridCtrl final : public QTableView {
    Q_OBJECT

public:
    explicit CGridCtrl(ITableHost& document, QWidget* parent = nullptr);

    [[nodiscard]] ITableHost* GetDocument() const { return m_pDocument; }
    // Whether a cell editor is open.
    [[nodiscard]] bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    // Scrolls vertically only: sample row topRow to the top (as far as the rows go), and then, when
    // row keepVisible would lie below the viewport, down until it is the last row on it.
    void ScrollToTopRow(int topRow, int keepVisible);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Opens the editor of the current cell as the key asks; false when the cell takes no edit.
    bool EditCurrentByKey(QKeyEvent* event);

    ITableHost* m_pDocument;
};
