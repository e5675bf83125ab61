/*
 * Maps an ended action or sequence to one event call on the target. The operation's name picks the
 * branch, and a checked cast then gives access to the details that the event carries; if name and
 * class disagree, no event is raised. Action expects an operation that has succeeded and does not
 * test for failure, whereas Sequence tests the folder operations itself and sends failed ones to
 * the callback.
 */
#include "ftp/FTPOutcome.h"

#include "ftp/FTPActions.h"
#include "ftp/FTPQueue.h"
#include "ftp/FTPSocket.h"

namespace {
FTPResponsePtr FailureReply(const FTPSequence& sequence) {
    // The pointer form of any_cast gives null instead of throwing when the result is empty or of
    // another type, so a failed sequence without a stored reply yields a null reply. The stored
    // type has to be exactly FTPResponsePtr.
    const auto* reply = std::any_cast<FTPResponsePtr>(&sequence.Result());
    return reply ? *reply : FTPResponsePtr();
}
} // namespace

template <typename Target>
void FTPOutcome<Target>::Action(Target& target, const FTPActionPtr& action, const QString& directory) {
    if (action->IsNamed("DOWNLOAD")) {
        if (auto a = std::dynamic_pointer_cast<DownloadAction>(action)) {
            target.FileComplete(a->Path(), a->File(), a->Data(), a->CustomMode(), a->IsText(), false, a->Resumed());
        }
    } else if (action->IsNamed("UPLOAD")) {
        if (auto a = std::dynamic_pointer_cast<UploadAction>(action)) {
            target.FileComplete(a->RemotePath(), a->LocalFile(), a->RawData(), a->CustomMode(), a->IsText(), true,
                                a->ResumeTransfer());
        }
    } else if (action->IsNamed("LIST")) {
        if (auto a = std::dynamic_pointer_cast<ListAction>(action)) {
            target.ListReceived(a->Listing(), a->AllFiles());
        }
    } else if (action->IsNamed("DIRECTORY")) {
        target.ChangedDirectory(directory, false);
    } else if (action->IsNamed("PARENT")) {
        // Same event as a plain folder change; the flag alone tells the target that the move went
        // to the parent.
        target.ChangedDirectory(directory, true);
    } else if (action->IsNamed("PATH")) {
        target.GotDirectory(directory);
    } else if (action->IsNamed("MAKE")) {
        // The created path comes from the action's result, and a result that is not a QString is
        // reported as an empty path.
        const auto* path = std::any_cast<QString>(&action->Result());
        target.DirectoryCreated(path ? *path : QString());
    } else if (action->IsNamed("RENAME")) {
        if (auto a = std::dynamic_pointer_cast<RenameAction>(action)) {
            target.RenameSuccess(a->RenameFrom(), a->RenameTo());
        }
    } else if (action->IsNamed("RAW")) {
        target.CustomSuccess(MaskedCommand(action->LastCommand()), action->LastResponse());
    } else if (action->IsNamed("DELETE")) {
        if (auto a = std::dynamic_pointer_cast<DeleteAction>(action)) {
            target.DeleteSuccess(a->RemotePath(), a->IsDirectory());
        }
    } else if (action->IsNamed("CHMOD")) {
        if (auto a = std::dynamic_pointer_cast<PermissionsAction>(action)) {
            target.PermissionsChanged(a->RemotePath(), a->NewPermissions());
        }
    }
}

template <typename Target>
void FTPOutcome<Target>::Sequence(Target& target, const FTPSequencePtr& sequence,
                                  const std::function<void(const FTPResponsePtr&)>& failure) {
    // The three folder operations are tested before the general queue case because they are
    // FTPQueue objects too; tested the other way round, they would all be reported as
    // QueueCompleted.
    if (sequence->IsNamed("DELETE")) {
        if (auto s = std::dynamic_pointer_cast<::DeleteDirectory>(sequence)) {
            s->Failed() ? failure(FailureReply(*s)) : target.DeleteSuccess(s->RemotePath(), true);
        }
    } else if (sequence->IsNamed("DOWNLOAD")) {
        if (auto s = std::dynamic_pointer_cast<::DownloadDirectory>(sequence)) {
            s->Failed()
                ? failure(FailureReply(*s))
                : target.DirectoryComplete(s->RemotePath(), s->LocalFolder(), s->CustomMode(), s->IsText(), false);
        }
    } else if (sequence->IsNamed("UPLOAD")) {
        if (auto s = std::dynamic_pointer_cast<::UploadDirectory>(sequence)) {
            s->Failed()
                ? failure(FailureReply(*s))
                : target.DirectoryComplete(s->RemotePath(), s->LocalFolder(), s->CustomMode(), s->IsText(), true);
        }
    } else if (auto queue = std::dynamic_pointer_cast<FTPQueue>(sequence)) {
        target.QueueCompleted(queue);
    }
}

// The bodies are visible only in this file, so both targets are instantiated here. Each must offer
// every event used above.
template struct FTPOutcome<FTPSocket>;
template struct FTPOutcome<FTPQueue>;
