/*
 * Runs a list of actions and nested sequences one action at a time, and builds the recursive
 * folder delete, download and upload on top of it. StartSequence and ActionCompleted both lead to
 * NextStep, which picks the next action and reports the ended one through HandleAction,
 * HandleSequence and FTPOutcome as events. A plain queue passes events to its hooks and goes on
 * after an error. The folder walks answer their own events by appending more steps, and stop at
 * the first error.
 */
#include "ftp/FTPQueue.h"

#include "ftp/FTPActions.h"
#include "ftp/FTPModule.h"
#include "ftp/FTPOutcome.h"
#include "ftp/FTPStrings.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

// ---------------------------------------------------------------- FTPQueue

FTPQueue::~FTPQueue() {
    myQueue.clear();
    myErrors.clear();
}

void FTPQueue::Initialize() {
    // The general name goes in first because a walk's QueueInitialize replaces it with its own. In
    // the reverse order every walk would be called "QUEUE", and FTPOutcome would report it as a
    // plain queue.
    Name(QStringLiteral("QUEUE"));
    QueueInitialize();
}

void FTPQueue::Perform(const FTPActionPtr& action) {
    if (action) {
        myQueue.append(action);
    }
}

void FTPQueue::Perform(const FTPSequencePtr& sequence) {
    if (sequence) {
        myQueue.append(sequence);
    }
}

void FTPQueue::Clear() {
    // Pending steps and collected errors go together, so a reply that must outlive a Clear has to
    // be kept elsewhere, as StopWalk does with the result.
    myQueue.clear();
    myErrors.clear();
}

FTPActionPtr FTPQueue::StartSequence(FTPStatus& status) {
    myDirectory = status.CurrentDirectory();
    return NextStep(status, nullptr);
}

bool FTPQueue::ActionCompleted(FTPStatus& status, const FTPActionPtr& ended, FTPActionPtr& next) {
    // Taken before NextStep runs, because the events raised there report this folder as the
    // current one.
    myDirectory = status.CurrentDirectory();
    next = NextStep(status, ended);
    return next != nullptr;
}

// Returns the action to run next, or null when the queue is done. With a plain action waiting,
// that action is taken out first and the ended one is reported afterwards, so steps appended by
// the event run after it.
FTPActionPtr FTPQueue::NextStep(FTPStatus& status, FTPActionPtr ended) {
    // With nothing waiting, the ended action is reported first, since its event may append the
    // steps that come next; a walk grows this way when its listing arrives. The reset keeps it
    // from being reported again below.
    if (myQueue.isEmpty() && ended) {
        HandleAction(ended, false);
        ended.reset();
    }
    if (myQueue.isEmpty()) {
        return nullptr;
    }
    // This copy keeps the item alive after it leaves the list, and also when an event clears the
    // queue.
    const FTPObjectPtr head = myQueue.first();
    const FTPSequencePtr sequence = std::dynamic_pointer_cast<FTPSequence>(head);
    FTPActionPtr next;
    bool nestedOwn = false;
    if (sequence) {
        if (sequence->HasStarted()) {
            // A sequence that has already started owns the action that just ended, so the action
            // is passed into it for the next step.
            nestedOwn = ended != nullptr;
            FTPActionPtr handed;
            if (sequence->ProcessAction(status, ended, handed)) {
                next = handed;
            }
        } else {
            // First turn of this sequence: the ended action came from an earlier item and is still
            // reported as this queue's own.
            next = sequence->GetAction(status);
        }
        if (!next) {
            myQueue.removeOne(head);
        }
    } else {
        myQueue.removeFirst();
        next = std::dynamic_pointer_cast<FTPAction>(head);
    }
    if (ended) {
        HandleAction(ended, nestedOwn);
    }
    if (sequence && !next) {
        HandleSequence(sequence);
        // A finished sequence has no action to hand out, so the search goes on with the following
        // item. The null argument says that the ended action has been dealt with.
        return NextStep(status, nullptr);
    }
    return next;
}

void FTPQueue::HandleAction(const FTPActionPtr& action, bool nestedOwn) {
    // A failure is reported even when the action belongs to a nested sequence, so an error deep in
    // a folder tree also reaches the walks above it. No OperationCompleted follows a failed
    // action.
    if (action->Failed()) {
        myErrors.append(action->LastResponse());
        ProtocolError(action->LastResponse());
        return;
    }
    // The nested sequence deals with its own successes. Reported here as well, a child folder's
    // listing would make the parent walk expand it a second time.
    if (nestedOwn) {
        return;
    }
    FTPOutcome<FTPQueue>::Action(*this, action, myDirectory);
    OperationCompleted(action);
}

void FTPQueue::HandleSequence(const FTPSequencePtr& sequence) {
    FTPOutcome<FTPQueue>::Sequence(*this, sequence, [this](const FTPResponsePtr& reply) {
        myErrors.append(reply);
        ProtocolError(reply);
    });
    // Raised for a failed sequence too, after its error, unlike for a failed action.
    OperationCompleted(sequence);
}

void FTPQueue::ChangeDirectory(const QString& path) {
    Perform(std::make_shared<DirectoryAction>(path));
}

// ---- events

void FTPQueue::OperationCompleted(const FTPObjectPtr& item) {
    // Here and in the events below, an unset hook means that the event is dropped. The folder
    // walks define their own versions of some events and do not call these, so the matching hooks
    // stay silent for them.
    if (OnOperationCompleted)
        OnOperationCompleted(item);
}
void FTPQueue::ListReceived(const FTPListingPtr& listing, bool allFiles) {
    if (OnListReceived)
        OnListReceived(listing, allFiles);
}
void FTPQueue::RenameSuccess(const QString& oldPath, const QString& newPath) {
    if (OnRenameSuccess)
        OnRenameSuccess(oldPath, newPath);
}
void FTPQueue::GotDirectory(const QString& path) {
    if (OnGotDirectory)
        OnGotDirectory(path);
}
void FTPQueue::ChangedDirectory(const QString& path, bool toParent) {
    if (OnChangedDirectory)
        OnChangedDirectory(path, toParent);
}
void FTPQueue::FileComplete(const QString& remotePath, const QString& localFile, const QByteArray& data,
                            bool customMode, bool isText, bool upload, bool resumed) {
    if (OnFileComplete)
        OnFileComplete(remotePath, localFile, data, customMode, isText, upload, resumed);
}
void FTPQueue::DirectoryComplete(const QString& remotePath, const QString& localFolder, bool customMode, bool isText,
                                 bool upload) {
    if (OnDirectoryComplete)
        OnDirectoryComplete(remotePath, localFolder, customMode, isText, upload);
}
void FTPQueue::CustomSuccess(const FTPCommandPtr& command, const FTPResponsePtr& reply) {
    if (OnCustomSuccess)
        OnCustomSuccess(command, reply);
}
void FTPQueue::DeleteSuccess(const QString& path, bool isDirectory) {
    if (OnDeleteSuccess)
        OnDeleteSuccess(path, isDirectory);
}
void FTPQueue::ProtocolError(const FTPResponsePtr& reply) {
    if (OnProtocolError)
        OnProtocolError(reply);
}
void FTPQueue::DirectoryCreated(const QString& path) {
    if (OnDirectoryCreated)
        OnDirectoryCreated(path);
}
void FTPQueue::QueueCompleted(const FTPQueuePtr& queue) {
    if (OnQueueCompleted)
        OnQueueCompleted(queue);
}
void FTPQueue::PermissionsChanged(const QString& path, const QString& permissions) {
    if (OnPermissionsChanged)
        OnPermissionsChanged(path, permissions);
}

// ------------------------------------------------------- recursive operations

namespace {

FTPResponsePtr TooDeep() {
    // Made locally with code 0, so that the depth limit can take the same path as an error reply
    // from the server.
    return std::make_shared<FTPResponse>(0, FTPStrings::kTooDeep());
}

// Stops a folder operation at its first error (shared by the three walks).
template <typename Walk>
void StopWalk(Walk& walk, const FTPResponsePtr& reply, const QString& initial,
              std::function<void(std::any)> setResult) {
    // Only the first error counts. The step back to the starting folder can fail as well, and
    // without this test it would be queued again after each failure.
    if (walk.Failed()) {
        return;
    }
    walk.Failed(true);
    // The reply is kept as the result because Clear empties the error list; FTPOutcome reads it
    // back from there when the sequence ends.
    setResult(reply);
    // Must come before the step back is appended, or that step would be thrown away too. The
    // starting folder is still empty if the failure came before GotDirectory.
    walk.Clear();
    if (!initial.isEmpty() && walk.CurrentDirectory() != initial) {
        walk.ChangeDirectory(initial);
    }
}

} // namespace

DeleteDirectory::DeleteDirectory(const QString& remotePath, int depth) : FTPQueue(Deferred{}) {
    // The fields are filled before Constructor() runs because QueueInitialize builds its first
    // steps from myPath.
    myPath = remotePath;
    myDepth = depth;
    Constructor();
}

void DeleteDirectory::QueueInitialize() {
    Name(QStringLiteral("DELETE"));
    // Asks for the current folder ahead of the listing, so that myInital is known by the time
    // ProcessList decides whether to go back.
    GetDirectory();
    ListFiles(myPath, false);
}

void DeleteDirectory::GotDirectory(const QString& path) {
    myInital = path;
}

void DeleteDirectory::ListReceived(const FTPListingPtr& listing, bool) {
    if (listing) {
        ProcessList(*listing);
    }
}

void DeleteDirectory::ProtocolError(const FTPResponsePtr& reply) {
    StopWalk(*this, reply, myInital, [this](std::any value) { Result(std::move(value)); });
}

void DeleteDirectory::ProcessList(const FTPListing& listing) {
    // Queues the contents first and the folder itself last, since a server normally removes only
    // empty folders. Entries that VisibleFiles leaves out get no delete step.
    const FTPListing visible = listing.VisibleFiles();
    for (int i = 0; i < visible.Count(); ++i) {
        const FTPListItemPtr item = visible.Item(i);
        // Skips entries such as "." and "..", which would turn the walk on the folder itself or
        // its parent.
        if (!FTPModule::IsSafeEntryName(item->Name())) {
            continue;
        }
        if (item->IsDirectory()) {
            // A walk at depth kMaxDepth may still delete files but may not enter a subfolder.
            // ProtocolError has emptied the queue by then, and the return keeps further deletes
            // from being added to it.
            if (myDepth + 1 > kMaxDepth) {
                ProtocolError(TooDeep());
                return;
            }
            Perform(FTPSequencePtr(std::make_shared<DeleteDirectory>(item->Path(), myDepth + 1)));
        } else {
            // Files, links and entries of unknown kind are removed as entries;
            // a link is never entered.
            Perform(std::make_shared<DeleteAction>(item->Path(), false));
        }
    }
    Perform(std::make_shared<DeleteAction>(listing.Path(), true));
    if (!myInital.isEmpty() && CurrentDirectory() != myInital) {
        ChangeDirectory(myInital);
    }
}

::DownloadDirectory::DownloadDirectory(const QString& remotePath, const QString& localFolder, bool customMode,
                                       bool isText, int depth)
    : FTPQueue(Deferred{}) {
    myPath = remotePath;
    myFolder = localFolder;
    myCustom = customMode;
    myText = isText;
    myDepth = depth;
    // The local folder, with any missing parents, is created as soon as the object is built,
    // before the first remote step runs.
    if (!QFileInfo(myFolder).exists()) {
        QDir().mkpath(myFolder);
    }
    Constructor();
}

void ::DownloadDirectory::QueueInitialize() {
    Name(QStringLiteral("DOWNLOAD"));
    GetDirectory();
    ListFiles(myPath, false);
}

void ::DownloadDirectory::GotDirectory(const QString& path) {
    myInitial = path;
}

void ::DownloadDirectory::ListReceived(const FTPListingPtr& listing, bool) {
    if (listing) {
        ProcessList(*listing);
    }
}

void ::DownloadDirectory::ProtocolError(const FTPResponsePtr& reply) {
    StopWalk(*this, reply, myInitial, [this](std::any value) { Result(std::move(value)); });
}

// Answers false only when the depth limit has stopped the walk; a skipped folder answers true so
// that the caller goes on with the next entry.
bool ::DownloadDirectory::RetrieveDirectory(const FTPListItem& item) {
    const QString child = QDir(myFolder).filePath(item.Name());
    const QFileInfo info(child);
    // Tested before exists(), which follows links and would report a dangling link as missing.
    if (info.isSymLink()) {
        return true; // never written through: the remote folder is skipped
    }
    if (!info.exists()) {
        QDir(myFolder).mkdir(item.Name());
    }
    // A fresh look at the disk, since the earlier QFileInfo may hold cached answers. It catches
    // both a failed mkdir and an ordinary file that already has this name.
    const QFileInfo made(child);
    if (!made.isDir() || made.isSymLink()) {
        return true;
    }
    if (myDepth + 1 > DeleteDirectory::kMaxDepth) {
        ProtocolError(TooDeep());
        return false;
    }
    Perform(FTPSequencePtr(std::make_shared<::DownloadDirectory>(item.Path(), child, myCustom, myText, myDepth + 1)));
    return true;
}

void ::DownloadDirectory::ProcessList(const FTPListing& listing) {
    const FTPListing visible = listing.VisibleFiles();
    for (int i = 0; i < visible.Count(); ++i) {
        const FTPListItemPtr item = visible.Item(i);
        // The name becomes part of a local path, so one like ".." or "a/b" is skipped before it
        // can lead out of myFolder.
        if (!FTPModule::IsSafeEntryName(item->Name())) {
            continue;
        }
        // Entries that are neither file nor folder, such as links, are left out of the download.
        if (item->IsFile()) {
            FTPQueue::DownloadFile(item->Path(), QDir(myFolder).filePath(item->Name()), myCustom, myText);
        } else if (item->IsDirectory()) {
            if (!RetrieveDirectory(*item)) {
                return;
            }
        }
    }
    if (!myInitial.isEmpty() && CurrentDirectory() != myInitial) {
        ChangeDirectory(myInitial);
    }
}

UploadDirectory::UploadDirectory(const QString& remotePath, const QString& localFolder, bool customMode, bool isText,
                                 int depth, VisitedFolders visited)
    : FTPQueue(Deferred{}) {
    myPath = remotePath;
    myFolder = localFolder;
    myCustom = customMode;
    myText = isText;
    myDepth = depth;
    // The top walk creates the set and passes the same pointer to every nested walk, so a folder
    // recorded anywhere in the tree is known to all of them.
    myVisited = visited ? visited : std::make_shared<QSet<std::pair<quint64, quint64>>>();
    struct stat st {};
    if (::stat(QFile::encodeName(localFolder).constData(), &st) == 0) {
        // Device and inode number together identify a folder whatever path leads to it, so a
        // folder mounted inside itself is recognised.
        myVisited->insert({quint64(st.st_dev), quint64(st.st_ino)});
    }
    Constructor();
}

void UploadDirectory::QueueInitialize() {
    Name(QStringLiteral("UPLOAD"));
    GetDirectory();
    // The upload advances through its events: the created folder leads to DirectoryCreated, which
    // changes into it, and ChangedDirectory then starts ProcessFolder. No file is queued before
    // both steps have succeeded.
    CreateDirectory(myPath);
}

void UploadDirectory::GotDirectory(const QString& path) {
    myInitial = path;
}

void UploadDirectory::DirectoryCreated(const QString& path) {
    // The path reported for the new folder replaces the requested one and becomes the base for the
    // remote paths of all entries.
    myPath = path;
    ChangeDirectory(path);
}

void UploadDirectory::ChangedDirectory(const QString&, bool) {
    // The step back to the starting folder raises this event as well; without the flag it would
    // queue the whole folder again.
    if (!myFinished) {
        ProcessFolder();
    }
}

void UploadDirectory::ProtocolError(const FTPResponsePtr& reply) {
    // Read before StopWalk, which sets the failed state itself.
    const bool first = !Failed();
    StopWalk(*this, reply, myInitial, [this](std::any value) { Result(std::move(value)); });
    if (first) {
        // Keeps the step back queued by StopWalk from starting ProcessFolder when it succeeds.
        myFinished = true;
    }
}

void UploadDirectory::ProcessFolder() {
    const QFileInfoList entries =
        QDir(myFolder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(QLatin1Char('.')) || !entry.isReadable() || entry.isSymLink()) {
            continue; // invisible, unreadable, or a link (never followed)
        }
        // Built on the full folder path, not the bare name: "/site" and "img" give "/site/img".
        const QString remote = FTPModule::RelativeToAbsolute(myPath, entry.fileName());
        if (entry.isDir()) {
            struct stat st {};
            // A folder that cannot be examined, or that this upload has already recorded, is
            // skipped; this ends loops that the link test above does not catch.
            if (::stat(QFile::encodeName(entry.absoluteFilePath()).constData(), &st) != 0 ||
                myVisited->contains({quint64(st.st_dev), quint64(st.st_ino)})) {
                continue;
            }
            if (myDepth + 1 > DeleteDirectory::kMaxDepth) {
                ProtocolError(TooDeep());
                return;
            }
            // The nested constructor records its folder at once, so a later entry that leads to
            // the same folder is already caught in this loop.
            Perform(FTPSequencePtr(std::make_shared<UploadDirectory>(remote, entry.absoluteFilePath(), myCustom, myText,
                                                                     myDepth + 1, myVisited)));
        } else if (entry.isFile()) {
            UploadFile(entry.absoluteFilePath(), remote, myCustom, myText);
        }
    }
    // All entries are queued at this point; the flag makes the folder change that follows count as
    // the way back.
    myFinished = true;
    if (!myInitial.isEmpty() && CurrentDirectory() != myInitial) {
        ChangeDirectory(myInitial);
    }
}
