/*
 * Builds series through a real registry and files them in the folder the call names, so analyses
 * work on genuine data objects while the quantities they pass are logged.
 */
#include "support/FakeAnalysisHost.h"

#include <utility>

FakeAnalysisHost::FakeAnalysisHost()
    : registry({0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000080, 0x008000}, {}) {
    registry.SetDataMap(&dataMap);
    folder = registry.CreateFolder("Computed data");
}

CDataSeries* FakeAnalysisHost::CreateDataSet(DataSeriesParams params, std::int16_t quantity) {
    quantities.push_back(quantity);
    CDataSet* target = params.folder;
    // The quantity is already logged here, so a call without a folder still adds an entry to
    // quantities.
    if (target == nullptr) {
        return nullptr;
    }
    if (params.sensorNumber == 255) {
        params.rangeMin = 9999999.0;
        params.rangeMax = -9999999.0;
    }
    std::unique_ptr<CDataSeries> series = registry.CreateDataSeries(std::move(params));
    CDataSeries* made = series.get();
    target->AddChild(std::move(series));
    return made;
}

std::vector<CDataSeries*> FakeAnalysisHost::Results() const {
    std::vector<CDataSeries*> results;
    for (std::int32_t i = 0; i < folder->GetChildCount(); ++i) {
        // A child that is not a CDataSeries yields a null entry, which keeps indexes equal to
        // folder positions.
        results.push_back(dynamic_cast<CDataSeries*>(folder->GetChild(i)));
    }
    return results;
}
