#pragma once

#include "data/DataSeries.h"
#include "data/DataSetTracker.h"
#include "data/FloatArray.h"
#include "format/DateTimeValue.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IDataMapView;

// What a new data series is made from, in the order the makers pass it.
struct DataSeriesParams {
    CDataSet* folder = nullptr; // becomes the parent; the caller adds the series to the folder
    FloatArrayPtr x;            // taken over (shared)
    FloatArrayPtr y;
    std::uint8_t loggerModel = 0;
    std::string name;
    std::int16_t rateCode = 0;   // also written into the folder
    std::int16_t inputCount = 0; // also written into the folder
    std::string unit;
    std::int16_t unitPrefix = 0;
    CDateTimeValue startTime;
    std::int16_t nodeKind = 0; // DataNodeKind
    std::int16_t tag = 0;      // factory word
    CDataSet* smoothSource = nullptr;
    std::int32_t smoothWindow = 1;
    double rangeMin = 0.0; // sensor range, stored as floats
    double rangeMax = 0.0;
    std::int16_t sensorNumber = 0;
};

// The document's maker of folders and data series: it keeps the list of every data series made,
// shows new nodes in the data map, gives each new series the next of the eight default colours, and
// records which series were derived from which.
//
// The makers hand the new node to the caller, who puts it into the tree, which owns it. Every node
// made here is attached to the registry's tracker (DataSetTracker.h): a destroyed series leaves the
// list, and whoever else holds data-set pointers subscribes to GetTracker() to drop them. The colour
// cycle is the registry's own state and runs on across runs, clears and opened files. UI thread only.
class CDataSetRegistry {
public:
    // colours: the settings' eight default colours. isPreview: whether the document is in preview,
    // during which nothing is shown in the data map; empty means never.
    CDataSetRegistry(const std::array<std::uint32_t, 8>& colours, std::function<bool()> isPreview);
    CDataSetRegistry(const CDataSetRegistry&) = delete;
    CDataSetRegistry& operator=(const CDataSetRegistry&) = delete;

    // The data map, set when the panes are made; null shows nothing.
    void SetDataMap(IDataMapView* dataMap) { m_pDataMap = dataMap; }
    [[nodiscard]] IDataMapView* GetDataMap() const { return m_pDataMap; }
    [[nodiscard]] const std::shared_ptr<CDataSetTracker>& GetTracker() const { return m_tracker; }

    // A folder with no arrays and the placeholder start time 2002-06-17 17:16:00, registered with
    // nothing; for a reader that makes folders before a document takes them.
    [[nodiscard]] static std::unique_ptr<CDataSet> MakeFolder(std::string name);
    // MakeFolder's folder, registered: the data map is collapsed and, unless in preview, shows the
    // folder as a new top-level item. The folder is not listed.
    [[nodiscard]] std::unique_ptr<CDataSet> CreateFolder(std::string name);
    // A data series from the parameters, with the next colour, listed at the end. Unless in
    // preview, the data map shows it under its folder's item, which sets the data-changed flag.
    [[nodiscard]] std::unique_ptr<CDataSeries> CreateDataSeries(DataSeriesParams params);

    // Register nodes made elsewhere (a project file's, read whole before the document takes them)
    // as the makers above register their own: the folder as CreateFolder does; the series, whose
    // parent is set, with the next colour as CreateDataSeries does.
    void RegisterFolder(CDataSet& folder);
    void RegisterDataSeries(CDataSeries& series);

    [[nodiscard]] std::int32_t GetCount() const { return static_cast<std::int32_t>(m_series.size()); }
    // Entry i, or null outside 0..count-1.
    [[nodiscard]] CDataSeries* GetAt(std::int32_t i) const;
    // Removes the entry; nothing when the series is not listed. The node stays.
    void Remove(const CDataSeries* series);
    // Empties the list; the nodes stay.
    void RemoveAll() { m_series.clear(); }

    // The node that the data map's item for node carries, or null when the map has no item for it.
    [[nodiscard]] CDataNode* FindTreeNode(const CDataNode* node) const;
    [[nodiscard]] CDataNode* GetParent(const CDataNode& node) const { return node.GetParent(); }
    // A copy of the parent's name; empty without a parent.
    [[nodiscard]] std::string GetParentName(const CDataNode& node) const;

    // Records that derived was computed from source. Linking twice keeps one link; false when the
    // source already has CDataSet::kMaxDependents dependents (derived then stays unlinked).
    bool LinkDerivedData(CDataSet& source, CDataSet& derived) { return source.AddDependent(derived); }

private:
    [[nodiscard]] bool IsPreview() const { return m_isPreview && m_isPreview(); }

    std::array<std::uint32_t, 8> m_colours;
    std::function<bool()> m_isPreview;
    std::vector<CDataSeries*> m_series;
    IDataMapView* m_pDataMap = nullptr;
    std::int32_t m_colourIndex = 0; // colour of the next data series
    std::shared_ptr<CDataSetTracker> m_tracker;
    CDataSetTracker::Subscription m_subscription;
};
