#pragma once
// Writing a user's file in one piece: the bytes go to a temporary file beside
// the target, which replaces the target only once everything is written and
// flushed. A failure (a full disk, a folder that is gone or not writable)
// leaves an existing file as it was and no partial file behind.
//
// Used by the exports of the results table and of the rank graph. Main thread
// or a cooperative thread; the report goes through the dialog service.

#include "runtime/Localization.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace TextFileWriter {

//: Message; %1: the file's name.
QV_LOCALIZED(kCouldNotSave, "TextFileWriter", "The file \"%1\" could not be saved.")
QV_LOCALIZED(kDiskFull, "TextFileWriter", "There is not enough space on the disk.")
QV_LOCALIZED(kNoFileChosen, "TextFileWriter", "No file was chosen.")

// Writes the bytes; false with the reason (plain words) when the file could
// not be written completely.
bool Write(const QString& path, const QByteArray& bytes, QString* why = nullptr);

// Write, and on failure hands up (runtime/Failures.h) which file could not be
// saved and why, to be shown over parent.
bool WriteOrReport(const QString& path, const QByteArray& bytes, QWidget* parent = nullptr);

} // namespace TextFileWriter
