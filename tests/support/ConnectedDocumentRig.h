#pragma once

#include "document/QuarlintDoc.h"
#include "support/DocumentRig.h"

#include <array>
#include <cstdint>
#include <memory>

// A document after its reset, with the test's panes, whose link talks to an in-memory port and has
// found its logger; the test writes the logger's status as a status reply would leave it.
class ConnectedDocumentRig {
public:
    ConnectedDocumentRig() {
        rig.UseFakePort();
        rig.Reset();
        view = std::make_unique<TestMainView>(doc());
        rig.port->open = true;
        link().Search().MarkConnected();
    }
    ~ConnectedDocumentRig() { view.reset(); }
    ConnectedDocumentRig(const ConnectedDocumentRig&) = delete;
    ConnectedDocumentRig& operator=(const ConnectedDocumentRig&) = delete;

    [[nodiscard]] CQuarlintDoc& doc() { return *rig.doc; }
    [[nodiscard]] CLoggerLink& link() { return rig.doc->m_session; }

    // Sensors per input (the active channels are the inputs that carry one, in order), the rate code
    // and 10 samples.
    void SetSensors(std::array<std::uint8_t, 8> sensors, std::int16_t rate) {
        StatusInfo& s = link().Decoder().Status();
        s.m_inputSensors = sensors;
        s.m_channelCount = 0;
        for (std::size_t i = 0; i < sensors.size(); ++i) {
            if (sensors[i] != 0) {
                s.m_channelInput[static_cast<std::size_t>(s.m_channelCount++)] = static_cast<std::int16_t>(i);
            }
        }
        s.m_inputsUsed = s.m_channelCount;
        s.m_rateCode = rate;
        s.m_samples = 10;
    }

    DocumentRig rig;
    std::unique_ptr<TestMainView> view;
};
