#pragma once

#include "platform/TimedSequence.h"

#include <functional>

class QObject;

// A wake request for a timed sequence that polls it from the Qt event loop: each request arms a
// single-shot timer for the pause's length, bound to context (no call after context is gone).
[[nodiscard]] CTimedSequence::WakeRequest MakeQtWakeRequest(QObject* context, std::function<void()> poll);
