#pragma once
// The real dialogs behind the dialog service, and the standard file and colour
// choosers. Each goes through Dialogs::RunModal, so threads and tests are served.

#include "runtime/Dialogs.h"

#include <QColor>
#include <QStringList>
#include <optional>

namespace Dialogs {

// Installs the QMessageBox presenter and makes the dialog service the receiver
// of the failures widget-free code hands up (RuntimeApplication does it at start).
void InstallWidgetPresenter();

struct FileRequest {
    QString kind; // "open", "save" or "folder"
    QString prompt;
    QString suggestedName;
    QString folder;
    QStringList filters; // "Text files (*.txt)"
    QWidget* parent = nullptr;
};
// Answers the chosen path, or nothing when the user cancelled. Tests answer the
// kinds "file-open", "file-save" and "file-folder".
std::optional<QString> ChooseFile(const FileRequest& request);
// Tests answer the kind "color".
std::optional<QColor> ChooseColor(const QColor& initial, const QString& prompt, QWidget* parent = nullptr);

} // namespace Dialogs
