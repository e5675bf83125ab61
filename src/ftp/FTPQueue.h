#pragma once
// FTPQueue: a sequence that runs a list of actions and nested sequences (also
// other queues) first in, first out, and reports each finished item through
// its own events, which mirror the socket's. A failed item does not stop the
// queue: its reply joins Errors and ProtocolError is raised. Items may be
// appended at any time, also from the queue's own event handlers.
//
// DeleteDirectory, DownloadDirectory and UploadDirectory are queues that walk a
// folder tree depth-first, filling themselves from their own events, and stop
// at the first error. Names from a server listing are used only when they are
// a single safe path component; recursion is capped at kMaxDepth levels; links
// are never followed (remote links are deleted as entries, local links are
// not uploaded), and local folders already visited are not walked again.

#include "ftp/FTPAction.h"
#include "ftp/FTPListing.h"
#include "ftp/FTPOperations.h"

#include <QList>
#include <QSet>
#include <functional>
#include <memory>
#include <utility>

class FTPQueue;
using FTPQueuePtr = std::shared_ptr<FTPQueue>;

class FTPQueue : public FTPSequence, public FTPOperations<FTPQueue> {
public:
    FTPQueue() { Constructor(); }
    ~FTPQueue() override;

    void Perform(const FTPActionPtr& action);
    void Perform(const FTPSequencePtr& sequence);
    int Count() const { return int(myQueue.size()); }
    FTPObjectPtr Item(int index) const { return myQueue.value(index); }
    void Clear();
    const QList<FTPResponsePtr>& Errors() const { return myErrors; }
    bool HasErrors() const { return !myErrors.isEmpty(); }
    QString CurrentDirectory() const { return myDirectory; }

    // The other appending operations are FTPOperations'. A queued change of
    // folder is always sent, also to the folder that is current.
    void ChangeDirectory(const QString& path);

    // Handlers for a plain queue's events (a subclass overrides the events).
    std::function<void(const FTPObjectPtr&)> OnOperationCompleted;
    std::function<void(const FTPListingPtr&, bool)> OnListReceived;
    std::function<void(const QString&, const QString&)> OnRenameSuccess;
    std::function<void(const QString&)> OnGotDirectory;
    std::function<void(const QString&, bool)> OnChangedDirectory;
    std::function<void(const QString&, const QString&, const QByteArray&, bool, bool, bool, bool)> OnFileComplete;
    std::function<void(const QString&, const QString&, bool, bool, bool)> OnDirectoryComplete;
    std::function<void(const FTPCommandPtr&, const FTPResponsePtr&)> OnCustomSuccess;
    std::function<void(const QString&, bool)> OnDeleteSuccess;
    std::function<void(const FTPResponsePtr&)> OnProtocolError;
    std::function<void(const QString&)> OnDirectoryCreated;
    std::function<void(const FTPQueuePtr&)> OnQueueCompleted;
    std::function<void(const QString&, const QString&)> OnPermissionsChanged;

protected:
    struct Deferred {};
    // For subclasses that store their arguments first and then call Constructor().
    explicit FTPQueue(Deferred) {}

    template <typename> friend struct FTPOutcome;

    // ---- the queue's own events
    virtual void QueueInitialize() {}
    virtual void OperationCompleted(const FTPObjectPtr& item);
    virtual void ListReceived(const FTPListingPtr& listing, bool allFiles);
    virtual void RenameSuccess(const QString& oldPath, const QString& newPath);
    virtual void GotDirectory(const QString& path);
    virtual void ChangedDirectory(const QString& path, bool toParent);
    virtual void FileComplete(const QString& remotePath, const QString& localFile, const QByteArray& data,
                              bool customMode, bool isText, bool upload, bool resumed);
    virtual void DirectoryComplete(const QString& remotePath, const QString& localFolder, bool customMode, bool isText,
                                   bool upload);
    virtual void CustomSuccess(const FTPCommandPtr& command, const FTPResponsePtr& reply);
    virtual void DeleteSuccess(const QString& path, bool isDirectory);
    virtual void ProtocolError(const FTPResponsePtr& reply);
    virtual void DirectoryCreated(const QString& path);
    virtual void QueueCompleted(const FTPQueuePtr& queue);
    virtual void PermissionsChanged(const QString& path, const QString& permissions);

    // The sequence's hooks, answered by the queue itself.
    void Initialize() final;
    FTPActionPtr StartSequence(FTPStatus& status) final;
    bool ActionCompleted(FTPStatus& status, const FTPActionPtr& ended, FTPActionPtr& next) final;

private:
    FTPActionPtr NextStep(FTPStatus& status, FTPActionPtr ended);
    void HandleAction(const FTPActionPtr& action, bool nestedOwn);
    void HandleSequence(const FTPSequencePtr& sequence);

    QList<FTPObjectPtr> myQueue;
    QString myDirectory;
    QList<FTPResponsePtr> myErrors;
};

// The local folders a folder upload has walked, by (device, inode).
using VisitedFolders = std::shared_ptr<QSet<std::pair<quint64, quint64>>>;

class DeleteDirectory : public FTPQueue {
public:
    static constexpr int kMaxDepth = 64;
    explicit DeleteDirectory(const QString& remotePath, int depth = 0);
    QString RemotePath() const { return myPath; }

protected:
    void QueueInitialize() override;
    void ProtocolError(const FTPResponsePtr& reply) override;
    void GotDirectory(const QString& path) override;
    void ListReceived(const FTPListingPtr& listing, bool allFiles) override;

private:
    void ProcessList(const FTPListing& listing);

    QString myPath;
    QString myInital;
    int myDepth = 0;
};

class DownloadDirectory : public FTPQueue {
public:
    DownloadDirectory(const QString& remotePath, const QString& localFolder, bool customMode, bool isText,
                      int depth = 0);
    QString RemotePath() const { return myPath; }
    QString LocalFolder() const { return myFolder; }
    bool CustomMode() const { return myCustom; }
    bool IsText() const { return myText; }

protected:
    void QueueInitialize() override;
    void ProtocolError(const FTPResponsePtr& reply) override;
    void GotDirectory(const QString& path) override;
    void ListReceived(const FTPListingPtr& listing, bool allFiles) override;

private:
    void ProcessList(const FTPListing& listing);
    bool RetrieveDirectory(const FTPListItem& item);

    QString myPath;
    QString myFolder;
    bool myCustom = false;
    QString myInitial;
    bool myText = false;
    int myDepth = 0;
};

class UploadDirectory : public FTPQueue {
public:
    UploadDirectory(const QString& remotePath, const QString& localFolder, bool customMode, bool isText, int depth = 0,
                    VisitedFolders visited = nullptr);
    QString LocalFolder() const { return myFolder; }
    QString RemotePath() const { return myPath; }
    bool CustomMode() const { return myCustom; }
    bool IsText() const { return myText; }

protected:
    void QueueInitialize() override;
    void ProtocolError(const FTPResponsePtr& reply) override;
    void GotDirectory(const QString& path) override;
    void ChangedDirectory(const QString& path, bool toParent) override;
    void DirectoryCreated(const QString& path) override;

private:
    void ProcessFolder();

    QString myPath;
    QString myFolder;
    bool myCustom = false;
    QString myInitial;
    bool myFinished = false;
    bool myText = false;
    int myDepth = 0;
    VisitedFolders myVisited;
};
