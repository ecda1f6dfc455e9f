#pragma once

#include "data/DataSet.h"
#include "data/LogicalFont.h"
#include "data/TimeColumnFormat.h"

#include <cstdint>
#include <string>

// A saved table. Only the project-file reader builds one, to read past it, and drops it.
class CSavedTable : public CDataSet {
public:
    [[nodiscard]] std::int32_t GetId() const override { return 0; }
    [[nodiscard]] std::int32_t GetType() const override { return kNodeSavedTable; }

    std::int32_t m_reservedTable = 0;
    LogicalFont m_font;
    std::string m_title;
    TimeColumnFormat m_timeColumn;
};
