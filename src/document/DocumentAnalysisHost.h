#pragma once

#include "analysis/AnalysisHost.h"
#include "document/QuarlintDoc.h"
#include "format/LoggerKind.h"

#include <utility>

// The document as the analyses see it: its computed-data folder, its data-series factory, and the
// logger kind of the handheld model flags. Holds the document by reference; UI thread only.
class CDocumentAnalysisHost final : public IAnalysisHost {
public:
    explicit CDocumentAnalysisHost(CQuarlintDoc& doc) : m_doc(doc) {}

    [[nodiscard]] CDataSet* GetDerivedFolder() const override { return m_doc.m_pDerivedFolder.get(); }
    CDataSeries* CreateDataSet(DataSeriesParams params, std::int16_t quantity) override {
        return m_doc.CreateDataSet(std::move(params), quantity);
    }
    [[nodiscard]] LoggerKind GetLoggerKind() const override { return m_doc.GetLoggerKind(); }

private:
    CQuarlintDoc& m_doc;
};
