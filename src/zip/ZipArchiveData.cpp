#include "zip/ZipArchiveData.h"

#include "zip/ZipConfig.h"
#include "zip/ZipEntry.h"

#include <algorithm>

ZipArchiveData::ZipArchiveData() {
    entries_1.resize(1);
}

void ZipArchiveData::setArchiveEncoding(std::optional<TextEncoding> encoding) {
    archiveEncoding = encoding.value_or(filenameEncoding);
}

QString ZipArchiveData::cleanName(const QString& name) {
    QString out = name;
    if (ZipConfig::EmulateOSXRenaming) {
        out.replace(QLatin1Char('/'), QLatin1Char(':'));
    } else {
        out.replace(QLatin1Char('/'), QLatin1Char('-'));
        out.replace(QLatin1Char('\\'), QLatin1Char('-'));
    }
    return out;
}

QByteArray ZipArchiveData::encodeForZip(const QString& text) const {
    if (archiveEncoding == TextEncoding::CP437) {
        // Through Windows-1252 first: characters it lacks become "?" as they would
        // on the way to any single-byte code page.
        QString latin =
            Encodings::Decode(Encodings::Encode(text, TextEncoding::Windows1252), TextEncoding::Windows1252);
        return Encodings::Encode(latin, TextEncoding::CP437);
    }
    return Encodings::Encode(text, archiveEncoding);
}

QString ZipArchiveData::decodeFromZip(const QByteArray& bytes) const {
    return Encodings::Decode(bytes, archiveEncoding);
}

namespace {
bool EqualsIgnoringAsciiCase(const QByteArray& a, const QByteArray& b) {
    return a.size() == b.size() && qstrnicmp(a.constData(), b.constData(), a.size()) == 0;
}
} // namespace

int32_t ZipArchiveData::lookup(const QByteArray& storedName, int32_t start) const {
    for (int32_t i = std::max(start, 1); i <= EntryCount(); ++i) {
        if (EqualsIgnoringAsciiCase(entries_1[size_t(i)]->z_origEncodedName(), storedName)) {
            return i;
        }
    }
    return 0;
}

int ZipArchiveData::lastInStr(const QByteArray& source, const QByteArray& find) {
    if (find.isEmpty()) {
        return 0;
    }
    const QByteArray s = source.toLower();
    const QByteArray f = find.toLower();
    int idx = int(s.lastIndexOf(f));
    return idx < 0 ? 0 : idx + 1;
}

void ZipArchiveData::mergeDittoEntries() {
    const int32_t n = EntryCount();
    if (std::none_of(entries_1.begin() + 1, entries_1.end(), [](const auto& e) { return e->z_hasDittoName; })) {
        return;
    }
    QHash<QByteArray, ZipEntry*> byName;
    byName.reserve(n);
    for (int32_t i = 1; i <= n; ++i) {
        const QByteArray& name = entries_1[size_t(i)]->z_origEncodedName();
        byName.insert(name.endsWith('/') ? name.chopped(1) : name, entries_1[size_t(i)].get());
    }
    // Decide from the last entry to the first (a pairing takes its key away, so
    // the later of two companions for one entry wins), then compact the list in
    // one pass.
    std::vector<bool> drop(size_t(n) + 1, false);
    for (int32_t i = n; i >= 1; --i) {
        ZipEntry* c = entries_1[size_t(i)].get();
        if (!c->z_hasDittoName) {
            continue;
        }
        QByteArray f = c->z_origEncodedName();
        if (f.size() >= 9 && qstrnicmp(f.constData(), "__MACOSX/", 9) == 0) {
            f = f.mid(9);
            if (f.isEmpty() || f.endsWith('/')) {
                drop[size_t(i)] = true;
                continue;
            }
        }
        const int q = lastInStr("/" + f, "/._");
        if (q == 0) {
            continue;
        }
        const QByteArray mainName = f.left(q - 1) + f.mid(q + 1);
        auto it = byName.find(mainName);
        if (it == byName.end()) {
            continue;
        }
        ZipEntry* mainEntry = it.value();
        byName.erase(it);
        if (mainEntry == c) {
            continue;
        }
        drop[size_t(i)] = true;
        mainEntry->z_setAppleDoubleEntry(entries_1[size_t(i)]);
        dittoFormat = true;
    }
    size_t out = 1;
    for (size_t i = 1; i < entries_1.size(); ++i) {
        if (!drop[i]) {
            entries_1[out++] = std::move(entries_1[i]);
        }
    }
    entries_1.resize(out);
}

bool ZipArchiveData::isFakeEntry(const QByteArray& header, int32_t localFlags) {
    const uint16_t central = ZipFormat::Get16(header, 8);
    if (!(central & 8)) {
        return false;
    }
    if (localFlags == -1) {
        if (!zipStream) {
            return false;
        }
        zipStream->SetPosition(int64_t(int32_t(ZipFormat::Get32(header, 42))) + 6);
        localFlags = int16_t(zipStream->ReadUInt16());
    }
    return localFlags == (central & 0xFFF7);
}
