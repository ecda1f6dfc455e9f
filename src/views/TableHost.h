#pragma once

#include "format/SamplingRates.h"

#include <cstdint>

class CDataSet;
class CDataSetTracker;
class CGraphViewBase;
class CTableLayout;

// What the table pane needs of the document. The document implements it; tests use a fake. Every
// call is made on the UI thread.
class ITableHost {
public:
    virtual ~ITableHost() = default;

    // The current run folder, whose start time and rate give the time column; null when no run is
    // current (every cell is then blank). Owned by the data tree.
    [[nodiscard]] virtual CDataSet* GetCurrentRun() const = 0;
    // The document's table layout: the columns, their formats and the time column's format.
    [[nodiscard]] virtual CTableLayout& GetTableLayout() = 0;
    // The rate code of the data held (0 manual sampling, 255 nothing recorded since the last clear)
    // and the kind of the last run started (3 a run of the timer module): either of 0 and 3 heads
    // the time column "Samples".
    [[nodiscard]] virtual std::int16_t GetDataRateCode() const = 0;
    [[nodiscard]] virtual std::uint8_t GetLastRunKind() const = 0;
    // The sample interval of a run folder's recording, from its rate code and input count on the
    // document's logger.
    [[nodiscard]] virtual RateDescriptor GetRunRate(const CDataSet& run) const = 0;
    // The series that collects typed X values while the manual X value is being asked for; null
    // otherwise. The table marks the cell of the value asked for.
    [[nodiscard]] virtual const CDataSet* GetManualXTarget() const = 0;
    // The graph pane, which rescales a plot after an edit; null when there is none.
    [[nodiscard]] virtual CGraphViewBase* GetGraphView() const = 0;
    // Sets the document's data-changed flag (an edited value).
    virtual void SetDataChanged() = 0;
    // Reports the destruction of every data series of the data tree.
    [[nodiscard]] virtual CDataSetTracker& GetDataSetTracker() = 0;
};
