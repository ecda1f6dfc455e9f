#include "sensors/DownloadProgressBase.h"

void CDownloadProgressBase::SetTotal(std::int32_t total) {
    m_total = total < 1 ? 1 : total;
    m_active = true;
    Show(0);
}

void CDownloadProgressBase::SetProgress(std::int32_t done) {
    if (!m_active) {
        return;
    }
    // In 64 bits: a large block count times 100 must not wrap into a negative percentage.
    Show(static_cast<std::int64_t>(done) * 100 / m_total);
}

void CDownloadProgressBase::Cancel() {
    m_active = false;
    if (m_cancelFlag != nullptr) {
        *m_cancelFlag = 1;
    }
}

void CDownloadProgressBase::Show(std::int64_t percent) {
    m_percent = percent;
    m_percentText = std::to_string(percent) + "%";
    ShowPercent(m_percent, m_percentText);
}
