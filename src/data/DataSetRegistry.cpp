/*
 * Makes folders and data series, or takes in ready-made ones, and enters them in the shared
 * tracker, the data map and, for series, the list. The Create methods build the node and pass it
 * to the matching Register method, so both routes have the same effects. The list and the map hold
 * raw pointers while the caller owns the node; a destroyed series leaves the list through the
 * tracker subscription.
 */
#include "data/DataSetRegistry.h"

#include "data/DataMapView.h"

#include <algorithm>
#include <utility>

CDataSetRegistry::CDataSetRegistry(const std::array<std::uint32_t, 8>& colours,
                                   std::function<bool()> isPreview)
    : m_colours(colours), m_isPreview(std::move(isPreview)), m_tracker(CDataSetTracker::Create()) {
    // The callback captures this, so the registry must stay at its address. Entries are matched by
    // pointer alone, and a destroyed folder matches none.
    m_subscription = m_tracker->Subscribe([this](const CDataSet& gone) {
        std::erase_if(m_series, [&gone](const CDataSeries* entry) { return entry == &gone; });
    });
}

std::unique_ptr<CDataSet> CDataSetRegistry::MakeFolder(std::string name) {
    auto folder = std::make_unique<CDataSet>();
    folder->m_name = std::move(name);
    (void)DateTimeSet(folder->m_startTime, 2002, 6, 17, 17, 16, 0);
    return folder;
}

std::unique_ptr<CDataSet> CDataSetRegistry::CreateFolder(std::string name) {
    std::unique_ptr<CDataSet> folder = MakeFolder(std::move(name));
    RegisterFolder(*folder);
    return folder;
}

void CDataSetRegistry::RegisterFolder(CDataSet& folder) {
    // Tracking starts in preview too; only inserting the map item depends on the preview state.
    folder.AttachTracker(m_tracker);
    if (m_pDataMap != nullptr) {
        m_pDataMap->CollapseAll();
        if (!IsPreview()) {
            const DataMapItem item = m_pDataMap->InsertRootItem(folder.m_name, kImageFolder);
            m_pDataMap->SetItemData(item, &folder);
        }
    }
}

std::unique_ptr<CDataSeries> CDataSetRegistry::CreateDataSeries(DataSeriesParams params) {
    auto series = std::make_unique<CDataSeries>();
    // Parent and name must be set before RegisterDataSeries, which uses them to place and label
    // the map item.
    series->SetParent(params.folder);
    series->SetArrays(std::move(params.x), std::move(params.y));
    series->m_loggerModel = params.loggerModel;
    series->m_name = std::move(params.name);
    series->m_rateCode = params.rateCode;
    series->m_inputCount = params.inputCount;
    series->m_unit = std::move(params.unit);
    series->m_unitPrefix = params.unitPrefix;
    series->m_startTime = params.startTime;
    series->m_nodeKind = params.nodeKind;
    series->m_tag = params.tag;
    series->SetSmoothSource(params.smoothSource);
    series->m_smoothWindow = params.smoothWindow;
    series->m_rangeMin = static_cast<float>(params.rangeMin);
    series->m_rangeMax = static_cast<float>(params.rangeMax);
    series->m_sensorNumber = params.sensorNumber;
    // The folder takes these two values from each new series, so the latest one decides.
    if (params.folder != nullptr) {
        params.folder->m_rateCode = params.rateCode;
        params.folder->m_inputCount = params.inputCount;
    }
    RegisterDataSeries(*series);
    return series;
}

void CDataSetRegistry::RegisterDataSeries(CDataSeries& series) {
    series.m_colour = m_colours[static_cast<std::size_t>(m_colourIndex)];
    series.AttachTracker(m_tracker);

    if (m_pDataMap != nullptr && !IsPreview()) {
        const DataMapItem folderItem = m_pDataMap->FindDataItem(series.GetParent());
        const DataMapItem item = m_pDataMap->InsertChildItem(folderItem, series.m_name, kImageDataSeries);
        m_pDataMap->SetItemData(item, &series);
    }
    // The index stays within 0 to 7, so the ninth series gets the first colour again. It advances
    // in preview as well, and removing a series does not turn it back.
    m_colourIndex = m_colourIndex < 7 ? m_colourIndex + 1 : 0;
    m_series.push_back(&series);
}

CDataSeries* CDataSetRegistry::GetAt(std::int32_t i) const {
    if (i < 0 || i >= GetCount()) {
        return nullptr;
    }
    return m_series[static_cast<std::size_t>(i)];
}

// Later entries move down by one, so an index kept for GetAt may then name another series. The
// tracker stays attached.
void CDataSetRegistry::Remove(const CDataSeries* series) {
    const auto it = std::find(m_series.begin(), m_series.end(), series);
    if (it != m_series.end()) {
        m_series.erase(it);
    }
}

// The argument serves only as a search key; the result is the map's own pointer, which gives a
// caller holding a const node a modifiable one.
CDataNode* CDataSetRegistry::FindTreeNode(const CDataNode* node) const {
    if (m_pDataMap == nullptr) {
        return nullptr;
    }
    const DataMapItem item = m_pDataMap->FindDataItem(node);
    return item == kNoDataMapItem ? nullptr : m_pDataMap->GetItemData(item);
}

std::string CDataSetRegistry::GetParentName(const CDataNode& node) const {
    const CDataNode* parent = node.GetParent();
    return parent == nullptr ? std::string{} : parent->m_name;
}
