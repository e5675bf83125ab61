#include "db/BackgroundCheck.h"

#include "runtime/SQLiteOpen.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr char kCountingVfs[] = "quorvane-counting";

// What the check's thread counts into (set while it runs the check); the VFS
// keeps it with each file the thread opens.
thread_local BackgroundCheck::Counts* tCounts = nullptr;

// A file of the counting VFS: the system VFS's own file follows it in memory.
struct CountingFile {
    sqlite3_file base;
    BackgroundCheck::Counts* counts = nullptr; // only for the main file and its log; outlives it
    bool log = false;                          // the -wal log: its frames hold pages
    std::vector<bool> seen;                    // the pages (of the log: the frames) read at least once
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

CountingFile* Of(sqlite3_file* f) {
    return reinterpret_cast<CountingFile*>(f);
}

// The log's header, and each frame's header before the page it holds.
constexpr qint64 kLogHeader = 32;
constexpr qint64 kFrameHeader = 24;

// Counts a page as it is read, from the main file or from a frame of the log
// (a page written since the last checkpoint is read there, not in the file):
// once each, and whether it belongs to a table's tree (its type byte: 0x05
// interior, 0x0d leaf), the pages quick_check reads a second time.
void Count(CountingFile* f, const void* buffer, int amount, sqlite3_int64 offset) {
    BackgroundCheck::Counts* c = f->counts;
    if (!c) {
        return;
    }
    // At every read, inside the check's statement: the interrupt cannot be
    // lost (a statement that starts clears an earlier one).
    const auto answer = [c] {
        if (c->stop && c->stop->load() && c->connection) {
            sqlite3_interrupt(static_cast<sqlite3*>(c->connection));
        }
    };
    answer();
    if (!f->log && offset == 0 && amount >= 18 && c->pageSize.load() <= 0) {
        // The header's first reading: the page size (bytes 16-17; 1 stands
        // for 65536), before the first page is read whole.
        const auto* header = static_cast<const unsigned char*>(buffer);
        const int size = (header[16] << 8) | header[17];
        c->pageSize = size == 1 ? 65536 : size;
    }
    const qint64 pageSize = c->pageSize.load();
    if (pageSize <= 0 || amount != pageSize) {
        return;
    }
    qint64 slot = 0;
    if (f->log) {
        const qint64 at = offset - kLogHeader - kFrameHeader;
        if (at < 0 || at % (pageSize + kFrameHeader) != 0) {
            return;
        }
        slot = at / (pageSize + kFrameHeader);
    } else {
        if (offset % pageSize != 0) {
            return;
        }
        slot = offset / pageSize;
    }
    const qint64 reads = c->pageReads.fetch_add(1) + 1;
    if (c->pageRead) {
        c->pageRead(reads);
        answer();
    }
    const size_t page = size_t(slot);
    if (f->seen.size() <= page) {
        f->seen.resize(std::max(page + 1, f->seen.size() * 2), false);
    }
    if (f->seen[page]) {
        return;
    }
    f->seen[page] = true;
    c->distinctPages.fetch_add(1);
    const unsigned char type = static_cast<const unsigned char*>(buffer)[!f->log && page == 0 ? 100 : 0];
    if (type == 0x05 || type == 0x0d) {
        c->tablePages.fetch_add(1);
    }
}

int Close(sqlite3_file* f) {
    CountingFile* file = Of(f);
    const int rc = file->Real()->pMethods ? file->Real()->pMethods->xClose(file->Real()) : SQLITE_OK;
    file->~CountingFile();
    return rc;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    const int rc = Of(f)->Real()->pMethods->xRead(Of(f)->Real(), buffer, amount, offset);
    if (rc == SQLITE_OK) {
        Count(Of(f), buffer, amount, offset);
    }
    return rc;
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    return Of(f)->Real()->pMethods->xWrite(Of(f)->Real(), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Of(f)->Real()->pMethods->xTruncate(Of(f)->Real(), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Of(f)->Real()->pMethods->xSync(Of(f)->Real(), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Of(f)->Real()->pMethods->xFileSize(Of(f)->Real(), size);
}
int Lock(sqlite3_file* f, int level) {
    return Of(f)->Real()->pMethods->xLock(Of(f)->Real(), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Of(f)->Real()->pMethods->xUnlock(Of(f)->Real(), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Of(f)->Real()->pMethods->xCheckReservedLock(Of(f)->Real(), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Of(f)->Real()->pMethods->xFileControl(Of(f)->Real(), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Of(f)->Real()->pMethods->xSectorSize(Of(f)->Real());
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Of(f)->Real()->pMethods->xDeviceCharacteristics(Of(f)->Real());
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Of(f)->Real()->pMethods->xShmMap(Of(f)->Real(), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Of(f)->Real()->pMethods->xShmLock(Of(f)->Real(), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Of(f)->Real()->pMethods->xShmBarrier(Of(f)->Real());
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Of(f)->Real()->pMethods->xShmUnmap(Of(f)->Real(), deleteFlag);
}
// No memory map: every page goes through Read and is counted.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

const sqlite3_io_methods kMethods = {
    .iVersion = 3,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = ShmMap,
    .xShmLock = ShmLock,
    .xShmBarrier = ShmBarrier,
    .xShmUnmap = ShmUnmap,
    .xFetch = Fetch,
    .xUnfetch = Unfetch,
};

sqlite3_vfs* System() {
    return sqlite3_vfs_find(nullptr);
}

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    sqlite3_vfs* system = static_cast<sqlite3_vfs*>(vfs->pAppData);
    auto* file = new (f) CountingFile();
    file->base.pMethods = nullptr;
    if (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) {
        file->counts = tCounts;
        file->log = (flags & SQLITE_OPEN_WAL) != 0;
    }
    std::memset(file->Real(), 0, size_t(system->szOsFile));
    const int rc = system->xOpen(system, name, file->Real(), flags, outFlags);
    if (rc != SQLITE_OK) {
        file->~CountingFile();
        return rc;
    }
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    sqlite3_vfs* s = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return s->xDelete(s, name, syncDir);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    sqlite3_vfs* s = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return s->xAccess(s, name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    sqlite3_vfs* s = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return s->xFullPathname(s, name, size, out);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
    sqlite3_vfs* s = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return s->xRandomness(s, size, out);
}
int Sleep(sqlite3_vfs* vfs, int microseconds) {
    sqlite3_vfs* s = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return s->xSleep(s, microseconds);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
    sqlite3_vfs* s = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return s->xCurrentTime(s, out);
}
int LastError(sqlite3_vfs* vfs, int size, char* out) {
    sqlite3_vfs* s = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return s->xGetLastError ? s->xGetLastError(s, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    sqlite3_vfs* s = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return s->xCurrentTimeInt64(s, out);
}

// Registered once, never as the default.
const char* CountingVfs() {
    static const char* name = [] {
        static sqlite3_vfs vfs{};
        sqlite3_vfs* system = System();
        vfs.iVersion = 2;
        vfs.szOsFile = int(sizeof(CountingFile)) + system->szOsFile;
        vfs.mxPathname = system->mxPathname;
        vfs.zName = kCountingVfs;
        vfs.pAppData = system;
        vfs.xOpen = Open;
        vfs.xDelete = Delete;
        vfs.xAccess = Access;
        vfs.xFullPathname = FullPathname;
        vfs.xDlOpen = system->xDlOpen;
        vfs.xDlError = system->xDlError;
        vfs.xDlSym = system->xDlSym;
        vfs.xDlClose = system->xDlClose;
        vfs.xRandomness = Randomness;
        vfs.xSleep = Sleep;
        vfs.xCurrentTime = CurrentTime;
        vfs.xGetLastError = LastError;
        vfs.xCurrentTimeInt64 = CurrentTimeInt64;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? kCountingVfs : nullptr;
    }();
    return name;
}

// The single number a pragma answers; -1 when it fails.
qint64 PragmaValue(void* connection, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(static_cast<sqlite3*>(connection), sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        value = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return value;
}

// The file's page size, asked through SQLite (whose own descriptors of the
// file stay open while the process's other connections hold locks on it: one
// of our own, closed, would let go of those locks); 0 when it cannot be told.
qint64 PageSizeOf(const QString& file) {
    SQLiteOpen::Install();
    sqlite3* db = nullptr;
    qint64 size = 0;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK) {
        size = std::max<qint64>(0, PragmaValue(db, "PRAGMA page_size"));
    }
    sqlite3_close_v2(db);
    return size;
}

} // namespace

BackgroundCheck::BackgroundCheck(const QString& file, QObject* parent, PageRead pageRead)
    : QObject(parent), file_(file), counts_(std::make_unique<Counts>()) {
    counts_->pageRead = std::move(pageRead);
    counts_->stop = &cancelled_;
}

BackgroundCheck::~BackgroundCheck() {
    Cancel();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void BackgroundCheck::Start() {
    if (running_ || done_) {
        return;
    }
    running_ = true;
    fileSize_ = QFileInfo(file_).size();
    counts_->pageSize = PageSizeOf(file_);
    thread_ = std::thread([this] { Run(); });
}

void BackgroundCheck::Cancel() {
    cancelled_ = true;
    // A check waiting for a lock, between two reads, ends too.
    const std::lock_guard<std::mutex> hold(counts_->connectionLock);
    if (counts_->connection) {
        sqlite3_interrupt(static_cast<sqlite3*>(counts_->connection));
    }
}

double BackgroundCheck::Progress() const {
    if (done_) {
        return 1;
    }
    const qint64 pageCount = PageCount();
    if (pageCount <= 0) {
        return 0;
    }
    // Every page in use once, and the tables' pages again: their share of the
    // pages read so far stands for their share of the file. Free pages are
    // never read; until the check's connection has counted them, the whole
    // file stands for the pages to read.
    const qint64 inUse = counts_->pagesInUse.load();
    const double toRead = double(inUse > 0 ? inUse : pageCount);
    const double distinct = double(counts_->distinctPages.load());
    const double tables = distinct > 0 ? double(counts_->tablePages.load()) * toRead / distinct : 0;
    const double expected = toRead + tables;
    return std::clamp(double(counts_->pageReads.load()) / expected, 0.0, 0.99);
}

DatabaseCheck::Result BackgroundCheck::ExamineCounted(const QString& file, Counts& counts) {
    if (counts.stop && counts.stop->load()) {
        return {};
    }
    tCounts = &counts;
    DatabaseCheck::ExamineHooks hooks;
    hooks.vfs = CountingVfs();
    hooks.opened = [&counts](void* connection) {
        {
            const std::lock_guard<std::mutex> hold(counts.connectionLock);
            counts.connection = connection;
        }
        // No memory map: the pages are read, and counted. A small cache, so
        // the second reading of the tables reads them again, small ones too,
        // as it does a file of any size (the system keeps them in memory).
        sqlite3_exec(static_cast<sqlite3*>(connection), "PRAGMA mmap_size=0; PRAGMA cache_size=16", nullptr, nullptr,
                     nullptr);
        // The pages the check will read: the database's as this connection
        // sees it (pages still in the log included), less the free ones.
        const qint64 pages = PragmaValue(connection, "PRAGMA page_count");
        const qint64 free = PragmaValue(connection, "PRAGMA freelist_count");
        if (pages > 0 && free >= 0 && free < pages) {
            counts.pagesInUse = pages - free;
        }
    };
    hooks.closing = [&counts] {
        const std::lock_guard<std::mutex> hold(counts.connectionLock);
        counts.connection = nullptr;
    };
    const DatabaseCheck::Result result = DatabaseCheck::Examine(file, true, hooks);
    tCounts = nullptr;
    return result;
}

void BackgroundCheck::Run() {
    const DatabaseCheck::Result result = ExamineCounted(file_, *counts_);
    const bool cancelled = cancelled_.load();
    // On the GUI thread; dropped if the object is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, result, cancelled] {
            if (thread_.joinable()) {
                thread_.join();
            }
            running_ = false;
            done_ = true;
            Q_EMIT Finished(result, cancelled);
        },
        Qt::QueuedConnection);
}
