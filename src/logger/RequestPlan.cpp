/*
 * Turns a request code, an attempt number and the link's state into a plan of what to send and
 * which side effects go with it. The plan starts with no sender, and a case that has nothing to
 * send leaves it so, while the queue still counts the attempt. No state is kept between calls:
 * whatever differs between a first send and a repeat follows from the attempt number alone.
 */
#include "logger/RequestPlan.h"

#include "logger/BuiltInFrames.h"
#include "logger/ExternalFrames.h"

std::string UserSensorStatusText(std::uint8_t index) {
    return "Updating user defined sensors (" + std::to_string(index) + ")";
}

namespace {

// Requests 2 and 7 exist only on loggers after model 6.
bool KnowsNewerCommands(const RequestContext& context) {
    return context.loggerModel > 6;
}

// Sets sender and frame together, because a frame without a sender would not be written. The
// external stop fills both itself, as its frame needs another sender.
void SendFrame(RequestAttemptPlan& plan, Frame frame) {
    plan.sender = RequestSender::FixedFrame;
    plan.frame = std::move(frame);
}

} // namespace

RequestAttemptPlan PlanRequestAttempt(const LoggerRequest& request, std::uint8_t attempt,
                                      const RequestContext& context) {
    RequestAttemptPlan plan;
    const bool first = attempt == 1;
    // Repeats leave the text unset, so only the first attempt announces the request.
    auto text = [&](const char* t) {
        if (first) {
            plan.statusText = t;
        }
    };
    switch (request.code) {
    case RequestCode::Run:
        text("Run");
        // Only the first attempt marks the run as pending; repeats send the frame again without
        // raising the mark again.
        plan.setRunPending = first;
        SendFrame(plan, context.onHandheld ? BuiltInFrame(BuiltInCommand::Run)
                                           : ExternalFrame(ExternalCommand::Run));
        // At the manual rate the logger answers a run with a sample, not with an echo.
        plan.replyAtOnce = context.rateCode == 0;
        break;
    case RequestCode::Request2:
        // For an older logger the plan stays empty, and without a reply the request leaves the
        // queue by reaching the drop attempt.
        if (KnowsNewerCommands(context)) {
            SendFrame(plan, ExternalFrame(ExternalCommand::Request2));
        }
        break;
    case RequestCode::Setup:
        text("Setup Logger");
        plan.sender = context.onHandheld ? RequestSender::BuiltInSetup : RequestSender::ExternalSetup;
        break;
    case RequestCode::Download:
        text("Download");
        // The logger starts sending blocks on the first frame; a second one would restart the
        // transfer under the blocks already on their way.
        if (first) {
            plan.prepareDownload = true;
            SendFrame(plan, context.onHandheld ? BuiltInFrame(BuiltInCommand::Download)
                                               : ExternalFrame(ExternalCommand::Download));
        }
        break;
    case RequestCode::Stop:
        text("Stopping Logger");
        if (context.onHandheld) {
            SendFrame(plan, BuiltInFrame(BuiltInCommand::Stop));
        } else {
            plan.sender = RequestSender::ExternalStop;
            plan.frame = ExternalFrame(ExternalCommand::Stop);
        }
        break;
    case RequestCode::ClearMemory:
        text("Clear memory");
        SendFrame(plan, ExternalFrame(ExternalCommand::ClearMemory));
        break;
    case RequestCode::GetExperimentCount:
        if (KnowsNewerCommands(context)) {
            SendFrame(plan, ExternalFrame(ExternalCommand::GetExperimentCount));
        }
        break;
    case RequestCode::SelectiveDownload:
        text("Selective download");
        // Unlike the plain download, the frame goes out on each attempt, but the download state is
        // prepared only once, so a repeat doesn't reset it.
        plan.prepareDownload = first;
        SendFrame(plan, ExternalFrame(ExternalCommand::SelectiveDownload, request.experimentNumber));
        break;
    case RequestCode::UserSensor:
        if (first) {
            plan.statusText = UserSensorStatusText(request.userSensorIndex);
        }
        plan.sender = RequestSender::UserSensor;
        break;
    case RequestCode::SetAutoDetect:
        SendFrame(plan, ExternalFrame(ExternalCommand::SetAutoDetect, request.autoDetectArgument));
        break;
    case RequestCode::GetTimingParameters:
        text("Get Timing Parameters");
        SendFrame(plan, ExternalFrame(ExternalCommand::GetTimingParameters));
        break;
    case RequestCode::SetTimingParameters:
        text("Set Timing Parameters");
        // The built-in frame carries only the second timing parameter, the external one the whole
        // set.
        SendFrame(plan, context.onHandheld
                            ? BuiltInFrame(BuiltInCommand::TimingParameter, request.timingParams[1])
                            : ExternalFrame(ExternalCommand::SetTimingParameters, request.timingParams));
        break;
    case RequestCode::TimingRun:
        text("Timing Run");
        SendFrame(plan, ExternalFrame(ExternalCommand::TimingRun));
        break;
    case RequestCode::GetLiveValues:
        // Asked once per request: later attempts write nothing and just wait for the answer. The
        // dialect decides the frame here, not the device, so a handheld whose built-in logger
        // hasn't identified itself gets the external frame.
        if (first) {
            SendFrame(plan, context.builtInDialect ? BuiltInFrame(BuiltInCommand::LiveValues)
                                                   : ExternalFrame(ExternalCommand::GetLiveValues));
        }
        break;
    case RequestCode::GetAveraging:
        SendFrame(plan, ExternalFrame(ExternalCommand::GetAveraging));
        break;
    case RequestCode::SetAveraging:
        SendFrame(plan, ExternalFrame(ExternalCommand::SetAveraging, context.averaging));
        break;
    case RequestCode::ManualSample:
        // Set directly instead of through text(), so it doesn't depend on the attempt number.
        plan.statusText = "Manual";
        SendFrame(plan, context.builtInDialect ? BuiltInFrame(BuiltInCommand::LiveValues)
                                               : ExternalFrame(ExternalCommand::Run));
        // A repeat could trigger a further sample, so the request must not stay at the head for
        // the usual seven sends.
        plan.sendOnce = true;
        break;
    case RequestCode::SetBuiltInAutoDetect:
        // Any nonzero flag is sent as 1, so a flag of 5 and a flag of 1 give the same frame.
        SendFrame(plan, BuiltInFrame(BuiltInCommand::AutoDetect, request.autoDetectFlag != 0 ? 1 : 0));
        break;
    // Neither code stands for something to send; StopFinished is what the queue turns its current
    // request into after a stop.
    case RequestCode::None:
    case RequestCode::StopFinished:
        break;
    }
    return plan;
}
