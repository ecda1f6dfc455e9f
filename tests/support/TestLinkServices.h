#pragma once

#include "analysis/MovingAverage.h"
#include "logger/LinkServices.h"
#include "platform/UsbBridgeService.h"

#include <memory>
#include <string>

// What a link under test is built with: the test's clocks, lines, port, settings and model flags,
// the absent bridge service, no folder for the calibration and user-sensor files, which a link
// reads only when told to, and the analyses' moving average, as the document gives it.
inline LinkServices TestLinkServices(const IClock& clock, IGpoDriver& gpo, std::unique_ptr<CSerialPort> port,
                                     CAppSettings& settings, HandheldModelFlags model,
                                     const IWallClock& wallClock) {
    return LinkServices{
        .clock = clock,
        .gpo = gpo,
        .port = std::move(port),
        .settings = settings,
        .model = model,
        .wallClock = wallClock,
        .bridge = SystemUsbBridgeService(),
        .appFolder = {},
        .movingAverage = &MovingAverageAt,
    };
}
