#pragma once

#include "document/QuarlintDoc.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A folder made by the document's maker, added to the root.
inline CDataSet* AddDocumentFolder(CQuarlintDoc& doc, const std::string& name) {
    std::unique_ptr<CDataSet> folder = doc.CreateFolder(name);
    CDataSet* made = folder.get();
    doc.m_pDataRoot->AddChild(std::move(folder));
    return made;
}

// A logged series of volts made by the document's maker in folder, its X the sample numbers, sampled
// every second unless another rate code is given.
inline CDataSeries* AddDocumentSeries(CQuarlintDoc& doc, CDataSet* folder, const std::string& name,
                                      std::vector<float> y, std::int16_t rateCode = 4) {
    DataSeriesParams params;
    params.folder = folder;
    params.x = MakeFloatArray();
    for (std::size_t i = 0; i < y.size(); ++i) {
        params.x->push_back(static_cast<float>(i));
    }
    params.y = std::make_shared<FloatArray>(std::move(y));
    params.name = name;
    params.unit = "V";
    params.rateCode = rateCode;
    params.inputCount = 1;
    params.sensorNumber = 255;
    params.nodeKind = kKindLoggedSeries;
    return doc.CreateDataSet(std::move(params), 0);
}
