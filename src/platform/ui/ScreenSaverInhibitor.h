#pragma once

#include "platform/DisplayActivity.h"

#include <QDBusConnection>

#include <cstdint>
#include <optional>

// Keeps the display lit through the session's screen saver (org.freedesktop.ScreenSaver on the
// session bus): KeepDisplayLit takes an inhibit, once, and AllowDisplayOff gives it back, as does
// the destructor. Without a session bus or a screen-saver service nothing happens, and the debug
// output says so once. Calls are synchronous with a short time-out. UI thread only.
class CScreenSaverInhibitor final : public IDisplayActivity {
public:
    // bus: the session bus by default; a test passes a bus of its own.
    explicit CScreenSaverInhibitor(QDBusConnection bus = QDBusConnection::sessionBus());
    ~CScreenSaverInhibitor() override;
    CScreenSaverInhibitor(const CScreenSaverInhibitor&) = delete;
    CScreenSaverInhibitor& operator=(const CScreenSaverInhibitor&) = delete;

    void KeepDisplayLit() override;
    void AllowDisplayOff() override;

    [[nodiscard]] bool IsHeld() const { return m_cookie.has_value(); }

private:
    void ReportOnce(const char* what);

    QDBusConnection m_bus;
    std::optional<std::uint32_t> m_cookie;
    bool m_reported = false;
};
