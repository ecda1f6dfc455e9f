/*
 * Drives the request queue by hand, one Tick at a time, and compares the calls it makes on a
 * recording dispatcher with the expected ones. A test appends requests, arms the queue with Start
 * and then ticks: a tick sends the head again, drops it or does nothing. The tests pin how many
 * sends a request gets, what a reply or a busy link changes, and what stays readable once the list
 * is empty. The fixture owns the queue and the recorder, so each test begins with both empty.
 */
#include "logger/RequestQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Records what the queue asks for, as one line per call.
class RecordingDispatch final : public IRequestDispatch {
public:
    void DispatchRequest(const LoggerRequest& request, std::uint8_t attempt) override {
        calls.push_back("send " + std::to_string(static_cast<int>(request.code)) + " #" +
                        std::to_string(attempt));
        // Runs inside the queue's own Tick, after the send is recorded, so a test can call back
        // into the queue in the middle of an attempt.
        if (onDispatch) {
            onDispatch(request);
        }
    }
    void ShowStatusText() override { calls.push_back("status"); }
    void OnRequestTimedOut(const LoggerRequest& current) override {
        calls.push_back("timed out " + std::to_string(static_cast<int>(current.code)));
    }

    std::vector<std::string> calls;
    std::function<void(const LoggerRequest&)> onDispatch;
};

class RequestQueueTest : public testing::Test {
protected:
    void Tick(int times = 1, bool busy = false) {
        for (int i = 0; i < times; ++i) {
            queue.Tick(busy, dispatch);
        }
    }
    // Empties the record while handing it over, so the next comparison sees only the calls made
    // since.
    std::vector<std::string> TakeCalls() { return std::exchange(dispatch.calls, {}); }

    CRequestQueue queue;
    RecordingDispatch dispatch;
};

TEST_F(RequestQueueTest, SendsTheHeadSevenTimesThenDropsItAsTimedOut) {
    queue.Append(MakeRequest(RequestCode::Setup));
    queue.Start();
    Tick(7);
    std::vector<std::string> expected;
    for (int attempt = 1; attempt <= 7; ++attempt) {
        expected.push_back("send 3 #" + std::to_string(attempt));
        expected.push_back("status");
    }
    EXPECT_EQ(TakeCalls(), expected);
    EXPECT_FALSE(queue.TimedOut());

    // The eighth tick sends nothing: it reports the time-out and drops the head, and as the list
    // is now empty it shows the status and stops.
    Tick();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"timed out 3", "status"}));
    EXPECT_TRUE(queue.TimedOut());
    EXPECT_TRUE(queue.Requests().empty());
    EXPECT_FALSE(queue.IsActive());

    Tick(20);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(RequestQueueTest, AReplyEndsTheHeadOnTheNextTickAndTheNextRequestStartsAfresh) {
    queue.Append(MakeRequest(RequestCode::Setup));
    queue.Append(MakeRequest(RequestCode::Run));
    queue.Start();
    Tick(2);
    queue.MarkReplyReceived();
    TakeCalls();

    Tick(); // drops the answered set-up, no time-out
    // With another request waiting, dropping an answered head makes no call at all.
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_FALSE(queue.TimedOut());
    ASSERT_EQ(queue.Requests().size(), 1u);

    Tick();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"send 1 #1", "status"}));
    queue.MarkReplyReceived();
    Tick(); // the last request goes: the status is shown once more and the queue stops
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"status"}));
    EXPECT_FALSE(queue.IsActive());
    EXPECT_FALSE(queue.TimedOut());
}

TEST_F(RequestQueueTest, RequestsQueuedWhileOneIsPendingWaitTheirTurn) {
    queue.Append(MakeRequest(RequestCode::Setup));
    queue.Start();
    Tick(3);
    queue.Append(MakeRequest(RequestCode::Run));
    queue.Start(); // already active: the head keeps its attempt count
    Tick(4);
    Tick(); // 8th tick: the set-up is dropped
    TakeCalls();
    EXPECT_TRUE(queue.TimedOut());

    Tick(7);
    Tick();
    const auto calls = TakeCalls();
    // Seven sends with a status each make 14 calls, and the time-out with its closing status makes
    // 16. Index 12 is therefore the seventh send and index 14 the time-out.
    ASSERT_EQ(calls.size(), 16u);
    EXPECT_EQ(calls.front(), "send 1 #1");
    EXPECT_EQ(calls[12], "send 1 #7");
    EXPECT_EQ(calls[14], "timed out 1");
}

TEST_F(RequestQueueTest, HoldsWhileBusyAndStartsTheAttemptsAgainAfterwards) {
    queue.Append(MakeRequest(RequestCode::Setup));
    queue.Start();
    Tick(6);
    Tick(50, /*busy=*/true);
    TakeCalls();
    Tick(7);
    // Seven full attempts again. Had the count gone on from six, only one more send would have
    // fitted before the drop.
    EXPECT_EQ(TakeCalls().size(), 14u);
    EXPECT_FALSE(queue.TimedOut());
}

TEST_F(RequestQueueTest, ARequestThatGoesOutOnceIsDroppedOnTheNextTick) {
    // Called during the first send, this makes it the last: the second tick drops the request as
    // timed out and the third finds nothing to do.
    dispatch.onDispatch = [this](const LoggerRequest&) { queue.DropAfterThisAttempt(); };
    queue.Append(MakeRequest(RequestCode::ManualSample));
    queue.Start();
    Tick(3);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"send 19 #1", "status", "timed out 19", "status"}));
}

TEST_F(RequestQueueTest, AFinishedStopLeavesTheStopFinishedCode) {
    queue.Append(MakeRequest(RequestCode::Stop));
    queue.Start();
    Tick();
    EXPECT_EQ(queue.CurrentRequest().code, RequestCode::Stop);
    queue.MarkReplyReceived();
    Tick();
    EXPECT_EQ(queue.CurrentRequest().code, RequestCode::StopFinished);
}

TEST_F(RequestQueueTest, StartingClearsAStaleReplyAndTheLastTimeOut) {
    queue.Append(MakeRequest(RequestCode::Setup));
    queue.Start();
    Tick(8);
    ASSERT_TRUE(queue.TimedOut());
    queue.MarkReplyReceived(); // a late answer while idle
    TakeCalls();

    queue.Append(MakeRequest(RequestCode::Run));
    // Start has to clear the reply mark as well as the time-out flag. With the mark left standing,
    // the next tick would take the run request as answered and drop it unsent.
    queue.Start();
    EXPECT_FALSE(queue.TimedOut());
    Tick();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"send 1 #1", "status"}));
}

TEST_F(RequestQueueTest, ARequestAppendedWithoutAStartAfterTheQueueRanIsDroppedUnsent) {
    queue.Append(MakeRequest(RequestCode::Setup));
    queue.Start();
    Tick(8);
    TakeCalls();
    Tick(5); // the idle count runs on past 8
    queue.Append(MakeRequest(RequestCode::Run));
    Tick();
    // The drop names the request last sent, as the current request still does.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"timed out 3"}));
    EXPECT_TRUE(queue.Requests().empty());
}

} // namespace
