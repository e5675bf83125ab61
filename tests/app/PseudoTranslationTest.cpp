// Every window under the pseudo-translation (every text accented, bracketed and
// 30 % longer, built from the texts extracted from the code): a text a window
// shows that did not come through the translation is English left behind, and
// a caption wider than its control is cut off in a longer language.

#include "AppFixture.h"
#include "EveryWindow.h"
#include "QvPaths.h"
#include "ScratchRankDB.h"
#include "TestSupport.h"
#include "TextFit.h"

#include "app/App.h"
#include "common/MGlobals.h"
#include "prefs/Preferences.h"
#include "reports/ReportTemplate.h"
#include "runtime/Dialogs.h"
#include "runtime/Localization.h"
#include "ui/check/WNDCheckRank.h"
#include "ui/companions/WNDNamescout.h"
#include "ui/companions/WNDTermquarry.h"
#include "ui/competitors/WNDAdvancedCompare.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/crash/WNDCrashQuit.h"
#include "ui/crash/WNDCrashReporter.h"
#include "ui/main/WNDImportKeywords.h"
#include "ui/main/WNDMain.h"
#include "ui/prefs/WNDPreferences.h"
#include "ui/publish/WNDFTPUpload.h"
#include "ui/reports/WNDAddressBook.h"
#include "ui/reports/WNDAskReportName.h"
#include "ui/reports/WNDColumnWidths.h"
#include "ui/reports/WNDReportOptions.h"
#include "ui/reports/WNDReports.h"
#include "ui/reports/WNDVariables.h"
#include "ui/search/WNDUpdateSearchEngines.h"
#include "ui/update/WNDCheckNew.h"
#include "ui/update/WNDDownloadUpdate.h"
#include "ui/windows/AboutWindow.h"
#include "ui/windows/DRWHistory.h"
#include "ui/windows/WNDLegend.h"
#include "ui/windows/WNDOptimizeDatabase.h"
#include "widgets/base/Window.h"
#include "widgets/lists/cLSTWebSites.h"
#include "widgets/shell/MenuBar1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The text with every pseudo-translated part taken out; what is left came
// from elsewhere. Parts nest when a translated text fills in another.
QString WithoutTranslatedParts(QString text) {
    static const QRegularExpression part(QStringLiteral("\\[[^\\[\\]]*\\]"));
    for (;;) {
        const QString shorter = QString{text}.remove(part);
        if (shorter == text) {
            return text;
        }
        text = shorter;
    }
}

// Words a window may show that are no text of the program: the data this test
// stores, the program's name and what the operating system supplies.
bool IsData(const QString& word) {
    static const QSet<QString> data = {QStringLiteral("http"),  QStringLiteral("https"),    QStringLiteral("www"),
                                       QStringLiteral("alpha"), QStringLiteral("test"),     QStringLiteral("red"),
                                       QStringLiteral("shoes"), QStringLiteral("Quorvane"), QStringLiteral("pseudo")};
    return data.contains(word);
}

// The English a pseudo-translated text was made from, near enough to name it.
QString Unpseudo(const QString& text) {
    static const QString plain = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    static const QString accented = QStringLiteral("àƀçđéƒĝĥîĵķļɱñöþǫŕšţûṽŵẋýžÀƁÇĐÉƑĜĤÎĴĶĻṀÑÖÞǪŔŠŢÛṼŴẊÝŽ");
    QString out;
    for (const QChar c : text) {
        const qsizetype at = accented.indexOf(c);
        if (at >= 0) {
            out += plain.at(at);
        } else if (c != QLatin1Char('[') && c != QLatin1Char(']') && c != QChar(0x00B7)) {
            out += c;
        }
    }
    return out.trimmed();
}

QString PlainText(const QString& text, Qt::TextFormat format) {
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }
    return text;
}

// The texts a control shows as words: its caption, title or tool-tip.
QStringList ShownTexts(const QWidget* w) {
    QStringList texts{w->toolTip()};
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        texts << PlainText(label->text(), label->textFormat());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        texts << TextFit::ShownText(button->text());
    } else if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
        texts << TextFit::ShownText(box->title());
    }
    if (w->isWindow()) {
        texts << w->windowTitle();
    }
    return texts;
}

// What of a window's texts did not come through the translation, and what is
// cut off, one line each.
class Inspector {
public:
    explicit Inspector(QString window) : window_(std::move(window)) {}

    void Text(const QString& where, const QString& text) {
        static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
        for (auto it = word.globalMatch(WithoutTranslatedParts(text)); it.hasNext();) {
            const QString found = it.next().captured(0);
            if (!IsData(found)) {
                findings << QStringLiteral("%1/%2: English left (%3): \"%4\"").arg(window_, where, found, text);
                return;
            }
        }
    }

    void Window(const QWidget* top) {
        QList<const QWidget*> widgets{top};
        for (const QWidget* w : top->findChildren<QWidget*>()) {
            if (!w->isWindow() && w->isVisibleTo(top)) {
                widgets << w;
            }
        }
        for (const QWidget* w : widgets) {
            for (const QString& text : ShownTexts(w)) {
                Text(TextFit::PathOf(w), text);
            }
        }
        for (const TextFit::Overflow& o : TextFit::Sweep(top)) {
            findings << QStringLiteral("%1/%2: clipped, needs %3 px, has %4 px: \"%5\" (%6)")
                            .arg(window_, o.control)
                            .arg(o.needed.width())
                            .arg(o.available.width())
                            .arg(o.text, Unpseudo(o.text));
        }
    }

    QStringList findings;

private:
    QString window_;
};

class PseudoTranslationTest : public qvtest::AppFixture, protected qvtest::ScratchRankDB {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            Localization::InstallTranslationFile(QStringLiteral(QV_BINARY_DIR "/translations/quorvane_pseudo.qm")))
            << "the pseudo-translation is built with the tests (target qv_pseudo_translation)";
        Preferences::TestSetup();
        ReportTemplate::RegisterDecoder();
        CreateScratchDB(session);
        // One website with one keyword checked once, so that every window has something to show.
        db()->SQLExecute(QStringLiteral("DELETE FROM urls"));
        db()->SQLExecute(QStringLiteral("DELETE FROM keywords"));
        site = db()->AddURL(QStringLiteral("http://www.alpha.test"));
        const qint64 keyword = db()->AddKeywordForURL(QStringLiteral("red shoes"), site);
        db()->SQLExecute(QStringLiteral("INSERT INTO searchengines (id,name,url,country,parsecode) VALUES "
                                        "(9001,'Alpha','http://a.test','US','')"));
        db()->SQLExecute(QStringLiteral("INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,"
                                        "dateChecked) VALUES (?,1,?,9001,3,'t','http://www.alpha.test/',"
                                        "'2026-12-01 09:30:00')"),
                         {keyword, site});
        db()->CommitDB();
        StartApp();
        session.AnswerMessages([](const Dialogs::MessageRequest&) { return Dialogs::Button::Cancel; });
        MGlobals::IsCheckingRanking = false;
    }
    void TearDown() override {
        CloseAll();
        AppFixture::TearDown();
        Localization::RemoveTranslationFiles();
    }
    static void CloseAll() {
        for (::Window* w : ::Window::AllWindows()) {
            w->CloseWindowNow(true);
        }
        qvtest::Pump(5);
    }

    // Every window open now, looked at as the user sees it.
    void InspectOpenWindows(const QString& name) {
        qvtest::Pump(20);
        Inspector inspector(name);
        for (::Window* w : ::Window::AllWindows()) {
            if (w->isVisible()) {
                inspector.Window(w);
            }
        }
        findings << inspector.findings;
    }
    // A sheet that runs modally: looked at while it shows, then dismissed.
    void InspectSheet(const QString& name, ::Window* sheet, const std::function<void()>& show) {
        QTimer::singleShot(20, sheet, [this, name, sheet] {
            InspectOpenWindows(name);
            sheet->hide();
        });
        show();
    }

    qint64 site = 0;
    QStringList findings;
};

TEST_F(PseudoTranslationTest, EveryWindowShowsOnlyTranslatedTextsAndNoneIsCut) {
    WNDMain* main = WNDMain::Get();
    main->LSTWebSites->LoadURLSFromDB();
    InspectOpenWindows(QStringLiteral("main"));
    {
        Inspector menus(QStringLiteral("menu bar"));
        for (const MenuBar1::ItemRow& row : MenuBar1::ItemTable()) {
            if (row.caption != QLatin1String("-")) {
                menus.Text(QString::fromLatin1(row.name), TextFit::ShownText(row.caption));
            }
        }
        findings << menus.findings;
    }
    CloseAll();

    const qvtest::WindowOpeners windows = qvtest::EveryWindow([] { WNDCheckRank::Get(); }, site);
    for (const auto& [name, open] : windows) {
        open();
        InspectOpenWindows(name);
        CloseAll();
    }

    // The competitors' Advanced sheet, looked at from inside its own loop.
    WNDCompareGraph* competitors = WNDCompareGraph::Get();
    competitors->Showme(site);
    bool advancedSeen = false;
    QTimer::singleShot(20, competitors, [this, &advancedSeen] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* sheet = qobject_cast<WNDAdvancedCompare*>(w); sheet && sheet->isVisible()) {
                advancedSeen = true;
                InspectOpenWindows(QStringLiteral("competitors advanced"));
                sheet->hide();
                return;
            }
        }
    });
    // Shown for real: no test answer stands in for it.
    session.AnswerModals(nullptr);
    competitors->PushButton1->click();
    session.AnswerModals([](const QString&, const QVariantMap&) { return std::optional<QVariant>(QVariant()); });
    EXPECT_TRUE(advancedSeen) << "the competitors' Advanced sheet did not show";
    CloseAll();

    for (int pane = 0; pane < 5; ++pane) {
        WNDPreferences::Get()->Show(pane);
        InspectOpenWindows(QStringLiteral("preferences pane %1").arg(pane));
    }
    CloseAll();

    WNDReports::Get()->ShowMe(site);
    WNDReports* reports = WNDReports::Peek(); // showing a website may open a window of its own
    EXPECT_NE(reports, nullptr) << "the report window did not open";
    if (reports) {
        reports->TMRReDoScan->stop();
        InspectOpenWindows(QStringLiteral("reports"));
        InspectSheet(QStringLiteral("report options"), WNDReportOptions::Get(),
                     [reports] { WNDReportOptions::Get()->ShowMe(reports, nullptr); });
        InspectSheet(QStringLiteral("report name"), WNDAskReportName::Get(),
                     [reports] { WNDAskReportName::Get()->ShowMe(reports); });
        InspectSheet(QStringLiteral("column widths"), WNDColumnWidths::Get(),
                     [reports] { WNDColumnWidths::Get()->ShowMe(FilterDetails(), reports); });
        InspectSheet(QStringLiteral("variables"), WNDVariables::Get(),
                     [reports] { WNDVariables::Get()->ShowMe(nullptr, reports); });
        WNDAddressBook::Get();
        InspectOpenWindows(QStringLiteral("address book"));
        reports->SetSaved(); // closing asks nothing
    }
    CloseAll();

    WNDFTPUpload::Get()->ShowMe(QStringLiteral("report.pdf"), nullptr);
    InspectOpenWindows(QStringLiteral("FTP upload"));
    CloseAll();

    findings.removeDuplicates();
    EXPECT_TRUE(findings.isEmpty()) << findings.size() << " findings:\n"
                                    << findings.join(QLatin1Char('\n')).toStdString();
}

} // namespace
