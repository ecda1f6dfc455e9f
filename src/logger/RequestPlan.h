#pragma once

#include "logger/Frame.h"
#include "logger/LoggerRequest.h"

#include <cstdint>
#include <optional>
#include <string>

// What one attempt at the head request of the queue does, worked out from the request and the
// link's state without touching the port. The link carries it out: the sender writes only while the
// link is connected; the other effects happen either way.

// The sender the attempt runs.
enum class RequestSender : std::uint8_t {
    None,          // nothing is written on this attempt
    FixedFrame,    // the plan's frame, as it stands
    ExternalSetup, // the external set-up frame of the request
    BuiltInSetup,  // the built-in set-up frame of the request
    ExternalStop,  // the plan's frame, 33 times over; the parser then waits for a new reply
    UserSensor,    // the user-defined sensor frame of the request's index
};

struct RequestAttemptPlan {
    std::optional<std::string> statusText; // becomes the link's status text
    RequestSender sender = RequestSender::None;
    Frame frame;                  // for RequestSender::FixedFrame and RequestSender::ExternalStop
    bool setRunPending = false;   // a run request waits for the logger
    bool prepareDownload = false; // the download state is made ready for the first block
    bool replyAtOnce = false;     // the request counts as answered as soon as it is sent
    bool sendOnce = false;        // the next tick drops the request, answered or not
};

// The link's state that the choice of frame depends on.
struct RequestContext {
    bool onHandheld = false;     // the handheld with the built-in logger
    bool builtInDialect = false; // the built-in logger has identified itself
    std::uint8_t loggerModel = 9;
    std::int16_t rateCode = 0; // the logger's current rate; 0 is manual sampling
    std::uint8_t averaging = 0;
};

// attempt counts from 1.
[[nodiscard]] RequestAttemptPlan PlanRequestAttempt(const LoggerRequest& request, std::uint8_t attempt,
                                                    const RequestContext& context);

// The status text while user sensor index is being sent: "Updating user defined sensors (index)".
[[nodiscard]] std::string UserSensorStatusText(std::uint8_t index);
