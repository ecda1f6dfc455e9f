#pragma once

#include "app/SuspendConfirmDlg.h"
#include "document/QuarlintViewBase.h"
#include "document/ViewTimers.h"

#include <QPointer>
#include <QWidget>

#include <array>

class CQuarlintDoc;
class IDisplayActivity;
class QComboBox;
class QSplitter;
class QTimer;
class QToolBar;

// The main view: the window's central widget. It draws nothing of its own; it holds the panes
// (graph, data tree, table, meters, workbook, video), the graph and meter toolbars with their plot
// lists, shows the panes of the current view mode (CQuarlintViewBase) and owns the timers that pace
// the logger and the views (ViewTimers.h), each calling its Qt-free work (ViewTimerWork.h).
//
// Layout: the left column, 200 pixels wide at first, holds the data tree (below the video when the
// column is split, each half the height); the rest holds the graph and the meters between a strip
// for the plot lists at the top and one for the toolbars at the foot, or the table over the whole
// height; the workbook takes the whole area that the left column leaves. The panes follow the
// window's size; the left column can be widened or narrowed by its splitter.
//
// The document and the display service must outlive the view. UI thread only.
class CQuarlintView final : public QWidget, public CQuarlintViewBase {
    Q_OBJECT
public:
    CQuarlintView(CQuarlintDoc& doc, IDisplayActivity& display, QWidget* parent = nullptr);
    ~CQuarlintView() override;

    // The first update, once the document stands: the data tree shown, graph mode, the left
    // column not split, the document unchanged, and the timers started. A second call does nothing.
    void OnInitialUpdate();

    // The QTimer of a timer; never null. Each one starts at the first update but SensorDetection,
    // which the link starts and stops.
    [[nodiscard]] QTimer* Timer(ViewTimer which) const;
    [[nodiscard]] QWidget* Pane(ViewPane pane) const { return m_panes[static_cast<std::size_t>(pane)]; }
    [[nodiscard]] QComboBox* GraphPlotList() const { return m_graphList; }
    [[nodiscard]] QComboBox* MeterPlotList() const { return m_meterList; }
    [[nodiscard]] QToolBar* GraphToolBar() const { return m_graphToolBar; }
    [[nodiscard]] QToolBar* MeterToolBar() const { return m_meterToolBar; }

    bool StartStatusTimer() override;
    void StopStatusTimer() override;
    // Between the link's start and stop of the status-query timer.
    [[nodiscard]] bool IsStatusTimerOn() const { return m_statusTimerOn; }
    void SetFocusToView() override;
    // Selects an entry of the meter plot list without applying it (the meters pane asks).
    void SelectMeterPlot(int index);

    // The open suspend warning, or null.
    [[nodiscard]] CSuspendConfirmDlg* SuspendWarning() const { return m_pSuspendWarning; }

protected:
    void OpenSuspendWarningWindow() override;
    void DestroySuspendWarningWindow() override;
    void ShowPane(ViewPane pane, bool show) override;
    void ArrangeLeftColumn(bool split) override;

private:
    void CreatePanes();
    void CreateToolBars();
    void CreatePlotLists();
    void CreateTimers();
    void StartTimers();

    CQuarlintDoc& m_doc;
    IDisplayActivity& m_display;
    std::array<QWidget*, kViewPaneCount> m_panes{};
    std::array<QTimer*, kViewTimerPeriods.size()> m_timers{}; // in the order of kViewTimerPeriods
    QSplitter* m_columns = nullptr;
    QSplitter* m_leftColumn = nullptr;
    QToolBar* m_graphToolBar = nullptr;
    QToolBar* m_meterToolBar = nullptr;
    QComboBox* m_graphList = nullptr;
    QComboBox* m_meterList = nullptr;
    QPointer<CSuspendConfirmDlg> m_pSuspendWarning;
    bool m_initialUpdateDone = false;
    bool m_statusTimerOn = false;
};
