/*
 * Turns each wake request into its own one-shot timer, so a later request does not cancel an
 * earlier one.
 */
#include "platform/ui/QtWakeRequest.h"

#include <QTimer>

#include <chrono>

CTimedSequence::WakeRequest MakeQtWakeRequest(QObject* context, std::function<void()> poll) {
    return [context, poll = std::move(poll)](std::uint64_t ms) {
        QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, context, poll);
    };
}
