#include "logger/LinkNotices.h"

namespace {

// Stands in for the document before one names itself.
class CNoHost final : public ILinkHost {
public:
    void SetStatusText(const std::string&) override {}
};

} // namespace

ILinkHost& CLinkNotices::Host() const {
    static CNoHost noHost;
    return m_host != nullptr ? *m_host : noHost;
}

void CLinkNotices::ShowStatusText(std::string text) {
    m_statusText = std::move(text);
    ShowKeptStatusText();
}
