#pragma once

#include "logger/LoggerPower.h"
#include "platform/Clock.h"
#include "platform/GpoDriver.h"
#include "platform/HandheldModelQuery.h"

#include <cstdint>
#include <string>

class CAppSettings;
class CLinkNotices;
class CSerialPort;

// Where the search for the logger stands.
enum class ConnectionState : std::uint8_t {
    SearchFailed,     // the port did not open or nothing answered: close and power-cycle at the next tick
    ExternalAnswered, // the external logger echoed the identify command
    ProbingExternal,  // identify frames go out at 19200 baud
    ProbingBuiltIn,   // identify frames go out at 57600 baud
    BuiltInAnswered,  // the built-in logger sent its info block
};

// The search for the logger and the power cycle that restarts a logger that doesn't answer: the
// identify frame goes out every 100 ms, 15 times, then the port closes, "Reset..." shows and the
// logger's power is cycled before the port opens again, for as long as nothing answers. The first
// answer makes the link connected for good. Ticks never block: the power cycle is a timed state moved
// on by the clock. UI thread only.
class CLoggerSearch {
public:
    static constexpr int kMaxIdentifyAttempts = 15;

    CLoggerSearch(CSerialPort& port, IGpoDriver& gpo, const IClock& clock, CLinkNotices& notices,
                  CAppSettings& settings, HandheldModelFlags model);
    CLoggerSearch(const CLoggerSearch&) = delete;
    CLoggerSearch& operator=(const CLoggerSearch&) = delete;

    // A new search: no attempts yet, and on the handheld the built-in probing state. True when the
    // port may open now; while a power cycle runs or is due, its end reopens the port instead.
    [[nodiscard]] bool Begin();
    // Closes the port and sets the probing state of the dialect in use.
    void EnterProbing();
    // Opens the port for a new search, at 57600 baud on the handheld, on the device that discovery or
    // the settings' port name gives; a failure to open shows as SearchFailed, and the failed search's
    // report ("Reset...") is followed by a status text that names the device and why it did not open
    // or was refused.
    void OpenPort();
    // The connection state machine, every 100 ms while IsDetecting().
    void ConnectionTick();
    // Every 100 ms: starts a requested power cycle and moves it on. True when the cycle just ended and
    // the port must be opened again.
    [[nodiscard]] bool PowerCycleTick();

    // The logger of the dialect answered; the next tick reports it ready.
    void LoggerAnswered(bool builtIn);
    // The logger counts as found from now on; never undone.
    void MarkConnected() { m_connected = 1; }
    // Asks for a power cycle of the logger at the next tick, after which the port opens again (the
    // user's "Reset Logger").
    void RequestReset() { m_resetRequested = 1; }

    [[nodiscard]] ConnectionState State() const { return m_state; }
    [[nodiscard]] bool IsConnected() const { return m_connected != 0; }
    [[nodiscard]] bool IsDetecting() const { return m_detecting != 0; }
    // True while a power cycle runs; no other link work may reach the logger then.
    [[nodiscard]] bool IsPowerCycling() const { return m_power.IsCycling(); }
    // 1 once the built-in logger answered and its default live set-up was sent.
    [[nodiscard]] std::int32_t LiveSetupStage() const { return m_liveSetupStage; }
    // 2 once the first identification that followed has sent the live set-up again.
    void SetLiveSetupStage(std::int32_t stage) { m_liveSetupStage = stage; }
    [[nodiscard]] CLoggerPower& Power() { return m_power; }

private:
    void SendIdentifyFrame();
    void RecordLoggerFound();

    CSerialPort& m_port;
    CLoggerPower m_power;
    CLinkNotices& m_notices;
    CAppSettings& m_settings;
    HandheldModelFlags m_model;

    ConnectionState m_state = ConnectionState::SearchFailed;
    std::int32_t m_connected = 0;
    std::int32_t m_connectAttempts = 0;
    std::int32_t m_detecting = 0;
    std::int32_t m_resetRequested = 0;
    std::int32_t m_liveSetupStage = 0;
    std::string m_portNotice; // why this search's port did not open; empty when it opened
};
