/*
 * Finds the logger with a state machine that two periodic ticks move on. OpenPort arms detection,
 * and ConnectionTick then sends identify frames until LoggerAnswered changes the state or the
 * attempts run out. A failed search passes through SearchFailed, where the port closes, the reason
 * is shown and a reset is requested. PowerCycleTick works that request off and returns true in the
 * one tick in which the cycle ends, so that the caller can open the port again. The ticks work
 * together only through the state, the detecting mark and the reset request.
 */
#include "logger/LoggerSearch.h"

#include "logger/BuiltInFrames.h"
#include "logger/ExternalFrames.h"
#include "logger/LinkNotices.h"
#include "logger/SerialPort.h"
#include "platform/DebugOutput.h"
#include "settings/AppSettings.h"

namespace {

constexpr std::uint32_t kBuiltInBaudRate = 57600;

} // namespace

CLoggerSearch::CLoggerSearch(CSerialPort& port, IGpoDriver& gpo, const IClock& clock, CLinkNotices& notices,
                             CAppSettings& settings, HandheldModelFlags model)
    : m_port(port), m_power(gpo, clock), m_notices(notices), m_settings(settings), m_model(model) {}

bool CLoggerSearch::Begin() {
    m_connectAttempts = 0;
    if (m_model.onHandheld) {
        m_state = ConnectionState::ProbingBuiltIn;
    }
    // A reset that is requested but not yet begun blocks opening as well, since the next
    // PowerCycleTick would start the cycle under a port just opened.
    return !m_power.IsCycling() && m_resetRequested == 0;
}

void CLoggerSearch::EnterProbing() {
    m_port.Close();
    m_state = m_model.onHandheld ? ConnectionState::ProbingBuiltIn : ConnectionState::ProbingExternal;
}

// A successful open leaves m_state alone, so a probing state must be set beforehand. If
// SearchFailed were still standing, the next tick would close the new port again.
void CLoggerSearch::OpenPort() {
    m_detecting = 0;
    m_port.Close();
    if (m_model.onHandheld) {
        m_port.SetBaudRate(kBuiltInBaudRate);
    }
    const bool opened = m_port.Connect(SelectPortDevice(m_settings.m_portName));
    if (opened) {
        m_portNotice.clear();
        DebugPrintf("Logger port %s opened at %u baud\n", m_port.GetDevice().c_str(), m_port.GetBaudRate());
    } else {
        // Without the path and the reason in the status bar, a user without a logger sees nothing
        // but "Reset..." for ever.
        m_portNotice = "Logger port " + m_port.GetDevice() + (m_port.OpenWasRefused() ? " refused" : " did not open");
        if (!m_port.GetOpenError().empty()) {
            m_portNotice += ": " + m_port.GetOpenError();
        }
        DebugPrintf("%s (at %u baud)\n", m_portNotice.c_str(), m_port.GetBaudRate());
        m_state = ConnectionState::SearchFailed;
    }
    m_connectAttempts = 0;
    // Set after a failed open too: ConnectionTick returns at once while this is 0, so the failure
    // would never be reported or lead to the power cycle.
    m_detecting = 1;
}

void CLoggerSearch::ConnectionTick() {
    if (m_detecting == 0) {
        return;
    }
    if (m_state == ConnectionState::ExternalAnswered || m_state == ConnectionState::BuiltInAnswered) {
        // Clearing the mark makes this branch run once per search, although the answered state
        // stays.
        m_detecting = 0;
        RecordLoggerFound();
        MarkConnected();
        DebugOutput("Logger answered the search\n");
        m_notices.ShowStatusText("Logger ready.");
        if (m_model.onHandheld) {
            m_notices.Host().SendLiveSetup(false);
            m_liveSetupStage = 1;
        }
        return;
    }
    if (m_state == ConnectionState::SearchFailed) {
        m_detecting = 0;
        m_port.Close();
        m_connectAttempts = 0;
        DebugOutput("Logger search failed; the logger is power-cycled\n");
        m_notices.Host().SetStatusText("Reset...");
        // Shown after "Reset...", so that it stays in the status bar through the power cycle.
        if (!m_portNotice.empty()) {
            m_notices.Host().SetStatusText(m_portNotice);
            m_portNotice.clear();
        }
        m_resetRequested = 1;
        return;
    }
    ++m_connectAttempts;
    // Ticks 1 to 15 each send a frame, the 16th closes the port and the 17th reports the failure,
    // so the last frame still has a whole tick to be answered.
    if (m_connectAttempts <= kMaxIdentifyAttempts) {
        SendIdentifyFrame();
    } else {
        m_port.Close();
        m_connectAttempts = 0;
        m_state = ConnectionState::SearchFailed;
    }
}

bool CLoggerSearch::PowerCycleTick() {
    if (m_resetRequested != 0) {
        m_resetRequested = 0;
        m_notices.Host().BeginWaitCursor();
        m_power.BeginPowerCycle(m_model.onHandheld);
    } else if (m_power.IsCycling()) {
        m_power.ContinuePowerCycle();
    } else {
        return false;
    }
    // Tested after either step, so a cycle that is already over when BeginPowerCycle returns still
    // ends the wait cursor and is reported in the same tick.
    if (m_power.IsCycling()) {
        return false;
    }
    m_notices.Host().EndWaitCursor();
    return true;
}

void CLoggerSearch::LoggerAnswered(bool builtIn) {
    m_state = builtIn ? ConnectionState::BuiltInAnswered : ConnectionState::ExternalAnswered;
}

void CLoggerSearch::SendIdentifyFrame() {
    m_port.WriteFrame(m_model.onHandheld ? BuiltInIdentifyFrame(m_model.model3)
                                         : ExternalFrame(ExternalCommand::Identify));
}

void CLoggerSearch::RecordLoggerFound() {
    m_settings.m_bLoggerFound = 1;
    // A failed save is only logged; the mark stays set in memory and the search goes on.
    if (const Status saved = m_settings.SaveSettings(); !saved) {
        DebugPrintf("Settings not saved: %s\n", saved.error().c_str());
    }
}
