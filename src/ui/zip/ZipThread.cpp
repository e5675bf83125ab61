/*
 * Runs one zip job, unpacking an archive or building one, on a Thread. Decompress and Compress
 * store the job in members, open the progress window and start the thread; Run picks the matching
 * task. Meanwhile the archive calls back into ZipProgress and ZipFileError, which can ask it to
 * stop. showError marks the job as failed, closeProgressWindow lets go of archive and window, and
 * report sends the outcome to the receiver.
 */
#include "ui/zip/ZipThread.h"

#include "common/Messenger.h"
#include "runtime/Dialogs.h"
#include "runtime/Localization.h"
#include "runtime/RuntimeException.h"
#include "ui/zip/ZipProgressWin.h"
#include "zip/UnixFolderItem.h"
#include "zip/ZipArchive.h"
#include "zip/ZipStrings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStorageInfo>
#include <sys/stat.h>

namespace {
//: Message while unpacking the update; %1: why.
QV_LOCALIZED(kTheUpdateCouldNotBe, "ZipThread", "The update could not be unpacked: %1")
//: Message while unpacking the update; %1: bytes it would unpack to, %2: bytes allowed.
QV_LOCALIZED(kTheArchiveWouldUnpackTo, "ZipThread", "The archive would unpack to %1 bytes, more than the %2 allowed.")
//: Message while unpacking the update; %1: bytes it would unpack to, %2: bytes free.
QV_LOCALIZED(kTheArchiveWouldUnpackTo2, "ZipThread",
             "The archive would unpack to %1 bytes, but only %2 are free at the destination.")
//: Message while unpacking the update; %1: the file's path in the archive, %2: why.
QV_LOCALIZED(kExtractionOfFailed, "ZipThread", "Extraction of \"%1\" failed: %2")
QV_LOCALIZED(kDataExceedsArchiveLimitOf, "ZipThread", "data exceeds archive limit of 2GB")

//: Button of a message while unpacking: goes on with the next file.
QV_LOCALIZED(kContinue, "ZipThread", "Continue")
//: Button of a message while unpacking: stops unpacking.
QV_LOCALIZED(kStop, "ZipThread", "Stop")
//: Message while unpacking; %1: the error number.
QV_LOCALIZED(kErrorCode, "ZipThread", "An error (%1) occured")

// One clock for all extractions: progress reaches a window at most every 10 ms.
QElapsedTimer& ProgressClock() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock;
}
// Microseconds, far enough in the past for the first progress call to get through: at clock time 0
// the difference is 1000000, above the limit of 10000.
int64_t lastUpdate = -1000000;

// The destination may not exist yet, so this climbs to the nearest existing ancestor: for /a/b/c
// with only /a present it asks about /a. With -1, for an unknown volume, decompressTask skips its
// check of the free space.
int64_t FreeSpace(const QString& folder) {
    QString probe = folder;
    while (!probe.isEmpty() && !QFileInfo::exists(probe)) {
        probe = QFileInfo(probe).path();
    }
    QStorageInfo info(probe);
    return info.isValid() ? info.bytesAvailable() : -1;
}
} // namespace

ZipThread::ZipThread(QObject* parent) : Thread(parent) {
    // Deletion is deferred because the object is still emitting its own signal; the destructor's
    // second report then finds reported set.
    connect(this, &Thread::Finished, this, [this] {
        report();
        deleteLater();
    });
}

ZipThread::~ZipThread() {
    closeProgressWindow();
    report();
}

ZipProgressWin* ZipThread::ProgressWindow() const {
    return theProgWin;
}

void ZipThread::Decompress(std::unique_ptr<ZipArchive> archive, const QString& destination, bool decodeMac,
                           messenger* receiver, int64_t maxTotalBytes) {
    isError = false;
    zar = std::move(archive);
    // cleanPath drops a trailing slash, so /tmp/out/ becomes /tmp/out; the cut at dest.size() + 1
    // in decompressTask relies on that.
    dest = QDir::cleanPath(destination);
    decodeMacBinary = decodeMac;
    m = receiver;
    maxTotal = maxTotalBytes;
    doCompress = false;
    openProgressWindow(receiver);
    Start();
}

void ZipThread::Compress(std::unique_ptr<ZipArchive> archive, const QStringList& what, int32_t macMode, int32_t aliases,
                         bool invisibles, messenger* receiver) {
    isError = false;
    zar = std::move(archive);
    items = what;
    mb_mode = macMode;
    aliasHandling = aliases;
    includeInvisibles = invisibles;
    doCompress = true;
    m = receiver;
    openProgressWindow(receiver);
    Start();
}

// Needs zar to be set, as it is dereferenced here, and runs before Start so that window and
// monitor are in place when the task begins.
void ZipThread::openProgressWindow(messenger* receiver) {
    theProgWin = new ZipProgressWin();
    theProgWin->Setup(receiver);
    zar->SetProgressMonitor(this);
}

void ZipThread::showError(const QString& text) {
    isError = true;
    Dialogs::MessageRequest request;
    request.message = text;
    request.icon = Dialogs::Icon::Caution;
    Dialogs::ShowMessage(request);
}

void ZipThread::Run() {
    try {
        if (doCompress) {
            compressTask();
        } else {
            decompressTask();
        }
    } catch (const ThreadKilled&) {
        closeProgressWindow();
        throw;
    } catch (const std::exception& e) {
        closeProgressWindow();
        showError(kTheUpdateCouldNotBe().arg(QString::fromUtf8(e.what())));
    }
    // Closes the archive after decompressTask's early returns, which leave zar open; after a
    // complete task only the window is left.
    closeProgressWindow();
}

// Can run repeatedly, since it clears zar and theProgWin. The monitor is detached before Close, so
// closing sends no progress to this object.
void ZipThread::closeProgressWindow() {
    if (zar) {
        zar->SetProgressMonitor(nullptr);
        zar->Close();
        zar.reset();
    }
    if (theProgWin) {
        theProgWin->Finish();
        theProgWin = nullptr;
    }
}

void ZipThread::report() {
    if (reported || !m) {
        return;
    }
    reported = true;
    // A failed extraction names dest, a successful one the top item if it was found, else dest; a
    // compression sends an empty item.
    const QString item = doCompress ? QString() : !isError && !topItem.isEmpty() ? topItem : dest;
    m->SendMessage(isError ? QStringLiteral("Error") : QStringLiteral("Uncompressed"), item);
}

void ZipThread::decompressTask() {
    if (!zar || !zar->IsOpen()) {
        showError(ZipStrings::kArchiveIsNotOpen());
        return;
    }
    int64_t compressed = 0, declared = 0;
    for (int32_t i = 1; i <= zar->EntryCount(); ++i) {
        auto e = zar->Entry(i);
        compressed += e->CompressedSize();
        // A declared 0xFFFFFFFF is replaced by an estimate from the compressed size; taken
        // literally, its 4294967295 bytes would alone exceed the default cap of 2147483648.
        declared += e->Size() == 0xFFFFFFFF ? ZipEntry::PlausibleSize(e->CompressedSize()) : int64_t(e->Size());
        Thread::Yield();
    }
    mTotalBytes = compressed;
    mTotalFinished = 0;
    // The whole archive is bounded before the first byte is written.
    if (declared > maxTotal) {
        showError(kTheArchiveWouldUnpackTo().arg(declared).arg(maxTotal));
        return;
    }
    const int64_t free = FreeSpace(dest);
    if (free >= 0 && declared > free) {
        showError(kTheArchiveWouldUnpackTo2().arg(declared).arg(free));
        return;
    }
    auto failure = [](ZipEntry* e) { return kExtractionOfFailed().arg(e->RawPath(), e->ErrorMessage()); };
    for (int32_t i = 1; i <= zar->EntryCount(); ++i) {
        auto e = zar->Entry(i);
        if (e->IsDirectory()) {
            continue;
        }
        const auto where = e->MakeDestination(dest);
        if (!where || !e->Extract(*where, decodeMacBinary, true, false, false)) {
            showError(failure(e.get()));
            return;
        }
        Thread::Yield();
    }
    const int32_t count = zar->EntryCount();
    // Folders follow the files, in reverse, so what Extract does to a folder comes after its files
    // are written; with a/ listed before a/b/, a/b/ is handled first. Unlike in the file loop, a
    // failure is shown but does not end the task.
    for (int32_t n = count; n >= 1; --n) {
        auto e = zar->Entry(n);
        if (!e->IsDirectory()) {
            continue;
        }
        const auto where = e->MakeDestination(dest);
        if (!where || !e->Extract(*where)) {
            showError(failure(e.get()));
        }
        Thread::Yield();
    }
    // Entry(1) below needs an entry; with none, topItem stays empty and the report names dest.
    if (count == 0) {
        return;
    }
    // The top item: the first element of the first entry's path, when it exists.
    const auto first = zar->Entry(1)->MakeDestination(dest);
    if (first) {
        // With dest /tmp/out and a first path /tmp/out/App/bin/x, rel is App/bin/x and top is
        // /tmp/out/App.
        const QString rel = first->mid(dest.size() + 1);
        const QString top = dest + QLatin1Char('/') + rel.section(QLatin1Char('/'), 0, 0);
        struct stat st {};
        // lstat does not follow links, so a top item that is a link counts even when its target is
        // missing.
        if (!rel.isEmpty() && ::lstat(top.toUtf8().constData(), &st) == 0) {
            topItem = top;
        }
    }
    zar->SetProgressMonitor(nullptr);
    if (!zar->Close()) {
        showError(zar->ErrorMessage());
    }
    zar.reset();
}

void ZipThread::compressTask() {
    const auto handling = ZipArchive::MacAliasHandling(aliasHandling);
    int64_t sum = 0;
    for (const QString& item : items) {
        sum += zar->CalcItemSize(item, mb_mode);
        if (UnixFolderItem(item).IsFolder()) {
            sum += zar->CalcFolderSize(item, mb_mode, handling, includeInvisibles);
        }
        Thread::Yield();
    }
    bool failed = false;
    // Exactly 2147483648 bytes is already refused, 2147483647 passes. The cast keeps the shift in
    // 64 bits.
    if (sum >= (int64_t(1) << 31)) {
        showError(kDataExceedsArchiveLimitOf());
        failed = true;
    } else {
        mTotalBytes = sum;
        mTotalFinished = 0;
        for (const QString& item : items) {
            UnixFolderItem it(item);
            // Formats such as EPUB and OpenDocument want their mimetype file stored uncompressed.
            // The test covers the listed items, not files inside added folders.
            const bool compress = it.Name().compare(QLatin1String("mimetype"), Qt::CaseInsensitive) != 0;
            const int32_t idx = zar->AddItemToRoot(item, mb_mode, compress);
            if (idx < 1) {
                showError(zar->ErrorMessage());
                failed = true;
                break;
            }
            if (it.IsFolder() &&
                !zar->AddFolderContents(item, zar->Entry(idx)->RawPath(), mb_mode, handling, includeInvisibles)) {
                showError(zar->ErrorMessage());
                failed = true;
                break;
            }
            Thread::Yield();
        }
    }
    // Reached after a failure too, so the archive is closed either way; a close error is shown
    // only when no earlier one was.
    zar->SetProgressMonitor(nullptr);
    const bool closed = zar->Close();
    if (!closed && !failed) {
        showError(zar->ErrorMessage());
    }
    zar.reset();
}

void ZipThread::ZipProgress(ZipEntry* entry, int64_t total, int64_t done, bool& stop) {
    const int64_t now = ProgressClock().nsecsElapsed() / 1000;
    // Both sides are microseconds, so 10000 is 10 ms. Cancel is read only in calls that pass this
    // test.
    if (now - lastUpdate > 10000) {
        lastUpdate = now;
        if (theProgWin) {
            bool cancel = false;
            theProgWin->Update(entry ? entry->RawPath() : QString(), mTotalBytes, mTotalFinished + done, cancel);
            if (cancel) {
                stop = true;
            }
        }
    }
    // Outside the time limit, so no finished entry is missed, and after Update, which adds done
    // itself: with 300 bytes finished and an entry of 200, a last update shows 500, and then
    // mTotalFinished becomes 500.
    if (done == total) {
        mTotalFinished += total;
    }
}

void ZipThread::ZipFileStarting(const UnixFolderItem*, bool&) {}

// Any answer other than Continue sets stop. isError is not touched here; the tasks set it when an
// archive call fails.
void ZipThread::ZipFileError(const UnixFolderItem*, int32_t code, const QString& message, bool& stop) {
    Dialogs::MessageRequest request;
    request.message = kErrorCode().arg(code);
    request.explanation = message;
    request.icon = Dialogs::Icon::Stop;
    request.actionCaption = kContinue();
    request.cancelCaption = kStop();
    request.cancelVisible = true;
    stop = Dialogs::ShowMessage(request) != Dialogs::Button::Action;
}
