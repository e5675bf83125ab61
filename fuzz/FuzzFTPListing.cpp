// The reader of a server's folder listing ("LIST" in the Unix long or the DOS
// format), with the views made of it, and of the folder named in a reply.

#include "ftp/FTPListing.h"
#include "ftp/FTPModule.h"

#include <cstddef>
#include <cstdint>

namespace {
void ReadListing(const QString& text) {
    const FTPListing listing(QStringLiteral("/pub/site"), text);
    for (const FTPListing& view : {listing, listing.VisibleFiles(), listing.InvisibleFiles()}) {
        for (int i = 0; i < view.Count(); ++i) {
            const FTPListItemPtr item = view.Item(i);
            (void)item->IsDirectory();
            (void)item->IsLink();
            (void)item->LinksTo();
            (void)item->Size();
            (void)item->LastModified().toString();
            (void)FTPModule::NameFromPath(item->Path());
            (void)FTPModule::IsTextFile(item->Path());
        }
    }
    (void)FTPModule::DirectoryFromResponse(text);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    // The socket reads listings as Latin-1 or, when the account says so, UTF-8.
    ReadListing(QString::fromLatin1(bytes, qsizetype(size)));
    ReadListing(QString::fromUtf8(bytes, qsizetype(size)));
    return 0;
}
