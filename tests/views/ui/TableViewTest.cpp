/*
 * Tests the data table as a user meets it: the texts in the grid, typing and tapping into cells,
 * scrolling during a run and the widths of columns. A fixture puts a measured, read-only series
 * and a manual one into the rig's document and shows the table. The tests then drive the grid and
 * its in-place editor with synthetic key and mouse events. A finished edit has to reach both the
 * series and the text the model shows. Where a key ends an edit and the outcome is checked, events
 * are processed in between.
 */
#include "views/ui/TableView.h"

#include "format/MissingValue.h"
#include "support/ui/ViewPanesRig.h"
#include "views/ui/GridCtrl.h"
#include "views/ui/GridInPlaceEdit.h"
#include "views/ui/TableGridModel.h"

#include <QApplication>
#include <QBrush>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Each test starts with the time in column 0, the three force points in column 1 and the manual
// series, with the single value 10 in row 0, in column 2.
class TableViewTest : public ::testing::Test {
protected:
    TableViewTest() {
        run = rig.AddRun("Exp. 1");
        force = rig.AddSeries(run, "Force");
        // The last value is missing, so row 2 has a time but no reading. That is a different case
        // from row 3, where the series has ended.
        for (const float value : {1.5f, 2.5f, MissingValue}) {
            force->AppendPoint(static_cast<float>(force->GetYCount()), value);
        }
        // The folder has to exist before the manual series can be added to it.
        rig.doc.CreateEditedDataFolder();
        typed = rig.AddSeries(rig.doc.m_pEditedFolder, "Typed", kKindManualColumn);
        typed->AppendPoint(0.0f, 10.0f);
        rig.doc.ShowTreeNode(run);
        rig.doc.ShowTreeNode(typed);
        rig.doc.SetCurrentRun(run);
        rig.table.resize(500, 320);
        rig.table.show();
        // Delivers the pending show and layout events, so that cell positions and widths are
        // settled before a test reads them.
        QApplication::processEvents();
    }

    CGridCtrl& Grid() { return *rig.table.GetGrid(); }
    CTableGridModel& Model() { return *rig.table.GetModel(); }
    QString Cell(int row, int column) { return Model().index(row, column).data().toString(); }
    // Gives null when the cell has no editor open, which is how a test tells that a column refused
    // the edit.
    CGridInPlaceEdit* Editor(int row, int column) {
        return qobject_cast<CGridInPlaceEdit*>(Grid().indexWidget(Model().index(row, column)));
    }
    // Makes the cell current and types into the grid, as the keyboard does.
    CGridInPlaceEdit* TypeInto(int row, int column, const QString& text) {
        Grid().setCurrentIndex(Model().index(row, column));
        // The first character goes to the grid, because that key is what opens the editor; the
        // rest goes to the editor itself. In a read-only cell no editor appears and the remaining
        // text is dropped.
        TypeText(&Grid(), text.left(1));
        CGridInPlaceEdit* editor = Editor(row, column);
        if (editor != nullptr) {
            TypeText(editor, text.mid(1));
        }
        return editor;
    }
    void Tap(int row, int column, QEvent::Type type) {
        const QPoint centre = Grid().visualRect(Model().index(row, column)).center();
        // Qt reports in buttons() the state after the event, so a release carries no button there,
        // while a press and a double-click carry the left one.
        QMouseEvent event(type, centre, Grid().viewport()->mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Grid().viewport(), &event);
    }

    ViewPanesRig rig;
    CDataSet* run = nullptr;
    CDataSeries* force = nullptr;
    CDataSeries* typed = nullptr;
};

TEST_F(TableViewTest, ShowsTheTablesTextsInTheGridItsHeadersAndRowNumbers) {
    EXPECT_EQ(Model().rowCount(), 50);
    EXPECT_EQ(Model().columnCount(), 9);
    EXPECT_EQ(Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Time (s)");
    EXPECT_EQ(Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Exp. 1-Force(V)");
    EXPECT_EQ(Model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Edited data-Typed(V)");
    EXPECT_EQ(Model().headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "1");
    EXPECT_EQ(Model().headerData(49, Qt::Vertical, Qt::DisplayRole).toString(), "50");
    EXPECT_EQ(Cell(0, 0), "0");
    EXPECT_EQ(Cell(1, 0), "1");
    EXPECT_EQ(Cell(0, 1), "1.5");
    // A missing reading and a row past the end both show as one space, not as an empty string or a
    // number.
    EXPECT_EQ(Cell(2, 1), " ");
    EXPECT_EQ(Cell(3, 0), " ");
    EXPECT_EQ(Grid().verticalHeader()->width(), 38);
    EXPECT_EQ(Grid().columnWidth(0), 60);
    EXPECT_EQ(Grid().horizontalHeader()->height(), 25);
    // A data column is as wide as its header needs, and no narrower than the others.
    const QFontMetrics metrics(Grid().horizontalHeader()->font());
    EXPECT_GT(Grid().columnWidth(2), metrics.horizontalAdvance("Edited data-Typed(V)"));
    EXPECT_EQ(Grid().columnWidth(5), CTableViewBase::kDataColumnWidth);
}

TEST_F(TableViewTest, ATypedValueReplacesTheCellsTextAndGoesIntoTheManualColumn) {
    CGridInPlaceEdit* editor = TypeInto(0, 2, "25.5");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "25.5") << "the first key replaced the old value";
    PressKey(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(Grid().IsEditing());
    EXPECT_EQ(typed->GetY(0), 25.5f);
    EXPECT_EQ(typed->GetX(0), 0.0f);
    EXPECT_EQ(Cell(0, 2), "25.5");
    EXPECT_EQ(rig.doc.m_bDataChanged, 1);
    EXPECT_TRUE(rig.prompts.shown.empty());
}

TEST_F(TableViewTest, ATextThatIsNoNumberIsRefusedWithAWarningAndTheOldValueStays) {
    // Cleared first, so that the zero checked at the end shows that the refused edit did not mark
    // the document as changed.
    rig.doc.m_bDataChanged = 0;
    CGridInPlaceEdit* editor = TypeInto(0, 2, "1,5");
    ASSERT_NE(editor, nullptr);
    PressKey(editor, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents(); // the warning waits for the editor to close
    ASSERT_EQ(rig.prompts.shown.size(), 1u);
    EXPECT_EQ(rig.prompts.shown[0].kind, "warning");
    EXPECT_EQ(rig.prompts.shown[0].caption, "Quarlint");
    EXPECT_NE(rig.prompts.shown[0].text.find("\"1,5\" is not a number."), std::string::npos);
    EXPECT_EQ(typed->GetY(0), 10.0f);
    EXPECT_EQ(Cell(0, 2), "10");
    EXPECT_EQ(rig.doc.m_bDataChanged, 0);
}

TEST_F(TableViewTest, EscapeLeavesTheSeriesAsItWasAlsoOnABlankCell) {
    // Row 0 holds a value and row 5 lies past the only point, so a cancelled edit there must not
    // leave a new point behind.
    for (const int row : {0, 5}) {
        CGridInPlaceEdit* editor = TypeInto(row, 2, "9");
        ASSERT_NE(editor, nullptr) << row;
        PressKey(editor, Qt::Key_Escape);
        QApplication::processEvents();
    }
    EXPECT_EQ(typed->GetYCount(), 1);
    EXPECT_EQ(typed->GetY(0), 10.0f);
    EXPECT_TRUE(rig.prompts.shown.empty());
}

TEST_F(TableViewTest, OnlyManualColumnsOpenAnEditor) {
    EXPECT_FALSE(Model().flags(Model().index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(Model().flags(Model().index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(Model().flags(Model().index(0, 2)) & Qt::ItemIsEditable);
    // Goes beyond the flags: a key sent straight to the grid must not open an editor either.
    EXPECT_EQ(TypeInto(0, 1, "5"), nullptr);
    EXPECT_EQ(force->GetY(0), 1.5f);
}

TEST_F(TableViewTest, ATapPutsTheCaretAfterTheTextAndTheArrowsMoveIt) {
    Tap(0, 2, QEvent::MouseButtonPress);
    Tap(0, 2, QEvent::MouseButtonRelease);
    Tap(0, 2, QEvent::MouseButtonDblClick);
    CGridInPlaceEdit* editor = Editor(0, 2);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "10");
    EXPECT_FALSE(editor->hasSelectedText());
    // Position 2 is behind both characters of "10", and one step left gives 1. The arrow moves the
    // caret here because a tap began the edit.
    EXPECT_EQ(editor->cursorPosition(), 2);
    PressKey(editor, Qt::Key_Left);
    EXPECT_EQ(editor->cursorPosition(), 1);
    EXPECT_TRUE(Grid().IsEditing());
}

TEST_F(TableViewTest, AnArrowEndsAnEditStartedByAKeyAndKeepsTheValue) {
    CGridInPlaceEdit* editor = TypeInto(0, 2, "7");
    ASSERT_NE(editor, nullptr);
    PressKey(editor, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_FALSE(Grid().IsEditing());
    EXPECT_EQ(typed->GetY(0), 7.0f);
    // The same key stores the value and moves the current cell one row down, from row 0 to row 1.
    EXPECT_EQ(Grid().currentIndex(), Model().index(1, 2));
}

TEST_F(TableViewTest, BackspaceStartsWithTheCaretAfterTheTextAndDeletesTheLastCharacter) {
    // Three digits tell the two ways of starting apart: "12" remains if the caret stands after the
    // old text, whereas a key that replaced the text would leave nothing of it.
    typed->SetY(0, 123.0f);
    Grid().setCurrentIndex(Model().index(0, 2));
    PressKey(&Grid(), Qt::Key_Backspace, QStringLiteral("\b"));
    CGridInPlaceEdit* editor = Editor(0, 2);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "12");
    PressKey(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(typed->GetY(0), 12.0f);
}

TEST_F(TableViewTest, TheEditorWidensWithItsTextUpToTheRightEdgeOfTheGrid) {
    CGridInPlaceEdit* editor = TypeInto(0, 2, "1");
    ASSERT_NE(editor, nullptr);
    const QRect cell = Grid().visualRect(Model().index(0, 2));
    TypeText(editor, "23456789012345678901234");
    EXPECT_GT(editor->width(), cell.width());
    EXPECT_EQ(editor->geometry().left(), cell.left());
    // The 24 digits so far only had to outgrow the cell; 80 more would run past the viewport, so
    // the width must stop at its right edge.
    TypeText(editor, QString(80, QChar('5')));
    EXPECT_EQ(editor->geometry().right(), Grid().viewport()->rect().right());
    PressKey(editor, Qt::Key_Escape);
}

TEST_F(TableViewTest, TheGridGrowsDuringARunAndKeepsTheNewestRowInView) {
    // The series keeps growing across the passes, from 3 points to 63 and then to 123, so the
    // second pass also checks scrolling on from an earlier position in a lower grid.
    for (const int height : {500, 160}) {
        rig.table.resize(500, height);
        QApplication::processEvents();
        for (int i = 0; i < 60; ++i) {
            force->AppendPoint(static_cast<float>(force->GetYCount()), 1.0f);
        }
        // What the views' 100 ms refresh does for the table during a run.
        rig.doc.Table()->UpdateRowCount();
        const int newest = force->GetYCount() - 1;
        EXPECT_EQ(Model().rowCount(), force->GetYCount() + 49) << height;
        EXPECT_EQ(Cell(newest, 1), "1") << height;
        const int top = Grid().rowViewportPosition(newest);
        // Both edges are checked, so the newest row must be visible in full and not just in part.
        EXPECT_GE(top, 0) << height;
        EXPECT_LE(top + Grid().rowHeight(newest), Grid().viewport()->height()) << height;
        if (height == 500) {
            // With 63 points the newest row is 62 and the scroll bar must stand at 63 + 2 - 15 =
            // 50, which leaves 12 rows between them.
            EXPECT_EQ(Grid().verticalScrollBar()->value(), force->GetYCount() + 2 - 15) << "12 rows below the top";
        }
    }
}

TEST_F(TableViewTest, TheManualXCellHasItsOwnBackground) {
    rig.doc.m_bManualXAxis = 1;
    rig.doc.m_bAskingManualX = 1;
    rig.doc.m_pManualXSet = typed;
    const QVariant marked = Model().index(1, 1).data(Qt::BackgroundRole);
    ASSERT_TRUE(marked.isValid());
    EXPECT_EQ(marked.value<QBrush>().color(), QColor(171, 210, 222));
    // The cell above the marked one and the cell to its right must stay without a background, so
    // the mark covers neither the whole column nor the whole row.
    EXPECT_FALSE(Model().index(0, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(Model().index(1, 2).data(Qt::BackgroundRole).isValid());
}

TEST_F(TableViewTest, ARemovedColumnHandsItsWidthToTheNewLastColumn) {
    // A width set by hand can be recognised again after the removal. The column count stays at 9,
    // so the width moves to index 8 while the manual series moves up from column 2 to column 1.
    Grid().setColumnWidth(1, 130);
    rig.table.RemoveColumn(force);
    EXPECT_EQ(Model().columnCount(), 9);
    EXPECT_EQ(Grid().columnWidth(8), 130);
    EXPECT_EQ(Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Edited data-Typed(V)");
    EXPECT_EQ(Cell(0, 1), "10");
}

} // namespace
