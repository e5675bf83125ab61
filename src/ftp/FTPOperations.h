#pragma once
// The file and folder operations that FTPSocket and FTPQueue share. Each builds
// the action or sequence that does the work and hands it to the owner's
// Perform: the socket starts it at once, the queue appends it. Only
// ChangeDirectory differs between the two and stays with each owner.
//
// The two flags of every transfer come in this order: custom mode, then text.
// With custom mode off, the file name's extension chooses text or binary.

#include "ftp/FTPCommand.h"

#include <QByteArray>
#include <QString>

template <typename Owner> class FTPOperations {
public:
    void SendCommand(const FTPCommandPtr& command, const QString& task = {}, const QString& message = {});
    // A typed line: nothing when it is blank.
    void SendCommand(const QString& line, const QString& task = {}, const QString& message = {});
    void ListFiles(const QString& path, bool allFiles);
    void ListFiles(bool allFiles);
    void GetDirectory();
    void ChangeToParent();
    void CreateDirectory(const QString& path);
    void Rename(const QString& oldPath, const QString& newPath);
    // A folder is deleted with everything in it.
    void Delete(const QString& path, bool isDirectory);
    void ChangePermissions(const QString& path, const QString& permissions);
    // An empty local file downloads into memory (FileComplete's data).
    void DownloadFile(const QString& remotePath, const QString& localFile, bool customMode, bool isText);
    // Goes on from the local file's present length.
    void ResumeDownload(const QString& remotePath, const QString& localFile, bool customMode, bool isText);
    // Into memory, from the offset.
    void ResumeDownload(const QString& remotePath, qint64 offset, bool customMode, bool isText);
    void DownloadDirectory(const QString& remotePath, const QString& localFolder, bool customMode, bool isText);
    void UploadFile(const QString& localFile, const QString& remotePath, bool customMode, bool isText);
    void UploadFile(const QString& localFile, const QString& remoteFolder, const QString& remoteName, bool customMode,
                    bool isText);
    void UploadData(const QByteArray& data, const QString& remotePath, bool customMode, bool isText);
    void UploadData(const QByteArray& data, const QString& remoteFolder, const QString& remoteName, bool customMode,
                    bool isText);
    void ResumeUpload(const QString& localFile, const QString& remotePath, bool customMode, bool isText);
    void ResumeUpload(const QString& localFile, const QString& remoteFolder, const QString& remoteName, bool customMode,
                      bool isText);
    void ResumeUploadData(const QByteArray& data, const QString& remotePath, bool customMode, bool isText);
    void ResumeUploadData(const QByteArray& data, const QString& remoteFolder, const QString& remoteName,
                          bool customMode, bool isText);
    void UploadFolder(const QString& localFolder, const QString& remotePath, bool customMode, bool isText);
    void UploadFolder(const QString& localFolder, const QString& remoteFolder, const QString& remoteName,
                      bool customMode, bool isText);

protected:
    ~FTPOperations() = default;

private:
    Owner& Self() { return static_cast<Owner&>(*this); }
};
