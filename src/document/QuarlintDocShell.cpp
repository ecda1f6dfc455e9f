#include "document/QuarlintDoc.h"

#include "data/SavedGraph.h"
#include "document/DocumentProjectFile.h"
#include "document/MainFrameBase.h"
#include "document/QuarlintViewBase.h"
#include "graph/GraphViewBase.h"
#include "platform/DebugOutput.h"
#include "platform/PlatformHelpers.h"
#include "platform/UsbBridgeService.h"

#include <filesystem>
#include <system_error>

bool CQuarlintDoc::StartStatusTimer() {
    return m_pView != nullptr && m_pView->StartStatusTimer();
}

void CQuarlintDoc::StopStatusTimer() {
    if (m_pView != nullptr) {
        m_pView->StopStatusTimer();
    }
}

bool CQuarlintDoc::IsUsbComServiceActive() const {
    return m_services.bridge->IsActive();
}

bool CQuarlintDoc::OpenHandedOverFile(const std::string& path) {
    if (m_bRunning != 0) {
        m_services.frame->SetStatusText(0, "The Logger is running. \tYou should stop the Logger first.");
        return false;
    }
    // The save question over changed data, and then the data goes: the file is read into an empty
    // document, as at a start.
    if (!ClearData(true)) {
        return false;
    }
    return OpenProjectFile(path);
}
