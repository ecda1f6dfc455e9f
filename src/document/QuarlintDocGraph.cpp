#include "document/QuarlintDoc.h"

#include "data/DataMapView.h"
#include "views/TableView.h"

void CQuarlintDoc::ResetTable() {
    if (ITableView* table = Table()) {
        table->ResetTable();
    }
}

CDataSet* CQuarlintDoc::GetNamedFolder(const std::string& name) {
    if (!m_pDataRoot) {
        return nullptr;
    }
    // Only a folder will do: new series go into it, and a data series of the same name is no folder.
    for (std::int32_t i = 0; i < m_pDataRoot->GetChildCount(); ++i) {
        auto* folder = dynamic_cast<CDataSet*>(m_pDataRoot->GetChild(i));
        if (folder != nullptr && folder->GetType() == kNodeDataSet && !folder->HasYArray() &&
            folder->m_name == name) {
            return folder;
        }
    }
    std::unique_ptr<CDataSet> made = CreateFolder(name);
    CDataSet* folder = made.get();
    m_pDataRoot->AddChild(std::move(made));
    return folder;
}

void CQuarlintDoc::ShowDataNode(CDataNode* node) {
    if (IDataMapView* map = DataMap()) {
        map->ShowNode(node);
    }
}
