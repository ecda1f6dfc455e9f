#pragma once

#include "data/DataSetRegistry.h"
#include "format/LoggerKind.h"

#include <cstdint>
#include <span>
#include <string>

class CDataNode;
class CDataSet;
class CDataSeries;
class CDataSetTracker;

// What the graph needs of the document, the main view and the logger status. The document
// implements it; tests use a fake. Every call is made on the UI thread; none may call back into
// the graph's plot list while the graph is iterating it (FillGraphPlotList runs after the graph's
// own changes are complete).
class IGraphHost {
public:
    virtual ~IGraphHost() = default;

    // 1 while an experiment runs.
    [[nodiscard]] virtual bool IsRunning() const = 0;

    // GraphChangeLevel: 1 saved graph shown, 2 ranges or title changed, 3 plots changed, 4 new
    // graph, 99 saved graph hidden.
    [[nodiscard]] virtual std::int32_t GetGraphChangeLevel() const = 0;
    virtual void SetGraphChangeLevel(std::int32_t level) = 0;

    // The run kind of the last run start (3 is a run of the timer module).
    [[nodiscard]] virtual std::uint8_t GetLastRunKind() const = 0;
    // The logger's connected flag and its rate code (0 = manual sampling).
    [[nodiscard]] virtual bool IsLoggerConnected() const = 0;
    [[nodiscard]] virtual std::int16_t GetLoggerRateCode() const = 0;
    // The current run folder, or null when no run is current. Owned by the data tree.
    [[nodiscard]] virtual CDataSet* GetCurrentRun() const = 0;

    // The X-axis line of the document: the title of a time axis ("Time" by default), the time-unit
    // code it is shown in, and the X-axis title that the graph builds.
    [[nodiscard]] virtual std::string GetXLineTimeTitle() const = 0;
    [[nodiscard]] virtual std::int16_t GetXLineTimeUnit() const = 0;
    virtual void SetXAxisTitle(const std::string& title) = 0;
    [[nodiscard]] virtual std::string GetXAxisTitle() const = 0;
    // The decimals and the exponent-form flag of the X axis's numbers.
    [[nodiscard]] virtual std::int16_t GetXLineDecimals() const = 0;
    [[nodiscard]] virtual std::int16_t GetXLineExponentForm() const = 0;
    // The kind of logger the program serves, which fixes the interval of the fastest rates.
    [[nodiscard]] virtual LoggerKind GetLoggerKind() const = 0;
    // While a run records: the logger keeps its samples to itself until the run ends, so the graph
    // shows its busy icon instead of the plots.
    [[nodiscard]] virtual bool IsLiveDataOff() const = 0;

    // Refills the main view's graph plot list from the graph's shown plots and applies entry 0.
    virtual void FillGraphPlotList() = 0;
    // Gives the data-tree item of a data series an image (normal and selected); nothing when the
    // series has no item.
    virtual void SetDataItemImage(const CDataSet& set, std::int32_t image) = 0;
    // Enables both smoothing commands of the main view.
    virtual void EnableSmoothingCommands() = 0;
    // The program-wide flag that a shown data series carries annotations.
    virtual void SetAnnotationsExist(bool exist) = 0;
    // Runs the views' 100 ms refresh when it is due.
    virtual void RefreshViewsIfDue() = 0;

    // Writes the data series to a CSV file that the user names and opens it (the document's
    // ExportCsv); with withTime the file has a time column. False when nothing was written. A host
    // without files writes nothing.
    virtual bool ExportCsv(std::span<CDataSet* const> sets, bool withTime) {
        (void)sets;
        (void)withTime;
        return false;
    }

    // What the cursors and the crop need of the document and its panes:
    // selects the entry of set's plot in the main view's graph plot list and applies it (null, or a
    // set without a plot, selects nothing);
    virtual void SelectPlotInList(const CDataSet* set) = 0;
    // takes every column off the table view;
    virtual void ResetTable() = 0;
    // the folder of that name among the data tree's top-level folders, made under the root when there
    // is none; null while the document has no data tree;
    [[nodiscard]] virtual CDataSet* GetNamedFolder(const std::string& name) = 0;
    // the document's data-series factory: a new series in params.folder, which owns it, registered and
    // listed in the data map; null when it could make none;
    virtual CDataSeries* CreateDataSet(DataSeriesParams params, std::int16_t quantity) = 0;
    // shows a hidden data series (or a folder's series) on the graph and in the table, as the
    // data-tree pane's Show does.
    virtual void ShowDataNode(CDataNode* node) = 0;

    // Reports the destruction of every data series of the data tree, so that the graph can drop
    // its references to one that goes. Lives as long as the host.
    [[nodiscard]] virtual CDataSetTracker& GetDataSetTracker() = 0;
};
