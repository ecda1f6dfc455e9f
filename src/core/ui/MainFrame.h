#pragma once

#include <QMainWindow>

class QLabel;

// The application's main window, titled "Quarlint", with a status bar whose pane 0 carries the
// logger's status texts.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Sets the text of a status-bar pane.
    void SetStatusText(int pane, const QString& text);
    [[nodiscard]] QString StatusText(int pane) const;

private:
    QLabel* m_statusPanes[2];
};
