// Node marks on a busy chart: thousands of marks of several kinds, colours
// and sizes that overlap, share device pixels, run past the plot border and
// interleave with area fills, highlights and labels. The drawing is compared
// with a golden picture pixel for pixel: how the marks are put down may
// change, what they put down may not.

#include "ChartTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>
#include <random>

namespace {

// A chart whose axes are fixed to less than the data spans, so nodes lie on
// and beyond the plot border.
std::unique_ptr<cPlotmark> BusyChart() {
    auto chart = std::make_unique<cPlotmark>();
    chart->Open(480, 320);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> step(-3, 3);

    // Dense plain marks as the rank graph draws them: far more nodes than
    // pixels across, so many land on the same device pixel.
    auto dense = std::make_shared<cCurve>(chart.get(), QStringLiteral("dense"), 0x2040A0);
    dense->JoinLineWidth = 4;
    chart->AddCurve(dense);
    int rank = 40;
    for (int p = 0; p < 1500; ++p) {
        rank = std::clamp(rank + step(random), 1, 100);
        chart->AddNode(1, p / 15.0, -double(rank));
    }

    // Larger marks in three colours taking turns, overlapping each other.
    auto coloured = std::make_shared<cCurve>(chart.get(), QStringLiteral("coloured"), 0x30A040);
    coloured->JoinLineWidth = 1;
    chart->AddCurve(coloured);
    const Charts::Color turns[] = {0xCC2222, 0x22AA44, 0x8844CC};
    rank = 60;
    for (int p = 0; p < 400; ++p) {
        rank = std::clamp(rank + step(random), 1, 100);
        chart->AddColouredNode(2, p / 4.0, -double(rank), turns[(p / 3) % 3]);
    }
    chart->CurveChangeAllNodeSize(2, 7, 7);

    // Outlined circles, some highlighted, a few squares among them.
    auto outlined = std::make_shared<cCurve>(chart.get(), QStringLiteral("outlined"), 0xD08020);
    outlined->JoinLineWidth = 2;
    chart->AddCurve(outlined);
    rank = 20;
    for (int p = 0; p < 300; ++p) {
        rank = std::clamp(rank + step(random), 1, 100);
        chart->AddColouredNode(3, p / 3.0, -double(rank), p % 2 ? 0xD08020 : 0x206060);
    }
    chart->CurveChangeAllNodeSize(3, 9, 9);
    for (int i = 1; i <= chart->CurveNodeCount(3); ++i) {
        cNode& node = *chart->GetNode(3, i);
        node.Transparent = i % 5 != 0;
        node.Highlight = i % 17 == 0;
        node.DrawOutlineColour = 0xFF00FF;
        if (i % 11 == 0) {
            node.Shape = QStringLiteral("square");
        }
    }

    // Area fill under marks, and node labels on a short series.
    auto filled = std::make_shared<cCurve>(chart.get(), QStringLiteral("filled"), 0x80C0E0);
    filled->JoinLineWidth = 1;
    filled->FillAreaUnderCurve = true;
    chart->AddCurve(filled);
    for (int p = 0; p < 120; ++p) {
        chart->AddColouredNode(4, 20 + p / 2.0, -90.0 + (p % 7), 0x004488);
    }
    chart->CurveChangeAllNodeSize(4, 5, 5);
    auto labelled = std::make_shared<cCurve>(chart.get(), QStringLiteral("labelled"), 0x404040);
    labelled->ShowNodeLabels = true;
    chart->AddCurve(labelled);
    for (int p = 0; p < 4; ++p) {
        chart->AddNode(5, 10.0 + 20 * p, -70.0 + 5 * p);
    }

    chart->Legend->Visible = true;
    chart->AxesAutoSize(false);
    chart->Xaxis->MinValue = 5;
    chart->Xaxis->MaxValue = 90;
    chart->Yaxis->MinValue = -95;
    chart->Yaxis->MaxValue = -5;
    chart->ChartResized();
    return chart;
}

} // namespace

TEST(ChartMarksTest, BusyChartDrawsItsGoldenPixels) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::unique_ptr<cPlotmark> chart = BusyChart();
    PicturePtr picture = chart->RenderPicture();
    // Drawn a second time into the same cached picture: marks and their
    // stamps are reused, and the pixels must not change.
    PicturePtr target = Picture::Create(480, 320, 32);
    ASSERT_TRUE(target);
    chart->DrawGraph(*target->Graphics());
    chart->DrawGraph(*target->Graphics());
    QLocale::setDefault(saved);
    ASSERT_TRUE(picture);

    const QString golden = qvtest::Fixture(QStringLiteral("charts/busy-marks.png"));
    if (qEnvironmentVariableIsSet("QV_UPDATE_GOLDEN")) {
        ASSERT_TRUE(picture->Save(golden));
    }
    const QImage expected = QImage(golden).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull()) << "missing " << golden.toStdString();
    const struct {
        const char* what;
        QImage image;
    } drawings[] = {
        {"the copy", picture->Image().convertToFormat(QImage::Format_RGB32)},
        {"the repeated paint", target->Image().convertToFormat(QImage::Format_RGB32)},
    };
    for (const auto& d : drawings) {
        int differing = 0;
        QRect where;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                if (d.image.pixel(x, y) != expected.pixel(x, y)) {
                    ++differing;
                    where = where.united(QRect(x, y, 1, 1));
                }
            }
        }
        if (differing > 0) {
            d.image.save(QDir(qvtest::Home()).filePath(QStringLiteral("busy-marks.png")));
        }
        EXPECT_EQ(differing, 0) << d.what << ": pixels differ in (" << where.x() << ", " << where.y() << ") "
                                << where.width() << " x " << where.height();
    }
}
