#pragma once

#include <QWidget>

class CGraphViewBase;
class CQuarlintDoc;
class IDataMapView;
class IMetersView;
class ITableView;
class IVideoView;
class IWorkbookView;

// One pane of the main view: its widget, a child of the view, and the face the document reaches it
// through (null for a pane that has none yet).
template <class Face>
struct MainViewPane {
    QWidget* widget = nullptr;
    Face* face = nullptr;
};

// The panes of the main view, each made by one function: the graph, the data tree, the table, the
// meters, the workbook browser and the video. Each widget is made hidden, as a child of parent, and
// named for its pane (objectName "graphPane", "dataTreePane", ...). The graph stands in for the
// drawing graph with one that keeps its state and paints a plain background; the other panes are
// empty until their widgets are built.
[[nodiscard]] MainViewPane<CGraphViewBase> MakeGraphPane(CQuarlintDoc& doc, QWidget* parent);
[[nodiscard]] MainViewPane<IDataMapView> MakeDataTreePane(CQuarlintDoc& doc, QWidget* parent);
[[nodiscard]] MainViewPane<ITableView> MakeTablePane(CQuarlintDoc& doc, QWidget* parent);
[[nodiscard]] MainViewPane<IMetersView> MakeMetersPane(CQuarlintDoc& doc, QWidget* parent);
[[nodiscard]] MainViewPane<IWorkbookView> MakeWorkbookPane(CQuarlintDoc& doc, QWidget* parent);
[[nodiscard]] MainViewPane<IVideoView> MakeVideoPane(CQuarlintDoc& doc, QWidget* parent);
