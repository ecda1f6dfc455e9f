/*
 * Runs Qt's own file dialog without a user and checks both what it shows and what ChooseFile
 * returns. ChooseFile blocks until the dialog closes, so AnswerNextDialog has to be called first:
 * it queues a callback that runs inside the dialog's event loop. The callback copies the dialog's
 * settings into a SeenDialog, then types a name and accepts, or cancels. The test examines the
 * copy after ChooseFile has returned, when the dialog is closed.
 */
#include "platform/ui/QtFileDialogs.h"

#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

struct SeenDialog {
    bool save = false;
    QStringList filters;
    QString folder;
    QString proposed;
    QString defaultSuffix;
    bool confirmsOverwrite = false;
};

// Looks at the next file dialog that opens; types name into it and accepts, or cancels without one.
void AnswerNextDialog(SeenDialog* seen, std::optional<QString> name) {
    // A zero timer waits for the next running event loop, which is the dialog's. By then this
    // function has returned, so the name is captured by value, and seen must point to something
    // that lives until the dialog closes.
    QTimer::singleShot(0, [seen, name] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen->save = dialog->acceptMode() == QFileDialog::AcceptSave;
        seen->filters = dialog->nameFilters();
        seen->folder = dialog->directory().absolutePath();
        seen->defaultSuffix = dialog->defaultSuffix();
        // The Qt option is a negative one, hence the inversion.
        seen->confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        // This is the object name Qt gives the name field of its own dialog. A native dialog has
        // no such child, which is why the tests call SetUseQtDialog(true).
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        // Read before setText below replaces the proposal with the test's name.
        seen->proposed = edit->text();
        // A screenshot of the dialog as the user sees it, when asked for.
        if (const char* shot = std::getenv("QUARLINT_DIALOG_SHOT"); shot != nullptr && seen->save) {
            dialog->grab().toImage().save(QString::fromUtf8(shot));
        }
        if (!name) {
            dialog->reject();
            return;
        }
        edit->setText(*name);
        // What the dialog's own Open or Save button does.
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
}

FileDialogRequest Request(FileDialogRequest::Kind kind, const std::string& folder, const std::string& name) {
    FileDialogRequest request;
    request.kind = kind;
    request.filterName = "Quarlint Files (*.wqd)";
    request.filterPattern = "*.wqd";
    request.folder = folder;
    request.fileName = name;
    // Only a save can overwrite a file, so an open request does not ask for the confirmation.
    request.confirmOverwrite = kind == FileDialogRequest::Kind::Save;
    request.defaultSuffix = "wqd";
    return request;
}

TEST(QtFileDialogs, SaveShowsTheFilterFolderAndProposedNameAndGivesTheChosenPath) {
    TempDir dir;
    QWidget owner;
    CQtFileDialogs dialogs(&owner);
    dialogs.SetUseQtDialog(true);
    SeenDialog seen;
    // Typed without an extension on purpose: the default suffix turns exp1 into exp1.wqd.
    AnswerNextDialog(&seen, QString("exp1"));
    const auto chosen =
        dialogs.ChooseFile(Request(FileDialogRequest::Kind::Save, dir.Path().string(), "Quarlint 17.12.26 10.57.18.wqd"));

    EXPECT_TRUE(seen.save);
    EXPECT_EQ(seen.filters, QStringList{"Quarlint Files (*.wqd)"});
    // Both sides go through QDir's absolute form, so a difference in spelling does not count as a
    // different folder.
    EXPECT_EQ(seen.folder, QDir(QString::fromStdString(dir.Path().string())).absolutePath());
    EXPECT_EQ(seen.proposed, "Quarlint 17.12.26 10.57.18.wqd");
    EXPECT_EQ(seen.defaultSuffix, "wqd");
    EXPECT_TRUE(seen.confirmsOverwrite);
    // A name typed without the extension gets it, so the dialog asks about the file that is written.
    EXPECT_EQ(chosen, dir.File("exp1.wqd"));
}

TEST(QtFileDialogs, OpenGivesAnExistingFileAndCancelGivesNone) {
    TempDir dir;
    // Made first, so that the name typed into the open dialog belongs to a real file.
    std::ofstream(dir.File("lesson.wqd")) << "x";
    CQtFileDialogs dialogs(nullptr);
    dialogs.SetUseQtDialog(true);
    SeenDialog seen;
    AnswerNextDialog(&seen, QString("lesson.wqd"));
    EXPECT_EQ(dialogs.ChooseFile(Request(FileDialogRequest::Kind::Open, dir.Path().string(), "")), dir.File("lesson.wqd"));
    EXPECT_FALSE(seen.save);
    EXPECT_EQ(seen.proposed, "");

    // Cancelling must give no value at all, not an empty path.
    AnswerNextDialog(&seen, std::nullopt);
    EXPECT_EQ(dialogs.ChooseFile(Request(FileDialogRequest::Kind::Open, dir.Path().string(), "")), std::nullopt);
}

} // namespace
