#pragma once
// Extracts every entry of an open archive into a folder on a cooperative thread,
// with a progress window the user can cancel, then tells the owner "Uncompressed"
// (with the extracted top item) or "Error" (with the destination folder) through
// its messenger, exactly once, after the archive is closed.
//
// An archive from the network is bounded before anything is written: the sizes
// its entries declare must fit the caller's cap and the free space at the
// destination. Errors are shown through the dialog service; an unexpected one
// ends the task with "Error" and says why.

#include "runtime/Thread.h"
#include "zip/ZipProgressNotifier.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class ZipArchive;
class ZipProgressWin;
class messenger;

class ZipThread : public Thread, public ZipProgressNotifier {
public:
    static constexpr int64_t kDefaultMaxTotalBytes = int64_t(2) << 30;

    explicit ZipThread(QObject* parent = nullptr);
    ~ZipThread() override;

    // Starts the extraction and returns at once; the thread deletes itself after
    // its report. The archive must be open.
    void Decompress(std::unique_ptr<ZipArchive> archive, const QString& destination, bool decodeMacBinary,
                    messenger* receiver, int64_t maxTotalBytes = kDefaultMaxTotalBytes);
    // Builds an archive (open for writing) from files and folders, then closes it;
    // the report carries no item.
    void Compress(std::unique_ptr<ZipArchive> archive, const QStringList& items, int32_t macMode, int32_t aliasHandling,
                  bool includeInvisibles, messenger* receiver);
    void showError(const QString& text);

    ZipProgressWin* ProgressWindow() const;
    bool IsError() const { return isError; }

protected:
    void Run() override;
    void ZipFileError(const UnixFolderItem* item, int32_t code, const QString& message, bool& stop) override;
    void ZipFileStarting(const UnixFolderItem* item, bool& stop) override;
    void ZipProgress(ZipEntry* entry, int64_t total, int64_t done, bool& stop) override;

private:
    void decompressTask();
    void compressTask();
    void openProgressWindow(messenger* receiver);
    void closeProgressWindow();
    void report();
    bool decodeMacBinary = false;
    bool doCompress = false;
    QStringList items;
    int32_t mb_mode = 0;
    int32_t aliasHandling = 0;
    bool includeInvisibles = false;
    QString dest;
    int64_t mTotalFinished = 0;
    int64_t mTotalBytes = 0;
    int64_t maxTotal = kDefaultMaxTotalBytes;
    QPointer<ZipProgressWin> theProgWin;
    std::unique_ptr<ZipArchive> zar;
    messenger* m = nullptr;
    QString topItem;
    bool isError = false;
    bool reported = false;
};
