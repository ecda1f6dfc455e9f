#pragma once

#include "document/LinkTimerWork.h"
#include "logger/LoggerLink.h"
#include "support/FakeClock.h"
#include "support/FakeLinkHost.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingGpo.h"
#include "support/ScopedAppSettings.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <memory>
#include <optional>
#include <string>

// A logger link (or a test's subclass of it) on a fake port, fake output lines and a fake clock,
// with a settings file of its own and the handheld model set before the link detects it.
template <class Link = CLoggerLink>
class LinkRig {
public:
    explicit LinkRig(std::optional<std::string> handheldModel = std::nullopt)
        : m_model("QUARLINT_HANDHELD_MODEL", std::move(handheldModel)),
          m_homeEnv("QUARLINT_HOME", m_home.Path().string()), settings(m_home.File("QuarlintSettings")) {
        auto fake = std::make_unique<FakeSerialPort>(clock);
        port = fake.get();
        link = std::make_unique<Link>(clock, gpo, std::move(fake));
    }

    // One tick of timer 2, 100 ms after the last.
    void Timer2() {
        clock.Advance(100);
        RunResetAndSearchTimer(*link);
    }
    // Hands the bytes to the link as the receive poll would.
    void Receive(std::span<const std::uint8_t> bytes) {
        port->Receive(bytes);
        link->PollPort();
    }
    [[nodiscard]] std::string SettingsFile() const { return m_home.File("QuarlintSettings"); }

private:
    ScopedEnv m_model;
    TempDir m_home;
    // The link reads and writes its calibration and user-sensor files there.
    ScopedEnv m_homeEnv;

public:
    ScopedAppSettings settings;
    FakeClock clock{0};
    RecordingGpo gpo{clock};
    FakeLinkHost host;
    FakeSerialPort* port = nullptr;
    std::unique_ptr<Link> link;
};
