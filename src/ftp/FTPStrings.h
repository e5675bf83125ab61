#pragma once
// The texts the FTP client shows through its progress events, and the replies it
// makes up itself when a failure happens on this side of the connection.

#include "runtime/Localization.h"

namespace FTPStrings {
// Tasks and progress texts.
QV_LOCALIZED(kLoggingIn, "FTPStrings", "Logging In...")
QV_LOCALIZED(kOpeningConnection, "FTPStrings", "Opening Connection")
QV_LOCALIZED(kSecuringConnection, "FTPStrings", "Securing Connection")
QV_LOCALIZED(kSendingUsername, "FTPStrings", "Sending Username")
QV_LOCALIZED(kSendingPassword, "FTPStrings", "Sending Password")
QV_LOCALIZED(kGettingDirectory, "FTPStrings", "Getting Directory")
QV_LOCALIZED(kInitializingSession, "FTPStrings", "Initializing session")
QV_LOCALIZED(kUploadingFile, "FTPStrings", "Uploading File...")
QV_LOCALIZED(kDownloadingFile, "FTPStrings", "Downloading File...")
//: Status of the upload window; %1: the file's name in quotes.
QV_LOCALIZED(kTransferring, "FTPStrings", "Transferring %1")
QV_LOCALIZED(kTransferringList, "FTPStrings", "Transferring List")
QV_LOCALIZED(kChangingDirectories, "FTPStrings", "Changing Directories")
QV_LOCALIZED(kResumingTransfer, "FTPStrings", "Resuming Transfer")
//: Status of the upload window while the server changes folder.
QV_LOCALIZED(kSwitching, "FTPStrings", "Switching")
//: Status of the upload window; %1: the folder's name in quotes.
QV_LOCALIZED(kSwitchingTo, "FTPStrings", "Switching to %1")
QV_LOCALIZED(kSwitchingToParent, "FTPStrings", "Switching to Parent Directory")
//: Status of the upload window while the server's listing is asked for.
QV_LOCALIZED(kRequesting, "FTPStrings", "Requesting")
QV_LOCALIZED(kCreatingNewDirectory, "FTPStrings", "Creating New Directory...")
//: Status of the upload window; %1: the folder's name in quotes.
QV_LOCALIZED(kCreating, "FTPStrings", "Creating %1")
//: Status of the upload window while the server lists a folder.
QV_LOCALIZED(kListing, "FTPStrings", "Listing...")
QV_LOCALIZED(kDeletingDirectory, "FTPStrings", "Deleting Directory...")
QV_LOCALIZED(kDeletingFile, "FTPStrings", "Deleting File...")
//: Status of the upload window; %1: the file's name in quotes.
QV_LOCALIZED(kDeleting, "FTPStrings", "Deleting %1")
QV_LOCALIZED(kRenamingItem, "FTPStrings", "Renaming Item...")
//: Status of the upload window; %1: the old path in quotes.
QV_LOCALIZED(kRenamingFrom, "FTPStrings", "Renaming From %1")
//: Status of the upload window; %1: the new path in quotes.
QV_LOCALIZED(kRenamingTo, "FTPStrings", "Renaming To %1")
QV_LOCALIZED(kChangingPermissions, "FTPStrings", "Changing Permissions...")
QV_LOCALIZED(kSendingCommand, "FTPStrings", "Sending Command")
QV_LOCALIZED(kSendingRawCommand, "FTPStrings", "Sending Raw Command")

// Failures found on this side. Each becomes the message of a reply with code 0.
//: Why an upload failed; %1: the certificate's problems, separated by semicolons.
QV_LOCALIZED(kCertificateRefused, "FTPStrings", "The server's certificate could not be verified: %1")
//: Why an upload failed; %1: the network's error text.
QV_LOCALIZED(kTlsFailed, "FTPStrings", "The secure connection could not be established: %1")
//: Why an upload failed; %1: the server's answer.
QV_LOCALIZED(kProtectionRefused, "FTPStrings",
             "The server refused to protect file transfers (PROT P), so nothing was sent unprotected: %1")
//: Why an upload failed; %1: the server's first answer.
QV_LOCALIZED(kBadGreeting, "FTPStrings", "The server did not greet as an FTP server does: %1")
QV_LOCALIZED(kLineTooLong, "FTPStrings", "The server sent a reply line longer than 8192 bytes.")
QV_LOCALIZED(kReplyTooLong, "FTPStrings", "The server sent a reply longer than 256 KB.")
//: Why an upload failed; %1: the command as it would have been sent.
QV_LOCALIZED(kUnsafeCommand, "FTPStrings", "The command holds a line break or a NUL character and was not sent: %1")
//: Why an upload failed; %1: the server's answer.
QV_LOCALIZED(kTypeRefused, "FTPStrings", "The server refused the transfer type: %1")
//: Why an upload failed; %1: the local file's path.
QV_LOCALIZED(kCannotRead, "FTPStrings", "The local file could not be read: %1")
//: Why a download failed; %1: the local file's path, %2: why, a whole sentence that names the cause and its
//: place (such as "The disk that holds the folder “/home/me” is full. Free some space on it and try again.").
QV_LOCALIZED(kCannotWriteBecause, "FTPStrings", "The local file %1 could not be written. %2")
QV_LOCALIZED(kTooLarge, "FTPStrings", "The transfer is larger than the client keeps in memory.")
//: Why a download failed; %1: the local file's path.
QV_LOCALIZED(kLinkRefused, "FTPStrings", "The local file is a link and was not written through: %1")
QV_LOCALIZED(kTooDeep, "FTPStrings", "The folder tree is nested too deeply.")
QV_LOCALIZED(kNoListeningPort, "FTPStrings", "No local port could be opened for the server to connect to.")
QV_LOCALIZED(kLoginTimedOut, "FTPStrings", "The server did not answer during the login.")
QV_LOCALIZED(kTookTooLong, "FTPStrings",
             "The server sent or took the data too slowly, so the operation was stopped after its time ran out.")
QV_LOCALIZED(kTooManyPreliminary, "FTPStrings",
             "The server kept saying it would answer later without ever answering, so the connection was closed.")
QV_LOCALIZED(kClearTextAfterAuth, "FTPStrings",
             "The server sent more text in the clear after agreeing to a secure connection, so the connection "
             "was closed: the text could have been inserted by someone else.")
} // namespace FTPStrings
