/*
 * Carries out the client's single dialogues, from login and transfers to listings, folder changes,
 * deletes, renames and raw commands. SendCommand gives the first command; in dialogues of several
 * steps the State text names the command whose reply is awaited, and GotResponse uses it to pick
 * the reply code it expects. It then sets the next state, message and command and returns true, or
 * returns false to end. Uploads and downloads may change folder first and go back afterwards, so
 * they keep the transfer's outcome apart from the reply to that last change.
 */
#include "ftp/FTPActions.h"

#include "ftp/FTPModule.h"
#include "ftp/FTPStrings.h"
#include "runtime/WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>

using namespace FTPModule;

namespace {
FTPCommandPtr Cmd(const QString& word, const QString& parameter = QString()) {
    return std::make_shared<FTPCommand>(word, parameter);
}
// The display name of a folder path: one trailing "/" dropped, then the last component.
QString FolderDisplayName(const QString& path) {
    // "/pub/docs/" gives "docs" and "docs" stays "docs", while "/" gives an empty name. Callers
    // test for that empty name and choose a progress text without one.
    QString copy = path;
    if (copy.endsWith(QLatin1Char('/'))) {
        copy.chop(1);
    }
    const qsizetype at = copy.lastIndexOf(QLatin1Char('/'));
    return at < 0 ? copy : copy.mid(at + 1);
}
} // namespace

// ---------------------------------------------------------------- LoginAction

LoginAction::LoginAction(const QString& user, const QString& password, bool secure) {
    Constructor();
    myUser = user;
    myPass = password;
    mySecure = secure;
}

void LoginAction::Initialize() {
    Name(QStringLiteral("LOGIN"));
    Task(FTPStrings::kLoggingIn());
}

FTPCommandPtr LoginAction::SendCommand(FTPStatus& status, QString& message) {
    // A session that is already logged in is reset first, and the flag is cleared because that
    // login ends with "REIN". State stays empty, so the reply to "REIN" is judged by the same 220
    // check as a greeting. Without a login there is nothing to send, and the dialogue begins with
    // the server's reply.
    if (status.Retrieve(QStringLiteral("LoggedIn"), false).toBool()) {
        status.LoggedIn(false);
        message = FTPStrings::kInitializingSession();
        return Cmd(QStringLiteral("REIN"));
    }
    return nullptr;
}

bool LoginAction::GotResponse(FTPStatus& status, const FTPCommandPtr&, const FTPResponsePtr& reply, FTPCommandPtr& next,
                              QString& message) {
    const int code = reply->Code();
    // State, message and command change together here. The state has to name the command being
    // sent, since the next reply is judged by it alone.
    const auto goOn = [&](const char* state, const QString& text, const FTPCommandPtr& command) {
        State(QLatin1String(state));
        message = text;
        next = command;
        return true;
    };
    // Failed is enough here: the dialogue ends with this reply, and ProcessResponse stores it as
    // the last response.
    const auto fail = [&] {
        Failed(true);
        return false;
    };
    const QString state = State();
    if (state.isEmpty()) {
        // Only a server that says it is ready is answered.
        if (code != 220) {
            return fail();
        }
        // A secure login runs AUTH (234), PBSZ (200), PROT (200), then USER (331), PASS (230) and
        // PWD. Otherwise it starts at USER. With mySecure set, the user name and password go out
        // only after all three earlier steps were accepted, so the order matters.
        if (mySecure) {
            return goOn("AUTH", FTPStrings::kSecuringConnection(), Cmd(QStringLiteral("AUTH"), QStringLiteral("TLS")));
        }
        return goOn("USER", FTPStrings::kSendingUsername(), Cmd(QStringLiteral("USER"), myUser));
    }
    if (state == QLatin1String("AUTH")) {
        return code == 234 ? goOn("PBSZ", FTPStrings::kSecuringConnection(),
                                  std::make_shared<FTPCommand>(QStringLiteral("PBSZ"), qint64(0)))
                           : fail();
    }
    if (state == QLatin1String("PBSZ")) {
        return code == 200
                   ? goOn("PROT", FTPStrings::kSecuringConnection(), Cmd(QStringLiteral("PROT"), QStringLiteral("P")))
                   : fail();
    }
    if (state == QLatin1String("PROT")) {
        if (code != 200) {
            // FailWith puts a local explanation, with the server's text inside it, in place of the
            // bare reply. A plain Failed(true) would let ProcessResponse store the server's reply
            // instead.
            FailWith(LocalReply(FTPStrings::kProtectionRefused().arg(reply->Text())));
            return false;
        }
        return goOn("USER", FTPStrings::kSendingUsername(), Cmd(QStringLiteral("USER"), myUser));
    }
    if (state == QLatin1String("USER")) {
        if (code == 230) {
            return false;
        }
        return code == 331 ? goOn("PASS", FTPStrings::kSendingPassword(), Cmd(QStringLiteral("PASS"), myPass)) : fail();
    }
    if (state == QLatin1String("PASS")) {
        return code == 230 ? goOn("PWD", FTPStrings::kGettingDirectory(), Cmd(QStringLiteral("PWD"))) : fail();
    }
    if (state == QLatin1String("PWD")) {
        status.LoggedIn(true);
    }
    return false;
}

// --------------------------------------------------------------- UploadAction

UploadAction::UploadAction(const QString& remotePath, const QString& localFile, const QByteArray& data, bool customMode,
                           bool isText, bool resume) {
    Constructor();
    myPath = remotePath;
    myFile = localFile;
    myData = data;
    myResume = resume;
    myCustom = customMode;
    // An explicit choice by the caller wins. Otherwise the local file's name decides, and data
    // from memory with no file name goes as binary.
    if (myCustom) {
        myText = isText;
    } else if (!myFile.isEmpty()) {
        myText = IsTextFile(QFileInfo(myFile).fileName());
    } else {
        myText = false;
    }
}

void UploadAction::Initialize() {
    Name(QStringLiteral("UPLOAD"));
    Task(FTPStrings::kUploadingFile());
}

QString UploadAction::DisplayName() const {
    // For data from memory this falls back to the remote name, which SendCommand sets, so myName
    // must be filled before this is called.
    return myFile.isEmpty() ? myName : QFileInfo(myFile).fileName();
}

FTPTransferPtr UploadAction::MakeTransfer(const QString& name) const {
    // myResume picks between appending to the remote file and storing it anew. The name is a
    // parameter because a refused folder change makes GotResponse pass the full path instead of
    // myName.
    auto transfer = std::make_shared<FTPTransfer>(myResume ? QStringLiteral("APPE") : QStringLiteral("STOR"), name);
    transfer->IsText(myText);
    transfer->Upload(true);
    transfer->File(myFile);
    transfer->Data(myData);
    return transfer;
}

FTPCommandPtr UploadAction::SendCommand(FTPStatus& status, QString& message) {
    myName = NameFromPath(myPath);
    myDirectory = ParentDirectory(myPath, status.CurrentDirectory());
    // When the session is already in the right folder the transfer is the first command, and
    // myInitial stays empty because there is no folder to return to.
    if (MatchDirectory(myDirectory, status.CurrentDirectory())) {
        message = FTPStrings::kTransferring().arg(Quote(DisplayName()));
        State(myResume ? QStringLiteral("APPE") : QStringLiteral("STOR"));
        return MakeTransfer(myName);
    }
    // Kept before "CWD" goes out, because status.CurrentDirectory() is what ChangeBack later
    // compares against.
    myInitial = status.CurrentDirectory();
    message = FTPStrings::kChangingDirectories();
    State(QStringLiteral("CWD"));
    return Cmd(QStringLiteral("CWD"), myDirectory);
}

bool UploadAction::ChangeBack(FTPStatus& status, FTPCommandPtr& next) {
    // The reply to a command produced here arrives in state "INIT". No branch of GotResponse
    // handles that state, so it ends the action without changing the verdict on the transfer.
    return ChangeDirectories(myInitial, status.CurrentDirectory(), next);
}

bool UploadAction::GotResponse(FTPStatus& status, const FTPCommandPtr&, const FTPResponsePtr& reply,
                               FTPCommandPtr& next, QString& message) {
    const int code = reply->Code();
    const QString state = State();
    if (state == QLatin1String("CWD")) {
        QString target = myName;
        // A refused folder change does not fail the upload. The transfer is tried with the full
        // path from the current folder, and myInitial is cleared because the session has not
        // moved.
        if (code != 250) {
            target = myPath;
            myInitial.clear();
        }
        message = FTPStrings::kTransferring().arg(Quote(DisplayName()));
        State(myResume ? QStringLiteral("APPE") : QStringLiteral("STOR"));
        next = MakeTransfer(target);
        return true;
    }
    if (state == QLatin1String("APPE")) {
        if (code == 226) {
            State(QStringLiteral("INIT"));
            return ChangeBack(status, next);
        }
        // Any reply but 226 to the append leads to a question about how much of the file the
        // server now holds, so that the rest can be sent from there. The action is not marked
        // failed yet.
        State(QStringLiteral("SIZE"));
        next = Cmd(QStringLiteral("SIZE"), myName);
        return true;
    }
    if (state == QLatin1String("SIZE")) {
        bool numeric = false;
        const qint64 size = reply->Message().trimmed().toLongLong(&numeric);
        // A failed conversion also yields 0, so numeric is needed to tell an unreadable size from
        // a remote file that is really empty. With code 213 and the message "5000", the transfer
        // below gets 5000 as both its offset and its restart position.
        if (code == 213 && numeric && size >= 0) {
            // The socket sends "REST" with this position right before "STOR".
            State(QStringLiteral("STOR"));
            myOffset = size;
            auto transfer = std::make_shared<FTPTransfer>(QStringLiteral("STOR"), myName);
            transfer->IsText(myText);
            transfer->Upload(true);
            transfer->File(myFile);
            transfer->Data(myData);
            transfer->Offset(myOffset);
            transfer->Restart(myOffset);
            next = transfer;
            return true;
        }
        // FailWith rather than Failed(true), because ChangeBack may cause one more reply, which
        // would otherwise replace this one as the last response.
        FailWith(reply);
        State(QStringLiteral("INIT"));
        return ChangeBack(status, next);
    }
    if (state == QLatin1String("STOR")) {
        if (code != 226) {
            FailWith(reply);
        }
        // Set on success and failure alike, so that the session is taken back to its starting
        // folder in both cases.
        State(QStringLiteral("INIT"));
        return ChangeBack(status, next);
    }
    return false;
}

// ------------------------------------------------------------- DownloadAction

DownloadAction::DownloadAction(const QString& remotePath, const QString& localFile, bool customMode, bool isText,
                               bool resume, qint64 offset) {
    Constructor();
    myPath = remotePath;
    myFile = localFile;
    myCustom = customMode;
    // Without an explicit choice the remote path decides, since the local file name may be empty.
    myText = customMode ? isText : IsTextFile(remotePath);
    myResume = resume;
    myOffset = offset;
}

DownloadAction::~DownloadAction() {
    // Covers an action dropped in mid-transfer. After a finished download myTemporary is empty and
    // nothing is removed.
    DropTemporary();
}

void DownloadAction::Initialize() {
    Task(FTPStrings::kDownloadingFile());
    Name(QStringLiteral("DOWNLOAD"));
}

void DownloadAction::DropTemporary() {
    if (!myTemporary.isEmpty()) {
        QFile::remove(myTemporary);
        myTemporary.clear();
    }
}

bool DownloadAction::PrepareTarget() {
    // With no local file there is no target to prepare; GotResponse takes the content from the
    // reply into myData.
    if (myFile.isEmpty()) {
        return true;
    }
    const QFileInfo target(myFile);
    // A resumed download continues in myFile itself, so it gets no temporary file and myTemporary
    // stays empty.
    if (myResume) {
        // Appending through a link would change a file somewhere else.
        if (target.isSymLink()) {
            FailWith(LocalReply(FTPStrings::kLinkRefused().arg(myFile)));
            return false;
        }
        return true;
    }
    // The temporary file sits in the target's own folder because rename() cannot move a file
    // between file systems. For "report.txt" the template is ".report.txt.XXXXXX.part", where Qt
    // replaces the X's with characters that make the name unique.
    QTemporaryFile temporary(
        QDir(target.absolutePath()).filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".XXXXXX.part")));
    // The QTemporaryFile object dies at the end of this method and would delete the file with it.
    // From here on DropTemporary is responsible for removal.
    temporary.setAutoRemove(false);
    // Cleared so that an error left over from an earlier call is not reported as the reason for
    // this one.
    errno = 0;
    if (!temporary.open()) {
        FailWith(LocalReply(FTPStrings::kCannotWriteBecause().arg(myFile, WriteFailure::Reason(temporary, errno))));
        return false;
    }
    myTemporary = temporary.fileName();
    temporary.close();
    return true;
}

FTPTransferPtr DownloadAction::MakeRequest() const {
    auto transfer = std::make_shared<FTPTransfer>(QStringLiteral("RETR"), myName);
    // Three cases meet here: a new download writes to the temporary file, a resumed one to myFile,
    // and one without a local file passes an empty name.
    transfer->File(myTemporary.isEmpty() ? myFile : myTemporary);
    transfer->IsText(myText);
    if (myResume) {
        transfer->Restart(myOffset);
    }
    return transfer;
}

FTPCommandPtr DownloadAction::SendCommand(FTPStatus& status, QString& message) {
    // Checked before anything is sent, so an unwritable target costs no command. PrepareTarget has
    // already recorded the reason through FailWith, and the missing command leaves nothing to
    // transfer.
    if (!PrepareTarget()) {
        return nullptr;
    }
    myName = NameFromPath(myPath);
    myDirectory = ParentDirectory(myPath, status.CurrentDirectory());
    if (MatchDirectory(myDirectory, status.CurrentDirectory())) {
        State(QStringLiteral("RETR"));
        message = myResume ? FTPStrings::kResumingTransfer() : FTPStrings::kTransferring().arg(Quote(myName));
        return MakeRequest();
    }
    myInitial = status.CurrentDirectory();
    message = FTPStrings::kChangingDirectories();
    State(QStringLiteral("CWD"));
    return Cmd(QStringLiteral("CWD"), myDirectory);
}

bool DownloadAction::GoBack(FTPStatus& status, FTPCommandPtr& next) {
    return ChangeDirectories(myInitial, status.CurrentDirectory(), next);
}

bool DownloadAction::GotResponse(FTPStatus& status, const FTPCommandPtr&, const FTPResponsePtr& reply,
                                 FTPCommandPtr& next, QString& message) {
    const int code = reply->Code();
    const QString state = State();
    if (state == QLatin1String("CWD")) {
        // Unlike an upload, a download ends when the folder change is refused. The session has not
        // moved, so there is no way back to arrange, but the temporary file made beforehand has to
        // go.
        if (code != 250) {
            DropTemporary();
            Failed(true);
            return false;
        }
        State(QStringLiteral("RETR"));
        message = myResume ? FTPStrings::kResumingTransfer() : FTPStrings::kTransferring().arg(Quote(myName));
        next = MakeRequest();
        return true;
    }
    if (state == QLatin1String("RETR")) {
        // Copied now because the reply to a following folder change becomes the last response
        // after a successful transfer.
        myData = reply->Data();
        if (code != 226) {
            FailWith(reply);
        }
        State(QStringLiteral("INIT"));
        // The target is touched only after a complete transfer, so a failed download leaves an
        // existing file as it was. A resumed download has no temporary file and skips this block.
        if (!myTemporary.isEmpty()) {
            if (Failed()) {
                DropTemporary();
            } else {
                // rename() replaces the target in one step, and replaces a link
                // itself rather than writing through it.
                if (std::rename(QFile::encodeName(myTemporary).constData(), QFile::encodeName(myFile).constData()) !=
                    0) {
                    // Saved first, since removing the temporary file can overwrite errno.
                    const int error = errno;
                    DropTemporary();
                    FailWith(
                        LocalReply(FTPStrings::kCannotWriteBecause().arg(myFile, WriteFailure::Reason(error, myFile))));
                } else {
                    // The file now bears its final name, so DropTemporary has nothing left to
                    // remove.
                    myTemporary.clear();
                }
            }
        }
        // Reached after a failure as well; FailWith keeps the reason through the extra reply.
        return GoBack(status, next);
    }
    return false;
}

// ----------------------------------------------------------------- ListAction

ListAction::ListAction(const QString& path, bool allFiles) {
    Constructor();
    myPath = path;
    myAll = allFiles;
    myName = FolderDisplayName(path);
}

void ListAction::Initialize() {
    Task(FTPStrings::kListing());
    Name(QStringLiteral("LIST"));
}

FTPListingPtr ListAction::Listing() const {
    // The pointer form of any_cast returns null instead of throwing when no result was stored, as
    // after a failed listing. It matches the exact type, so the stored value has to remain an
    // FTPListingPtr.
    if (const auto* listing = std::any_cast<FTPListingPtr>(&Result())) {
        return *listing;
    }
    return nullptr;
}

FTPTransferPtr ListAction::MakeRequest() const {
    // The request carries no path and therefore lists the current folder, which is why SendCommand
    // changes folder first when needed.
    return std::make_shared<FTPTransfer>(QStringLiteral("LIST"), myAll ? QStringLiteral("-a") : QString());
}

QString ListAction::ProgressText() const {
    return myName.isEmpty() ? FTPStrings::kTransferringList() : FTPStrings::kTransferring().arg(Quote(myName));
}

FTPCommandPtr ListAction::SendCommand(FTPStatus& status, QString& message) {
    message = ProgressText();
    // An empty path means the current folder. The comparison is plain text, so "/pub/" and "/pub"
    // count as different and cause a "CWD". A listing does not go back afterwards: the session
    // stays in the listed folder.
    if (myPath.isEmpty() || myPath == status.CurrentDirectory()) {
        State(QStringLiteral("LIST"));
        return MakeRequest();
    }
    State(QStringLiteral("CWD"));
    message = FTPStrings::kChangingDirectories();
    return Cmd(QStringLiteral("CWD"), myPath);
}

bool ListAction::GotResponse(FTPStatus& status, const FTPCommandPtr&, const FTPResponsePtr& reply, FTPCommandPtr& next,
                             QString& message) {
    const QString state = State();
    if (state == QLatin1String("CWD")) {
        if (reply->Code() != 250) {
            Failed(true);
            return false;
        }
        message = ProgressText();
        State(QStringLiteral("LIST"));
        next = MakeRequest();
        return true;
    }
    if (state == QLatin1String("LIST")) {
        if (reply->Code() != 226) {
            Failed(true);
            return false;
        }
        // The folder is read from the status at this point, after any "CWD", so the listing is
        // tied to the folder the server really listed.
        Result(std::make_shared<FTPListing>(status.CurrentDirectory(), reply->DataText()));
        return false;
    }
    return false;
}

// ---------------------------------------------------------- Directory actions

DirectoryAction::DirectoryAction(const QString& path) {
    Constructor();
    // An empty path means the root here, unlike in ListAction. FolderDisplayName then gives an
    // empty name, and SendCommand shows the general text.
    myPath = path.isEmpty() ? QStringLiteral("/") : path;
    myName = FolderDisplayName(myPath);
}

void DirectoryAction::Initialize() {
    Name(QStringLiteral("DIRECTORY"));
    Task(FTPStrings::kChangingDirectories());
}

FTPCommandPtr DirectoryAction::SendCommand(FTPStatus&, QString& message) {
    message = myName.isEmpty() ? FTPStrings::kSwitching() : FTPStrings::kSwitchingTo().arg(Quote(myName));
    return Cmd(QStringLiteral("CWD"), myPath);
}

bool DirectoryAction::GotResponse(FTPStatus&, const FTPCommandPtr&, const FTPResponsePtr& reply, FTPCommandPtr&,
                                  QString&) {
    Failed(reply->Code() != 250);
    return false;
}

void ParentAction::Initialize() {
    Name(QStringLiteral("PARENT"));
    Task(FTPStrings::kChangingDirectories());
}

FTPCommandPtr ParentAction::SendCommand(FTPStatus&, QString& message) {
    message = FTPStrings::kSwitchingToParent();
    return Cmd(QStringLiteral("CDUP"));
}

bool ParentAction::GotResponse(FTPStatus&, const FTPCommandPtr&, const FTPResponsePtr& reply, FTPCommandPtr&,
                               QString&) {
    // Servers answer "CDUP" with either 200 or 250, so both count as success.
    Failed(reply->Code() != 200 && reply->Code() != 250);
    return false;
}

void PathAction::Initialize() {
    Name(QStringLiteral("PATH"));
    Task(FTPStrings::kGettingDirectory());
}

FTPCommandPtr PathAction::SendCommand(FTPStatus&, QString& message) {
    message = FTPStrings::kRequesting();
    return Cmd(QStringLiteral("PWD"));
}

bool PathAction::GotResponse(FTPStatus&, const FTPCommandPtr&, const FTPResponsePtr& reply, FTPCommandPtr&, QString&) {
    // Only the code is judged and no result is set; the path itself stays in the reply, which
    // LastResponse returns.
    Failed(reply->Code() != 257);
    return false;
}

MakeAction::MakeAction(const QString& directory) {
    Constructor();
    myDirectory = directory;
}

void MakeAction::Initialize() {
    Name(QStringLiteral("MAKE"));
    Task(FTPStrings::kCreatingNewDirectory());
}

FTPCommandPtr MakeAction::SendCommand(FTPStatus&, QString& message) {
    message = FTPStrings::kCreating().arg(Quote(myDirectory));
    State(QStringLiteral("MKD"));
    return Cmd(QStringLiteral("MKD"), myDirectory);
}

bool MakeAction::GotResponse(FTPStatus& status, const FTPCommandPtr&, const FTPResponsePtr& reply, FTPCommandPtr&,
                             QString&) {
    if (reply->Code() != 257) {
        Failed(true);
        return false;
    }
    // The result comes from the folder named in the server's reply, made absolute against the
    // current folder, not from myDirectory as it was passed in.
    Result(RelativeToAbsolute(status.CurrentDirectory(), DirectoryFromResponse(reply->Message())));
    return false;
}

// ------------------------------------------ Delete, rename, permissions, raw

DeleteAction::DeleteAction(const QString& path, bool isDirectory) {
    myPath = path;
    myDirectory = isDirectory;
    const qsizetype at = path.lastIndexOf(QLatin1Char('/'));
    myName = at < 0 ? path : path.mid(at + 1);
    // Has to come after myDirectory is set, because Initialize reads it to choose between the task
    // texts for a folder and a file.
    Constructor();
}

void DeleteAction::Initialize() {
    Name(QStringLiteral("DELETE"));
    Task(myDirectory ? FTPStrings::kDeletingDirectory() : FTPStrings::kDeletingFile());
}

FTPCommandPtr DeleteAction::SendCommand(FTPStatus&, QString& message) {
    message = FTPStrings::kDeleting().arg(Quote(myName));
    return Cmd(myDirectory ? QStringLiteral("RMD") : QStringLiteral("DELE"), myPath);
}

bool DeleteAction::GotResponse(FTPStatus&, const FTPCommandPtr&, const FTPResponsePtr& reply, FTPCommandPtr&,
                               QString&) {
    Failed(reply->Code() != 250);
    return false;
}

RenameAction::RenameAction(const QString& oldPath, const QString& newPath) {
    Constructor();
    OldPath = oldPath;
    NewPath = newPath;
}

void RenameAction::Initialize() {
    Name(QStringLiteral("RENAME"));
    Task(FTPStrings::kRenamingItem());
}

FTPCommandPtr RenameAction::SendCommand(FTPStatus&, QString& message) {
    message = FTPStrings::kRenamingFrom().arg(Quote(OldPath));
    State(QStringLiteral("RNFR"));
    return Cmd(QStringLiteral("RNFR"), OldPath);
}

bool RenameAction::GotResponse(FTPStatus&, const FTPCommandPtr&, const FTPResponsePtr& reply, FTPCommandPtr& next,
                               QString& message) {
    if (State() == QLatin1String("RNFR")) {
        // 350 means the server accepted the old name and waits for the new one. With any other
        // code "RNTO" is not sent, so nothing is renamed.
        if (reply->Code() != 350) {
            Failed(true);
            return false;
        }
        State(QStringLiteral("RNTO"));
        message = FTPStrings::kRenamingTo().arg(Quote(NewPath));
        next = Cmd(QStringLiteral("RNTO"), NewPath);
        return true;
    }
    if (State() == QLatin1String("RNTO")) {
        Failed(reply->Code() != 250);
    }
    return false;
}

PermissionsAction::PermissionsAction(const QString& path, const QString& permissions) {
    // No Constructor() here: Initialize runs at the first command.
    myPath = path;
    // Name and Task are therefore empty until GetCommand has been called.
    myPermissions = permissions;
}

void PermissionsAction::Initialize() {
    Name(QStringLiteral("CHMOD"));
    Task(FTPStrings::kChangingPermissions());
}

FTPCommandPtr PermissionsAction::SendCommand(FTPStatus&, QString& message) {
    message = FTPStrings::kSendingCommand();
    // The whole subcommand is the single parameter of "SITE": permissions "644" and path
    // "/pub/a.txt" give "CHMOD 644 /pub/a.txt".
    return Cmd(QStringLiteral("SITE"), QStringLiteral("CHMOD ") + myPermissions + QLatin1Char(' ') + myPath);
}

bool PermissionsAction::GotResponse(FTPStatus&, const FTPCommandPtr&, const FTPResponsePtr& reply, FTPCommandPtr&,
                                    QString&) {
    Failed(reply->Code() != 200);
    return false;
}

RawAction::RawAction(const FTPCommandPtr& command, const QString& task, const QString& status) {
    Constructor();
    myCommand = command;
    myStatus = status;
    myTask = task;
    // Set here and not in Initialize, which has already run by now and has no access to the
    // constructor's argument.
    Task(task.isEmpty() ? FTPStrings::kSendingRawCommand() : task);
}

void RawAction::Initialize() {
    Name(QStringLiteral("RAW"));
}

FTPCommandPtr RawAction::SendCommand(FTPStatus&, QString& message) {
    // A given status text wins; without one the command's display text is shown. The test of
    // myCommand guards the call, so a null command with no status gives an empty message.
    message = myStatus.isEmpty() && myCommand ? myCommand->DisplayText() : myStatus;
    return myCommand;
}
