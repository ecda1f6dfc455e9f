#include "document/QuarlintDoc.h"

#include "document/DocumentProjectFile.h"
#include "document/MainFrameBase.h"
#include "format/DateTimeValue.h"
#include "platform/DebugOutput.h"

#include <filesystem>
#include <system_error>

void CQuarlintDoc::OnExit() {
    if (m_globals.closeAllowed) {
        // The logger keeps its power until the window has really closed: a close that the save
        // question cancels must leave it working.
        m_services.frame->PostClose();
    } else {
        ExitSequence();
    }
}

void CQuarlintDoc::ExitSequence() {
    m_globals.exitRequested = true;
    if (!m_session.IsConnected() || m_bRunning == 0) {
        m_globals.closeAllowed = true;
        m_services.frame->PostClose();
        return;
    }
    if (m_bProgressOpen == 0) {
        m_session.QueueStop();
        m_session.StartRequestQueue();
    }
}

void CQuarlintDoc::CloseIfExitRequested() {
    if (m_globals.exitRequested) {
        m_globals.closeAllowed = true;
        m_services.frame->PostClose();
    }
}

bool CQuarlintDoc::QueryCloseMainWindow() {
    if (m_bCloseQuestionOpen) {
        return false;
    }
    if (!m_globals.closeAllowed) {
        ExitSequence();
        return false;
    }
    if (m_globals.unattendedExit) {
        KeepUnsavedDataForRecovery();
        return true;
    }
    m_bCloseQuestionOpen = true;
    const bool agreed = AgreeToLoseChanges();
    m_bCloseQuestionOpen = false;
    if (agreed) {
        return true;
    }
    if (m_globals.unattendedExit) {
        // The session ended while the question was open; its answer can no longer be waited for.
        KeepUnsavedDataForRecovery();
        return true;
    }
    // A later end of a run must not close the window the user chose to keep.
    m_globals.exitRequested = false;
    return false;
}

void CQuarlintDoc::RequestUnattendedExit(std::string recoveryFolder) {
    if (m_globals.unattendedExit) {
        if (m_exitDeadline) {
            m_exitDeadline->Finish();
        }
        return;
    }
    m_globals.unattendedExit = true;
    m_recoveryFolder = std::move(recoveryFolder);
    if (m_globals.closeAllowed) {
        m_services.frame->PostClose();
        return;
    }
    ExitSequence();
    m_exitDeadline = std::make_unique<CTimedSequence>(*m_services.clock);
    m_exitDeadline->SetWakeRequest(m_services.wake);
    m_exitDeadline->Pause(kUnattendedStopWaitMs)
        .Then([this] {
            if (m_bClosed) {
                return;
            }
            if (!m_globals.closeAllowed) {
                // The logger did not confirm the stop: the run ends here, with what has come.
                DebugOutput("The logger did not confirm the end of the run; the program ends without it.\n");
                OnExperimentEnded();
                m_globals.closeAllowed = true;
            }
            m_services.frame->PostClose();
        })
        .Start();
}

void CQuarlintDoc::KeepUnsavedDataForRecovery() {
    if (m_bDataChanged == 0) {
        return;
    }
    if (m_pDataRoot == nullptr || m_pDataRoot->GetChildCount() == 0) {
        // Only the view changed: there is no data to keep.
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(m_recoveryFolder, error);
    const std::filesystem::path folder(m_recoveryFolder);
    const std::string stem = "Quarlint " + FormatDateTimeDots(DateTimeNow());
    std::string name = stem + ".wqd";
    // Never over a file of the user's, not even one kept by an earlier end in the same second.
    for (int copy = 2; std::filesystem::exists(folder / name, error) && copy < 1000; ++copy) {
        name = stem + " (" + std::to_string(copy) + ").wqd";
    }
    const std::string prefix = (folder / "").string();
    if (const Status written = WriteProjectFile(prefix, name, *this); written) {
        m_bDataChanged = 0;
        DebugPrintf("The unsaved data was kept in %s%s\n", prefix.c_str(), name.c_str());
    } else {
        DebugPrintf("Can't keep the unsaved data in %s%s: %s\n", prefix.c_str(), name.c_str(),
                    written.error().c_str());
    }
}
