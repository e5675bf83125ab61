#pragma once
// The single actions of the FTP client: login, upload, download, listing,
// folder changes and creation, delete, rename, permissions and raw commands.
// Each is one FTPAction dialogue (see FTPAction.h); the socket runs them and
// reports their outcome by Name. Local files are absolute paths; an empty
// path means the bytes come from or go to memory.

#include "ftp/FTPAction.h"
#include "ftp/FTPListing.h"

// Logs in: "AUTH TLS", "PBSZ 0" and "PROT P" first when secure, then "USER",
// "PASS" and "PWD". Only a 220 greeting is answered; a server that will not
// protect transfers fails the login rather than getting the file in clear.
class LoginAction : public FTPAction {
public:
    LoginAction(const QString& user, const QString& password, bool secure);

protected:
    void Initialize() override;
    FTPCommandPtr SendCommand(FTPStatus& status, QString& message) override;
    bool GotResponse(FTPStatus& status, const FTPCommandPtr& last, const FTPResponsePtr& reply, FTPCommandPtr& next,
                     QString& message) override;

private:
    QString myUser;
    QString myPass;
    bool mySecure = false;
};

// Stores a local file or bytes under a remote path, changing into its folder
// when needed and back afterwards; resumes with "APPE", falling back to
// "SIZE", "REST" and "STOR".
class UploadAction : public FTPAction {
public:
    UploadAction(const QString& remotePath, const QString& localFile, const QByteArray& data, bool customMode,
                 bool isText, bool resume);

    QString RemotePath() const { return myPath; }
    QString LocalFile() const { return myFile; }
    bool ResumeTransfer() const { return myResume; }
    bool CustomMode() const { return myCustom; }
    bool IsText() const { return myText; }
    QByteArray RawData() const { return myData; }

protected:
    void Initialize() override;
    FTPCommandPtr SendCommand(FTPStatus& status, QString& message) override;
    bool GotResponse(FTPStatus& status, const FTPCommandPtr& last, const FTPResponsePtr& reply, FTPCommandPtr& next,
                     QString& message) override;

private:
    FTPTransferPtr MakeTransfer(const QString& name) const;
    QString DisplayName() const;
    bool ChangeBack(FTPStatus& status, FTPCommandPtr& next);

    QString myFile;
    QString myPath;
    bool myResume = false;
    bool myCustom = false;
    QString myName;
    QString myDirectory;
    QString myInitial;
    bool myText = false;
    QByteArray myData;
    qint64 myOffset = 0;
};

// Fetches a remote file into a local file or memory, optionally from an
// offset. A fresh download to a file is written to a temporary file beside it
// and takes the file's place only when the server has confirmed the transfer,
// so a failed download leaves an existing file as it was.
class DownloadAction : public FTPAction {
public:
    DownloadAction(const QString& remotePath, const QString& localFile, bool customMode, bool isText, bool resume,
                   qint64 offset);
    ~DownloadAction() override;

    QString File() const { return myFile; }
    QString Path() const { return myPath; }
    bool Resumed() const { return myResume; }
    bool CustomMode() const { return myCustom; }
    bool IsText() const { return myText; }
    QByteArray Data() const { return myData; }
    qint64 Offset() const { return myOffset; }

protected:
    void Initialize() override;
    FTPCommandPtr SendCommand(FTPStatus& status, QString& message) override;
    bool GotResponse(FTPStatus& status, const FTPCommandPtr& last, const FTPResponsePtr& reply, FTPCommandPtr& next,
                     QString& message) override;

private:
    FTPTransferPtr MakeRequest() const;
    bool PrepareTarget();
    bool GoBack(FTPStatus& status, FTPCommandPtr& next);
    void DropTemporary();

    QString myPath;
    QString myFile;
    bool myResume = false;
    bool myCustom = false;
    QString myName;
    QString myDirectory;
    QString myInitial;
    bool myText = false;
    QByteArray myData;
    qint64 myOffset = 0;
    QString myTemporary; // where a fresh download is written until it is complete
};

// Lists a folder ("LIST", or "LIST -a"), changing into it first when named.
class ListAction : public FTPAction {
public:
    ListAction(const QString& path, bool allFiles);

    QString Path() const { return myPath; }
    void Path(const QString& path) { myPath = path; }
    bool AllFiles() const { return myAll; }
    void AllFiles(bool all) { myAll = all; }
    FTPListingPtr Listing() const;

protected:
    void Initialize() override;
    FTPCommandPtr SendCommand(FTPStatus& status, QString& message) override;
    bool GotResponse(FTPStatus& status, const FTPCommandPtr& last, const FTPResponsePtr& reply, FTPCommandPtr& next,
                     QString& message) override;

private:
    FTPTransferPtr MakeRequest() const;
    QString ProgressText() const;

    QString myPath;
    bool myAll = false;
    QString myName;
};

// "CWD" to a folder.
class DirectoryAction : public FTPAction {
public:
    explicit DirectoryAction(const QString& path);

protected:
    void Initialize() override;
    FTPCommandPtr SendCommand(FTPStatus& status, QString& message) override;
    bool GotResponse(FTPStatus& status, const FTPCommandPtr& last, const FTPResponsePtr& reply, FTPCommandPtr& next,
                     QString& message) override;

private:
    QString myPath;
    QString myName;
};

// "CDUP".
class ParentAction : public FTPAction {
public:
    ParentAction() { Constructor(); }

protected:
    void Initialize() override;
    FTPCommandPtr SendCommand(FTPStatus& status, QString& message) override;
    bool GotResponse(FTPStatus& status, const FTPCommandPtr& last, const FTPResponsePtr& reply, FTPCommandPtr& next,
                     QString& message) override;
};

// "PWD".
class PathAction : public FTPAction {
public:
    PathAction() { Constructor(); }

protected:
    void Initialize() override;
    FTPCommandPtr SendCommand(FTPStatus& status, QString& message) override;
    bool GotResponse(FTPStatus& status, const FTPCommandPtr& last, const FTPResponsePtr& reply, FTPCommandPtr& next,
                     QString& message) override;
};

// "MKD"; its Result is the new folder's absolute path (QString).
class MakeAction : public FTPAction {
public:
    explicit MakeAction(const QString& directory);

protected:
    void Initialize() override;
    FTPCommandPtr SendCommand(FTPStatus& status, QString& message) override;
    bool GotResponse(FTPStatus& status, const FTPCommandPtr& last, const FTPResponsePtr& reply, FTPCommandPtr& next,
                     QString& message) override;

private:
    QString myDirectory;
};

// "DELE" for a file, "RMD" for a folder.
class DeleteAction : public FTPAction {
public:
    DeleteAction(const QString& path, bool isDirectory);

    QString RemotePath() const { return myPath; }
    bool IsDirectory() const { return myDirectory; }

protected:
    void Initialize() override;
    FTPCommandPtr SendCommand(FTPStatus& status, QString& message) override;
    bool GotResponse(FTPStatus& status, const FTPCommandPtr& last, const FTPResponsePtr& reply, FTPCommandPtr& next,
                     QString& message) override;

private:
    QString myPath;
    bool myDirectory = false;
    QString myName;
};

// "RNFR", then "RNTO".
class RenameAction : public FTPAction {
public:
    RenameAction(const QString& oldPath, const QString& newPath);

    QString RenameFrom() const { return OldPath; }
    QString RenameTo() const { return NewPath; }

protected:
    void Initialize() override;
    FTPCommandPtr SendCommand(FTPStatus& status, QString& message) override;
    bool GotResponse(FTPStatus& status, const FTPCommandPtr& last, const FTPResponsePtr& reply, FTPCommandPtr& next,
                     QString& message) override;

private:
    QString OldPath;
    QString NewPath;
};

// "SITE CHMOD <permissions> <path>".
class PermissionsAction : public FTPAction {
public:
    PermissionsAction(const QString& path, const QString& permissions);

    QString RemotePath() const { return myPath; }
    QString NewPermissions() const { return myPermissions; }

protected:
    void Initialize() override;
    FTPCommandPtr SendCommand(FTPStatus& status, QString& message) override;
    bool GotResponse(FTPStatus& status, const FTPCommandPtr& last, const FTPResponsePtr& reply, FTPCommandPtr& next,
                     QString& message) override;

private:
    QString myPath;
    QString myPermissions;
};

// Sends the caller's command and takes whatever final reply comes as success.
class RawAction : public FTPAction {
public:
    RawAction(const FTPCommandPtr& command, const QString& task, const QString& status);

protected:
    void Initialize() override;
    FTPCommandPtr SendCommand(FTPStatus& status, QString& message) override;

private:
    FTPCommandPtr myCommand;
    QString myStatus;
    QString myTask;
};
