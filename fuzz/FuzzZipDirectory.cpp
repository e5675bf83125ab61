// ZIP archives as downloaded: the end record and central directory read (and,
// as for a damaged archive, the local headers walked), with everything an
// entry answers from its records and the tree built over the entries.

#include "zip/ZipArchive.h"
#include "zip/ZipFolderItem.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const bool scanLocalHeaders : {false, true}) {
        ZipArchive archive;
        if (!archive.Open(std::make_unique<MemoryBinaryStream>(bytes), false, std::nullopt, scanLocalHeaders, true)) {
            continue;
        }
        for (int32_t i = 1; i <= archive.EntryCount(); ++i) {
            const auto entry = archive.Entry(i);
            QByteArray type, creator;
            QString name;
            int32_t access = 0, modification = 0;
            entry->ExtraFieldInCentralDir()->GetTypeCreatorName(type, creator, name);
            entry->ExtraFieldInCentralDir()->GetUnixTimes(access, modification);
            if (const auto local = entry->ExtraField()) {
                local->GetTypeCreatorName(type, creator, name);
            }
            entry->Time();
            entry->CanExtract();
            archive.EntryIdxByRawPath(entry->RawPath(), 1);
        }
        const auto root = archive.Tree();
        root->TotalItemCount();
        root->TotalItemLength();
        for (const auto& child : root->Children()) {
            child->RawPath();
            child->ModificationDate();
        }
        archive.Close();
    }
    return 0;
}
