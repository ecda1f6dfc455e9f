/*
 * Builds a box with two text lines and an OK button, whose texts can be read back from the labels.
 */
#include "app/AboutDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(const HandheldModelFlags& model, const std::array<std::uint8_t, 13>& loggerInfo,
                     QWidget* parent)
    : QDialog(parent), m_version(new QLabel(this)), m_firmware(new QLabel(this)) {
    setWindowTitle("About Quarlint");
    m_version->setObjectName("version");
    m_firmware->setObjectName("firmware");
    m_version->setText("Quarlint Version 2.53");
    // This blank stays unless the model flag is set, and only then is loggerInfo read.
    m_firmware->setText(" ");
    if (model.onHandheld) {
        // The bytes are formatted as decimal numbers: 2, 5, 1 gives "Firmware: 2.5.1".
        m_firmware->setText(QString("%1 %2.%3.%4")
                                .arg("Firmware:")
                                .arg(loggerInfo[0])
                                .arg(loggerInfo[1])
                                .arg(loggerInfo[2]));
    }
    // Parented to the dialog, which deletes it, so no pointer is kept.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_version);
    layout->addWidget(m_firmware);
    layout->addWidget(buttons);
}

QString CAboutDlg::VersionLine() const {
    return m_version->text();
}

QString CAboutDlg::FirmwareLine() const {
    return m_firmware->text();
}
