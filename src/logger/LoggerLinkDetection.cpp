/*
 * Searches for a logger on the port and power-cycles it when the search fails. StartDetection
 * clears the receive and transfer state and opens the port, after which ConnectionTick sends
 * identify frames until the connection state reports an answer or the attempts run out. A failure
 * raises m_resetRequested, which ResetTick turns into a power cycle that ends by reopening the
 * port and so starts the search again. m_detecting gates the search ticks, and m_connectionState
 * carries the outcome between the steps. A separate timer pair controls the periodic status
 * request.
 */
#include "logger/BuiltInFrames.h"
#include "logger/ExternalFrames.h"
#include "logger/LinkGuard.h"
#include "logger/LoggerLink.h"

#include "platform/DebugOutput.h"
#include "platform/PlatformHelpers.h"

namespace {

constexpr std::uint32_t kBuiltInBaudRate = 57600;

} // namespace

void CLoggerLink::StartDetection(ILinkHost& document) {
    RunLinkOperation("Logger search", [&] {
        m_pDocument = &document;
        m_ringRead = 0;
        m_ringWrite = 0;
        m_connectAttempts = 0;
        m_stopSent = 0;
        m_frameLength = 0;
        m_lastFrameSum = 0;
        m_parserPausedUntilMs = 0;
        ResetTransferFields();
        m_experimentCount = -1;
        if (IsOnHandheld()) {
            SetParser(kBuiltInStart, 1);
            m_connectionState = kProbingBuiltIn;
        } else {
            SetParser(kExternalStart, 1);
        }
        // A power cycle under way, or one the failed search has just announced, reopens the port when
        // it is over; opening it now would talk to a logger without power.
        if (!m_power.IsCycling() && m_resetRequested == 0) {
            ReopenPort();
        }
    });
}

void CLoggerLink::ReopenPort() {
    m_port->Connect(false);
    // Set before OpenPort, which may replace it with kSearchFailed; the other order would hide a
    // port that did not open.
    m_connectionState = IsOnHandheld() ? kProbingBuiltIn : kProbingExternal;
    OpenPort();
}

bool CLoggerLink::OpenPort() {
    m_power.SetGpoLine8(0);
    m_busy = 0;
    m_status.m_builtInDialect = 0;
    m_status.m_builtInRunning = 0;
    m_detecting = 0;
    m_port->Connect(false);
    if (IsOnHandheld()) {
        m_port->SetBaudRate(kBuiltInBaudRate);
    }
    const bool opened = m_port->Connect(true);
    DebugPrintf("Logger port %s %s at %u baud\n", m_port->GetDevice().c_str(),
                opened ? "opened" : "did not open", m_port->GetBaudRate());
    // A port that did not open still arms detection below and returns true. The failure is handled
    // by the next ConnectionTick, which finds kSearchFailed and asks for the power cycle.
    if (!opened) {
        m_connectionState = kSearchFailed;
    }
    m_connectAttempts = 0;
    m_detecting = 1;
    return true;
}

void CLoggerLink::ConnectionTick() {
    RunLinkOperation("Logger search", [&] {
        if (m_detecting == 0) {
            return;
        }
        // Clearing m_detecting makes later ticks return at once, so the steps for a found logger
        // run once per search.
        if (m_connectionState == kExternalAnswered || m_connectionState == kBuiltInAnswered) {
            m_detecting = 0;
            RecordLoggerFound();
            m_connected = 1;
            m_statusText = "Logger ready.";
            DebugOutput("Logger answered the search\n");
            Host().SetStatusText(m_statusText);
            if (IsOnHandheld()) {
                Host().SendLiveSetup(false);
                m_liveSetupStage = 1;
            }
            return;
        }
        if (m_connectionState == kSearchFailed) {
            m_detecting = 0;
            m_port->Connect(false);
            m_connectAttempts = 0;
            DebugOutput("Logger search failed; the logger is power-cycled\n");
            Host().SetStatusText("Reset...");
            m_resetRequested = 1;
            return;
        }
        // The count rises before the test, so kMaxIdentifyAttempts frames go out, one per tick.
        // The tick after the last one marks the search failed, and the one after that requests the
        // reset.
        ++m_connectAttempts;
        if (m_connectAttempts <= kMaxIdentifyAttempts) {
            SendIdentifyFrame();
        } else {
            m_port->Connect(false);
            m_connectAttempts = 0;
            m_connectionState = kSearchFailed;
        }
    });
}

void CLoggerLink::SendIdentifyFrame() {
    WriteFrame(IsOnHandheld() ? BuiltInIdentifyFrame(IsHandheldModel3())
                              : ExternalFrame(ExternalCommand::Identify));
}

void CLoggerLink::ResetTick() {
    RunLinkOperation("Logger reset", [&] {
        if (m_resetRequested != 0) {
            // Cleared before the cycle begins, so that later ticks continue this cycle instead of
            // beginning another.
            m_resetRequested = 0;
            Host().BeginWaitCursor();
            m_power.BeginPowerCycle(IsOnHandheld());
        } else if (m_power.IsCycling()) {
            m_power.ContinuePowerCycle();
        } else {
            return;
        }
        // Reached after both beginning and continuing, so a cycle that is already over after its
        // first step also restores the cursor and reopens the port.
        if (!m_power.IsCycling()) {
            Host().EndWaitCursor();
            ReopenPort();
        }
    });
}

void CLoggerLink::StartStatusTimer() {
    // The flag is set only if the host did start the timer, so a refused start can be tried again
    // and a running timer is not started twice.
    if (m_statusTimerActive == 0 && Host().StartStatusTimer()) {
        m_statusTimerActive = 1;
    }
}

void CLoggerLink::StopStatusTimer() {
    if (m_statusTimerActive != 0) {
        Host().StopStatusTimer();
        m_statusTimerActive = 0;
    }
}

void CLoggerLink::OnStatusTimer() {
    RunLinkOperation("Logger status query", [&] { SendStatusRequest(); });
}
