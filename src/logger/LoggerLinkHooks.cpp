// The defaults of the link's receive hooks. Each keeps the parser in step and otherwise does nothing
// until the code that serves it (run, download and identification handling) takes its place.
#include "logger/LoggerLink.h"

#include "logger/SetupEcho.h"

void CLoggerLink::OnDownloadBlockStatus() {}

void CLoggerLink::ReceiveDownloadBlock() {
    m_ring.Skip(m_parser.ExpectedBytes());
    m_parser.SetState(ParserState::ExternalHeader, 1);
}

void CLoggerLink::StartBuiltInDownload(std::span<const std::uint8_t>) {}

void CLoggerLink::ReceiveBuiltInChunk() {
    m_ring.Skip(static_cast<int>(m_ring.Count()));
    m_parser.SetState(ParserState::BuiltInHeader, 1);
}

void CLoggerLink::ResetDownloadCounters() {}
void CLoggerLink::ResetTransferFields() {}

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
    m_run.m_downloading = 1;
    m_run.m_stopSent = 0;
}
