#pragma once

#include "logger/LoggerRequest.h"
#include "logger/RateRecord.h"
#include "logger/RequestPlan.h"
#include "logger/RequestQueue.h"
#include "platform/HandheldModelQuery.h"
#include "platform/WallClock.h"
#include "settings/ExperimentSetup.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

class CLinkNotices;
class CLoggerSearch;
class CResponseParser;
class CSensorTypeTable;
class CSensorsDefinitionFile;
class CSerialPort;
struct RunState;
struct StatusInfo;

// The link's records and services that the requests read and write. Each must outlive the requests.
struct RequestsContext {
    CSerialPort& port;
    CRequestQueue& queue;
    const CLoggerSearch& search; // nothing is sent before the logger answered
    CResponseParser& parser;     // the stop burst sends the parser back to the start
    StatusInfo& status;          // the dialect, model, rate, averaging and A/D correction in effect
    RunState& run;               // the busy, run-pending, stop and selective-download marks
    CLinkNotices& notices;
    const CSensorTypeTable& sensorTypes;
    const CSensorsDefinitionFile& userSensors;
    const IWallClock& wallClock; // the local time the external set-up frame carries
    HandheldModelFlags model;
    std::function<void()> prepareDownload; // the first attempt of a download (the link's hook)
};

// Everything the program asks of the logger but the search's identify frames: the Queue...
// operations that fill the request queue, timer 3's tick that works it off (the head is sent up to 7
// times until the logger answers and dropped on the 8th tick, with the request's status text in the
// status bar), the sender of each attempt in either dialect, the status query and its timer, the
// experiment chooser and the averaging dialog, and the built-in logger's rate record in effect.
// Each sender writes its whole frame in one write, and nothing before the logger answered. UI thread
// only.
class CLoggerRequests final : private IRequestDispatch {
public:
    explicit CLoggerRequests(RequestsContext context);
    CLoggerRequests(const CLoggerRequests&) = delete;
    CLoggerRequests& operator=(const CLoggerRequests&) = delete;

    // Each appends one request; the caller then starts the queue.
    void QueueRun();
    void QueueRequest2();
    void QueueSetup(const ExperimentSetup& setup);
    void QueueDownload();
    void QueueStop();
    void QueueClearMemory();
    void QueueGetExperimentCount();
    void QueueSelectiveDownload(std::uint8_t experimentNumber);
    void QueueSetAutoDetect(int flag);
    void QueueGetTimingParameters();
    void QueueSetTimingParameters(const std::array<std::uint8_t, 4>& parameters);
    void QueueTimingRun();
    void QueueGetLiveValues();
    void QueueGetAveraging();
    void QueueSetAveraging();
    void QueueManualSample();
    void QueueSetBuiltInAutoDetect(int flag);
    void QueueUserSensorUpdates();
    void StartRequestQueue();
    void ProcessRequestQueue();

    void SelectExperimentToDownload();
    void EditAveraging();
    void SendStatusRequest();
    void StartStatusTimer();
    void StopStatusTimer();

    // One whole frame, only while connected; false when nothing went out.
    bool SendBytes(std::span<const std::uint8_t> frame);

    void SelectRateRecord(std::uint8_t mode, std::uint16_t count, std::uint16_t reload);
    [[nodiscard]] const RateRecord& CurrentRate() const { return m_currentRate; }

private:
    // The queue's calls on a tick.
    void DispatchRequest(const LoggerRequest& request, std::uint8_t attempt) override;
    void ShowStatusText() override;
    void OnRequestTimedOut(const LoggerRequest& current) override;
    void RunSender(const RequestAttemptPlan& plan, const LoggerRequest& request);

    [[nodiscard]] bool IsConnected() const;
    // The external set-up frame with the local time; false also when a value is out of range.
    bool SendSetup(const LoggerRequest& request);
    // The built-in set-up frame; its rate record becomes current and the settings keep the set-up.
    bool SendBuiltInSetup(const LoggerRequest& request);
    // The external stop burst: the stop frame written kExternalStopRepeats times, each write a frame
    // of its own; the parser then waits for a fresh reply.
    bool SendStop(std::span<const std::uint8_t> stopFrame);
    // The definition of user-defined sensor index with its logger coefficients.
    bool SendUserSensor(std::uint8_t index);

    RequestsContext m_context;
    RateRecord m_currentRate;
    std::int32_t m_statusTimerActive = 0;
};
