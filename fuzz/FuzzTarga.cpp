// The Targa reader (report logos): the input is written to a file and loaded
// with and without the alpha channel; a loaded picture is read whole.

#include "FuzzInputFile.h"
#include "pdf/TGAPicture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzzsupport::WriteInput(QStringLiteral("input.tga"), data, size);
    for (const bool dropAlpha : {false, true}) {
        TGAPicture picture;
        if (picture.LoadFile(path, dropAlpha) != TGAPicture::kLoaded) {
            continue;
        }
        const qint64 bytes = qint64(picture.Width()) * picture.Height() * picture.BytesPerPixel();
        if (picture.Data().size() != bytes) {
            std::abort();
        }
        picture.Pixel(0, 0);
        picture.Pixel(picture.Width() - 1, picture.Height() - 1);
        if (picture.GetBGRMemoryBlock().size() != bytes) {
            std::abort();
        }
        picture.SwapRedAndBlueBytes();
    }
    return 0;
}
