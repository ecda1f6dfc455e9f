// The link's receive hooks of a download and of the set-up echo; the download's are the download
// receiver's.
#include "logger/LoggerLink.h"

#include "logger/LinkGuard.h"
#include "logger/SetupEcho.h"

void CLoggerLink::OnDownloadBlockStatus() {
    m_download.OnBlockStatus();
}

void CLoggerLink::ReceiveDownloadBlock() {
    m_download.ReceiveBlock();
}

void CLoggerLink::StartBuiltInDownload(std::span<const std::uint8_t> wordCount) {
    m_download.StartBuiltIn(wordCount);
}

void CLoggerLink::ReceiveBuiltInChunk() {
    m_download.ReceiveChunk();
}

void CLoggerLink::ResetDownloadCounters() {
    m_download.ResetDownloadCounters();
}

void CLoggerLink::ResetTransferFields() {
    m_download.ResetTransferFields();
}

void CLoggerLink::ReceiveWatchdog() {
    RunLinkOperation("Download watchdog", [&] { m_download.Watchdog(); });
}

void CLoggerLink::DecodeSampleBlock(std::span<const std::uint8_t> block) {
    // The stored samples end where the logger's count does: nothing is to be stopped.
    DecodeSamples(block, true);
}

void CLoggerLink::DecodeSamples(std::span<const std::uint8_t> bytes, bool noStop) {
    std::span<const std::uint8_t> rest = bytes;
    while (!rest.empty()) {
        const std::int32_t taken = DecodeSampleWords(rest, noStop, true);
        // Nothing taken: the count is complete, or what is left holds less than a whole sample.
        if (taken <= 0) {
            break;
        }
        rest = rest.subspan(static_cast<std::size_t>(taken));
    }
}

void CLoggerLink::OnSetupEcho() {
    if (!SetupEchoConfirms(m_queue.CurrentRequest(), GetStatus())) {
        return;
    }
    m_queue.MarkReplyReceived();
    if (m_notices.Host().IsPreview()) {
        m_notices.Host().StartRunChecked();
    }
}

void CLoggerLink::PrepareDownload() {
    m_download.PrepareDownload();
}
