/*
 * Builds the main view's panes, returning for each a hidden child widget paired with the face the
 * document calls. For the graph, the data tree and the table one object is both, so the two
 * pointers differ only in type and die together when the Qt parent deletes its children. The
 * meters, workbook and video functions ignore the document and give a plain widget with a null
 * face, so callers must test the face before using it.
 */
#include "app/MainViewPanes.h"

#include "document/QuarlintDoc.h"
#include "graph/ui/GraphView.h"
#include "views/ui/DataMapView.h"
#include "views/ui/TableView.h"

namespace {

// Each pane starts hidden; the view mode shows it.
template <class Widget>
Widget* Hidden(Widget* pane, const char* name) {
    pane->setObjectName(name);
    // An explicit hide keeps the pane out of sight when its parent is shown later; a child without
    // one would appear along with the parent.
    pane->hide();
    return pane;
}

// The panes whose widgets are still to come: an empty widget and no face.
template <class Face>
MainViewPane<Face> EmptyPaneOf(const char* name, QWidget* parent) {
    return {Hidden(new QWidget(parent), name), nullptr};
}

} // namespace

MainViewPane<CGraphViewBase> MakeGraphPane(CQuarlintDoc& doc, QWidget* parent) {
    auto* graph = Hidden(new CGraphView(doc, parent), "graphPane");
    return {graph, graph};
}

MainViewPane<IDataMapView> MakeDataTreePane(CQuarlintDoc& doc, QWidget* parent) {
    auto* tree = Hidden(new CDataMapView(doc, parent), "dataTreePane");
    return {tree, tree};
}

MainViewPane<ITableView> MakeTablePane(CQuarlintDoc& doc, QWidget* parent) {
    auto* table = Hidden(new CTableView(doc, parent), "tablePane");
    return {table, table};
}

MainViewPane<IMetersView> MakeMetersPane(CQuarlintDoc&, QWidget* parent) {
    return EmptyPaneOf<IMetersView>("metersPane", parent);
}

MainViewPane<IWorkbookView> MakeWorkbookPane(CQuarlintDoc&, QWidget* parent) {
    return EmptyPaneOf<IWorkbookView>("workbookPane", parent);
}

MainViewPane<IVideoView> MakeVideoPane(CQuarlintDoc&, QWidget* parent) {
    return EmptyPaneOf<IVideoView>("videoPane", parent);
}
