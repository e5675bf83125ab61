// The maker's version description as the server answers it: the first line is
// the running version, the rest the answer's body. Whatever it holds, the
// outcome is one of the codes the check knows, a newer version is never also
// older than the running one, and the download offered is one the description
// lists, of a kind the update can unpack.

#include "update/MacPADVersionCheckSocket.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype line = input.indexOf('\n');
    if (line < 0) {
        return 0;
    }
    const QString current = QString::fromUtf8(input.left(line)).toLower();
    const MacPADVersionCheckSocket::Description read =
        MacPADVersionCheckSocket::ReadDescription(input.mid(line + 1), current);
    if (read.code != 0 && read.code != 3 && read.code != 4 && read.code != 5) {
        std::abort();
    }
    if (read.code != 0 && read.code != 5) {
        return 0;
    }
    if (MacPADVersionCheckSocket::compareVersion(read.version, read.version) ||
        (read.code == 5 && MacPADVersionCheckSocket::compareVersion(current, read.version))) {
        std::abort(); // newer than itself, or newer and older at once
    }
    const QString chosen = MacPADVersionCheckSocket::ChooseDownload(read.downloads);
    if (!chosen.isEmpty() &&
        (!read.downloads.contains(chosen) || !(chosen.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) ||
                                               chosen.endsWith(QLatin1String(".dmg"), Qt::CaseInsensitive)))) {
        std::abort(); // a download the description does not offer
    }
    return 0;
}
