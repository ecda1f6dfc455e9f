#pragma once

#include <array>
#include <cstdint>
#include <string>

class CQuarlintDoc;

// An (input, quantity) pair that names a data series as the X axis.
struct InputQuantity {
    int input = -1;
    int quantity = -1;
};

// The Qt-free face of the modeless Setup sheet (pages sensors, rate, samples). The document owns
// one object for its whole life; the sheet's window is created each time it is shown and destroyed
// when it closes. The document reads and writes the fields directly; the widget that derives from
// this class fills its controls from them and writes the user's choices back. All calls on the UI
// thread.
//
// This base has no window: Create only records that the sheet is up and the list operations do
// nothing, which is what the logic needs when no widgets exist.
class SetupDialogBase {
public:
    SetupDialogBase(std::string caption, int startPage)
        : m_caption(std::move(caption)), m_startPage(startPage) {}
    virtual ~SetupDialogBase() = default;
    SetupDialogBase(const SetupDialogBase&) = delete;
    SetupDialogBase& operator=(const SetupDialogBase&) = delete;

    [[nodiscard]] const std::string& Caption() const { return m_caption; }
    [[nodiscard]] int StartPage() const { return m_startPage; }

    // Creates the sheet's window, modeless, owned by the main view. False when it cannot be made.
    virtual bool Create() {
        m_windowCreated = true;
        return true;
    }
    // Destroys the window; the object and its fields stay.
    virtual void DestroyWindow() { m_windowCreated = false; }
    [[nodiscard]] bool HasWindow() const { return m_windowCreated; }

    // Copies the document's eight per-input sensor numbers into the sheet (the handheld models force
    // some inputs).
    virtual void LoadInputSensors() {}
    // Refills every list of the sheet (sensors, inputs, rate, samples, duration) from the document.
    virtual void RefreshAll() {}
    // Reads the eight input choices into m_inputSensors (user-defined entries become sensor numbers
    // 51 and up) and counts the active inputs into m_activeInputs.
    virtual void CollectSelectedSensors() {}
    // After the logger reported new sensors: reloads the inputs and refills rate, samples and
    // duration. Called only while the sheet is shown.
    virtual void OnSensorsChanged() {}
    // Offers the sensor types in the link's sorted order, numbers below the count in use.
    virtual void FillSensorLists() {}
    // The Sensors page: removes the display record of the pair from list 0 or 1.
    virtual void RemoveDisplayRecord(int /*input*/, int /*quantity*/, int /*list*/) {}

    CQuarlintDoc* m_pDocument = nullptr; // not owned
    int m_linkAutoDetect = 0;            // the link's auto-detect state
    std::int16_t m_rateCode = 0;
    std::int32_t m_samples = 0;
    std::int16_t m_samplesIndex = 0;
    std::int16_t m_triggerType = 0;
    std::int16_t m_triggerLevel = 0;
    std::int16_t m_triggerSource = 0;
    std::uint8_t m_loggerModel = 0;
    std::array<std::uint8_t, 8> m_inputSensors{};
    int m_activeInputs = 0;
    int m_clearMemory = 0;
    std::int32_t m_powerSaving = 0;
    std::int32_t m_autoDetect = 0;
    int m_xAxisChanged = 0;
    std::array<InputQuantity, 2> m_xAxisPairs{};
    // Cleared by the document while it builds the window, set afterwards; the pages ignore their
    // change notifications while it is clear.
    int m_ready = 0;

private:
    std::string m_caption;
    int m_startPage;
    bool m_windowCreated = false;
};
