#pragma once

#include "platform/HandheldModelQuery.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QLabel;

// The About box, captioned "About Quarlint": the version line "Quarlint Version 2.53" and, on the
// handheld with the built-in logger, the logger's firmware as "Firmware: a.b.c" from the first
// three bytes of its info block (elsewhere that line stays blank). Modal; centred over its owner.
class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    CAboutDlg(const HandheldModelFlags& model, const std::array<std::uint8_t, 13>& loggerInfo,
              QWidget* parent = nullptr);

    [[nodiscard]] QString VersionLine() const;
    [[nodiscard]] QString FirmwareLine() const;

private:
    QLabel* m_version;
    QLabel* m_firmware;
};
