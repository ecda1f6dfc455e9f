#pragma once

#include "platform/PowerNotifications.h"

#include <QObject>

#include <functional>

// Resume notifications from systemd-logind: its Manager sends PrepareForSleep(true) before the
// machine sleeps and PrepareForSleep(false) after it has woken; the second is the resume. The
// signal arrives through the Qt event loop of the thread that owns this object, the UI thread.
// Without a system bus or without logind, Start reports that no notifications will come.
class CLogindResumeListener final : public QObject, public IPowerNotifications {
    Q_OBJECT
public:
    explicit CLogindResumeListener(QObject* parent = nullptr);
    ~CLogindResumeListener() override;

    bool Start(std::function<void()> onResume) override;
    void Stop() override;

    // What a PrepareForSleep signal with the given argument does; public so that the hand-over can
    // be shown without a bus.
    void HandlePrepareForSleep(bool goingToSleep);

private slots:
    void OnPrepareForSleep(bool goingToSleep);

private:
    std::function<void()> m_onResume;
    bool m_connected = false;
};
