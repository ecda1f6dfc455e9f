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

bool CQuarlintDoc::OpenCommandLineFile(const std::string& path) {
    return ReadAndShowProjectFile(path);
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
    return ReadAndShowProjectFile(path);
}

bool CQuarlintDoc::ReadAndShowProjectFile(const std::string& path) {
    // A name without a folder is the working folder's, as a shell gives it; the reader needs the
    // folder to find the videos stored beside the project.
    std::error_code error;
    std::filesystem::path whole = std::filesystem::absolute(path, error);
    if (error) {
        whole = path;
    }
    const std::string text = whole.lexically_normal().string();
    const std::size_t slash = text.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? text : text.substr(slash + 1);

    if (const Status read = ReadProjectFile(folder, name, *this); !read) {
        DebugPrintf("Can't open %s: %s\n", text.c_str(), read.error().c_str());
        ShowWarning("Cannot open file", "Quarlint");
        // The document keeps no name: a later save must not go over a file it could not read.
        return false;
    }
    m_fileFolder = std::move(folder);
    m_fileName = std::move(name);
    m_bDataChanged = 0;
    FillPlotLists(false);
    if (CGraphViewBase* graph = Graph()) {
        graph->UpdateXAxisTitle();
    }
    if (m_pGraphsFolder != nullptr && m_pGraphsFolder->GetChildCount() > 0) {
        if (auto* first = dynamic_cast<CSavedGraph*>(m_pGraphsFolder->GetChild(0))) {
            ShowSavedGraph(first);
        }
    }
    FillPlotLists(false);
    m_services.frame->SetFileNameText(text);
    return true;
}
