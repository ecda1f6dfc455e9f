/*
 * Fills, finds, appends and removes the records of plotted pairs, held in fixed arrays whose
 * counts tell how many leading slots are in use. InitDisplayRecords fills list 0 from the channel
 * lines or from fixed values, and SetInputDisplay looks a pair up in both lists before it appends
 * one to list 0. Removal by pair and by input both go through RemoveDisplayRecordAt, which closes
 * the gap and puts defaults back in the freed slot, so that a record appended there later starts
 * from them. Returned record pointers point into the arrays, so after a removal they can stand for
 * another pair.
 */
#include "sensors/SetupDisplayRecords.h"

#include "data/PlotLineInfo.h"
#include "sensors/SensorTypeTable.h"
#include "sensors/SetupHost.h"
#include "settings/AppSettings.h"

namespace {

// The colour and line settings of an input display record of the settings.
void TakeLineSettings(SetupDisplayRecord& record, const InputDisplayRecord& display) {
    // Autoscale and the display range are not among these settings; callers set them separately.
    record.m_colour = display.colour;
    record.m_lineSetting1 = static_cast<std::uint32_t>(display.lineWord1);
    record.m_lineSetting2 = display.lineWidth;
    record.m_visible = static_cast<std::uint32_t>(display.visible);
    record.m_lineSetting3 = static_cast<std::uint32_t>(display.lineWord3);
    record.m_lineSetting4 = static_cast<std::uint32_t>(display.lineWord4);
    record.m_markers = static_cast<std::uint32_t>(display.markers);
}

// The same settings as a channel line carries them.
void TakeLineSettings(SetupDisplayRecord& record, const CPlotLineInfo& line) {
    // Going through the other overload keeps one mapping of the fields for both sources. The
    // braces match values by position, so their order must follow the members of
    // InputDisplayRecord.
    TakeLineSettings(record, InputDisplayRecord{line.m_colour, line.m_lineWord1, line.m_lineWidth, line.m_visible,
                                                line.m_lineWord3, line.m_lineWord4, line.m_markers});
}

} // namespace

SetupDisplayRecord CSetupDisplayRecords::SlotDefaults(ISetupHost& host, int slot) {
    SetupDisplayRecord record;
    // The slot number serves both as settings index and as input number of the channel line, so it
    // must be 0 to 7. The pair stays at -1 and the sensor number at 0 from the record's
    // initialisers.
    TakeLineSettings(record, host.GetSettings().m_inputDisplays[static_cast<std::size_t>(slot)]);
    const CPlotLineInfo& line = host.GetChannelLine(slot);
    record.m_autoscale = line.m_autoscale;
    record.m_displayMin = line.m_yMin;
    record.m_displayMax = line.m_yMax;
    record.m_fixedB = 0;
    record.m_fixedC = 1;
    return record;
}

const SetupDisplayRecord& CSetupDisplayRecords::Record(int list, int index) const {
    static const SetupDisplayRecord none;
    // The bound is the capacity, not the count, so an unused slot can be read too. Outside it the
    // caller gets one shared constant record without a pair, so the reference never dangles.
    if (!ValidList(list) || index < 0 || index >= kListSize) {
        return none;
    }
    return m_lists[static_cast<std::size_t>(list)][static_cast<std::size_t>(index)];
}

int CSetupDisplayRecords::Find(int list, int input, int quantity) const {
    // Only counted slots are searched: a pair left in a slot after EmptyFirstList is not found.
    // The list number is not checked here, so callers must pass 0 or 1.
    for (int i = 0; i < m_counts[static_cast<std::size_t>(list)]; ++i) {
        const SetupDisplayRecord& r = m_lists[static_cast<std::size_t>(list)][static_cast<std::size_t>(i)];
        if (r.m_input == input && r.m_quantity == quantity) {
            return i;
        }
    }
    return -1;
}

SetupDisplayRecord* CSetupDisplayRecords::SetInputDisplay(ISetupHost& host, int input, int quantity,
                                                          int sensorNumber, bool mayAdd) {
    // List 0 is asked first and wins if both lists hold the pair. InitDisplayRecords does not
    // write sensor numbers, so a record it filled gets its number here.
    if (const int i = Find(0, input, quantity); i >= 0) {
        SetupDisplayRecord& found = m_lists[0][static_cast<std::size_t>(i)];
        found.m_sensorNumber = static_cast<std::int16_t>(sensorNumber);
        return &found;
    }
    // A record found in list 1 is returned as it is; its sensor number is not updated.
    if (const int i = Find(1, input, quantity); i >= 0) {
        return &m_lists[1][static_cast<std::size_t>(i)];
    }
    // The input also selects a channel line below, which exists for 0 to 7 only, so it is checked
    // before anything is appended.
    if (!mayAdd || input < 0 || input >= kListSize) {
        return nullptr;
    }
    // AddDisplayRecord takes the quantity before the input, the reverse of Find. Both are int, so
    // the compiler does not notice a swap.
    SetupDisplayRecord* added = AddDisplayRecord(0, quantity, input, sensorNumber);
    if (added == nullptr) {
        return nullptr;
    }
    // The range comes from quantity 0 of the sensor type even when another quantity is added. Line
    // settings other than the colour stay as the slot holds them.
    const SensorQuantity& first = host.GetSensorTypes().GetQuantity(sensorNumber, 0);
    added->m_displayMin = first.displayMin;
    added->m_displayMax = first.displayMax;
    const CPlotLineInfo& line = host.GetChannelLine(input);
    added->m_colour = line.m_colour;
    added->m_autoscale = line.m_autoscale;
    return added;
}

SetupDisplayRecord* CSetupDisplayRecords::AddDisplayRecord(int list, int quantity, int input, int sensorNumber) {
    if (!ValidList(list) || m_counts[static_cast<std::size_t>(list)] >= kListSize) {
        return nullptr;
    }
    std::int16_t& count = m_counts[static_cast<std::size_t>(list)];
    SetupDisplayRecord& record = m_lists[static_cast<std::size_t>(list)][static_cast<std::size_t>(count)];
    ++count;
    // Only the pair and the sensor number are written; colour, line settings and range are
    // whatever the slot already held.
    record.m_input = static_cast<std::int16_t>(input);
    record.m_quantity = static_cast<std::int16_t>(quantity);
    record.m_sensorNumber = static_cast<std::int16_t>(sensorNumber);
    return &record;
}

void CSetupDisplayRecords::RemoveDisplayRecordAt(ISetupHost& host, int list, int index) {
    if (!ValidList(list) || index < 0 || index >= m_counts[static_cast<std::size_t>(list)]) {
        return;
    }
    auto& records = m_lists[static_cast<std::size_t>(list)];
    std::int16_t& count = m_counts[static_cast<std::size_t>(list)];
    // With four records and index 1, slots 2 and 3 are copied to 1 and 2, the count becomes 3 and
    // slot 3 takes its defaults. The order of the remaining records is kept.
    for (int i = index; i + 1 < count; ++i) {
        records[static_cast<std::size_t>(i)] = records[static_cast<std::size_t>(i + 1)];
    }
    --count;
    // The defaults are those of the slot's position, not of the input whose record was removed.
    records[static_cast<std::size_t>(count)] = SlotDefaults(host, count);
}

void CSetupDisplayRecords::RemoveDisplayRecord(ISetupHost& host, int input, int quantity, int list) {
    for (int l = 0; l < kLists; ++l) {
        // A list value equal to kLists matches on both passes; a value outside 0 to 2 matches on
        // neither and removes nothing.
        if (list == l || list == kLists) {
            if (const int i = Find(l, input, quantity); i >= 0) {
                RemoveDisplayRecordAt(host, l, i);
            }
        }
    }
}

void CSetupDisplayRecords::RemoveInput(ISetupHost& host, int input) {
    for (int l = 0; l < kLists; ++l) {
        // Counting down matters because a removal moves later records forward, and those have been
        // checked already. With inputs 3, 3, 5 and input 3 to remove, index 1 goes first, then
        // index 0, and 5 remains. Counting up would skip the second 3.
        for (int i = m_counts[static_cast<std::size_t>(l)] - 1; i >= 0; --i) {
            if (m_lists[static_cast<std::size_t>(l)][static_cast<std::size_t>(i)].m_input == input) {
                RemoveDisplayRecordAt(host, l, i);
            }
        }
    }
}

void CSetupDisplayRecords::ClearXAxisOfInput(int input) {
    for (SetupDisplayRecord& x : m_xAxis) {
        if (x.m_input == input) {
            // Colour, autoscale and range are kept; only the link to the input is cut, and plot
            // index -1 selects the time axis.
            x.m_input = -1;
            x.m_quantity = -1;
            x.m_xPlotIndex = -1;
            x.m_sensorNumber = -1;
        }
    }
}

void CSetupDisplayRecords::InitDisplayRecords(ISetupHost& host, bool workbookMode) {
    // Both lists become empty, but only the slots of list 0 are refilled below.
    m_counts = {};
    const CAppSettings& settings = host.GetSettings();
    for (int k = 0; k < kListSize; ++k) {
        SetupDisplayRecord& record = m_lists[0][static_cast<std::size_t>(k)];
        record.m_fixedA = 0;
        TakeLineSettings(record, settings.m_inputDisplays[static_cast<std::size_t>(k)]);
        if (workbookMode) {
            record.m_autoscale = 1;
            record.m_displayMin = 0.0;
            record.m_displayMax = 10.0;
            record.m_input = -1;
            record.m_quantity = -1;
        } else {
            const CPlotLineInfo& line = host.GetChannelLine(k);
            TakeLineSettings(record, line);
            record.m_autoscale = line.m_autoscale;
            record.m_displayMin = line.m_yMin;
            record.m_displayMax = line.m_yMax;
            record.m_input = line.m_input;
            record.m_quantity = line.m_quantity;
        }
        record.m_fixedB = 0;
        record.m_fixedC = 1;
        // A line counts only when it names both an input and a quantity. In workbook mode both are
        // -1, so the count stays 0 although all slots are filled.
        if (record.m_input >= 0 && record.m_quantity >= 0) {
            ++m_counts[0];
        }
    }

    // Only X-axis record 1 is set up here; record 2 keeps what it holds.
    SetupDisplayRecord& x = m_xAxis[0];
    if (workbookMode) {
        x.m_xPlotIndex = -1;
        x.m_quantity = -1;
        x.m_sensorNumber = -1;
        x.m_autoscale = 1;
        x.m_displayMin = 0.0;
        x.m_displayMax = 10.0;
    } else {
        const CPlotLineInfo& line = host.GetXAxisLine();
        x.m_xPlotIndex = line.m_xPlotIndex;
        x.m_autoscale = line.m_autoscale;
        x.m_displayMin = line.m_yMin;
        x.m_displayMax = line.m_yMax;
    }
    // In both modes the colour comes from the settings and not from the X-axis line.
    x.m_colour = settings.m_xDisplay.colour;
    x.m_lineSetting1 = 0;
    x.m_lineSetting2 = 0;
    x.m_visible = 0;
    x.m_lineSetting3 = 0;
    x.m_lineSetting4 = 0;
    x.m_markers = 0;
    x.m_fixedB = 0;
    x.m_fixedC = 0;
}
