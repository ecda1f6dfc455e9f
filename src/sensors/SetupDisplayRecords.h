#pragma once

#include "sensors/SetupDisplayRecord.h"

#include <array>
#include <cstdint>

class ISetupHost;

// The display records of the Setup sheet's Sensors page: two lists of at most eight records of
// plotted (input, quantity) pairs, used records together at the front in the order they were added,
// and the two X-axis records. The defaults of a slot come from the settings' input display record
// and the document's channel line of the slot's number, through the host. UI thread only.
class CSetupDisplayRecords {
public:
    static constexpr int kListSize = 8;
    static constexpr int kLists = 2;

    // Empties list 0 (the page's creation); the slots keep what they hold.
    void EmptyFirstList() { m_counts[0] = 0; }

    // The record of (input, quantity): found in list 0 (its sensor number is set) or list 1, or,
    // when adding is allowed and list 0 has room, appended to list 0 with the display range of
    // quantity 0 of the sensor type and the colour and autoscale of the input's channel line. The
    // record, or nullptr when there is none and none was added.
    SetupDisplayRecord* SetInputDisplay(ISetupHost& host, int input, int quantity, int sensorNumber,
                                        bool mayAdd);
    // Removes the record of the pair from list 0, list 1 or, with list 2, both.
    void RemoveDisplayRecord(ISetupHost& host, int input, int quantity, int list);
    // Removes every record of the input from both lists.
    void RemoveInput(ISetupHost& host, int input);
    // The records after index move down one place; the freed slot at the end takes its defaults.
    void RemoveDisplayRecordAt(ISetupHost& host, int list, int index);
    // Appends a record of the pair and sensor number to the list, in the slot's defaults otherwise;
    // nothing when the list is full.
    SetupDisplayRecord* AddDisplayRecord(int list, int quantity, int input, int sensorNumber);
    // Every record of list 0 and X-axis record 1 from the document's channel lines and X-axis line
    // (outside workbook mode) or from fixed defaults (workbook mode); the counts as the channel lines
    // name pairs.
    void InitDisplayRecords(ISetupHost& host, bool workbookMode);
    // An X-axis record that belongs to the input no longer names it.
    void ClearXAxisOfInput(int input);

    [[nodiscard]] int Count(int list) const { return ValidList(list) ? m_counts[list] : 0; }
    [[nodiscard]] const SetupDisplayRecord& Record(int list, int index) const;
    // X-axis record 1 (index 0) or 2 (index 1).
    [[nodiscard]] SetupDisplayRecord& XAxisRecord(int index) { return m_xAxis[index == 1 ? 1 : 0]; }
    [[nodiscard]] const SetupDisplayRecord& XAxisRecord(int index) const { return m_xAxis[index == 1 ? 1 : 0]; }

private:
    [[nodiscard]] static bool ValidList(int list) { return list >= 0 && list < kLists; }
    // The slot's defaults: no pair, the settings' colour and line settings of input display record
    // slot, the channel line's autoscale and range.
    [[nodiscard]] static SetupDisplayRecord SlotDefaults(ISetupHost& host, int slot);
    // The index of the pair in the list, or -1.
    [[nodiscard]] int Find(int list, int input, int quantity) const;

    std::array<std::array<SetupDisplayRecord, kListSize>, kLists> m_lists{};
    std::array<std::int16_t, kLists> m_counts{};
    std::array<SetupDisplayRecord, 2> m_xAxis{};
};
