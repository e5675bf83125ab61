#pragma once
// Writing a user's file in one piece: the bytes go to a temporary file beside
// the target, which replaces the target only once everything is written and
// flushed. A failure (a full disk, a folder that is gone or not writable)
// leaves an existing file as it was and no partial file behind.
//
// Used by the exports of the results table and of the rank graph. Main thread
// or a cooperative thread. Nothing is shown here: the window that exports
// shows the failure it is answered.

#include "runtime/Localization.h"
#include "runtime/Result.h"

#include <QByteArray>
#include <QString>

namespace TextFileWriter {

//: Message; %1: the file's name.
QV_LOCALIZED(kCouldNotSave, "TextFileWriter", "The file \"%1\" could not be saved.")
QV_LOCALIZED(kNoFileChosen, "TextFileWriter", "No file was chosen.")

// Writes the bytes; when the file could not be written completely, answers
// which file could not be saved (kCouldNotSave) and why, in plain words that
// name the cause and its place (runtime/WriteFailure.h).
[[nodiscard]] Result<void> Write(const QString& path, const QByteArray& bytes);

} // namespace TextFileWriter
