/*
 * Turns Qt mouse, key and context-menu events into the view's own commands. Left-button events
 * reach the Handle methods as whole-pixel widget coordinates, while other buttons fall through to
 * QWidget. The keys and the tool menu share StepCursor, ZoomIn and ZoomOut, and both hold the
 * zooms back while there are no plots or the host is running.
 */
#include "graph/ui/GraphView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <functional>

void CGraphView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    HandleLButtonDown(at.x(), at.y());
}

void CGraphView::mouseMoveEvent(QMouseEvent* event) {
    // A stylus only moves on the screen while it is down.
    if ((event->buttons() & Qt::LeftButton) == 0) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    HandleMouseMove(at.x(), at.y());
}

void CGraphView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    HandleLButtonUp(at.x(), at.y());
}

void CGraphView::keyPressEvent(QKeyEvent* event) {
    const bool usable = GetPlotCount() > 0 && !Host().IsRunning();
    switch (event->key()) {
    case Qt::Key_Left:
        (void)StepCursor(1);
        break;
    case Qt::Key_Right:
        (void)StepCursor(2);
        break;
    case Qt::Key_Plus:
        if (usable)
            ZoomIn();
        break;
    case Qt::Key_Minus:
        if (usable)
            ZoomOut();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // The four handled keys are accepted even when a zoom was held back, so they do not travel on
    // to the parent widget.
    event->accept();
}

std::unique_ptr<QMenu> CGraphView::MakeToolMenu(QWidget* parent) {
    // A non-null parent owns the menu as well as the returned pointer, so the menu must be
    // destroyed before parent. Its commands capture this view and must not outlive it.
    auto menu = std::make_unique<QMenu>(parent);
    const bool plots = GetPlotCount() > 0;
    const bool running = Host().IsRunning();
    const bool usable = plots && !running;
    const bool predicting = m_predictMode != 0;
    const bool cursor1 = m_pCursor1Set != nullptr;
    // A negative checked gives a plain command, 0 an unticked toggle and 1 a ticked one.
    const auto add = [&menu](const char* text, bool enabled, std::function<void()> command,
                             int checked = -1) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setEnabled(enabled);
        if (checked >= 0) {
            action->setCheckable(true);
            action->setChecked(checked != 0);
        }
        QObject::connect(action, &QAction::triggered, action, [command = std::move(command)] { command(); });
    };
    // The enabled and ticked states are fixed as the menu is built, but the command reads
    // m_pCursor1Set again when triggered: null sends 1, otherwise 0.
    add(
        "Cursor 1", plots && !predicting, [this] { SetTool(kToolCursors, m_pCursor1Set == nullptr ? 1 : 0); },
        cursor1 ? 1 : 0);
    add(
        "Cursor 2", cursor1, [this] { SetTool(kToolCursor2, m_pCursor2Set == nullptr ? 1 : 0); },
        m_pCursor2Set != nullptr && !predicting ? 1 : 0);
    add("Step Back", cursor1, [this] { (void)StepCursor(1); });
    add("Step Forward", cursor1, [this] { (void)StepCursor(2); });
    menu->addSeparator();
    add(
        "Zoom Box", usable && !predicting, [this] { SetTool(kToolZoomBox, m_tool != kToolZoomBox ? 1 : 0); },
        m_tool == kToolZoomBox ? 1 : 0);
    add("Zoom In", usable, [this] { ZoomIn(); });
    add("Zoom Out", usable, [this] { ZoomOut(); });
    add("Autoscale", usable, [this] { SetTool(kToolAutoscale, 0); });
    menu->addSeparator();
    add("Crop", m_pSelectedSet != nullptr && !running, [this] { Crop(); });
    return menu;
}

void CGraphView::contextMenuEvent(QContextMenuEvent* event) {
    // exec() blocks until the menu closes, so the menu outlives the user's choice and is destroyed
    // on return.
    const std::unique_ptr<QMenu> menu = MakeToolMenu(this);
    menu->exec(event->globalPos());
}
