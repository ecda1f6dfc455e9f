#pragma once

#include "data/DataNode.h"
#include "data/DataSeries.h"
#include "data/DataSetRegistry.h"
#include "data/DataSetTracker.h"
#include "graph/GraphHost.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The document as the graph sees it, with every answer settable and every call recorded.
class FakeGraphHost final : public IGraphHost {
public:
    FakeGraphHost() = default;
    // A host whose graph hears of destructions from another tracker (another fake's, say).
    explicit FakeGraphHost(std::shared_ptr<CDataSetTracker> shared) : tracker(std::move(shared)) {}

    [[nodiscard]] bool IsRunning() const override { return running; }
    [[nodiscard]] std::int32_t GetGraphChangeLevel() const override { return changeLevel; }
    void SetGraphChangeLevel(std::int32_t level) override { changeLevel = level; }
    [[nodiscard]] std::uint8_t GetLastRunKind() const override { return lastRunKind; }
    [[nodiscard]] bool IsLoggerConnected() const override { return loggerConnected; }
    [[nodiscard]] std::int16_t GetLoggerRateCode() const override { return loggerRateCode; }
    [[nodiscard]] CDataSet* GetCurrentRun() const override { return currentRun; }
    [[nodiscard]] std::string GetXLineTimeTitle() const override { return timeTitle; }
    [[nodiscard]] std::int16_t GetXLineTimeUnit() const override { return timeUnit; }
    void SetXAxisTitle(const std::string& title) override { xAxisTitle = title; }
    [[nodiscard]] std::string GetXAxisTitle() const override { return xAxisTitle; }
    [[nodiscard]] std::int16_t GetXLineDecimals() const override { return xDecimals; }
    [[nodiscard]] std::int16_t GetXLineExponentForm() const override { return xExponentForm; }
    [[nodiscard]] LoggerKind GetLoggerKind() const override { return loggerKind; }
    [[nodiscard]] bool IsLiveDataOff() const override { return liveDataOff; }
    void FillGraphPlotList() override {
        ++plotListFills;
        if (onFillGraphPlotList)
            onFillGraphPlotList();
    }
    void SetDataItemImage(const CDataSet& set, std::int32_t image) override { itemImages[&set] = image; }
    void EnableSmoothingCommands() override { ++smoothingEnables; }
    void SetAnnotationsExist(bool exist) override { annotationsExist = exist; }
    void RefreshViewsIfDue() override { ++viewRefreshes; }
    [[nodiscard]] CDataSetTracker& GetDataSetTracker() override { return *tracker; }
    void SelectPlotInList(const CDataSet* set) override { selectedInList.push_back(set); }
    void ResetTable() override { ++tableResets; }
    // The folders live under `root`, made by a real registry the first time a name is asked for.
    [[nodiscard]] CDataSet* GetNamedFolder(const std::string& name) override {
        for (std::int32_t i = 0; i < root.GetChildCount(); ++i) {
            auto* folder = dynamic_cast<CDataSet*>(root.GetChild(i));
            if (folder != nullptr && folder->m_name == name)
                return folder;
        }
        std::unique_ptr<CDataSet> made = registry.CreateFolder(name);
        CDataSet* folder = made.get();
        root.AddChild(std::move(made));
        ++foldersMade;
        return folder;
    }
    CDataSeries* CreateDataSet(DataSeriesParams params, std::int16_t quantity) override {
        lastQuantity = quantity;
        CDataSet* folder = params.folder;
        if (folder == nullptr)
            return nullptr;
        std::unique_ptr<CDataSeries> series = registry.CreateDataSeries(std::move(params));
        CDataSeries* made = series.get();
        folder->AddChild(std::move(series));
        return made;
    }
    // Records the node; onShowDataNode stands in for the data-tree pane (which puts it on the graph).
    void ShowDataNode(CDataNode* node) override {
        shownNodes.push_back(node);
        if (onShowDataNode)
            onShowDataNode(node);
    }

    // Makes run the current run: recorded from 2002-06-17 10:00:00, one input, one sample a second.
    void MakeCurrentRun(CDataSeries& run) {
        (void)DateTimeSet(run.m_startTime, 2002, 6, 17, 10, 0, 0);
        run.m_rateCode = 4;
        run.m_inputCount = 1;
        currentRun = &run;
    }

    // The image last given to a series' tree item; -1 when none was.
    [[nodiscard]] int ImageOf(const CDataSet& set) const {
        const auto it = itemImages.find(&set);
        return it == itemImages.end() ? -1 : it->second;
    }

    bool running = false;
    std::int32_t changeLevel = 1;
    std::uint8_t lastRunKind = 1;
    bool loggerConnected = true;
    std::int16_t loggerRateCode = 4;
    CDataSet* currentRun = nullptr;
    std::string timeTitle = "Time";
    std::int16_t timeUnit = 3; // seconds
    std::string xAxisTitle;
    std::int16_t xDecimals = 2;
    std::int16_t xExponentForm = 0;
    LoggerKind loggerKind = LoggerKind::External;
    bool liveDataOff = false;
    int plotListFills = 0;
    std::function<void()> onFillGraphPlotList;
    std::map<const CDataSet*, int> itemImages;
    int smoothingEnables = 0;
    bool annotationsExist = true;
    int viewRefreshes = 0;
    std::vector<const CDataSet*> selectedInList;
    int tableResets = 0;
    int foldersMade = 0;
    std::int16_t lastQuantity = -2;
    std::vector<CDataNode*> shownNodes;
    std::function<void(CDataNode*)> onShowDataNode;
    CDataSetRegistry registry{
        {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x808080, 0x000080}, {}};
    // Series attached to it report their destruction to the graph.
    std::shared_ptr<CDataSetTracker> tracker = registry.GetTracker();
    // The data tree of the folders the host made; destroyed before the registry and the tracker.
    CDataNode root;
};
