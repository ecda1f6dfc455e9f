#pragma once

#include "logger/LinkHost.h"

#include <string>

// What the link tells its document: the host that hears the link's notices (one that does nothing
// until the document names itself) and the link's own status-bar text. The link's collaborators
// share it. UI thread only.
class CLinkNotices {
public:
    // The host must outlive the link.
    void SetHost(ILinkHost& host) { m_host = &host; }
    [[nodiscard]] ILinkHost& Host() const;

    [[nodiscard]] const std::string& StatusText() const { return m_statusText; }
    // Keeps the text for the status bar without showing it.
    void SetStatusText(std::string text) { m_statusText = std::move(text); }
    // Keeps the text and shows it at once.
    void ShowStatusText(std::string text);
    // Shows the text kept.
    void ShowKeptStatusText() const { Host().SetStatusText(m_statusText); }

private:
    ILinkHost* m_host = nullptr;
    std::string m_statusText;
};
