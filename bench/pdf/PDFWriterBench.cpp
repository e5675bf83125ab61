// Speed of writing report-sized PDF files: 500 pages of drawing code and 50 raw
// RGB images, written atomically to a file, against the plain disk write rate
// that dd reaches on the same folder in the same run.

#include "pdf/PDFContent.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentWriter.h"
#include "pdf/PDFGraphicsState.h"
#include "pdf/PDFUtil.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// About 8 KB of rectangles, like a table page of a report. The drawing code is
// made before the timed write, so the figure is the writer's own.
class TablePage : public PDFPageContentObject {
public:
    // Seeded with the page's index, so the 500 pages differ from one another while each iteration
    // writes the same rectangles.
    explicit TablePage(int seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> x(0, 592), w(5, 80);
        PDFGraphicsState state;
        for (int row = 0; row < 40; ++row) {
            mCode += PDFUtil::GetPDFColorCode(true, row % 2 ? 0xEEEEEE : 0xFFFFFF, true, 0x333333, 0, state);
            // In PDF the y axis points up and "re" takes the lower-left corner, so this is the
            // row's lower edge: 754 for row 0, down to 52 for row 39.
            const double top = 772 - 18.0 * (row + 1);
            for (int cell = 0; cell < 6; ++cell) {
                mCode += PDFUtil::FStr(x(rng)) + ' ' + PDFUtil::FStr(top) + ' ' + PDFUtil::FStr(w(rng)) + " 18 re B\n";
            }
        }
    }
    void _AddObjects(PDFObjectArray&, PDFResourcesDictionary&, bool) override {}
    QByteArray _GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>&, double, PDFGraphicsState&) override {
        // QByteArray shares its data, so this hands out the prepared code without copying it
        // inside the timed write.
        return mCode;
    }

private:
    QByteArray mCode;
};

// Noise pixels, three bytes each: 320 x 240 gives 230,400 bytes that hardly compress.
class RawImage : public PDFImage {
public:
    // Left uninitialized because the loop below sets every byte.
    RawImage(int w, int h, int seed) : mData(w * h * 3, Qt::Uninitialized) {
        std::mt19937 rng(seed);
        for (char& c : mData) {
            c = static_cast<char>(rng());
        }
    }
    int ImageFormat() const override { return 0; }
    int ColorSpace() const override { return 0; }
    QByteArray _ImageData() override { return mData; }
    // An image equals only itself, which is answered without comparing pixel data.
    bool _Matches(const PDFImage& other) const override { return &other == this; }

private:
    QByteArray mData;
};

class ImagePlacement : public PDFPageContentObject {
public:
    ImagePlacement(std::shared_ptr<PDFImage> image, int w, int h) : mImage(std::move(image)), mW(w), mH(h) {}
    void _AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool) override {
        // The index returned here names the image in the drawing code, so this has to run before
        // _GetPDFCode, which would otherwise write the initial 0.
        mIndex = resources.RegisterImage(objects, mImage, mW, mH);
    }
    QByteArray _GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>&, double, PDFGraphicsState&) override {
        // "cm" stretches the image's unit square to 300 x 200 points with its corner at (20, 20);
        // "q" and "Q" keep that matrix from the content that follows.
        return "q 300 0 0 200 20 20 cm /XObj" + PDFUtil::FStr(mIndex) + " Do Q\n";
    }

private:
    std::shared_ptr<PDFImage> mImage;
    int mW, mH, mIndex = 0;
};

// Every tenth page (0, 10, ... 490) takes image i / 10, so `images` must hold at least 50. The
// pages share them, and the noise is made once for all iterations.
std::unique_ptr<PDFDocument> BuildDocument(const std::vector<std::shared_ptr<PDFImage>>& images) {
    auto doc = std::make_unique<PDFDocument>();
    for (int i = 0; i < 500; ++i) {
        auto page = std::make_shared<PDFPage>(612, 792, 20, 0, 20, 0);
        page->Append(std::make_shared<TablePage>(i));
        if (i % 10 == 0) {
            page->Append(std::make_shared<ImagePlacement>(images[static_cast<size_t>(i / 10)], 320, 240));
        }
        doc->AppendPage(page);
    }
    return doc;
}

void BM_WriteReportFile(benchmark::State& state) {
    QTemporaryDir dir;
    std::vector<std::shared_ptr<PDFImage>> images;
    for (int i = 0; i < 50; ++i) {
        images.push_back(std::make_shared<RawImage>(320, 240, i));
    }
    const QString path = dir.filePath(QStringLiteral("bench.pdf"));
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = BuildDocument(images);
        state.ResumeTiming();
        // Lives to the end of the loop body, past the last ResumeTiming, so its destruction is
        // timed; the document's is not.
        PDFDocumentWriter writer;
        writer.SourceDocument = doc.get();
        if (!writer.WriteToFile(path)) {
            state.SkipWithError("write failed");
            return;
        }
        state.PauseTiming();
        // Summed over all iterations, since SetBytesProcessed needs the total to give a rate.
        bytes += QFileInfo(path).size();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(bytes);
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / 1e6;
}
// Wall time, because waiting for the disk uses no CPU time.
BENCHMARK(BM_WriteReportFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The disk's own rate for a synced 64 MB file in the same kind of folder.
void BM_DiskWriteRateDd(benchmark::State& state) {
    QTemporaryDir dir;
    double rate = 0;
    for (auto _ : state) {
        QProcess dd;
        // With conv=fdatasync dd flushes the data before it reports, so its time includes reaching
        // the disk.
        dd.start(QStringLiteral("dd"),
                 {QStringLiteral("if=/dev/zero"), "of=" + dir.filePath(QStringLiteral("dd.bin")),
                  QStringLiteral("bs=1M"), QStringLiteral("count=64"), QStringLiteral("conv=fdatasync")});
        dd.waitForFinished(120000);
        const QString report = QString::fromUtf8(dd.readAllStandardError());
        // dd reports on standard error. If it did not start or finish in time there is no match,
        // and the case ends with an error.
        const auto m = QRegularExpression(QStringLiteral("copied, ([0-9.,]+) s")).match(report);
        if (!m.hasMatch()) {
            state.SkipWithError("dd did not report its time");
            return;
        }
        // The decimal sign may be a comma, depending on the locale: "0,5" becomes 0.5, and
        // 67,108,864 bytes in 0.5 s give about 134 MB/s.
        rate = 64.0 * 1048576 / m.captured(1).replace(',', '.').toDouble();
    }
    state.counters["dd_MB_per_s"] = rate / 1e6;
}
BENCHMARK(BM_DiskWriteRateDd)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
