#pragma once
// The error texts several ZIP classes share. Archives, entries and folder items
// hand them up through their error messages, and the windows that read or write
// an archive show them; the texts only one file writes stay in that file.

#include "runtime/Localization.h"

namespace ZipStrings {
//: Why an archive was not finished: the user stopped it.
QV_LOCALIZED(kAborted, "ZipStrings", "Aborted")
//: Why a file of an archive could not be unpacked: its data ends too soon.
QV_LOCALIZED(kIncomplete, "ZipStrings", "Incomplete")
QV_LOCALIZED(kArchiveIsClosed, "ZipStrings", "Archive is closed")
QV_LOCALIZED(kArchiveIsNotOpen, "ZipStrings", "The archive is not open")
QV_LOCALIZED(kOpenedReadOnly, "ZipStrings", "Archive was opened read-only")
QV_LOCALIZED(kUnexpectedException, "ZipStrings", "Unexpected error (exception)")
QV_LOCALIZED(kInvalidLocalHeader, "ZipStrings",
             "Invalid Local File Header signature (archive appears to be severely corrupted)")
QV_LOCALIZED(kLargerThan4GB, "ZipStrings", "The archive would be larger than 4 GB, which the ZIP format cannot record")
QV_LOCALIZED(kPathLeadsOutside, "ZipStrings", "The entry's path leads outside the destination folder")
QV_LOCALIZED(kCommentTooLong, "ZipStrings", "The archive comment is longer than 65,535 bytes")
QV_LOCALIZED(kFolderCreationFailed, "ZipEntryExtract", "Folder creation failed")
} // namespace ZipStrings
