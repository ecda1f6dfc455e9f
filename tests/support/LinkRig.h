#pragma once

#include "document/LinkTimerWork.h"
#include "logger/LoggerLink.h"
#include "settings/AppSettings.h"
#include "support/FakeClock.h"
#include "support/FakeLinkHost.h"
#include "support/FakeSerialPort.h"
#include "support/FakeWallClock.h"
#include "support/HandheldModel.h"
#include "support/RecordingGpo.h"
#include "support/TempDir.h"
#include "support/TestLinkServices.h"

#include <memory>
#include <optional>
#include <string>

// A logger link on a fake port, fake output lines and fake clocks, with the handheld model set and
// detected for the rig's life. It costs next to nothing to build: the settings object is the rig's
// own, in memory, and nothing is read from or written to disk, but the settings file when the rig
// is asked for one.
class LinkRig {
public:
    enum class Settings { InMemory, InFile };

    explicit LinkRig(std::optional<std::string> handheldModel = std::nullopt,
                     Settings kept = Settings::InMemory)
        : model(std::move(handheldModel)),
          m_home(kept == Settings::InFile ? std::make_unique<TempDir>() : nullptr),
          settings(m_home ? m_home->File("QuarlintSettings") : std::string{}) {
        auto fake = std::make_unique<FakeSerialPort>(clock);
        port = fake.get();
        link = std::make_unique<CLoggerLink>(
            TestLinkServices(clock, gpo, std::move(fake), settings, model.Flags(), wallClock));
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
    // The settings file of a rig that keeps one.
    [[nodiscard]] std::string SettingsFile() const { return settings.m_settingsPath; }

    ScopedHandheldModel model;

private:
    std::unique_ptr<TempDir> m_home;

public:
    CAppSettings settings;
    FakeClock clock{0};
    FakeWallClock wallClock{
        {.year = 2025, .month = 3, .day = 9, .hour = 14, .minute = 5, .second = 30, .weekday = 0}};
    RecordingGpo gpo{clock};
    FakeLinkHost host;
    FakeSerialPort* port = nullptr;
    std::unique_ptr<CLoggerLink> link;
};
