// The defaults of the link's receive hooks. Each keeps the parser in step and otherwise does nothing
// until the code that serves it (status decoding, run and download handling) takes its place.
#include "logger/LoggerLink.h"

void CLoggerLink::RefreshSensorTables() {}
void CLoggerLink::StartRunFromStatus() {}
void CLoggerLink::OnDownloadBlockStatus() {}

void CLoggerLink::ReceiveDownloadBlock() {
    SkipReceivedBytes(m_expectedBytes);
    SetParser(kExternalStart, 1);
}

void CLoggerLink::HandleSlowRunFrame(std::span<const std::uint8_t>) {}
void CLoggerLink::HandleFastRunFrame(std::span<const std::uint8_t>) {}
void CLoggerLink::HandleTimingResult(std::span<const std::uint8_t>) {}
void CLoggerLink::UpdateLiveValues(std::span<const std::uint8_t>) {}
void CLoggerLink::ParseBuiltInIdentify(std::span<const std::uint8_t>) {}
void CLoggerLink::HandleBuiltInDataFrame(std::span<const std::uint8_t>) {}
int CLoggerLink::AppendFrameValues(std::span<const double>, int) {
    return 0;
}
void CLoggerLink::HandleBuiltInTimingResult(std::span<const std::uint8_t>) {}
void CLoggerLink::StartBuiltInDownload(std::span<const std::uint8_t>) {}

void CLoggerLink::ReceiveBuiltInChunk() {
    SkipReceivedBytes(static_cast<int>(GetReceivedCount()));
    SetParser(kBuiltInStart, 1);
}

void CLoggerLink::EndBuiltInRun() {}
void CLoggerLink::ResetDownloadCounters() {}
void CLoggerLink::ResetTransferFields() {}

void CLoggerLink::PrepareDownload() {
    m_downloading = 1;
    m_stopSent = 0;
}
