// The report window's Date Checked column, as the list paints it: in the
// locales whose dates and times write long, every check date the popup
// offers, two of one day among them, shows whole in its cell, left of the
// popup's arrows.

#include "PaintedTexts.h"
#include "ReportsFixture.h"

#include "runtime/Graphics.h"

#include <QLocale>

namespace {

class DateChecked : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        for (const char* date : {"2026-12-28 03:15:00", "2026-12-28 09:40:00", "2026-12-28 23:59:59"}) {
            db()->SQLExecute(QStringLiteral("INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,"
                                            "dateChecked) VALUES (?,1,?,9001,4,'t','http://www.alpha.test/',?)"),
                             {kw[QStringLiteral("alpha")], alpha, QString::fromLatin1(date)});
        }
        db()->CommitDB();
    }
};

TEST_F(DateChecked, EveryDateOfThePopupShowsWholeInItsCell) {
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        WNDReports* w = Open(alpha);
        ASSERT_NE(w, nullptr);
        MegaListbox* list = w->LSTFilters;
        ASSERT_GE(list->ListCount(), 1);
        ASSERT_NE(list->ColumnOptions(1), nullptr);
        const QStringList options = list->ColumnOptions(1)->Options;
        ASSERT_EQ(options.size(), 5);
        EXPECT_EQ(QStringList(options).removeDuplicates(), 0) << "two checks of one day read alike";
        const int left = list->ColumnLeft(1) - list->ScrollPositionX();
        const int arrows = left + list->WidthActual(1) - WNDReports::kDateArrowsRoom;
        const double rowTop = list->HeaderHeight();
        for (const QString& option : options) {
            list->SetCell(0, 1, option); // as the popup's choice sets it
            qvtest::PaintedTexts painted;
            {
                Graphics g(&painted, list->viewport()->width(), list->viewport()->height());
                list->PaintContent(g, list->viewport()->rect());
            }
            QStringList shown;
            for (const qvtest::PaintedTexts::Line& line : painted.lines) {
                if (line.box.left() >= left - 1 && line.baseline.y() > rowTop &&
                    line.baseline.y() < rowTop + list->GetRowHeight() && !line.text.isEmpty()) {
                    shown << line.text;
                    EXPECT_LE(line.box.right(), arrows) << option.toStdString() << " runs under the arrows";
                }
            }
            EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(), option.toStdString());
        }
        // The filters' names keep the rest of the list.
        EXPECT_GT(list->WidthActual(0), list->WidthActual(1) / 2);
        w->SetSaved();
        w->CloseWindowNow();
        qvtest::Pump(10);
    }
}

} // namespace
