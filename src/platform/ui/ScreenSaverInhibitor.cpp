#include "platform/ui/ScreenSaverInhibitor.h"

#include "platform/DebugOutput.h"

#include <QDBusMessage>
#include <QDBusReply>

namespace {
const char* const kService = "org.freedesktop.ScreenSaver";
const char* const kPath = "/org/freedesktop/ScreenSaver";
const char* const kInterface = "org.freedesktop.ScreenSaver";
// The screen saver answers at once or not at all; the window must not wait long for it.
constexpr int kCallTimeoutMs = 1000;
} // namespace

CScreenSaverInhibitor::CScreenSaverInhibitor(QDBusConnection bus) : m_bus(std::move(bus)) {}

CScreenSaverInhibitor::~CScreenSaverInhibitor() {
    AllowDisplayOff();
}

void CScreenSaverInhibitor::ReportOnce(const char* what) {
    if (!m_reported) {
        m_reported = true;
        DebugPrintf("%s: the display is not kept lit during a run.\n", what);
    }
}

void CScreenSaverInhibitor::KeepDisplayLit() {
    if (m_cookie) {
        return;
    }
    if (!m_bus.isConnected()) {
        ReportOnce("No session bus");
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Inhibit");
    call << QString("Quarlint") << QString("An experiment is running");
    const QDBusReply<std::uint32_t> reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (!reply.isValid()) {
        ReportOnce(qPrintable("No screen saver to ask (" + reply.error().message() + ")"));
        return;
    }
    m_cookie = reply.value();
}

void CScreenSaverInhibitor::AllowDisplayOff() {
    if (!m_cookie) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "UnInhibit");
    call << *m_cookie;
    m_cookie.reset();
    // The inhibit ends with our connection to the bus too, so a lost answer leaves nothing held.
    m_bus.call(call, QDBus::NoBlock);
}
