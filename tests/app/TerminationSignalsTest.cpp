/*
 * Raises SIGTERM and SIGINT in the test process itself and checks that the watcher hands them on
 * through the Qt event loop, then gives the previous handlers back when it is destroyed.
 */
#include "app/TerminationSignals.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

// With a null new action, sigaction reports the installed handler and changes nothing.
void (*HandlerOf(int signal))(int) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

TEST(TerminationSignals, ArriveOnTheEventLoopInOrderAndTheOldHandlersComeBack) {
    void (*const termBefore)(int) = HandlerOf(SIGTERM);
    void (*const intBefore)(int) = HandlerOf(SIGINT);
    std::vector<int> requested;
    {
        CTerminationSignals watcher;
        ASSERT_TRUE(watcher.IsWatching());
        QObject::connect(&watcher, &CTerminationSignals::Requested, [&requested](int s) { requested.push_back(s); });
        std::raise(SIGTERM);
        std::raise(SIGINT);
        EXPECT_TRUE(requested.empty()) << "nothing runs inside the handler";
        // Ends at two deliveries or after 100 passes, so a lost signal fails the test instead of
        // hanging it.
        for (int i = 0; i < 100 && requested.size() < 2; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        EXPECT_EQ(requested, (std::vector<int>{SIGTERM, SIGINT}));

        CTerminationSignals second;
        EXPECT_FALSE(second.IsWatching()) << "one watcher at a time";
    }
    EXPECT_EQ(HandlerOf(SIGTERM), termBefore);
    EXPECT_EQ(HandlerOf(SIGINT), intBefore);
}

} // namespace
