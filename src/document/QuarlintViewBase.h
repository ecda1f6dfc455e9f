#pragma once

#include "document/PlotList.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CGraphViewBase;
class CQuarlintDoc;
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

// The children of the main view that the view modes and the split of the left column show and hide.
// GraphTools is the graph toolbar with the graph plot list, MeterTools the meter toolbar with the
// meter plot list.
enum class ViewPane : std::uint8_t {
    Graph,
    DataTree,
    Table,
    Meters,
    Workbook,
    GraphTools,
    MeterTools,
    Video
};
inline constexpr std::size_t kViewPaneCount = 8;

// What a view mode does to one pane.
enum class PaneChange : std::uint8_t { Keep, Show, Hide };

// The panes a view mode shows and hides (the video pane is never among them: it stays as the split
// left it), and the settings' graph-pane and table-pane words it writes, when it writes them.
struct ViewModeRule {
    std::array<PaneChange, kViewPaneCount> panes{}; // by ViewPane; Keep for the video
    bool writesPaneWords = false;
    std::int32_t graphPaneState = 0;
    std::int32_t tablePaneState = 0;
};

// The rule of a mode; a mode outside 1 to 5 has the data-tree mode's rule, which changes no pane.
[[nodiscard]] const ViewModeRule& ViewModeRuleFor(std::int32_t mode);

// The Qt-free face of the main view as the document reaches it: the view mode with the panes it
// shows, the split of the left column, the two plot lists, the panes and the status-query timer.
// The panes are owned by the widget that derives from this class (or by a test); the pointers are
// null until the panes exist. The view keeps which panes it shows, so the rules run without widgets;
// the widget follows them in ShowPane and ArrangeLeftColumn. UI thread only.
class CQuarlintViewBase {
public:
    CQuarlintViewBase() = default;
    virtual ~CQuarlintViewBase() = default;
    CQuarlintViewBase(const CQuarlintViewBase&) = delete;
    CQuarlintViewBase& operator=(const CQuarlintViewBase&) = delete;

    // The document the view shows (not owned); the modes and the split need it.
    void SetDocument(CQuarlintDoc* doc) { m_pDocument = doc; }

    [[nodiscard]] std::int32_t GetViewMode() const { return m_viewMode; }
    // Shows and hides the panes as the mode's rule says, records the mode and marks the document
    // changed; the mode already shown changes nothing. Graph mode asks the graph for a redraw (from
    // its picture when it has a whole one, no run is on and no video plays it, else in full); meters
    // mode makes the search for the logger start again when no logger is connected and the bridge
    // service is off.
    void SetViewMode(std::int32_t mode);
    // split: the video pane above the data tree, each half the height; else the tree alone. The
    // settings keep the choice, and the document is marked changed.
    void SplitPanes(bool split);
    [[nodiscard]] bool IsVideoShown() const { return m_bVideoShown; }
    [[nodiscard]] bool IsPaneShown(ViewPane pane) const {
        return m_paneShown[static_cast<std::size_t>(pane)];
    }

    // The 1000 ms timer that calls the link's status query; true when it runs. The link starts and
    // stops it, through the document.
    virtual bool StartStatusTimer() { return false; }
    virtual void StopStatusTimer() {}

    // Gives the keyboard focus to the main view.
    virtual void SetFocusToView() {}
    // Enables both smoothing commands (the graph's reset does).
    virtual void EnableSmoothingCommands() { m_smoothingEnabled = true; }
    bool m_smoothingEnabled = false;
    // The meters show the entry now selected in the meter plot list.
    virtual void MetersFollowMeterList() {}
    // The graph's busy sign, during a run too fast to draw live.
    virtual void DrawBusyIcon() {}
    // --- The suspend warning: at most one, never outliving the run ---
    // The message by which the machine asks before it suspends during a run.
    static constexpr std::uint32_t kSuspendMessage = 5151;
    // A window message: kSuspendMessage with first parameter 1 opens the warning and is handled
    // (true); every other message, and kSuspendMessage with another first parameter, is not.
    bool OnWndMsg(std::uint32_t message, std::uintptr_t first);
    // Opens the warning unless one is open.
    void ShowSuspendWarning();
    // Closes the open warning; yes runs the document's Stop, otherwise the suspend the machine
    // asked for is cancelled. Nothing when no warning is open.
    void CloseSuspendWarning(bool yes);
    // Closes the suspend warning when it is open, as its No would (the end of the run does).
    virtual void CloseSuspendWarning() { CloseSuspendWarning(false); }
    [[nodiscard]] bool IsSuspendWarningOpen() const { return m_suspendWarningOpen; }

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

protected:
    // Shows or hides one pane. The widget shows its child and calls this base, which records it.
    virtual void ShowPane(ViewPane pane, bool show) { m_paneShown[static_cast<std::size_t>(pane)] = show; }
    // The warning's window: "Placing the Tavik in Suspend mode will stop the experiment you are
    // now running. Are you sure you want to suspend the Tavik?" with "Yes" and "No", modeless;
    // its answers come back through CloseSuspendWarning(bool). Destroying it must not answer.
    virtual void OpenSuspendWarningWindow() {}
    virtual void DestroySuspendWarningWindow() {}
    // Lays the left column out for the split (video over tree) or not (tree alone); the video
    // pane's visibility has been set already.
    virtual void ArrangeLeftColumn(bool /*split*/) {}

    [[nodiscard]] CQuarlintDoc* Document() const { return m_pDocument; }

private:
    CQuarlintDoc* m_pDocument = nullptr;
    std::array<bool, kViewPaneCount> m_paneShown{};
    bool m_bVideoShown = false;
    bool m_suspendWarningOpen = false;
};
