// Extraction of a downloaded archive into a fresh folder, every entry in turn
// as the extraction thread does it (failures passed over, so later entries
// meet what earlier ones made): nothing may appear beside the folder, and no
// link inside it may lead out of it.

#include "zip/ZipArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// What the extraction thread's cap does, smaller: a fuzz run writes little.
constexpr int64_t kMaxDeclaredBytes = 8 << 20;
// Deeper paths only make the file-system walks of the checks below slow (each
// step resolves the whole path); the directory target and the tests take
// names nested 32,000 deep.
constexpr qsizetype kMaxDepth = 64;

bool Inside(const QString& path, const QString& base) {
    return path == base || path.startsWith(base + QLatin1Char('/'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir scratch;
    const QString outer = QFileInfo(scratch.path()).canonicalFilePath();
    const QString base = outer + QStringLiteral("/base");
    ZipArchive archive;
    if (!archive.Open(
            std::make_unique<MemoryBinaryStream>(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))),
            false, std::nullopt, false, true)) {
        return 0;
    }
    int64_t declared = 0;
    for (int32_t i = 1; i <= archive.EntryCount(); ++i) {
        const auto entry = archive.Entry(i);
        declared +=
            entry->Size() == 0xFFFFFFFF ? ZipEntry::PlausibleSize(entry->CompressedSize()) : int64_t(entry->Size());
        if (entry->RawPath().count(QLatin1Char('/')) > kMaxDepth) {
            return 0;
        }
    }
    if (declared > kMaxDeclaredBytes) {
        return 0;
    }
    QDir().mkpath(base);
    for (int32_t i = 1; i <= archive.EntryCount(); ++i) {
        const auto entry = archive.Entry(i);
        if (const auto where = entry->MakeDestination(base)) {
            entry->Extract(*where, true, true, false, true);
        }
    }
    archive.Close();
    if (QDir(outer).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) !=
        QStringList{QStringLiteral("base")}) {
        std::abort(); // something was written beside the destination
    }
    QDirIterator it(base, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo item(it.next());
        if (!item.isSymLink()) {
            continue;
        }
        const QString resolved = item.canonicalFilePath();
        if (!resolved.isEmpty() && !Inside(resolved, base)) {
            std::abort(); // a link that leads out
        }
    }
    QDir(base).removeRecursively();
    return 0;
}
