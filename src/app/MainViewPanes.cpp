#include "app/MainViewPanes.h"

#include "document/QuarlintDoc.h"
#include "graph/GraphViewBase.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// The graph pane until the drawing graph takes its place: the graph's whole state and operations,
// on a white background.
class CGraphPane final : public QWidget, public CGraphViewBase {
public:
    CGraphPane(CQuarlintDoc& doc, QWidget* parent) : QWidget(parent), CGraphViewBase(doc) {}

    [[nodiscard]] bool IsVisible() const override { return isVisible(); }

protected:
    void InvalidateWindow() override { update(); }
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        // A paint handles the pending request and leaves the picture ready for cursor-only repaints.
        m_pictureComplete = 1;
        m_redrawReason = RedrawReason::CursorsOnly;
    }
};

QWidget* EmptyPane(const char* name, QWidget* parent) {
    auto* pane = new QWidget(parent);
    pane->setObjectName(name);
    pane->hide();
    return pane;
}

template <class Face>
MainViewPane<Face> EmptyPaneOf(const char* name, QWidget* parent) {
    return {EmptyPane(name, parent), nullptr};
}

} // namespace

MainViewPane<CGraphViewBase> MakeGraphPane(CQuarlintDoc& doc, QWidget* parent) {
    auto* graph = new CGraphPane(doc, parent);
    graph->setObjectName("graphPane");
    graph->hide();
    return {graph, graph};
}

MainViewPane<IDataMapView> MakeDataTreePane(CQuarlintDoc&, QWidget* parent) {
    return EmptyPaneOf<IDataMapView>("dataTreePane", parent);
}

MainViewPane<ITableView> MakeTablePane(CQuarlintDoc&, QWidget* parent) {
    return EmptyPaneOf<ITableView>("tablePane", parent);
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
