// The link's construction and wiring, and the entry points of the main view's timers.
#include "logger/LoggerLink.h"

#include "logger/HexDump.h"
#include "logger/LinkGuard.h"
#include "platform/DebugOutput.h"
#include "settings/AppSettings.h"

// Members are built in the order the header declares them, whatever the order written here, and
// the collaborators take references to one another. A member read during construction must
// therefore be declared before its reader: m_port before m_search, which dereferences it, and
// m_decoder before those that take its status. The lambdas and *this reach the whole link while
// later members don't exist yet, so a collaborator's constructor may keep them but must not call
// them.
CLoggerLink::CLoggerLink(LinkServices services)
    : m_settings(services.settings), m_model(services.model), m_bridge(services.bridge),
      m_port(std::move(services.port)), m_sensorTypes(SensorTablePreferencesFrom(services.settings)),
      m_calibration(services.appFolder + CSensorCalibrationFile::kFileName),
      m_userSensors(services.appFolder + CSensorsDefinitionFile::kFileName), m_decoder(m_notices),
      m_search(*m_port, services.gpo, services.clock, m_notices, m_settings, m_model),
      m_parser(m_ring,
               ParserContext{
                   .status = m_decoder.Status(),
                   .run = m_run,
                   .queue = m_queue,
                   .notices = m_notices,
                   .clock = services.clock,
                   .wallClock = services.wallClock,
                   .model = m_model,
               },
               *this),
      m_requests(RequestsContext{
          .port = *m_port,
          .queue = m_queue,
          .search = m_search,
          .parser = m_parser,
          .status = m_decoder.Status(),
          .run = m_run,
          .notices = m_notices,
          .sensorTypes = m_sensorTypes,
          .userSensors = m_userSensors,
          .wallClock = services.wallClock,
          .model = m_model,
          .prepareDownload = [this] { PrepareDownload(); },
      }),
      m_conversions(m_decoder.Status(), m_run, m_decoder.Tables(), m_calibration, m_settings),
      m_sensorTableRefresh(SensorTableRefreshContext{
          .types = m_sensorTypes,
          .calibration = m_calibration,
          .userSensors = m_userSensors,
          .tables = m_decoder.Tables(),
          .status = m_decoder.Status(),
          .settings = m_settings,
          .notices = m_notices,
      }),
      m_identification(IdentificationContext{
          .status = m_decoder.Status(),
          .types = m_sensorTypes,
          .sensorTables = m_sensorTableRefresh,
          .notices = m_notices,
          .requests = m_requests,
          .search = m_search,
      }),
      m_recorder(RunRecorderContext{
          .status = m_decoder.Status(),
          .run = m_run,
          .parser = m_parser,
          .queue = m_queue,
          .notices = m_notices,
          .sensorTypes = m_sensorTypes,
          .conversions = m_conversions,
          .settings = m_settings,
          .clock = services.clock,
          .model = m_model,
          .movingAverage = services.movingAverage,
      }),
      m_download(DownloadContext{
          .status = m_decoder.Status(),
          .run = m_run,
          .ring = m_ring,
          .parser = m_parser,
          .notices = m_notices,
          .recorder = m_recorder,
          .clock = services.clock,
          .model = m_model,
          .send = [this](std::span<const std::uint8_t> bytes) { return m_requests.SendBytes(bytes); },
          .collectSelectedQuantities = [this] { return CollectSelectedQuantities(); },
          .sensorTypeCount = [this] { return GetSensorTypeCount(); },
          .decodeSampleBlock = [this](std::span<const std::uint8_t> block) { DecodeSampleBlock(block); },
          .reportEventLog = {},
          .eventLogHeading = {},
      }) {
    // Starting timing values for the built-in logger only; with the external one the status keeps
    // its own initial values.
    if (m_model.onHandheld) {
        m_decoder.Status().m_timingParams = {0, 1, 30, 10};
    }
}

// The port is closed here and not left to its own destructor, which would run after this body: the
// line has to be free before the bridge service is told to take it back.
CLoggerLink::~CLoggerLink() {
    m_port->Close();
    if (m_bridgeWasActive != 0) {
        m_bridge.Notify(true);
    }
}

// A file that fails to load is reported and the work goes on, so the sensor tables are filled in
// either case.
void CLoggerLink::LoadSensorFiles() {
    if (const auto loaded = m_calibration.LoadCalibration(); !loaded) {
        DebugOutput(loaded.error() + "\n");
    }
    if (const auto loaded = m_userSensors.LoadUserSensors(); !loaded) {
        DebugOutput(loaded.error() + "\n");
    }
    // Set even after a failed load, so each later refresh tries the calibration file again.
    m_sensorFilesLoaded = true;
    // The calibration file was just read; the first refresh need not read it again.
    m_sensorTableRefresh.RefreshSensorTables(false);
    m_sensorTableRefresh.LoadSensorDefinitions(false);
}

void CLoggerLink::RefreshSensorTables() {
    m_sensorTableRefresh.RefreshSensorTables(m_sensorFilesLoaded);
}

void CLoggerLink::LoadSensorDefinitions() {
    m_sensorTableRefresh.LoadSensorDefinitions(m_sensorFilesLoaded);
}

void CLoggerLink::ParseBuiltInIdentify(std::span<const std::uint8_t> body) {
    m_identification.ParseBuiltInIdentify(body);
}

// The host is set first, so notices raised by the following steps reach the new document. The ring
// is emptied before the parser restarts; otherwise the tail of an old reply would be read as the
// start of a new one.
void CLoggerLink::StartDetection(ILinkHost& document) {
    RunLinkOperation("Logger search", [&] {
        m_notices.SetHost(document);
        m_ring.Clear();
        m_run.m_stopSent = 0;
        ResetTransferFields();
        m_decoder.Status().m_experimentCount = -1;
        m_parser.Restart(m_model.onHandheld);
        // A power cycle under way, or one the failed search has just announced, reopens the port when
        // it is over; opening it now would talk to a logger without power.
        if (m_search.Begin()) {
            ReopenPort();
        }
    });
}

// Probing is entered before the port is opened because a failed opening sets SearchFailed; in the
// other order probing would overwrite that failure.
void CLoggerLink::ReopenPort() {
    m_search.EnterProbing();
    OpenPort();
}

bool CLoggerLink::OpenPort() {
    m_search.Power().SetGpoLine8(0);
    // What the last opening learnt of the logger no longer holds.
    m_run.m_busy = 0;
    // While this is 0, ConversionState reports builtInDialect as false to the reading converter.
    m_decoder.Status().m_builtInDialect = 0;
    m_decoder.Status().m_builtInRunning = 0;
    m_search.OpenPort();
    return true;
}

void CLoggerLink::ConnectionTick() {
    RunLinkOperation("Logger search", [&] { m_search.ConnectionTick(); });
}

void CLoggerLink::ResetTick() {
    RunLinkOperation("Logger reset", [&] {
        // True means the power cycle is over; this is the reopening that StartDetection leaves out
        // when Begin returns false.
        if (m_search.PowerCycleTick()) {
            ReopenPort();
        }
    });
}

void CLoggerLink::OnStatusTimer() {
    RunLinkOperation("Logger status query", [&] { m_requests.SendStatusRequest(); });
}

void CLoggerLink::PollPort() {
    RunLinkOperation("Logger receive", [&] {
        if (!m_port->IsOpen()) {
            return;
        }
        // Taken before the ring is filled: a ring that is already full receives 0 bytes, and
        // without the room == 0 test below the parser would not run to drain it.
        const std::uint32_t room = m_ring.Room();
        const std::uint32_t received = m_ring.FillFrom(*m_port);
        // The recorder hears the count at every poll of an open port, zero included, and before
        // the new bytes are parsed.
        m_recorder.OnReceived(received);
        // Replies that came during the pause after a run's end wait in the ring; they are parsed as
        // soon as it is over, not only when the next bytes come.
        if (received > 0 || room == 0 || m_parser.IsPauseOver()) {
            m_parser.Dispatch();
        }
    });
}

void CLoggerLink::ProcessRequestQueue() {
    RunLinkOperation("Logger request queue", [&] { m_requests.ProcessRequestQueue(); });
}

std::string CLoggerLink::HexDump(std::span<const std::uint8_t> bytes) {
    // The leading :: is needed: without it the name finds this member again and the call never
    // ends.
    return ::HexDump(bytes);
}

std::int16_t CLoggerLink::GetRateCode() const {
    // The status keeps the reported code untouched, so it shows again as soon as m_fastRun is
    // cleared.
    return m_run.m_fastRun != 0 ? std::int16_t{6} : GetStatus().m_rateCode;
}

std::int16_t CLoggerLink::GetExperimentIndex() const {
    // The built-in logger's counter lives in the run record, set through
    // SetBuiltInExperimentIndex; the external logger's index comes with its status.
    return m_model.onHandheld ? static_cast<std::int16_t>(m_run.m_builtInExperimentIndex)
                              : GetStatus().m_experimentIndex;
}

void CLoggerLink::DecodeShortStatus(std::span<const std::uint8_t> body) {
    m_decoder.DecodeShortStatus(body);
}

void CLoggerLink::DecodeLongStatus(std::span<const std::uint8_t> body) {
    // The request carries no value of its own: it sends the averaging value found in the status
    // when it goes out, so the decoding has to come first.
    if (m_decoder.DecodeLongStatus(body)) {
        QueueSetAveraging();
        StartRequestQueue();
    }
}

// The document's sensor types are refreshed only when the decoder says its tables were rebuilt.
// The call goes through Hooks() and not straight to this class, so a handler placed between parser
// and link sees it too.
void CLoggerLink::BuildSensorTables() {
    if (m_decoder.RebuildTables()) {
        Hooks().RefreshSensorTables();
    }
}

// A block the decoder rejects doesn't count as an answer, and the search goes on. After a good one
// the status already holds the new information when the tables are rebuilt from it.
void CLoggerLink::ApplyBuiltInLoggerInfo(std::span<const std::uint8_t> body) {
    if (m_decoder.DecodeBuiltInInfo(body)) {
        m_search.LoggerAnswered(true);
        BuildSensorTables();
    }
}

void CLoggerLink::OnExternalLoggerAnswered() {
    // The argument tells the dialects apart: false here for the external logger, true in
    // ApplyBuiltInLoggerInfo.
    m_search.LoggerAnswered(false);
}
