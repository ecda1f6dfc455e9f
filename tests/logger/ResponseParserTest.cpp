/*
 * Feeds prepared logger replies to the link's parser and checks the hooks it calls, the notices
 * the host gets and the state it ends in. Each reply is a row of a table: a fresh rig starts
 * detection, runs the row's preparation and takes the bytes whole, then one at a time, then cut in
 * two at each offset, and the outcomes must be equal. Hooks and notices go into one shared list,
 * so a trace also fixes their order among each other. Rows with a handheld model use the built-in
 * dialect, the others the external one. A separate test sends a series of replies to a single link
 * to see which statuses open a new run.
 */
#include "LoggerReplies.h"
#include "logger/RunRecorder.h"
#include "support/CaseName.h"
#include "support/ConcatBytes.h"
#include "support/FakePrompts.h"
#include "support/LinkRig.h"
#include "support/RecordingParserEvents.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {

using Strings = std::vector<std::string>;

// Consecutive values make a lost, doubled or shifted byte show up in a comparison. The cast wraps
// past 255: Fill(4, 254) gives 254, 255, 0, 1.
Bytes Fill(std::size_t count, std::uint8_t first) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(first + i);
    }
    return bytes;
}

Bytes LongBody(std::uint8_t echo, std::uint8_t dataLength = 0, SimStatus status = {}) {
    return BuildLongStatusBody(status, echo, dataLength);
}

// An external reply with a long status body.
Bytes LongReply(std::uint8_t statusByte, std::uint8_t echo, const Bytes& tail = {}, SimStatus status = {}) {
    // The tail's size is announced in a single byte of the body, so this suits tails of up to 255
    // bytes. Cases whose data is not sized by that byte, such as the 700-byte text block, build
    // the body themselves and leave the length at 0.
    return BuildExternalReply(statusByte, LongBody(echo, static_cast<std::uint8_t>(tail.size()), status),
                              tail);
}

// What every external reply does first: its body decoded and the document told.
Strings StatusCalls(const Bytes& body, bool shortBody = false) {
    // The body is part of the expected entry, so a status cut at the wrong byte fails even when
    // the right decoder was called.
    return {HookCall(shortBody ? "DecodeShortStatus" : "DecodeLongStatus", body), "OnLoggerStatus(1)"};
}

Strings Join(std::initializer_list<Strings> parts) {
    Strings all;
    for (const Strings& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

SimStatus WithRate(std::uint8_t rate) {
    SimStatus status;
    status.rateCode = rate;
    return status;
}

// Also used as the second reply in many cases: it is decoded only if the parser has found its way
// back to a header after the bytes before it. In the status bytes of these cases, 0x10 goes with a
// long body, and the low four bits pick the kind of reply, here 2, an echo.
const Bytes kIdentifyEcho = LongReply(0x12, 0xF0);
const Strings kIdentifyEchoCalls = StatusCalls(LongBody(0xF0));

// A link on a rig that costs nothing to build, with its parser's events recorded into the host's calls
// and its status bodies decoded by the fields that steer the parser only.
struct ReplyRig {
    explicit ReplyRig(const std::optional<std::string>& handheldModel)
        : rig(handheldModel), link(*rig.link), host(rig.host),
          events(link, &host.calls, RecordingParserEvents::Decoding::SteeringFieldsOnly) {}
    // Has to stay the first member. Members are built in the order they are declared, and link and
    // host refer into the rig, while events takes the link and the address of the host's calls.
    LinkRig rig;
    CLoggerLink& link;
    FakeLinkHost& host;
    RecordingParserEvents events;
    FakePrompts prompts;
};

using Prepare = std::function<void(ReplyRig&)>;
using Check = std::function<void(ReplyRig&)>;

// One row of the table. The defaults describe an external reply that was taken in full and
// answered no request. Calls made by prepare are not part of the trace, and check runs only for
// the delivery in one piece.
struct ReplyCase {
    std::string name;
    std::optional<std::string> handheldModel; // set for the built-in dialect
    Bytes bytes;
    Strings trace; // the hooks and the host's notices, in order
    bool replyMarked = false;
    ParserState endState = ParserState::ExternalHeader;
    // The number of bytes the parser waits for next: 1 while it looks for a header, and the size
    // of a frame while a fast run is streaming.
    std::int16_t endExpected = 1;
    Prepare prepare = {};
    Check check = {};
};

// Sample data opens a run only on a connected link. The one run-data case that leaves this out
// expects its data to be skipped.
const Prepare kConnected = [](ReplyRig& r) { r.link.Search().MarkConnected(); };

// A connected link that has sent a run request at a timed rate (at the manual rate the request
// counts as answered at once).
void RequestRun(ReplyRig& r) {
    r.link.Search().MarkConnected();
    r.link.Decoder().Status().m_rateCode = 5;
    r.link.QueueRun();
    r.link.StartRequestQueue();
    // One pass sends the head and leaves it in the queue, so the run is still pending when the
    // reply of the case comes in.
    r.link.ProcessRequestQueue();
}

// A connected link that has sent the one request `queue` appends.
void SendFirstRequest(CLoggerLink& link, const std::function<void(CLoggerLink&)>& queue) {
    // Expects an empty queue: the single pass below sends the head, and that is the request from
    // `queue` only if nothing was appended before it.
    link.Search().MarkConnected();
    queue(link);
    link.StartRequestQueue();
    link.ProcessRequestQueue();
}

// Assumes that the parser ends up looking for the next header. A case that stops in the middle of
// a stream overwrites endState and endExpected on the result.
ReplyCase External(std::string name, Bytes bytes, Strings trace, bool marked, Prepare prepare = {},
                   Check check = {}) {
    return {std::move(name),
            std::nullopt,
            std::move(bytes),
            std::move(trace),
            marked,
            ParserState::ExternalHeader,
            1,
            std::move(prepare),
            std::move(check)};
}

// The handheld model "7" selects the built-in dialect. The prefix keeps the names apart, as test
// names must be unique within a suite and both tables have, for example, a timing_result.
ReplyCase BuiltIn(std::string name, Bytes bytes, Strings trace, bool marked = false, Prepare prepare = {},
                  Check check = {}) {
    return {"built_in_" + name,         "7", std::move(bytes),   std::move(trace), marked,
            ParserState::BuiltInHeader, 1,   std::move(prepare), std::move(check)};
}

std::vector<ReplyCase> ExternalCases() {
    std::vector<ReplyCase> cases;
    {
        SimStatus status;
        // The same echo as kIdentifyEcho but with 0x10 clear in the status byte, so the parser
        // must call the short decoder and end the reply after the shorter body.
        const Bytes body = BuildShortStatusBody(status, 0xF0, 0);
        cases.push_back(
            External("identify_echo_in_a_short_status", BuildExternalReply(0x02, body),
                     StatusCalls(body, true), true, {}, [](ReplyRig& r) {
                         EXPECT_EQ(r.link.GetConnectionState(), ConnectionState::ExternalAnswered);
                         EXPECT_EQ(r.link.GetStatus().m_twelveBit, 0) << "a short status is 10-bit";
                     }));
    }
    cases.push_back(External(
        "identify_echo_in_a_long_status", kIdentifyEcho, kIdentifyEchoCalls, true, {},
        [](ReplyRig& r) { EXPECT_EQ(r.link.GetConnectionState(), ConnectionState::ExternalAnswered); }));
    {
        // The run is opened from the status before its first data is handed on, or the frame would
        // arrive with no run to take it. At rate 4 the three announced bytes form one frame, after
        // which the parser looks for a header again.
        const Bytes frame{0x01, 0x02, 0x03};
        cases.push_back(External("slow_run_frame", LongReply(0x10, 0, frame, WithRate(4)),
                                 Join({StatusCalls(LongBody(0, 3, WithRate(4))),
                                       {"StartRunFromStatus", "OnRunStarted(1)"},
                                       {HookCall("HandleSlowRunFrame", frame)}}),
                                 false, kConnected));
    }
    {
        // The length of the data is the last byte of either body, whatever the logger's model: a
        // long body of a model 7 has its clock's minute at byte 38, and a short one of a model 9 has
        // no byte 44.
        const Bytes frame{0x01, 0x02, 0x03};
        SimStatus model7 = WithRate(4);
        model7.model = 7;
        model7.minute = 30;
        cases.push_back(External("slow_run_frame_after_a_long_status_of_model_7",
                                 LongReply(0x10, 0, frame, model7),
                                 Join({StatusCalls(LongBody(0, 3, model7)),
                                       {"StartRunFromStatus", "OnRunStarted(1)"},
                                       {HookCall("HandleSlowRunFrame", frame)}}),
                                 false, kConnected));
        const Bytes shortBody = BuildShortStatusBody(WithRate(4), 0, 3);
        cases.push_back(External("slow_run_frame_after_a_short_status_of_model_9",
                                 BuildExternalReply(0x00, shortBody, frame),
                                 Join({StatusCalls(shortBody, true),
                                       {"StartRunFromStatus", "OnRunStarted(1)"},
                                       {HookCall("HandleSlowRunFrame", frame)}}),
                                 false, kConnected));
    }
    {
        // The body announces 2 bytes but six follow. At rate 5 the parser goes on cutting frames
        // of 2, which makes three hook calls, until the header of the next reply ends the stream.
        // The mark comes from the 0x77 echo, since run data by itself answers nothing.
        const Bytes frames{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};
        const Bytes firstBody = LongBody(0, 2, WithRate(5));
        cases.push_back(External(
            "fast_run_stream_ends_at_the_next_reply",
            Concat({BuildExternalReply(0x10, firstBody, frames), LongReply(0x12, 0x77)}),
            Join({StatusCalls(firstBody),
                  {"StartRunFromStatus", "OnRunStarted(1)"},
                  {HookCall("HandleFastRunFrame", {0x01, 0x23}), HookCall("HandleFastRunFrame", {0x45, 0x67}),
                   HookCall("HandleFastRunFrame", {0x89, 0xAB})},
                  StatusCalls(LongBody(0x77))}),
            true, kConnected));
    }
    {
        // With the model that SimStatus starts with, rate 8 streams words, and the four announced
        // bytes are handed on as one frame.
        SimStatus status = WithRate(8);
        const Bytes frame{0x00, 0x10, 0x00, 0x20};
        ReplyCase c = External("word_frames_of_a_fast_run", LongReply(0x10, 0, frame, status),
                               Join({StatusCalls(LongBody(0, 4, status)),
                                     {"StartRunFromStatus", "OnRunStarted(1)"},
                                     {HookCall("HandleFastRunFrame", frame)}}),
                               false, kConnected, [](ReplyRig& r) {
                                   EXPECT_NE(r.link.Run().m_fastRun, 0);
                                   EXPECT_EQ(r.link.GetRateCode(), 6) << "a flagged fast run reports rate 6";
                               });
        // No further reply ends the stream, so the parser is left waiting for the next four bytes.
        c.endState = ParserState::FastRunFrame;
        c.endExpected = 4;
        cases.push_back(std::move(c));
    }
    {
        // The rate and frame length of the stream above, but with the long status decoded as
        // 10-bit. The run still opens, and the four bytes are taken as two frames of 2 without a
        // hook call, while the status text tells the user.
        const Bytes body = LongBody(0, 2, WithRate(5));
        ReplyCase c = External(
            "ten_bit_fast_frames_are_taken_and_dropped",
            BuildExternalReply(0x10, body, {0x01, 0x02, 0x03, 0x04}),
            Join({StatusCalls(body), {"StartRunFromStatus", "OnRunStarted(1)"}}), false,
            [](ReplyRig& r) {
                r.link.Search().MarkConnected();
                r.events.longStatusTwelveBit = false;
            },
            [](ReplyRig& r) { EXPECT_EQ(r.link.GetStatusText(), kRunUnreadableText); });
        c.endState = ParserState::FastRunFrame;
        c.endExpected = 2;
        cases.push_back(std::move(c));
    }
    for (const std::uint8_t rate : {14, 15, 9}) {
        // No frame layout is known at these rates (at 8 to 10 only a model 9 streams words): the
        // run opens, its data is skipped to the next reply, and the user is told nothing records.
        SimStatus status = WithRate(rate);
        status.model = 7;
        // The length of 3 can't be relied on to find the end of such data, so the case puts a
        // second reply behind it: its 0x77 status must still be decoded.
        const Bytes body = LongBody(0, 3, status);
        cases.push_back(External(
            "data_at_rate_" + std::to_string(rate) + "_of_a_model_7_is_skipped_and_said",
            Concat({BuildExternalReply(0x10, body, {0x01, 0x02, 0x03}), LongReply(0x12, 0x77)}),
            Join({StatusCalls(body), {"StartRunFromStatus", "OnRunStarted(1)"}, StatusCalls(LongBody(0x77))}),
            true, kConnected, [](ReplyRig& r) { EXPECT_EQ(r.link.GetStatusText(), kRunUnreadableText); }));
    }
    // The link is not connected yet, so the status is decoded but StartRunFromStatus is not
    // called. The identify echo behind the three data bytes must still be found.
    cases.push_back(External("data_of_a_run_before_the_logger_answered_is_skipped",
                             Concat({LongReply(0x10, 0, {0x01, 0x02, 0x03}, WithRate(4)), kIdentifyEcho}),
                             Join({StatusCalls(LongBody(0, 3, WithRate(4))), kIdentifyEchoCalls}), true));
    // A block of an experiment that reports no inputs holds nothing to store: the transfer ends.
    cases.push_back(
        External("download_block", LongReply(0x11, 0, {0x0A, 0x0B, 0x0C, 0x0D}),
                 Join({StatusCalls(LongBody(0, 4)),
                       {"OnDownloadBlockStatus", "ReceiveDownloadBlock(4)", "OnExperimentEnded"}}),
                 true));
    // The exit check comes last, after the end of the experiment has been announced. The stop echo
    // further down ends with the same pair in the same order.
    cases.push_back(External("run_ended", LongReply(0x13, 0),
                             Join({StatusCalls(LongBody(0)), {"OnExperimentEnded", "CloseIfExitRequested"}}),
                             true));
    // The parser reacts with a request of its own: it appends a download and starts the queue,
    // which is why one active request is found though the case sent none. The reply itself stays
    // unmarked.
    cases.push_back(External("run_stopped_with_its_data_kept_queues_a_download", LongReply(0x14, 0),
                             StatusCalls(LongBody(0)), false, {}, [](ReplyRig& r) {
                                 ASSERT_EQ(r.link.GetRequestQueue().Requests().size(), 1u);
                                 EXPECT_EQ(r.link.GetRequestQueue().Requests()[0].code,
                                           RequestCode::Download);
                                 EXPECT_TRUE(r.link.GetRequestQueue().IsActive());
                             }));
    {
        // The body announces no data, yet all 700 bytes are taken as text. Control codes become
        // spaces: 0x0D and 0x00 after the Q give two, 0x1F at the end gives one, and 1 + 2 + 696 +
        // 1 characters make up the 700.
        Bytes text(700, 'a');
        text[0] = 'Q';
        text[1] = 0x0D;
        text[2] = 0x00;
        text[699] = 0x1F;
        cases.push_back(External(
            "text_block", BuildExternalReply(0x15, LongBody(0), text), StatusCalls(LongBody(0)), true, {},
            [](ReplyRig& r) { EXPECT_EQ(r.link.GetLoggerText(), "Q  " + std::string(696, 'a') + " "); }));
    }
    {
        // The length byte of the body is 0 here too, so the parser has to know the 16 bytes of
        // this kind by itself and hand them on in one call.
        const Bytes values = Fill(16, 0x10);
        cases.push_back(External("live_values", BuildExternalReply(0x16, LongBody(0), values),
                                 Join({StatusCalls(LongBody(0)), {HookCall("UpdateLiveValues", values)}}),
                                 true));
    }
    cases.push_back(External("experiment_count_opens_the_chooser", BuildExternalReply(0x17, LongBody(0), {3}),
                             StatusCalls(LongBody(0)), true, kConnected, [](ReplyRig& r) {
                                 EXPECT_EQ(r.link.GetExperimentCount(), 3);
                                 EXPECT_NE(r.link.Run().m_selectiveArmed, 0);
                                 EXPECT_EQ(r.host.chooserEntries, 3);
                             }));
    // The logger answers 0x81 where the link wants 0x80. The parser keeps the answer and appends a
    // new SetAutoDetect request with the wanted value, without a notice to the host.
    cases.push_back(External(
        "auto_detect_byte_asks_for_the_wanted_setting_again", BuildExternalReply(0x18, LongBody(0), {0x81}),
        StatusCalls(LongBody(0)), true, {}, [](ReplyRig& r) {
            EXPECT_EQ(r.link.Parser().AutoDetectAnswer(), 0x81);
            ASSERT_EQ(r.link.GetRequestQueue().Requests().size(), 1u);
            EXPECT_EQ(r.link.GetRequestQueue().Requests()[0].code, RequestCode::SetAutoDetect);
            EXPECT_EQ(r.link.GetRequestQueue().Requests()[0].autoDetectArgument, 0x80);
        }));
    // The kind is 8, as for the auto-detect byte above, but 0x20 is set as well, and four
    // parameter bytes follow instead of one. The same bit turns kind 9 into a timing result in the
    // next case.
    cases.push_back(
        External("timing_parameters", BuildExternalReply(0x38, LongBody(0), {1, 2, 3, 4}),
                 Join({StatusCalls(LongBody(0)), {"ShowTimingWizard"}}), true, {}, [](ReplyRig& r) {
                     EXPECT_EQ(r.link.GetStatus().m_timingParams, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
                 }));
    {
        const Bytes result = Fill(10, 0x20);
        cases.push_back(External(
            "timing_result", BuildExternalReply(0x39, LongBody(0), result),
            Join({StatusCalls(LongBody(0)), {HookCall("HandleTimingResult", result), "OnRunStarted(3)"}}),
            true));
    }
    // With 0x20 clear nothing is read after the body, so the reply is complete at once and counts
    // as an answer.
    cases.push_back(External("kind_9_without_timing_frames_answers", LongReply(0x19, 0x77),
                             StatusCalls(LongBody(0x77)), true));
    cases.push_back(External("kind_10_answers", LongReply(0x1A, 0xCC), StatusCalls(LongBody(0xCC)), true));
    cases.push_back(External("averaging_byte_opens_the_averaging_dialog",
                             BuildExternalReply(0x1C, LongBody(0), {6}), StatusCalls(LongBody(0)), true,
                             kConnected, [](ReplyRig& r) {
                                 EXPECT_EQ(r.link.GetStatus().m_averaging, 6);
                                 EXPECT_EQ(r.host.averagingShown, 6);
                             }));
    // The identify echo behind each of these must be decoded in full. If the parser waited for
    // data after the first body, it would swallow the start of the second header.
    for (const auto& [name, statusByte] :
         {std::pair{"kind_11_announces_nothing", 0x1B}, std::pair{"kind_13_announces_nothing", 0x1D},
          std::pair{"kind_14_announces_nothing", 0x1E}, std::pair{"kind_15_announces_nothing", 0x1F}}) {
        cases.push_back(External(name,
                                 Concat({LongReply(static_cast<std::uint8_t>(statusByte), 0), kIdentifyEcho}),
                                 Join({StatusCalls(LongBody(0)), kIdentifyEchoCalls}), true));
    }
    // 0x42 stands for neither body, so the reply ends at its status byte: no decoder is called and
    // the search for EB 90 begins anew.
    cases.push_back(External("status_byte_without_a_body_length", Concat({{0xEB, 0x90, 0x42}, kIdentifyEcho}),
                             kIdentifyEchoCalls, true));

    // The echo table.
    cases.push_back(
        External("stop_echo", LongReply(0x12, 0x44),
                 Join({StatusCalls(LongBody(0x44)), {"OnExperimentEnded", "CloseIfExitRequested"}}), true));
    // Left unmarked, as the echo only prepares the transfer. The counters are reset here, before a
    // block can arrive, and in this table it is the download block that marks the reply.
    cases.push_back(External("download_echo", LongReply(0x12, 0x55),
                             Join({StatusCalls(LongBody(0x55)), {"ResetDownloadCounters", "LockSuspend"}}),
                             false));
    // These echoes do nothing beyond marking the reply, so the trace stops after the status calls.
    // The echo's hex value in the name keeps the names made by this loop distinct.
    for (const std::uint8_t echo : {0x62, 0x63, 0x77, 0x88, 0x95, 0x96, 0xA5, 0xCB, 0xCC, 0x65}) {
        cases.push_back(External("echo_" + CLoggerLink::HexDump({&echo, 1}) + "answers",
                                 LongReply(0x12, echo), StatusCalls(LongBody(echo)), true));
    }
    {
        // With a trigger type set, the echo of a run request shows the text once and keeps it as
        // the link's status text. OnRunStarted is not in the trace: the echo alone opens no run,
        // that is left to the first sample data.
        SimStatus status = WithRate(9);
        status.triggerType = 1;
        cases.push_back(
            External("run_echo_with_a_trigger_at_a_fast_rate", LongReply(0x12, 0xAA, {}, status),
                     Join({StatusCalls(LongBody(0xAA, 0, status)), {"DrawBusyIcon", "LockSuspend"}}), true,
                     {}, [](ReplyRig& r) {
                         EXPECT_EQ(r.host.statusTexts, Strings{"Trigger Run..."});
                         EXPECT_EQ(r.link.GetStatusText(), "Trigger Run...");
                     }));
    }
    // The answer is set up in advance because the question is asked while the bytes are being
    // received. Yes appends two requests behind the pending run. As the reply is also marked, the
    // queue drops that first run on its next tick, then clears the memory and sends the second
    // run.
    cases.push_back(External(
        "memory_full_answered_yes_clears_memory_before_the_run", LongReply(0x12, 0xCF),
        StatusCalls(LongBody(0xCF)), true,
        [](ReplyRig& r) {
            RequestRun(r);
            r.prompts.Answer(kAnswerYes);
        },
        [](ReplyRig& r) {
            ASSERT_EQ(r.prompts.shown.size(), 1u);
            EXPECT_EQ(r.prompts.shown[0].text, "Memory Full!\nDo you want to clear the Logger's memory?");
            EXPECT_TRUE(r.prompts.shown[0].defaultNo) << "Yes clears the logger's experiments";
            std::vector<RequestCode> codes;
            for (const LoggerRequest& request : r.link.GetRequestQueue().Requests()) {
                codes.push_back(request.code);
            }
            EXPECT_EQ(codes, (std::vector<RequestCode>{RequestCode::Run, RequestCode::ClearMemory,
                                                       RequestCode::Run}));
        }));
    // No leaves the reply unmarked, so the run stays at the head and the queue goes on repeating
    // it.
    cases.push_back(External(
        "memory_full_answered_no_changes_nothing", LongReply(0x12, 0xCF), StatusCalls(LongBody(0xCF)), false,
        [](ReplyRig& r) {
            RequestRun(r);
            r.prompts.Answer(kAnswerNo);
        },
        [](ReplyRig& r) { EXPECT_EQ(r.link.GetRequestQueue().Requests().size(), 1u); }));
    // The status is still decoded and announced, but a pending request would not count as answered
    // and would be sent again.
    cases.push_back(External("unknown_echo", LongReply(0x12, 0x12), StatusCalls(LongBody(0x12)), false));
    // With nothing pending these same bytes mark the reply. With a run at the head they must not,
    // or the queue would drop it as answered before the logger had echoed it.
    cases.push_back(External("identify_echo_while_a_run_is_requested_answers_only_the_search", kIdentifyEcho,
                             kIdentifyEchoCalls, false, RequestRun, [](ReplyRig& r) {
                                 EXPECT_EQ(r.link.GetConnectionState(), ConnectionState::ExternalAnswered);
                             }));
    // The echo answers the pending stop and is a stop echo in its own right. Both paths lead to
    // the end of the experiment, which must be announced a single time.
    cases.push_back(
        External("stop_echo_to_the_stop_request_ends_the_run_once", LongReply(0x12, 0x44),
                 Join({StatusCalls(LongBody(0x44)), {"OnExperimentEnded", "CloseIfExitRequested"}}), true,
                 [](ReplyRig& r) {
                     r.link.Search().MarkConnected();
                     r.link.QueueStop();
                     r.link.StartRequestQueue();
                     r.link.ProcessRequestQueue();
                 }));

    // Framing faults.
    cases.push_back(External("noise_before_a_reply",
                             Concat({{0x00, 0xEB, 0x12, 0x90, 0xFF, 0x3D, 0xB7, 0x55}, kIdentifyEcho}),
                             kIdentifyEchoCalls, true));
    {
        // The first reply breaks off after 20 bytes of its body and a new header follows. The
        // parser has to notice that header among the bytes it is collecting and start again there,
        // or it would decode a body pieced together from two replies.
        const Bytes body = LongBody(0x44);
        const Bytes partial(body.begin(), body.begin() + 20);
        cases.push_back(External("truncated_status_then_a_whole_one",
                                 Concat({{0xEB, 0x90, 0x12}, partial, kIdentifyEcho}), kIdentifyEchoCalls,
                                 true));
    }
    {
        SimStatus status;
        // Supplies the 03 of the byte sequence given below. The trace has one status, the inner
        // one: the outer header is given up together with the ten filler bytes behind it.
        status.inputsUsed = 3;
        const Bytes body = BuildShortStatusBody(status, 0xF0, 0);
        // EB 90 02 00 03: a header whose status and body start look genuine.
        cases.push_back(External("reply_header_inside_a_short_body",
                                 Concat({{0xEB, 0x90, 0x02}, Fill(10, 0x40), BuildExternalReply(0x02, body)}),
                                 StatusCalls(body, true), true));
    }
    return cases;
}

// An info block calls no hook, so the cases that use it have an empty trace, and the connection
// state is what proves that it was parsed.
const Check kBuiltInAnswered = [](ReplyRig& r) {
    EXPECT_EQ(r.link.GetConnectionState(), ConnectionState::BuiltInAnswered);
};

std::vector<ReplyCase> BuiltInCases() {
    // The values are chosen for plain results: 1 and 20 come out as built-in version 1.2 and
    // logger version 12.0, and 4095 with 2047 as a gain of 1.0 and an offset of 0.0.
    const Bytes info = BuildInfoBlock(1, 20, 4095, 2047);
    // Long enough to be parsed as an identification. The case with only 10 bytes expects the block
    // to be passed over.
    const Bytes identification = Fill(47, 0);
    std::vector<ReplyCase> cases;
    cases.push_back(BuiltIn("info_block", BuildBuiltInReply(0x08, info), {}, false, {}, [](ReplyRig& r) {
        const StatusInfo& status = r.link.GetStatus();
        EXPECT_EQ(r.link.GetConnectionState(), ConnectionState::BuiltInAnswered);
        EXPECT_DOUBLE_EQ(status.m_builtInVersion, 1.2);
        EXPECT_DOUBLE_EQ(status.m_builtInGain, 1.0);
        EXPECT_DOUBLE_EQ(status.m_builtInOffset, 0.0);
        EXPECT_EQ(status.m_loggerVersion, 12.0);
        EXPECT_EQ(status.m_twelveBit, 1);
        EXPECT_EQ(status.m_builtInDialect, 1);
        EXPECT_EQ(status.m_sequence, -1);
        EXPECT_TRUE(r.prompts.shown.empty());
    }));
    // The identification tells the document of the status it holds (its inputs changed).
    cases.push_back(BuiltIn("identification_block", BuildBuiltInReply(0x04, identification),
                            {"ParseBuiltInIdentify(47 bytes)", "OnLoggerStatus(1)"}));
    cases.push_back(BuiltIn("identification_block_of_type_FA", BuildBuiltInReply(0xFA, identification),
                            {"ParseBuiltInIdentify(47 bytes)", "OnLoggerStatus(1)"}));
    // Type 0x05 takes the same path as 0x04 and then sends the live set-up, after the document has
    // heard of the new inputs.
    cases.push_back(BuiltIn("identification_while_the_logger_detects_sensors",
                            BuildBuiltInReply(0x05, identification),
                            {"ParseBuiltInIdentify(47 bytes)", "OnLoggerStatus(1)", "SendLiveSetup(keep)"}));
    // Parsing the block would announce changed inputs in the middle of a recording, so no hook is
    // called. Its 47 bytes must still be consumed for the data frame behind them to be found.
    cases.push_back(
        BuiltIn("identification_while_the_document_records_is_taken_and_skipped",
                Concat({BuildBuiltInReply(0x05, identification), BuildBuiltInReply(0x09, {0x01, 0x02})}),
                {HookCall("HandleBuiltInDataFrame", {0x01, 0x02})}, false,
                [](ReplyRig& r) { r.host.running = true; }));
    cases.push_back(BuiltIn("identification_block_too_short_is_ignored",
                            Concat({BuildBuiltInReply(0x04, Fill(10, 0)), BuildBuiltInReply(0x08, info)}), {},
                            false, {}, kBuiltInAnswered));
    cases.push_back(BuiltIn("data_frame", BuildBuiltInReply(0x09, Fill(6, 1)),
                            {HookCall("HandleBuiltInDataFrame", Fill(6, 1))}));
    // A frame without a payload is complete at its header, and the parser has to act on it without
    // waiting for another byte. No run was requested, so nothing is marked.
    cases.push_back(
        BuiltIn("run_started", BuildBuiltInReply(0x01, {}), {"LockSuspend"}, false, {}, [](ReplyRig& r) {
            EXPECT_EQ(r.link.GetStatus().m_sequence, -1);
            EXPECT_EQ(r.link.GetStatus().m_loggerClock.status, kDateTimeValid);
        }));
    // The two payload bytes are of no use here but must be skipped by count, so that the next
    // frame is read from its own header.
    cases.push_back(
        BuiltIn("acknowledgement_with_a_payload",
                Concat({BuildBuiltInReply(0x03, {0xAA, 0xBB}), BuildBuiltInReply(0x09, {0x01, 0x02})}),
                {HookCall("HandleBuiltInDataFrame", {0x01, 0x02})}));
    // With no request pending the acknowledgement has nothing to confirm: no hook is called and
    // nothing is marked.
    cases.push_back(BuiltIn("auto_detect_acknowledged", BuildBuiltInReply(0x0A, {}), {}));
    // Frames that answer the request at the head of the queue only when it is the one they answer.
    cases.push_back(BuiltIn(
        "acknowledgement_of_live_values_announces_the_live_answer", BuildBuiltInReply(0x03, {}), {}, true,
        [](ReplyRig& r) {
            r.link.Decoder().Status().m_channelCount = 1;
            SendFirstRequest(r.link, &CLoggerLink::QueueGetLiveValues);
        },
        [](ReplyRig& r) { EXPECT_TRUE(r.link.Parser().IsLiveAnswerExpected()); }));
    // The bytes are the same as in the case before. An acknowledgement does not say what it
    // confirms, so the parser goes by the request at the head of the queue: after live values the
    // next data frame is the live answer, after a manual sample it belongs to the run.
    cases.push_back(BuiltIn(
        "acknowledgement_of_a_manual_sample", BuildBuiltInReply(0x03, {}), {}, true,
        [](ReplyRig& r) { SendFirstRequest(r.link, &CLoggerLink::QueueManualSample); },
        [](ReplyRig& r) {
            EXPECT_FALSE(r.link.Parser().IsLiveAnswerExpected())
                << "the next data frame is a sample of the run";
        }));
    cases.push_back(BuiltIn("run_started_answers_the_run_request", BuildBuiltInReply(0x01, {}),
                            {"LockSuspend"}, true, RequestRun,
                            [](ReplyRig& r) { EXPECT_EQ(r.link.GetStatus().m_builtInRunning, 1); }));
    cases.push_back(BuiltIn(
        "auto_detect_on_acknowledged_starts_the_status_query_of_the_setup_sheet", BuildBuiltInReply(0x0A, {}),
        {"StartStatusTimer"}, true,
        [](ReplyRig& r) {
            r.host.setupSheetVisible = true;
            SendFirstRequest(r.link, [](CLoggerLink& l) { l.QueueSetBuiltInAutoDetect(1); });
        },
        [](ReplyRig& r) { EXPECT_EQ(r.link.GetStatus().m_autoDetect, 1); }));
    // The setup sheet is visible as in the case before, so it is the value 0 that keeps the timer
    // from starting. The field begins at 1 to show that the acknowledgement clears it.
    cases.push_back(BuiltIn(
        "auto_detect_off_acknowledged", BuildBuiltInReply(0x0A, {}), {}, true,
        [](ReplyRig& r) {
            r.host.setupSheetVisible = true;
            r.link.Decoder().Status().m_autoDetect = 1;
            SendFirstRequest(r.link, [](CLoggerLink& l) { l.QueueSetBuiltInAutoDetect(0); });
        },
        [](ReplyRig& r) { EXPECT_EQ(r.link.GetStatus().m_autoDetect, 0); }));
    // Counts as an answer even with no request pending, unlike the acknowledgements above.
    cases.push_back(BuiltIn("timing_result", BuildBuiltInReply(0x11, Fill(16, 0x30)),
                            {HookCall("HandleBuiltInTimingResult", Fill(16, 0x30)), "OnRunStarted(3)"},
                            true));
    // The word count starts the transfer: the parser waits for its chunks.
    cases.push_back({"built_in_download_start",
                     "7",
                     BuildBuiltInReply(0xAA, {0x01, 0x00}),
                     {HookCall("StartBuiltInDownload", {0x01, 0x00})},
                     false,
                     ParserState::DownloadChunk,
                     1,
                     {},
                     [](ReplyRig& r) { EXPECT_EQ(r.link.Download().BuiltInTotal(), 512); }});
    // The length byte includes the 4 header bytes, so 08 announces 4 bytes of payload: 3D B7 04
    // 01. As type 0x42 is unknown, they are searched rather than skipped, and they form a
    // run-started frame, which is where LockSuspend comes from.
    cases.push_back(BuiltIn("unknown_type_leaves_its_payload_to_the_search",
                            {0x3D, 0xB7, 0x08, 0x42, 0x3D, 0xB7, 0x04, 0x01}, {"LockSuspend"}));
    // A length of 02 is less than the 4 header bytes and would make the payload negative. The
    // parser gives up the frame there and finds the next one.
    cases.push_back(BuiltIn("length_below_the_header_drops_the_frame",
                            Concat({{0x3D, 0xB7, 0x02, 0x09}, BuildBuiltInReply(0x09, {0x07, 0x08})}),
                            {HookCall("HandleBuiltInDataFrame", {0x07, 0x08})}));
    // The noise holds 3D and B7 torn apart by another byte and a complete external header, EB 90
    // 12, which must start nothing in this dialect.
    cases.push_back(BuiltIn(
        "noise_before_a_frame",
        Concat({{0x00, 0x3D, 0x00, 0xB7, 0xEB, 0x90, 0x12, 0x00, 0x00}, BuildBuiltInReply(0x08, info)}), {},
        false, {}, kBuiltInAnswered));
    // Once the length is known the payload is taken by count and not searched, or these six bytes
    // could be mistaken for the start of an external reply.
    cases.push_back(BuiltIn("external_header_inside_a_payload_is_data",
                            BuildBuiltInReply(0x09, {0xEB, 0x90, 0x12, 0x00, 0x00, 0x00}),
                            {HookCall("HandleBuiltInDataFrame", {0xEB, 0x90, 0x12, 0x00, 0x00, 0x00})}));
    // 251 bytes of payload and 4 of header make 255, the most a length byte can hold.
    cases.push_back(BuiltIn("largest_length_byte_waits_for_the_whole_frame",
                            BuildBuiltInReply(0x09, Fill(251, 0)),
                            {HookCall("HandleBuiltInDataFrame", Fill(251, 0))}));
    return cases;
}

std::vector<ReplyCase> AllCases() {
    std::vector<ReplyCase> cases = ExternalCases();
    for (ReplyCase& c : BuiltInCases()) {
        cases.push_back(std::move(c));
    }
    return cases;
}

// What a delivery leaves behind, as far as it can be seen from outside. The defaulted comparison
// covers every member, so a member added here is also compared between the ways of cutting the
// bytes.
struct Outcome {
    Strings trace;
    Strings statusTexts;
    ParserState state = ParserState::ExternalHeader;
    std::int16_t expected = 0;
    std::uint32_t unread = 0;
    bool replyMarked = false;
    ConnectionState connectionState = ConnectionState::SearchFailed;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Lets the test library print both outcomes in readable form when they differ. The enums are shown
// as numbers.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << "state " << static_cast<int>(o.state) << " expecting " << o.expected << ", " << o.unread
        << " unread, " << (o.replyMarked ? "marked" : "unmarked") << ", connection "
        << static_cast<int>(o.connectionState) << ", trace:";
    for (const std::string& entry : o.trace) {
        out << "\n  " << entry;
    }
    for (const std::string& text : o.statusTexts) {
        out << "\n  status \"" << text << "\"";
    }
    return out;
}

// Runs the case on a fresh link, handing its bytes over in the given pieces, one receive poll each.
Outcome Feed(const ReplyCase& c, const std::vector<std::size_t>& cuts, bool check) {
    ReplyRig r(c.handheldModel);
    // Detection comes first, as it gives the link its host. The preparation then sets the
    // connection and the pending requests on top of that.
    r.link.StartDetection(r.host);
    if (c.prepare) {
        c.prepare(r);
    }
    // Drops what detection and preparation recorded, so the trace holds only what the reply
    // caused. The status texts are not cleared.
    r.host.calls.clear();
    std::size_t from = 0;
    // The cuts are offsets from the start of the reply and must rise. For 5 bytes and cuts {2, 3}
    // the pieces hold 2, 1 and 2 bytes, the last one handed over after the loop. Without cuts that
    // last call passes the whole reply.
    for (std::size_t cut : cuts) {
        r.rig.Receive(std::span(c.bytes).subspan(from, cut - from));
        from = cut;
    }
    r.rig.Receive(std::span(c.bytes).subspan(from));
    // Runs before the outcome is read, so a check should only look: a change it made would appear
    // in this outcome and not in those of the other deliveries.
    if (check && c.check) {
        c.check(r);
    }
    return {r.host.calls,
            r.host.statusTexts,
            r.link.GetParserState(),
            r.link.GetExpectedBytes(),
            r.link.GetReceivedCount(),
            r.link.IsReplyReceived(),
            r.link.GetConnectionState()};
}

class ReplyFraming : public testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyFraming, IsParsedTheSameWholeByteByByteAndSplitAtEveryOffset) {
    const ReplyCase& c = GetParam();
    // Only this delivery is held against the table. The others are held against this one, so a
    // difference there points at how the parser keeps its state between polls.
    const Outcome whole = Feed(c, {}, true);
    EXPECT_EQ(whole.trace, c.trace) << whole;
    EXPECT_EQ(whole.replyMarked, c.replyMarked);
    EXPECT_EQ(whole.state, c.endState);
    EXPECT_EQ(whole.expected, c.endExpected);
    EXPECT_EQ(whole.unread, 0u) << "every byte of the reply is taken";

    std::vector<std::size_t> everyByte;
    // Starts at 1 and stops before the size, since a cut at either end would produce an empty
    // piece.
    for (std::size_t i = 1; i < c.bytes.size(); ++i) {
        everyByte.push_back(i);
    }
    EXPECT_EQ(Feed(c, everyByte, false), whole) << "byte by byte";
    // Each offset takes a fresh rig and feeds the reply from its start, so the work grows with the
    // square of the length. The assertion stops at the first bad offset instead of repeating one
    // fault for the rest.
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
        const Outcome split = Feed(c, {cut}, false);
        ASSERT_EQ(split, whole) << "split after byte " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(, ReplyFraming, testing::ValuesIn(AllCases()), CaseName());

// Which statuses of sample data start a new run: a sequence number that starts again at 1, the
// logger's next experiment, or a continuous recording whose arrays have not taken data yet.
TEST(RunStartFromStatus, FollowsSequenceExperimentAndContinuousRecording) {
    // One link takes all the rows below in turn, unlike the table test, because whether a run
    // starts depends on the statuses that came before.
    ReplyRig r(std::nullopt);
    r.link.StartDetection(r.host);
    r.link.Search().MarkConnected();
    // The rows form a history and cannot be reordered: each is judged against the sequence and
    // experiment of the row before it. For example, sequence 1 goes on with the run after 0 but
    // starts a new one after 2.
    const struct {
        std::uint8_t sequence;
        std::uint8_t experiment;
        std::uint16_t samples;
        bool arraysFresh;
        bool starts;
    } statuses[] = {
        {0, 0, 100, false, true},                            // the first experiment the link hears of
        {1, 0, 100, false, false},                           // 1 after 0 goes on with the run
        {2, 0, 100, false, false}, {1, 0, 100, false, true}, // 1 again after 2
        {2, 1, 100, false, true},                            // the next experiment
        {3, 1, 89, false, false},                            // continuous, arrays in use
        {4, 1, 89, true, true},                              // continuous, arrays fresh
        {5, 1, 100, true, false},                            // counted: fresh arrays alone start nothing
    };
    for (const auto& s : statuses) {
        SimStatus status = WithRate(4);
        status.sequence = s.sequence;
        status.experimentIndex = s.experiment;
        status.samples = s.samples;
        // Set by hand for each row, so that this condition does not depend on what the row before
        // left behind.
        r.link.Run().m_arraysFresh = s.arraysFresh ? 1 : 0;
        r.host.calls.clear();
        // The body announces the single data byte, so every reply is complete and the next row
        // begins at a header.
        r.rig.Receive(LongReply(0x10, 0, {0x01}, status));
        const bool started =
            std::find(r.host.calls.begin(), r.host.calls.end(), "StartRunFromStatus") != r.host.calls.end();
        EXPECT_EQ(started, s.starts) << "sequence " << int{s.sequence} << ", experiment "
                                     << int{s.experiment};
        // Both values are taken over whether or not a run started, as the next row has to be
        // compared with them.
        EXPECT_EQ(r.link.GetStatus().m_prevSequence, s.sequence);
        EXPECT_EQ(r.link.GetExperimentCount(), s.experiment);
    }
}

} // namespace
