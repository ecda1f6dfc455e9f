#include "logger/LoggerLink.h"

#include "platform/DebugOutput.h"
#include "platform/PlatformHelpers.h"
#include "settings/AppSettings.h"

namespace {

// Stands in for the document before StartDetection names one.
class CNoHost final : public ILinkHost {
public:
    void SetStatusText(const std::string&) override {}
};

} // namespace

CLoggerLink::CLoggerLink(const IClock& clock, IGpoDriver& gpo, std::unique_ptr<CSerialPort> port)
    : m_clock(clock), m_port(std::move(port)), m_power(gpo, clock), m_ring(kRingSize) {
    if (const auto loaded = m_calibration.LoadCalibration(); !loaded) {
        DebugOutput(loaded.error() + "\n");
    }
    if (const auto loaded = m_userSensors.LoadUserSensors(); !loaded) {
        DebugOutput(loaded.error() + "\n");
    }
    DetectHandheldModel();
    DateTimeSet(m_status.m_loggerClock, 0, 0, 0, 0, 0, 0);
    if (IsOnHandheld()) {
        m_status.m_timingParams = {0, 1, 30, 10};
    }
}

CLoggerLink::~CLoggerLink() {
    m_port->Connect(false);
    if (m_bridgeWasActive != 0) {
        m_bridge->Notify(true);
    }
}

ILinkHost& CLoggerLink::Host() const {
    static CNoHost noHost;
    return m_pDocument != nullptr ? *m_pDocument : noHost;
}

std::int16_t CLoggerLink::GetRateCode() const {
    return m_fastRun != 0 ? std::int16_t{6} : m_status.m_rateCode;
}

std::int16_t CLoggerLink::GetExperimentIndex() const {
    return IsOnHandheld() ? static_cast<std::int16_t>(m_builtInExperimentIndex) : m_status.m_experimentIndex;
}

void CLoggerLink::RecordLoggerFound() {
    CAppSettings& settings = AppSettings();
    settings.m_bLoggerFound = 1;
    if (const Status saved = settings.SaveSettings(); !saved) {
        DebugPrintf("Settings not saved: %s\n", saved.error().c_str());
    }
}

bool CLoggerLink::WriteFrame(std::span<const std::uint8_t> frame) {
    if (!m_port->IsOpen()) {
        return false;
    }
    const std::size_t written = m_port->WriteBytes(frame);
    if (written != frame.size()) {
        DebugPrintf("Logger port: %zu of %zu bytes of a frame written\n", written, frame.size());
        return false;
    }
    return true;
}
