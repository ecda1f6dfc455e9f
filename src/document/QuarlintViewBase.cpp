/*
 * Switches the panes of the main view and runs the suspend warning. SetViewMode looks up the
 * mode's rule, applies it pane by pane through ShowPane, and writes the pane words to the
 * document's settings where the rule has them; SplitPanes handles the video pane, which the rules
 * keep. The suspend message opens one warning, and CloseSuspendWarning turns its answer into a
 * stop of the run or a cancelled suspend. Without a document the modes and the split do nothing.
 */
#include "document/QuarlintViewBase.h"

#include "document/QuarlintDoc.h"
#include "graph/GraphViewBase.h"
#include "platform/SuspendLock.h"
#include "settings/AppSettings.h"
#include "views/VideoView.h"

namespace {

constexpr PaneChange S = PaneChange::Show;
constexpr PaneChange H = PaneChange::Hide;
constexpr PaneChange K = PaneChange::Keep;

// By ViewPane: graph, data tree, table, meters, workbook, graph tools, meter tools, video.
constexpr ViewModeRule kGraphRule{{S, S, H, H, H, S, H, K}, true, 3, 0};
constexpr ViewModeRule kTableRule{{H, S, S, H, H, H, H, K}, true, 0, 3};
// Meters mode writes the same words as graph mode, 3 and 0, so project content that carries them
// opens in graph mode; table mode's 0 leads back to the table.
constexpr ViewModeRule kMetersRule{{H, S, H, S, H, H, S, K}, true, 3, 0};
constexpr ViewModeRule kDataTreeRule{{K, K, K, K, K, K, K, K}, false, 0, 0};
constexpr ViewModeRule kWorkbookRule{{H, H, H, H, S, H, H, K}, false, 0, 0};

} // namespace

const ViewModeRule& ViewModeRuleFor(std::int32_t mode) {
    switch (mode) {
    case kViewGraph:
        return kGraphRule;
    case kViewTable:
        return kTableRule;
    case kViewMeters:
        return kMetersRule;
    case kViewWorkbook:
        return kWorkbookRule;
    default:
        return kDataTreeRule;
    }
}

void CQuarlintViewBase::SetViewMode(std::int32_t mode) {
    // A mode already shown is left without a redraw, so the call cannot serve to refresh the view.
    if (mode == m_viewMode || m_pDocument == nullptr) {
        return;
    }
    CQuarlintDoc& doc = *m_pDocument;
    const ViewModeRule& rule = ViewModeRuleFor(mode);
    for (std::size_t i = 0; i < kViewPaneCount; ++i) {
        if (rule.panes[i] != PaneChange::Keep) {
            ShowPane(static_cast<ViewPane>(i), rule.panes[i] == PaneChange::Show);
        }
    }
    if (rule.writesPaneWords) {
        doc.Settings().m_graphPaneState = rule.graphPaneState;
        doc.Settings().m_tablePaneState = rule.tablePaneState;
    }
    if (mode == kViewGraph && m_pGraph != nullptr) {
        // A whole picture that nothing has changed since is copied again with the cursors on top;
        // during a run or a video playback it is drawn anew.
        const RedrawReason reason = m_pGraph->m_pictureComplete != 0 && doc.m_bRunning == 0 &&
                                            m_pGraph->m_playbackMode == 0
                                        ? RedrawReason::CursorsOnly
                                        : RedrawReason::ModeChange;
        m_pGraph->m_redrawReason = reason;
        m_pGraph->Redraw(reason);
    }
    if (mode == kViewMeters && !doc.m_session.IsConnected() && !doc.IsUsbComServiceActive()) {
        doc.m_bSearchStarted = 0;
    }
    m_viewMode = mode;
    doc.m_bDataChanged = 1;
}

void CQuarlintViewBase::SplitPanes(bool split) {
    if (m_pDocument == nullptr) {
        return;
    }
    ShowPane(ViewPane::Video, split);
    ArrangeLeftColumn(split);
    if (m_pVideo != nullptr) {
        m_pVideo->ShowVideo(split);
    }
    m_bVideoShown = split;
    m_pDocument->Settings().m_bVideoPane = split ? 1 : 0;
    m_pDocument->m_bDataChanged = 1;
}

bool CQuarlintViewBase::OnWndMsg(std::uint32_t message, std::uintptr_t first) {
    if (message != kSuspendMessage || first != 1) {
        return false;
    }
    ShowSuspendWarning();
    return true;
}

void CQuarlintViewBase::ShowSuspendWarning() {
    if (m_suspendWarningOpen) {
        return;
    }
    // Set before the window opens, so a second request arriving meanwhile finds it and opens no
    // other.
    m_suspendWarningOpen = true;
    OpenSuspendWarningWindow();
}

void CQuarlintViewBase::CloseSuspendWarning(bool yes) {
    if (!m_suspendWarningOpen) {
        return;
    }
    // Cleared before the window goes: should its closing call back in here, the guard above
    // returns and the question is answered only once.
    m_suspendWarningOpen = false;
    DestroySuspendWarningWindow();
    if (m_pDocument == nullptr) {
        return;
    }
    if (yes) {
        m_pDocument->OnStop();
    } else {
        m_pDocument->SuspendLock().Cancel();
    }
}
