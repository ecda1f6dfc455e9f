/*
 * Routes both free functions through one shared service object, created on first use.
 */
#include "platform/UsbBridgeService.h"

IUsbBridgeService& SystemUsbBridgeService() {
    static CAbsentUsbBridgeService service;
    return service;
}

bool IsUsbComServiceActive() {
    return SystemUsbBridgeService().IsActive();
}

bool NotifyUsbComService(bool resume) {
    return SystemUsbBridgeService().Notify(resume);
}
