#pragma once

#include "document/PlotList.h"

#include <cstdint>

class CGraphViewBase;
class IDataMapView;
class ITableView;
class IMetersView;
class IVideoView;
class IWorkbookView;

// View modes of the main view.
enum ViewMode : std::int32_t {
    kViewGraph = 1,
    kViewTable = 2,
    kViewMeters = 3,
    kViewDataTree = 4,
    kViewWorkbook = 5,
};

// The Qt-free face of the main view as the document reaches it: the view mode, the two plot lists
// and the panes. The panes are owned by the widget that derives from this class (or by a test);
// the pointers are null until the panes exist. UI thread only.
class CQuarlintViewBase {
public:
    CQuarlintViewBase() = default;
    virtual ~CQuarlintViewBase() = default;
    CQuarlintViewBase(const CQuarlintViewBase&) = delete;
    CQuarlintViewBase& operator=(const CQuarlintViewBase&) = delete;

    [[nodiscard]] std::int32_t GetViewMode() const { return m_viewMode; }

    // Gives the keyboard focus to the main view.
    virtual void SetFocusToView() {}
    // Enables both smoothing commands (the graph's reset does).
    virtual void EnableSmoothingCommands() { m_smoothingEnabled = true; }
    bool m_smoothingEnabled = false;
    // The meters show the entry now selected in the meter plot list.
    virtual void MetersFollowMeterList() {}
    // Shows the panes of a view mode (1 to 5) and records it; the widget shows and hides its panes.
    virtual void SetViewMode(std::int32_t mode) { m_viewMode = mode; }
    // The graph's busy sign, during a run too fast to draw live.
    virtual void DrawBusyIcon() {}
    // The 1000 ms timer of the sensor detection's status queries (ViewTimer::SensorDetection): true
    // when it runs.
    virtual bool StartStatusTimer() { return false; }
    virtual void StopStatusTimer() {}
    // Closes the suspend warning when it is open, as its No would.
    virtual void CloseSuspendWarning() {}

    std::int32_t m_viewMode = kViewGraph;
    CPlotList m_graphPlotList;
    CPlotList m_meterPlotList;
    std::int32_t m_meterListCount = 0; // entries of the meter plot list before its last refill

    CGraphViewBase* m_pGraph = nullptr;
    IDataMapView* m_pDataMap = nullptr;
    ITableView* m_pTable = nullptr;
    IMetersView* m_pMeters = nullptr;
    IVideoView* m_pVideo = nullptr;
    IWorkbookView* m_pWorkbook = nullptr;
};
