/*
 * Runs one modal QFileDialog for each request and turns the user's choice into a path with native
 * separators. Cancelling and an empty selection both come back as nullopt, so a caller has a
 * single "no file" case to handle.
 */
#include "platform/ui/QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QString>
#include <QStringList>

std::optional<std::string> CQtFileDialogs::ChooseFile(const FileDialogRequest& request) {
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    QFileDialog dialog(m_owner, QString(), QString::fromStdString(request.folder));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The filter's description carries its own pattern in parentheses, which is what Qt reads.
    dialog.setNameFilter(QString::fromStdString(request.filterName));
    QFileDialog::Options options;
    if (!request.confirmOverwrite) {
        options |= QFileDialog::DontConfirmOverwrite;
    }
    if (m_useQtDialog) {
        options |= QFileDialog::DontUseNativeDialog;
    }
    // setOptions replaces the whole set of options, so both flags are gathered first and applied
    // in one call.
    dialog.setOptions(options);
    // Only a save gets the suffix, which Qt appends to a typed name that has none.
    if (save && !request.defaultSuffix.empty()) {
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    }
    if (!request.fileName.empty()) {
        dialog.selectFile(QString::fromStdString(request.fileName));
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) {
        return std::nullopt;
    }
    return QDir::toNativeSeparators(chosen.front()).toStdString();
}
