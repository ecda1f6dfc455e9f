#pragma once

#include <cstdint>

class CDataSeries;
class CQuarlintDoc;
struct ChannelInfo;

// The document's side of a run: when the link reports that the logger began one, a run folder with
// one data series per selected quantity (sharing the float arrays the link fills), shown on the
// graph and in the table; while it goes on, the views refreshed at most once per 100 ms mark of
// timer 8, and the X value of each manual sample asked for when the manual X axis is on; while no
// run is on, the channels' live values on the meters; and at its end the running state left, the
// views refreshed and rescaled and the suspend lock released.
//
// It works on the document's own members and reaches the link, the panes and the frame through the
// document. UI thread only.
class CRunLifecycle {
public:
    explicit CRunLifecycle(CQuarlintDoc& doc) : m_doc(doc) {}
    CRunLifecycle(const CRunLifecycle&) = delete;
    CRunLifecycle& operator=(const CRunLifecycle&) = delete;

    // kind: RunKind (1 the logger's run, 2 a download's data, 3 a timing run).
    void OnRunStarted(std::uint8_t kind);
    void RefreshViewsIfDue();
    void UpdateLiveChannels();
    void AskManualXValue();
    // Ends the running state. A second notice of the same end (the logger's end status after a run
    // that ended by its count, a stop's echo) only makes sure the run's arrays are closed and the
    // suspend lock released.
    void OnExperimentEnded();
    // Takes the suspend lock once; the end of the run releases it.
    void LockSuspend();

private:
    void MakeManualXSeries(std::int16_t rateCode, std::int16_t channels);
    // The series of plot i of the run in the current run folder, with its line settings and ranges;
    // null when the plot has no description.
    CDataSeries* MakeRunSeries(int plot, std::uint8_t kind, std::int16_t rateCode, std::int16_t channels,
                               int plotsBefore);
    void SetSeriesRanges(CDataSeries& series, const ChannelInfo& info);
    void ReleaseSuspendLock();

    CQuarlintDoc& m_doc;
    bool m_suspendLocked = false; // the lock was taken and not yet released
};
