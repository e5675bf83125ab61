// The Orca screen reader on the main road: the main window starts, the user
// selects a website, reads a result row, switches to the graph and opens
// Check Rankings, by keys pressed through the X server (xdotool), and what
// Orca speaks is read back from its speech log. Orca speaks through a
// speech server of its own whose audio goes to ALSA's null device. These run
// on the private desktop and accessibility bus of ctest
// ui_accessibility_orca.

#include "../../desktop/XKeys.h"
#include "AccessFixture.h"
#include "TestSupport.h"

#include "common/LocalizedStrings.h"
#include "ui/check/WNDCheckRank.h"
#include "widgets/accessibility/DrawnKeys.h"
#include "widgets/accessibility/DrawnParts.h"
#include "widgets/accessibility/ListKeys.h"
#include "widgets/controls/GradientCanvas.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A speech server that speaks into nothing, and Orca speaking through it;
// every line Orca speaks is kept in the order spoken.
class Orca {
public:
    ~Orca() { Stop(); }

    // Starts both and waits until Orca has said it is on. Returns what went
    // wrong, or nothing.
    QString Start() {
        if (!dir_.isValid()) {
            return QStringLiteral("no scratch folder");
        }
        const QString server = qvtest::RequireTool(QStringLiteral("speech-dispatcher"));
        if (server.isEmpty() || !QFile::exists(QStringLiteral("/usr/bin/orca"))) {
            return QStringLiteral("speech-dispatcher or Orca is missing (scripts/install-deps installs them)");
        }
        QDir(dir_.path()).mkpath(QStringLiteral("conf/modules"));
        QDir(dir_.path()).mkpath(QStringLiteral("prefs"));
        // One output module that runs no synthesiser, on a sound device that plays nothing.
        Write(QStringLiteral("conf/speechd.conf"), "AudioOutputMethod \"alsa\"\n"
                                                   "AudioALSADevice \"null\"\n"
                                                   "AddModule \"silent\" \"sd_generic\" \"silent.conf\"\n"
                                                   "DefaultModule silent\n");
        Write(QStringLiteral("conf/modules/silent.conf"), "GenericExecuteSynth \"true\"\n"
                                                          "AddVoice \"en\" \"MALE1\" \"silent\"\n"
                                                          "GenericLanguage \"en\" \"en\"\n");
        const QString socket = Path(QStringLiteral("speechd.sock"));
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.setStandardOutputFile(Path(QStringLiteral("speechd.out")));
        server_.start(server, {QStringLiteral("--run-single"), QStringLiteral("--timeout"), QStringLiteral("0"),
                               QStringLiteral("--config-dir"), Path(QStringLiteral("conf")),
                               QStringLiteral("--socket-path"), socket, QStringLiteral("--pid-file"),
                               Path(QStringLiteral("speechd.pid")), QStringLiteral("--log-dir"), dir_.path()});
        if (!server_.waitForStarted(qvtest::kHangMs) ||
            !qvtest::WaitUntil([&] { return QFile::exists(socket) || server_.state() == QProcess::NotRunning; }) ||
            !QFile::exists(socket)) {
            return QStringLiteral("the speech server did not start: ") + Read(QStringLiteral("speechd.out"));
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SPEECHD_ADDRESS"), QStringLiteral("unix_socket:") + socket);
        orca_.setProcessEnvironment(env);
        orca_.setProcessChannelMode(QProcess::MergedChannels);
        orca_.setStandardOutputFile(Path(QStringLiteral("orca.out")));
        orca_.start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(QV_ORCA_SPEAKING), Path(QStringLiteral("speech.log")), Path(QStringLiteral("prefs"))});
        if (!orca_.waitForStarted(qvtest::kHangMs)) {
            return QStringLiteral("Orca did not start: ") + orca_.errorString();
        }
        if (!WaitToHear([](const QString& line) { return line == QLatin1String("Screen reader on."); }, 0)) {
            return QStringLiteral("Orca never said it is on: ") + Read(QStringLiteral("orca.out"));
        }
        return {};
    }

    void Stop() {
        for (QProcess* p : {&orca_, &server_}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                // Orca asks the program as it ends: the event loop answers meanwhile.
                if (!qvtest::WaitUntil([p] { return p->state() == QProcess::NotRunning; })) {
                    p->kill();
                    p->waitForFinished();
                }
            }
        }
    }

    // Everything spoken so far.
    QStringList Spoken() {
        const QStringList lines = Read(QStringLiteral("speech.log")).split(QLatin1Char('\n'));
        static const QRegularExpression said(QStringLiteral("^SPEECH OUTPUT: '(.*)'( voice=\\w+)?$"));
        QStringList out;
        for (const QString& line : lines) {
            const QRegularExpressionMatch m = said.match(line);
            if (m.hasMatch()) {
                out << m.captured(1);
            }
        }
        return out;
    }

    // A mark in what was spoken: the lines from here on are what comes next.
    int Mark() { return static_cast<int>(Spoken().size()); }

    // Waits until a line spoken from mark on satisfies heard; the event loop
    // runs meanwhile (the program answers Orca's questions from it).
    bool WaitToHear(const std::function<bool(const QString&)>& heard, int mark) {
        return qvtest::WaitUntil([&] {
                   const QStringList lines = Spoken();
                   for (int i = mark; i < lines.size(); ++i) {
                       if (heard(lines[i])) {
                           return true;
                       }
                   }
                   return orca_.state() == QProcess::NotRunning;
               }) &&
               orca_.state() != QProcess::NotRunning;
    }

private:
    QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    void Write(const QString& name, const char* text) const {
        QFile f(Path(name));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(text);
        }
    }
    QString Read(const QString& name) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir_;
    QProcess server_;
    QProcess orca_;
};

class OrcaReads : public AccessFixture {
protected:
    void SetUp() override {
        if (qgetenv("QV_ORCA") != "1") {
            GTEST_SKIP() << "runs on the private desktop with Orca (ctest ui_accessibility_orca)";
        }
        AccessFixture::SetUp();
        const QString started = orca.Start();
        ASSERT_TRUE(started.isEmpty()) << started.toStdString();
    }

    static void Key(const char* keys) { xkeys::Press(keys); }
    static bool TabTo(QWidget* control) { return xkeys::TabTo(control); }

    // Start: the seeded main window shows and takes the keyboard, and Orca
    // names it.
    WNDMain* Start() {
        const int mark = orca.Mark();
        WNDMain* w = OpenSeeded();
        AddEngines();
        // A first start offers the engine definitions update: declined.
        qvtest::Pump(1);
        for (Window* other : Window::AllWindows()) {
            if (other != w) {
                other->CloseWindowNow();
            }
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w, qvtest::kHangMs));
        w->activateWindow();
        EXPECT_TRUE(qvtest::WaitUntil([&] { return QApplication::activeWindow() == w; }));
        EXPECT_TRUE(orca.WaitToHear(Is(w->windowTitle() + QStringLiteral(" frame.")), mark)) << Said();
        return w;
    }

    // Tab to the view bar and Right to its Graph button, which Orca names.
    // Answers the button's index among the bar's parts.
    int ToGraphButton(GradientCanvas* views) {
        const int mark = orca.Mark();
        EXPECT_TRUE(TabTo(views)) << Said();
        int graph = -1;
        const QList<DrawnPart> parts = DrawnParts::Of(views);
        for (int i = 0; i < parts.size(); ++i) {
            graph = parts[i].name == QLatin1String("Graph") ? i : graph;
        }
        EXPECT_GE(graph, 0);
        while (graph >= 0 && DrawnKeys::CurrentPart(views) < graph) {
            const int before = DrawnKeys::CurrentPart(views);
            Key("Right");
            if (!qvtest::WaitUntil([&] { return DrawnKeys::CurrentPart(views) != before; })) {
                ADD_FAILURE() << "Right did not move along the view bar";
                return -1;
            }
        }
        EXPECT_TRUE(orca.WaitToHear(StartsWith(QStringLiteral("Graph ")), mark)) << Said();
        return graph;
    }

    static std::function<bool(const QString&)> Is(const QString& text) {
        return [text](const QString& line) { return line == text; };
    }
    static std::function<bool(const QString&)> StartsWith(const QString& text) {
        return [text](const QString& line) { return line.startsWith(text); };
    }
    // What was spoken, for a failure's message.
    std::string Said() { return orca.Spoken().join(QStringLiteral(" | ")).toStdString(); }

    Orca orca;
};

} // namespace

TEST_F(OrcaReads, TheMainRoadIsSpokenAsShown) {
    WNDMain* w = Start();

    // Select a website: Tab to the websites list, Down to beta and Up back to
    // alpha, each spoken as its row shows it, the keyword count with it.
    int mark = orca.Mark();
    ASSERT_TRUE(TabTo(w->LSTWebSites)) << Said();
    EXPECT_TRUE(orca.WaitToHear(Is(w->LSTWebSites->accessibleName() + QLatin1Char('.')), mark)) << Said();
    const auto siteLine = [&](qint64 id, int keywords) {
        for (int row = 0; row < w->LSTWebSites->ListCount(); ++row) {
            if (w->LSTWebSites->GetIDForRow(row) == id) {
                return QStringLiteral("%1, %2.").arg(w->LSTWebSites->Cell(row, 0)).arg(keywords);
            }
        }
        return QString();
    };
    struct Move {
        const char* key;
        qint64 site;
        int keywords; // the count the row shows beside the address
    };
    for (const Move& m : {Move{"Down", beta, 2}, Move{"Up", alpha, 3}}) {
        mark = orca.Mark();
        Key(m.key);
        EXPECT_TRUE(orca.WaitToHear(Is(siteLine(m.site, m.keywords)), mark)) << m.key << ": " << Said();
    }

    // Read a result row: Tab to the results and Down to the first row that
    // shows a rank: Orca reads the row, its cells in the order painted; then
    // Right through the cells, each spoken under its heading.
    MegaListbox* results = w->LSTResults;
    int row = -1;
    for (int r = results->ListCount() - 1; r >= 0; --r) {
        row = results->Cell(r, 1).isEmpty() ? row : r;
    }
    ASSERT_GE(row, 0) << "no result row shows a rank";
    mark = orca.Mark();
    ASSERT_TRUE(TabTo(results)) << Said();
    EXPECT_TRUE(orca.WaitToHear(Is(results->accessibleName() + QLatin1Char('.')), mark)) << Said();
    while (results->ListIndex() < row) {
        const int before = results->ListIndex();
        mark = orca.Mark();
        Key("Down");
        ASSERT_TRUE(qvtest::WaitUntil([&] { return results->ListIndex() != before; }));
    }
    // Each shown cell of the row as the program gives it to any reader
    // (ReadAsPainted holds that to what the cell paints, which may be cut
    // short with an ellipsis where the reader gets it whole).
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(results)->tableInterface();
    ASSERT_NE(table, nullptr);
    QList<int> shown;
    QHash<int, QString> cellText;
    QStringList painted;
    for (int c = 0; c < results->ColumnCount(); ++c) {
        if (results->WidthActual(c) <= 0) {
            continue;
        }
        shown << c;
        QAccessibleInterface* cell = table->cellAt(row, c);
        cellText[c] = cell ? cell->text(QAccessible::Name) : QString();
        if (!cellText[c].isEmpty()) {
            painted << cellText[c] + QLatin1Char('.');
        }
    }
    ASSERT_GE(painted.size(), 2) << "the row reads " << painted.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(orca.WaitToHear(Is(painted.last()), mark)) << Said();
    EXPECT_TRUE(orca.Spoken().mid(mark).join(QLatin1Char('\n')).contains(painted.join(QLatin1Char('\n'))))
        << "the row reads " << painted.join(QStringLiteral(" | ")).toStdString() << "; spoken: " << Said();
    for (int c : shown) {
        if (c <= ListKeys::CurrentColumn(results)) {
            continue;
        }
        mark = orca.Mark();
        Key("Right");
        ASSERT_TRUE(qvtest::WaitUntil([&] { return ListKeys::CurrentColumn(results) == c; })) << c;
        const QString heading = results->Heading(c).trimmed();
        QString line =
            heading.isEmpty() ? cellText[c] : QStringLiteral("%1 column header %2").arg(heading, cellText[c]);
        line = line.trimmed() + QLatin1Char('.');
        EXPECT_TRUE(orca.WaitToHear(Is(line), mark)) << "column " << c << ": " << Said();
    }

    // Switch to the graph: Tab to the view bar, Right to Graph, Space.
    GradientCanvas* views = w->GradientCanvas1;
    const int graph = ToGraphButton(views);
    ASSERT_GE(graph, 0);
    Key("space");
    ASSERT_TRUE(qvtest::WaitUntil([&] { return DrawnParts::Of(views).value(graph).checked; }));

    // Open Check Rankings from the tool bar: the button is named, and the
    // window opens as a dialog.
    QWidget* checkButton = nullptr;
    for (QAction* a : w->TBMain1->actions()) {
        if (a->text() == mLocalization::kCheckRankings()) {
            checkButton = w->TBMain1->widgetForAction(a);
        }
    }
    ASSERT_NE(checkButton, nullptr);
    mark = orca.Mark();
    ASSERT_TRUE(TabTo(checkButton)) << Said();
    EXPECT_TRUE(orca.WaitToHear(Is(mLocalization::kCheckRankings() + QStringLiteral(" push button.")), mark)) << Said();
    mark = orca.Mark();
    Key("space");
    ASSERT_TRUE(qvtest::WaitUntil([] { return WNDCheckRank::Exists() && WNDCheckRank::Get()->isVisible(); }));
    EXPECT_TRUE(orca.WaitToHear(StartsWith(WNDCheckRank::Get()->windowTitle() + QStringLiteral(" dialog")), mark))
        << Said();
}

// The view bar's buttons are toggles: Orca says whether one is on, and says
// it when Space turns it on, as it does for a stock checkable button; and it
// names no shortcut after the name (a drawn button has no access key).
TEST_F(OrcaReads, TheViewButtonsSayTheirState) {
    WNDMain* w = Start();
    GradientCanvas* views = w->GradientCanvas1;
    const int graph = ToGraphButton(views);
    ASSERT_GE(graph, 0);
    EXPECT_TRUE(orca.WaitToHear(StartsWith(QStringLiteral("Graph check box not checked")), 0)) << Said();
    const int mark = orca.Mark();
    Key("space");
    ASSERT_TRUE(qvtest::WaitUntil([&] { return DrawnParts::Of(views).value(graph).checked; }));
    // "checked" (Orca's word for the change, with or without a full stop),
    // or the whole button again when the press brings focus back.
    EXPECT_TRUE(orca.WaitToHear(
        [](QString line) {
            if (line.endsWith(QLatin1Char('.'))) {
                line.chop(1);
            }
            return (line == QLatin1String("checked") || line.endsWith(QLatin1String(" checked"))) &&
                   !line.contains(QLatin1String("not checked"));
        },
        mark))
        << Said();
    EXPECT_EQ(Said().find(" return"), std::string::npos) << Said();
}
