#pragma once

#include "data/DataSet.h"
#include "data/LogicalFont.h"
#include "data/TimeColumnFormat.h"

#include <cstdint>
#include <string>

// A saved table. The project file's reader reads saved tables past and drops them, so nothing builds
// one yet.
class CSavedTable : public CDataSet {
public:
    [[nodiscard]] std::int32_t GetId() const override { return 0; }
    [[nodiscard]] std::int32_t GetType() const override { return kNodeSavedTable; }

    std::int32_t m_reservedWord = 0; // no known meaning
    LogicalFont m_font;
    std::string m_title;
    TimeColumnFormat m_timeColumn;
};
