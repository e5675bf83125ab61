// The action queue driven the way the socket drives it (GetAction, then
// ProcessAction after each action), with small actions whose replies the test
// hands in.

#include "ftp/FTPQueue.h"
#include "ftp/FTPActions.h"

#include <gtest/gtest.h>

namespace {

// A queue that writes its events into a shared log, prefixed with its label.
struct LoggingQueue : FTPQueue {
    // Not owned, and must outlive the queue. Nested queues share one log, so it also shows the
    // order of events between levels.
    QStringList* log;
    QString label;
    // Runs inside the next OperationCompleted, which lets a test change the queue while it is
    // still reporting an item.
    std::function<void()> afterCompleted;
    LoggingQueue(QStringList* l, const QString& name) : log(l), label(name) {}
    void OperationCompleted(const FTPObjectPtr&) override {
        *log << label + QStringLiteral(":OperationCompleted");
        if (afterCompleted) {
            // Moved aside and cleared before the call, so it runs just once and may itself set a
            // new callback without destroying the function being run.
            auto once = afterCompleted;
            afterCompleted = nullptr;
            once();
        }
    }
    void GotDirectory(const QString& p) override { *log << label + QStringLiteral(":GotDirectory:") + p; }
    void ChangedDirectory(const QString& p, bool parent) override {
        *log << label + QStringLiteral(":ChangedDirectory:%1:%2").arg(p).arg(parent);
    }
    // An error may come without a reply; it is logged as "none" instead of reading a null pointer.
    void ProtocolError(const FTPResponsePtr& r) override {
        *log << label + QStringLiteral(":ProtocolError:") + (r ? QString::number(r->Code()) : QStringLiteral("none"));
    }
    // Called on the queue that holds the finished one, so the label in the log is that of the
    // outer level.
    void QueueCompleted(const FTPQueuePtr&) override { *log << label + QStringLiteral(":QueueCompleted"); }
};

// The text is the same for every code and holds no path, so a test that expects a directory has to
// set it in the status.
FTPResponsePtr Reply(int code) {
    return std::make_shared<FTPResponse>(code, QStringLiteral("text"));
}

// Finishes an action with one reply, as the socket would.
void Finish(const FTPActionPtr& action, FTPStatus& status, int code) {
    QString message;
    // Asked for first, as before a real exchange. The command itself is dropped, since nothing is
    // sent here.
    action->GetCommand(status, message);
    // Any follow-up command is ignored: one reply is enough for the actions used in these tests.
    FTPCommandPtr next;
    action->ProcessResponse(status, Reply(code), next, message);
}

} // namespace

// Follows three actions through one queue: taking an item, reporting it, and handing out the next
// until none is left.
TEST(FTPQueue, RunsItemsInOrderAndReportsEach) {
    QStringList log;
    FTPStatus status;
    auto queue = std::make_shared<LoggingQueue>(&log, QStringLiteral("Q"));
    EXPECT_EQ(queue->Name(), QStringLiteral("QUEUE"));

    // Empty: nothing to run, nothing said.
    EXPECT_EQ(queue->GetAction(status), nullptr);
    EXPECT_TRUE(log.isEmpty());

    auto fresh = std::make_shared<LoggingQueue>(&log, QStringLiteral("Q"));
    auto a = std::make_shared<PathAction>();
    auto b = std::make_shared<DirectoryAction>(QStringLiteral("/b"));
    fresh->Perform(a);
    fresh->Perform(b);
    EXPECT_EQ(fresh->Count(), 2);
    // GetAction takes the item out of the queue, so the count falls from 2 to 1 before the action
    // has even finished.
    EXPECT_EQ(fresh->GetAction(status), a);
    EXPECT_EQ(fresh->Count(), 1);
    status.CurrentDirectory(QStringLiteral("/a"));
    Finish(a, status, 257);
    FTPActionPtr next;
    // One call does both steps: it reports the finished action and then hands out the next. It
    // returns true as long as there is one.
    ASSERT_TRUE(fresh->ProcessAction(status, a, next));
    EXPECT_EQ(next, b);
    EXPECT_EQ(fresh->Count(), 0);
    EXPECT_EQ(log, (QStringList{QStringLiteral("Q:GotDirectory:/a"), QStringLiteral("Q:OperationCompleted")}));

    // An item appended while the last one is reported still runs.
    auto c = std::make_shared<PathAction>();
    // The queue is already empty when b is reported. ProcessAction therefore has to look for the
    // next item after the report, not before, or c would be left behind.
    fresh->afterCompleted = [&] { fresh->Perform(c); };
    log.clear();
    status.CurrentDirectory(QStringLiteral("/b"));
    Finish(b, status, 250);
    ASSERT_TRUE(fresh->ProcessAction(status, b, next));
    EXPECT_EQ(next, c);
    Finish(c, status, 257);
    // False tells the caller that the queue has run dry; the last item is still reported first.
    EXPECT_FALSE(fresh->ProcessAction(status, c, next));
    EXPECT_EQ(log, (QStringList{QStringLiteral("Q:ChangedDirectory:/b:0"), QStringLiteral("Q:OperationCompleted"),
                                QStringLiteral("Q:GotDirectory:/b"), QStringLiteral("Q:OperationCompleted")}));
    EXPECT_FALSE(fresh->HasErrors());
}

// A failed item must not stop the ones behind it, and its reply must stay available afterwards.
TEST(FTPQueue, FailedItemsAreListedAndTheQueueGoesOn) {
    QStringList log;
    FTPStatus status;
    auto queue = std::make_shared<LoggingQueue>(&log, QStringLiteral("Q"));
    auto bad = std::make_shared<DirectoryAction>(QStringLiteral("/missing"));
    auto good = std::make_shared<PathAction>();
    queue->Perform(bad);
    queue->Perform(good);
    ASSERT_EQ(queue->GetAction(status), bad);
    Finish(bad, status, 550);
    FTPActionPtr next;
    ASSERT_TRUE(queue->ProcessAction(status, bad, next));
    EXPECT_EQ(next, good);
    // ProtocolError takes the place of OperationCompleted; a failed item never gets both.
    EXPECT_EQ(log, QStringList{QStringLiteral("Q:ProtocolError:550")});
    ASSERT_TRUE(queue->HasErrors());
    EXPECT_EQ(queue->Errors().first()->Code(), 550);
    // Clear drops the recorded errors as well as waiting items.
    queue->Clear();
    EXPECT_FALSE(queue->HasErrors());
}

// The outer queue is the only one driven here; it passes each finished action on to the nested
// queue that is running.
TEST(FTPQueue, NestedQueuesReportAtEveryLevel) {
    QStringList log;
    FTPStatus status;
    auto outer = std::make_shared<LoggingQueue>(&log, QStringLiteral("Outer"));
    auto inner = std::make_shared<LoggingQueue>(&log, QStringLiteral("Inner"));
    auto empty = std::make_shared<LoggingQueue>(&log, QStringLiteral("Empty"));
    auto first = std::make_shared<PathAction>();
    auto innerOk = std::make_shared<PathAction>();
    auto innerBad = std::make_shared<DirectoryAction>(QStringLiteral("/nope"));
    auto last = std::make_shared<ParentAction>();
    inner->Perform(innerOk);
    inner->Perform(innerBad);
    outer->Perform(first);
    // A nested queue goes in as a single item whatever it holds, so the outer queue has four
    // items: first, inner, empty and last.
    outer->Perform(FTPSequencePtr(inner));
    outer->Perform(FTPSequencePtr(empty));
    outer->Perform(last);
    status.CurrentDirectory(QStringLiteral("/"));

    ASSERT_EQ(outer->GetAction(status), first);
    Finish(first, status, 257);
    FTPActionPtr next;
    ASSERT_TRUE(outer->ProcessAction(status, first, next));
    EXPECT_EQ(next, innerOk); // the plain item is reported when the nested queue starts
    EXPECT_EQ(log, (QStringList{QStringLiteral("Outer:GotDirectory:/"), QStringLiteral("Outer:OperationCompleted")}));
    // The three are inner, now running, then empty and last.
    EXPECT_EQ(outer->Count(), 3); // the running nested queue still counts

    log.clear();
    Finish(innerOk, status, 257);
    ASSERT_TRUE(outer->ProcessAction(status, innerOk, next));
    EXPECT_EQ(next, innerBad);
    // Success inside the nested queue is reported by that queue alone; the outer one stays silent
    // until the whole of it is done.
    EXPECT_EQ(log, (QStringList{QStringLiteral("Inner:GotDirectory:/"), QStringLiteral("Inner:OperationCompleted")}));

    log.clear();
    Finish(innerBad, status, 550);
    // This single call ends inner, passes over empty and arrives at last.
    ASSERT_TRUE(outer->ProcessAction(status, innerBad, next));
    EXPECT_EQ(next, last);
    // The failure is reported at both levels, innermost first. The outer queue then reports inner
    // as completed in spite of the error, and sends the same pair of events for empty, which had
    // nothing to run and logs nothing itself.
    EXPECT_EQ(log, (QStringList{QStringLiteral("Inner:ProtocolError:550"), QStringLiteral("Outer:ProtocolError:550"),
                                QStringLiteral("Outer:QueueCompleted"), QStringLiteral("Outer:OperationCompleted"),
                                QStringLiteral("Outer:QueueCompleted"), QStringLiteral("Outer:OperationCompleted")}));
    // The one failure is recorded once at each level.
    EXPECT_EQ(inner->Errors().size(), 1);
    EXPECT_EQ(outer->Errors().size(), 1);

    log.clear();
    Finish(last, status, 250);
    EXPECT_FALSE(outer->ProcessAction(status, last, next));
    EXPECT_EQ(log,
              (QStringList{QStringLiteral("Outer:ChangedDirectory:/:1"), QStringLiteral("Outer:OperationCompleted")}));
}

// Clearing cannot call back an action already handed out, so its reply still arrives and has to be
// dealt with.
TEST(FTPQueue, ClearWhileANestedSequenceRuns) {
    QStringList log;
    FTPStatus status;
    auto outer = std::make_shared<LoggingQueue>(&log, QStringLiteral("Outer"));
    auto inner = std::make_shared<LoggingQueue>(&log, QStringLiteral("Inner"));
    auto running = std::make_shared<PathAction>();
    inner->Perform(running);
    inner->Perform(std::make_shared<PathAction>());
    outer->Perform(FTPSequencePtr(inner));
    ASSERT_EQ(outer->GetAction(status), running);
    outer->Clear();
    // The running nested queue is dropped too, along with its second action, which is never handed
    // out.
    EXPECT_EQ(outer->Count(), 0);
    Finish(running, status, 257);
    FTPActionPtr next;
    EXPECT_FALSE(outer->ProcessAction(status, running, next));
    // With the nested queue gone, the outer one reports the action itself. The path is empty
    // because this test never sets a current directory.
    EXPECT_EQ(log, (QStringList{QStringLiteral("Outer:GotDirectory:"), QStringLiteral("Outer:OperationCompleted")}));
}

// Checks only what gets queued; nothing is run. Six calls leave four items, as a blank command and
// a null one add nothing.
TEST(FTPQueue, AppendingOperationsBuildTheRightItems) {
    FTPQueue queue;
    queue.ChangeDirectory(QStringLiteral("/same"));
    queue.SendCommand(QStringLiteral("   "));
    queue.SendCommand(FTPCommandPtr());
    queue.UploadFile(QStringLiteral("/tmp/a.txt"), QStringLiteral("/pub"), QStringLiteral("a.txt"), false, false);
    // A remote name with a leading slash is taken as a full path and replaces the directory:
    // "/b.txt", not "/pub/b.txt". The call before it has a plain name, which is joined to /pub
    // with a slash.
    queue.UploadFile(QStringLiteral("/tmp/a.txt"), QStringLiteral("/pub/"), QStringLiteral("/b.txt"), false, false);
    // With true, the path is queued as a DeleteDirectory.
    queue.Delete(QStringLiteral("/dir"), true);
    ASSERT_EQ(queue.Count(), 4);
    EXPECT_TRUE(std::dynamic_pointer_cast<DirectoryAction>(queue.Item(0)));
    EXPECT_EQ(std::dynamic_pointer_cast<UploadAction>(queue.Item(1))->RemotePath(), QStringLiteral("/pub/a.txt"));
    EXPECT_EQ(std::dynamic_pointer_cast<UploadAction>(queue.Item(2))->RemotePath(), QStringLiteral("/b.txt"));
    EXPECT_EQ(std::dynamic_pointer_cast<DeleteDirectory>(queue.Item(3))->RemotePath(), QStringLiteral("/dir"));
    EXPECT_TRUE(std::dynamic_pointer_cast<UploadAction>(queue.Item(1))->IsText()); // .txt, custom mode off
}
