/*
 * Turns each file or folder request into an action or sequence object and passes it to Perform on
 * the owner, which Self() reaches by a static cast to the derived class. Single commands and
 * single transfers become actions, while work on whole folders becomes a sequence that produces
 * further steps as it runs. Overloads that take a remote folder and name join the two and call the
 * overload that takes one path. Nothing here waits for a result or returns one; outcomes arrive
 * later through the owner's events.
 */
#include "ftp/FTPOperations.h"

#include "ftp/FTPActions.h"
#include "ftp/FTPModule.h"
#include "ftp/FTPQueue.h"
#include "ftp/FTPSocket.h"

#include <QFileInfo>

template <typename Owner>
void FTPOperations<Owner>::SendCommand(const FTPCommandPtr& command, const QString& task, const QString& message) {
    // A null command is dropped here, so Perform never receives a RawAction without a command.
    if (command) {
        Self().Perform(std::make_shared<RawAction>(command, task, message));
    }
}

template <typename Owner>
void FTPOperations<Owner>::SendCommand(const QString& line, const QString& task, const QString& message) {
    if (line.trimmed().isEmpty()) {
        return;
    }
    // The typed line is parsed into a command first and then takes the same route as a ready-made
    // one, so both kinds end as a RawAction.
    auto command = std::make_shared<FTPCommand>();
    command->Parse(line);
    SendCommand(command, task, message);
}

template <typename Owner> void FTPOperations<Owner>::ListFiles(const QString& path, bool allFiles) {
    Self().Perform(std::make_shared<ListAction>(path, allFiles));
}

template <typename Owner> void FTPOperations<Owner>::ListFiles(bool allFiles) {
    // The empty path stands for "no folder named"; ListAction receives it as it is.
    ListFiles(QString(), allFiles);
}

template <typename Owner> void FTPOperations<Owner>::GetDirectory() {
    Self().Perform(std::make_shared<PathAction>());
}

template <typename Owner> void FTPOperations<Owner>::ChangeToParent() {
    Self().Perform(std::make_shared<ParentAction>());
}

template <typename Owner> void FTPOperations<Owner>::CreateDirectory(const QString& path) {
    Self().Perform(std::make_shared<MakeAction>(path));
}

template <typename Owner> void FTPOperations<Owner>::Rename(const QString& oldName, const QString& newName) {
    Self().Perform(std::make_shared<RenameAction>(oldName, newName));
}

template <typename Owner> void FTPOperations<Owner>::Delete(const QString& path, bool isDirectory) {
    if (isDirectory) {
        // Removing a folder takes many steps, so it goes in as a sequence. The explicit
        // FTPSequencePtr selects the Perform overload for sequences; a single file needs just one
        // action.
        Self().Perform(FTPSequencePtr(std::make_shared<DeleteDirectory>(path)));
    } else {
        Self().Perform(std::make_shared<DeleteAction>(path, false));
    }
}

template <typename Owner>
void FTPOperations<Owner>::ChangePermissions(const QString& path, const QString& permissions) {
    Self().Perform(std::make_shared<PermissionsAction>(path, permissions));
}

template <typename Owner>
void FTPOperations<Owner>::DownloadFile(const QString& remotePath, const QString& localFile, bool customMode,
                                        bool isText) {
    // The last two arguments are the resume flag and the start offset; a fresh download passes
    // false and 0.
    Self().Perform(std::make_shared<DownloadAction>(remotePath, localFile, customMode, isText, false, 0));
}

template <typename Owner>
void FTPOperations<Owner>::ResumeDownload(const QString& remotePath, const QString& localFile, bool customMode,
                                          bool isText) {
    // The local length is read now, not when the transfer starts. On a queue, a file that grows or
    // shrinks before its turn is still resumed from the length seen here. A missing file has size
    // 0, so the offset is then 0.
    Self().Perform(
        std::make_shared<DownloadAction>(remotePath, localFile, customMode, isText, true, QFileInfo(localFile).size()));
}

template <typename Owner>
void FTPOperations<Owner>::ResumeDownload(const QString& remotePath, qint64 offset, bool customMode, bool isText) {
    // The empty local file selects the download into memory. There is no file to measure, so the
    // caller has to supply the offset, which is the number of bytes it already holds.
    Self().Perform(std::make_shared<DownloadAction>(remotePath, QString(), customMode, isText, true, offset));
}

template <typename Owner>
void FTPOperations<Owner>::DownloadDirectory(const QString& remotePath, const QString& localFolder, bool customMode,
                                             bool isText) {
    // The leading "::" is needed: inside this class the bare name DownloadDirectory means this
    // member function, not the sequence class.
    Self().Perform(FTPSequencePtr(std::make_shared<::DownloadDirectory>(remotePath, localFolder, customMode, isText)));
}

template <typename Owner>
void FTPOperations<Owner>::UploadFile(const QString& localFile, const QString& remotePath, bool customMode,
                                      bool isText) {
    // UploadAction takes the remote path first, the reverse of this method's order. Both are
    // strings, so swapping them would still compile. The empty byte array marks the local file as
    // the source.
    Self().Perform(std::make_shared<UploadAction>(remotePath, localFile, QByteArray(), customMode, isText, false));
}

template <typename Owner>
void FTPOperations<Owner>::UploadFile(const QString& localFile, const QString& remoteFolder, const QString& remoteName,
                                      bool customMode, bool isText) {
    // A remote name that starts with "/" overrides the folder: "/pub" with "a.txt" gives
    // "/pub/a.txt", but with "/b.txt" it gives "/b.txt".
    UploadFile(localFile, FTPModule::RelativeToAbsolute(remoteFolder, remoteName), customMode, isText);
}

template <typename Owner>
void FTPOperations<Owner>::UploadData(const QByteArray& data, const QString& remotePath, bool customMode, bool isText) {
    // The local file stays empty here, and the bytes in data are the source instead.
    Self().Perform(std::make_shared<UploadAction>(remotePath, QString(), data, customMode, isText, false));
}

template <typename Owner>
void FTPOperations<Owner>::UploadData(const QByteArray& data, const QString& remoteFolder, const QString& remoteName,
                                      bool customMode, bool isText) {
    UploadData(data, FTPModule::RelativeToAbsolute(remoteFolder, remoteName), customMode, isText);
}

template <typename Owner>
void FTPOperations<Owner>::ResumeUpload(const QString& localFile, const QString& remotePath, bool customMode,
                                        bool isText) {
    // Unlike a resumed download, no offset is passed; the action gets only the resume flag, set by
    // the final true.
    Self().Perform(std::make_shared<UploadAction>(remotePath, localFile, QByteArray(), customMode, isText, true));
}

template <typename Owner>
void FTPOperations<Owner>::ResumeUpload(const QString& localFile, const QString& remoteFolder,
                                        const QString& remoteName, bool customMode, bool isText) {
    ResumeUpload(localFile, FTPModule::RelativeToAbsolute(remoteFolder, remoteName), customMode, isText);
}

template <typename Owner>
void FTPOperations<Owner>::ResumeUploadData(const QByteArray& data, const QString& remotePath, bool customMode,
                                            bool isText) {
    // The caller passes data under the same flag as a resumed file; the offset is again not chosen
    // here.
    Self().Perform(std::make_shared<UploadAction>(remotePath, QString(), data, customMode, isText, true));
}

template <typename Owner>
void FTPOperations<Owner>::ResumeUploadData(const QByteArray& data, const QString& remoteFolder,
                                            const QString& remoteName, bool customMode, bool isText) {
    ResumeUploadData(data, FTPModule::RelativeToAbsolute(remoteFolder, remoteName), customMode, isText);
}

template <typename Owner>
void FTPOperations<Owner>::UploadFolder(const QString& localFolder, const QString& remotePath, bool customMode,
                                        bool isText) {
    // As with UploadAction, the remote path comes first in the constructor although the local
    // folder comes first in this method.
    Self().Perform(FTPSequencePtr(std::make_shared<UploadDirectory>(remotePath, localFolder, customMode, isText)));
}

template <typename Owner>
void FTPOperations<Owner>::UploadFolder(const QString& localFolder, const QString& remoteFolder,
                                        const QString& remoteName, bool customMode, bool isText) {
    UploadFolder(localFolder, FTPModule::RelativeToAbsolute(remoteFolder, remoteName), customMode, isText);
}

// The template bodies live in this source file, so other files can link only against the owners
// instantiated here. A further owner needs its own line, its full class definition included above,
// and a Perform for both actions and sequences.
template class FTPOperations<FTPSocket>;
template class FTPOperations<FTPQueue>;
