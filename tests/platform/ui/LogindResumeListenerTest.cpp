/*
 * Calls the listener's signal handler directly, so the rules for reporting a resume can be checked
 * without a real suspend. Start supplies the callback and Stop withdraws it.
 */
#include "platform/ui/LogindResumeListener.h"

#include <gtest/gtest.h>

namespace {

TEST(LogindResumeListener, OnlyTheWakeUpSignalIsAResumeAndNoneIsDeliveredAfterStop) {
    CLogindResumeListener listener;
    int resumes = 0;
    listener.Start([&] { ++resumes; }); // with or without a system bus, the handler is kept

    // logind announces true before the machine sleeps and false after it has woken.
    listener.HandlePrepareForSleep(true);
    EXPECT_EQ(resumes, 0);
    listener.HandlePrepareForSleep(false);
    EXPECT_EQ(resumes, 1);

    listener.Stop();
    listener.HandlePrepareForSleep(false);
    EXPECT_EQ(resumes, 1);
}

TEST(LogindResumeListener, AHandlerMayStopTheListener) {
    CLogindResumeListener listener;
    int resumes = 0;
    listener.Start([&] {
        ++resumes;
        // Stops the listener while it is still inside the callback; the second wake-up must then
        // find nothing to call.
        listener.Stop();
    });
    listener.HandlePrepareForSleep(false);
    listener.HandlePrepareForSleep(false);
    EXPECT_EQ(resumes, 1);
}

} // namespace
