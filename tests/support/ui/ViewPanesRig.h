#pragma once

#include "support/DocumentRig.h"
#include "support/DocumentSeries.h"
#include "support/FakePrompts.h"
#include "views/ui/DataMapView.h"
#include "views/ui/TableView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <string>

// A reset document on fakes whose main view has the real table and data-tree panes beside the
// plain graph. The panes go before the document.
struct ViewPanesRig {
    ViewPanesRig() : doc(rig.Reset()), view(doc), table(doc), tree(doc) {
        view.m_pTable = &table;
        view.m_pDataMap = &tree;
        doc.SetView(&view); // the registry shows new nodes in the real tree
        doc.m_tableLayout.m_rateCode = 4;
        doc.m_tableLayout.Reset();
    }

    // A run folder recorded every second, with its item in the tree.
    CDataSet* AddRun(const std::string& name) {
        CDataSet* run = AddRunFolder(doc, name);
        run->m_rateCode = 4;
        return run;
    }
    // A series of the folder, on no graph yet.
    CDataSeries* AddSeries(CDataSet* folder, const std::string& name, std::int16_t kind = kKindLoggedSeries) {
        CDataSeries* series = AddLoggedSeries(doc, folder, name, 255, folder->m_rateCode);
        series->m_nodeKind = kind;
        series->m_bShown = 0;
        return series;
    }

    DocumentRig rig;
    CQuarlintDoc& doc;
    TestMainView view;
    CTableView table;
    CDataMapView tree;
    FakePrompts prompts;
};

// Sends a key press and release to the widget, as typing does (the application passes an ignored
// key on to the parents).
inline void PressKey(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        PressKey(widget, c.toUpper().unicode(), QString(c));
    }
}
