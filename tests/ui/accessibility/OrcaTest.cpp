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
#include "ui/competitors/WNDCompareGraph.h"
#include "widgets/accessibility/DrawnKeys.h"
#include "widgets/accessibility/DrawnParts.h"
#include "widgets/accessibility/ListKeys.h"
#include "widgets/controls/GradientCanvas.h"
#include "widgets/controls/cLSTLibraryList.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <iostream>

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

    // Every line of the speech file: what Orca said and its own steps
    // (orca_speaking.py names them).
    QStringList Lines() { return Read(QStringLiteral("speech.log")).split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

    // What was said from mark on (everything, from 0).
    QStringList Spoken(int mark = 0) {
        static const QRegularExpression said(QStringLiteral("^SPEECH OUTPUT: '(.*)'( voice=\\w+)?$"));
        QStringList out;
        const QStringList lines = Lines().mid(mark);
        for (const QString& line : lines) {
            const QRegularExpressionMatch m = said.match(line);
            if (m.hasMatch()) {
                out << m.captured(1);
            }
        }
        return out;
    }

    // A mark in the speech file: the lines from here on are what comes next.
    int Mark() { return static_cast<int>(Lines().size()); }

    // How many key releases Orca has handled from mark on.
    int KeysHandled(int mark) {
        const QStringList lines = Lines().mid(mark);
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("KEY released"); }));
    }

    // Where Orca's focus moved from mark on ("frame | Title", "push button |
    // New Web Site"), in order.
    QStringList Loci(int mark) {
        QStringList out;
        const QStringList lines = Lines().mid(mark);
        for (const QString& l : lines) {
            if (l.startsWith("LOCUS ")) {
                out << l.mid(6).section(QStringLiteral(" | "), 0, 1);
            }
        }
        return out;
    }

    // Whether Orca has heard the sync mark tag and handled everything heard
    // before it.
    bool Synced(const QString& tag) {
        const QStringList lines = Lines();
        const qsizetype at = lines.indexOf(QStringLiteral("SYNC ") + tag);
        return at >= 0 && lines.indexOf(QStringLiteral("IDLE"), at + 1) > at;
    }

    // Orca's focus as last moved ("frame | Title"), or nothing.
    QString Locus() {
        const QStringList loci = Loci(0);
        return loci.isEmpty() ? QString() : loci.last();
    }

    bool Heard(const std::function<bool(const QString&)>& heard, int mark) {
        const QStringList lines = Spoken(mark);
        return std::any_of(lines.begin(), lines.end(), heard);
    }

    // Runs the event loop (the program answers Orca's questions from it)
    // until done() holds; false when Orca ended first or the hang guard ran
    // out.
    bool WaitFor(const std::function<bool()>& done) {
        return qvtest::WaitUntil([&] { return done() || orca_.state() == QProcess::NotRunning; }) &&
               orca_.state() != QProcess::NotRunning && done();
    }

    // Waits until a line spoken from mark on satisfies heard.
    bool WaitToHear(const std::function<bool(const QString&)>& heard, int mark) {
        return WaitFor([&] { return Heard(heard, mark); });
    }

    bool Running() const { return orca_.state() != QProcess::NotRunning; }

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
    using Heard = std::function<bool(const QString&)>;

    void SetUp() override {
        if (qgetenv("QV_ORCA") != "1") {
            GTEST_SKIP() << "runs on the private desktop with Orca (ctest ui_accessibility_orca)";
        }
        AccessFixture::SetUp();
        const QString started = orca.Start();
        ASSERT_TRUE(started.isEmpty()) << started.toStdString();
    }

    // Presses keys through the X server (xdotool's names: "Tab",
    // "shift+Tab") while the event loop answers Orca, and waits until Orca
    // has handled each of them. The program gives each key to the readers
    // first but delivers it without them when they are slow to answer, so a
    // starved Orca can hear a key after its effect: waiting keeps it at most
    // one key behind, never a burst of keys.
    bool Key(const char* keys) {
        const int mark = orca.Mark();
        // A chord as one (xkeys::Press): Shift+Tab never reaches the program
        // as Shift, then Tab alone.
        if (!xkeys::Press(keys)) {
            return false;
        }
        const int count = static_cast<int>(QByteArray(keys).count('+')) + 1;
        if (!orca.WaitFor([&] { return orca.KeysHandled(mark) >= count; })) {
            ADD_FAILURE() << "Orca never handled the key " << keys << "; " << Said();
            return false;
        }
        return true;
    }

    // Waits until Orca has handled every event the program sent it so far: a
    // mark sent after them (a description given to a hidden label), and Orca's
    // queue run dry after it.
    bool Sync(QWidget* window) {
        if (!mark_) {
            mark_ = new QLabel(window);
            mark_->hide();
        }
        const QString tag = QStringLiteral("qv-orca-sync %1").arg(++syncs_);
        mark_->setAccessibleDescription(tag);
        if (!orca.WaitFor([&] { return orca.Synced(tag); })) {
            ADD_FAILURE() << "Orca never caught up with the program; " << Said();
            return false;
        }
        return true;
    }

    // Orca caught up, its focus on a control: a key Orca hears while its
    // focus is on a window as a whole moves that focus to the window's
    // focused control, at the time Orca handles the key (see Step). A key
    // that moves nothing does that now, so that no key of the next step does.
    bool Settle(QWidget* window) {
        if (!Sync(window)) {
            return false;
        }
        const QString locus = orca.Locus();
        for (const char* whole : {"frame | ", "dialog | ", "window | "}) {
            if (locus.startsWith(QLatin1String(whole))) {
                return Key("shift") && Sync(window);
            }
        }
        return true;
    }

    // Tab until the control has the keyboard, each press waiting for the
    // focus to move.
    bool TabTo(QWidget* control) {
        for (int i = 0; i < 60 && !control->hasFocus(); ++i) {
            QWidget* before = QApplication::focusWidget();
            if (!Key("Tab")) {
                return false;
            }
            if (!qvtest::WaitUntil([&] { return QApplication::focusWidget() != before; })) {
                ADD_FAILURE() << "Tab moved the focus nowhere; " << Said();
                return false;
            }
        }
        if (!control->hasFocus()) {
            ADD_FAILURE() << "Tab never reached " << control->accessibleName().toStdString() << "; " << Said();
        }
        return control->hasFocus();
    }

    // Walks a step (go) and answers whether Orca said a line that heard
    // takes. The program tells Orca of each move as it makes it, so once Orca
    // has caught up (Sync) it has said all it will say of the step. Orca
    // checks where the focus is when it handles a key while its own focus is
    // on a window as a whole (Settle keeps it off that), and a focus event for
    // where its focus already is tells it nothing new: a step it took in
    // without a word is walked again (back, then go), as a user does who heard
    // nothing.
    bool Step(const std::function<bool()>& go, const std::function<bool()>& back, const Heard& heard,
              const std::string& what) {
        for (int walk = 0; walk < 3; ++walk) {
            if (!Settle(window_)) {
                return false;
            }
            const int mark = orca.Mark();
            if ((walk > 0 && !back()) || !go() || !Sync(window_)) {
                return false;
            }
            if (orca.Heard(heard, mark)) {
                return true;
            }
        }
        ADD_FAILURE() << "Orca said nothing of " << what << ", walked three times; " << Said();
        return false;
    }

    // Tabs to the control and waits for Orca's line of it; walked again, it
    // goes back until Orca's focus has left the control.
    bool TabToAndHear(QWidget* control, const Heard& heard) {
        const std::string what = control->accessibleName().toStdString();
        return Step([&] { return TabTo(control); },
                    [&] {
                        const QString there = orca.Locus();
                        for (int i = 0; i < 10; ++i) {
                            QWidget* before = QApplication::focusWidget();
                            if (!Key("shift+Tab") ||
                                !qvtest::WaitUntil([&] { return QApplication::focusWidget() != before; }) ||
                                !Sync(window_)) {
                                return false;
                            }
                            if (orca.Locus() != there) {
                                return true;
                            }
                        }
                        ADD_FAILURE() << "Orca's focus never left " << what << "; " << Said();
                        return false;
                    },
                    heard, what);
    }

    // A key that moves the list or bar by one, and Orca's line of where it went.
    bool KeyAndHear(const char* key, const std::function<bool()>& moved, const Heard& heard, const std::string& what) {
        if (!Settle(window_)) {
            return false;
        }
        const int mark = orca.Mark();
        if (!Key(key)) {
            return false;
        }
        if (!qvtest::WaitUntil(moved)) {
            ADD_FAILURE() << key << " moved nothing (" << what << ")";
            return false;
        }
        if (!Sync(window_)) {
            return false;
        }
        if (!orca.Heard(heard, mark)) {
            ADD_FAILURE() << "Orca said nothing of " << what << " after " << key << "; " << Said();
            return false;
        }
        return true;
    }

    // Start: the seeded main window shows and takes the keyboard, and Orca
    // names it.
    WNDMain* Start() {
        int mark = orca.Mark();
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
        const QString frame = w->windowTitle() + QStringLiteral(" frame.");
        window_ = w;
        for (int shown = 0;; ++shown) {
            w->activateWindow();
            if (!qvtest::WaitUntil([&] { return QApplication::activeWindow() == w; })) {
                ADD_FAILURE() << "the main window never became active";
                return nullptr;
            }
            // Orca names the window as it handles its activation, if the
            // window is still the active one then and not already Orca's
            // (the start's windows come and go faster than a starved Orca
            // handles them, and a focus event of the window's control taken
            // first makes it Orca's without a word). Once Orca has caught up,
            // a window it did not name is left for another and come back to,
            // as a user does to hear where they are.
            if (!Sync(w)) {
                return nullptr;
            }
            if (orca.Heard(Is(frame), mark)) {
                break;
            }
            if (shown == 2) {
                ADD_FAILURE() << "Orca never named the main window, three times; " << Said();
                return nullptr;
            }
            // Another frame, held until Orca has handled its activation
            // (Orca reads a window's state as it handles the event).
            mark = orca.Mark();
            QMainWindow elsewhere;
            elsewhere.setWindowTitle(QStringLiteral("Elsewhere"));
            elsewhere.resize(200, 100);
            elsewhere.show();
            elsewhere.activateWindow();
            if (!qvtest::WaitUntil([&] { return QApplication::activeWindow() == &elsewhere; })) {
                ADD_FAILURE() << "another window never became active";
                return nullptr;
            }
            if (!Sync(w)) {
                return nullptr;
            }
        }
        return Settle(w) ? w : nullptr;
    }

    // Tab to the view bar and Right to its Graph button, which Orca names.
    // Answers the button's index among the bar's parts, or -1.
    int ToGraphButton(GradientCanvas* views) {
        int graph = -1;
        const QList<DrawnPart> parts = DrawnParts::Of(views);
        for (int i = 0; i < parts.size(); ++i) {
            graph = parts[i].name == QLatin1String("Graph") ? i : graph;
        }
        if (graph < 0) {
            ADD_FAILURE() << "the view bar has no Graph button";
            return -1;
        }
        const auto right = [&] {
            while (DrawnKeys::CurrentPart(views) < graph) {
                const int before = DrawnKeys::CurrentPart(views);
                if (!Key("Right")) {
                    return false;
                }
                if (!qvtest::WaitUntil([&] { return DrawnKeys::CurrentPart(views) != before; })) {
                    ADD_FAILURE() << "Right did not move along the view bar";
                    return false;
                }
            }
            return true;
        };
        const bool heard =
            Step([&] { return TabTo(views) && right(); },
                 [&] {
                     const int before = DrawnKeys::CurrentPart(views);
                     return Key("Left") && qvtest::WaitUntil([&] { return DrawnKeys::CurrentPart(views) != before; });
                 },
                 StartsWith(QStringLiteral("Graph ")), "the Graph button");
        return heard ? graph : -1;
    }

    static Heard Is(const QString& text) {
        return [text](const QString& line) { return line == text; };
    }
    static Heard StartsWith(const QString& text) {
        return [text](const QString& line) { return line.startsWith(text); };
    }
    // What was spoken, for a failure's message (the last lines, latest last).
    std::string Said() {
        const QStringList all = orca.Spoken();
        return "Orca said " + std::to_string(all.size()) + " lines, the last: " +
               all.mid(std::max(0, static_cast<int>(all.size()) - 12)).join(QStringLiteral(" | ")).toStdString();
    }

    // A failed case shows the whole speech file: what Orca said and did, in
    // order.
    void TearDown() override {
        if (HasFailure() || qEnvironmentVariableIsSet("QV_ORCA_SHOW")) {
            std::cerr << "Orca's speech file:\n" << orca.Lines().join(QLatin1Char('\n')).toStdString() << std::endl;
        }
        AccessFixture::TearDown();
    }

    Orca orca;
    QWidget* window_ = nullptr;
    QPointer<QLabel> mark_;
    int syncs_ = 0;
};

} // namespace

TEST_F(OrcaReads, TheMainRoadIsSpokenAsShown) {
    WNDMain* w = Start();
    ASSERT_NE(w, nullptr);

    // Select a website: Tab to the websites list, Down to beta and Up back to
    // alpha, each spoken as its row shows it, the keyword count with it.
    ASSERT_TRUE(TabToAndHear(w->LSTWebSites, Is(w->LSTWebSites->accessibleName() + QLatin1Char('.'))));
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
        const QString line = siteLine(m.site, m.keywords);
        ASSERT_TRUE(KeyAndHear(
            m.key, [&] { return w->LSTWebSites->GetIDForRow(w->LSTWebSites->ListIndex()) == m.site; }, Is(line),
            line.toStdString()));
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
    ASSERT_TRUE(TabToAndHear(results, Is(results->accessibleName() + QLatin1Char('.'))));
    int mark = orca.Mark();
    while (results->ListIndex() < row) {
        const int before = results->ListIndex();
        mark = orca.Mark();
        ASSERT_TRUE(Key("Down"));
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
    ASSERT_TRUE(orca.WaitToHear(Is(painted.last()), mark)) << "the row's last cell; " << Said();
    EXPECT_TRUE(orca.Spoken(mark).join(QLatin1Char('\n')).contains(painted.join(QLatin1Char('\n'))))
        << "the row reads " << painted.join(QStringLiteral(" | ")).toStdString() << "; " << Said();
    for (int c : shown) {
        if (c <= ListKeys::CurrentColumn(results)) {
            continue;
        }
        const QString heading = results->Heading(c).trimmed();
        QString line =
            heading.isEmpty() ? cellText[c] : QStringLiteral("%1 column header %2").arg(heading, cellText[c]);
        line = line.trimmed() + QLatin1Char('.');
        ASSERT_TRUE(KeyAndHear(
            "Right", [&] { return ListKeys::CurrentColumn(results) == c; }, Is(line), "column " + std::to_string(c)));
    }

    // Switch to the graph: Tab to the view bar, Right to Graph, Space.
    GradientCanvas* views = w->GradientCanvas1;
    const int graph = ToGraphButton(views);
    ASSERT_GE(graph, 0);
    ASSERT_TRUE(Key("space"));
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
    ASSERT_TRUE(TabToAndHear(checkButton, Is(mLocalization::kCheckRankings() + QStringLiteral(" push button."))));
    mark = orca.Mark();
    ASSERT_TRUE(Key("space"));
    ASSERT_TRUE(qvtest::WaitUntil([] { return WNDCheckRank::Exists() && WNDCheckRank::Get()->isVisible(); }));
    EXPECT_TRUE(orca.WaitToHear(StartsWith(WNDCheckRank::Get()->windowTitle() + QStringLiteral(" dialog")), mark))
        << Said();
}

// The view bar's buttons are toggles: Orca says whether one is on, and says
// it when Space turns it on, as it does for a stock checkable button; and it
// names no shortcut after the name (a drawn button has no access key).
TEST_F(OrcaReads, TheViewButtonsSayTheirState) {
    WNDMain* w = Start();
    ASSERT_NE(w, nullptr);
    GradientCanvas* views = w->GradientCanvas1;
    const int graph = ToGraphButton(views);
    ASSERT_GE(graph, 0);
    EXPECT_TRUE(orca.Heard(StartsWith(QStringLiteral("Graph check box not checked")), 0)) << Said();
    const int mark = orca.Mark();
    ASSERT_TRUE(Key("space"));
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
    EXPECT_FALSE(orca.Spoken().join(QStringLiteral(" | ")).contains(QLatin1String(" return"))) << Said();
}

// A check started by Space on its button, and its end, are spoken: Orca says
// nothing of the button's new caption (Qt 6.4 sends a reader the object, not
// the new name), but speaks a notification as it shows.
TEST_F(OrcaReads, ACheckSaysItStartedAndEnded) {
    WNDMain* w = Start();
    ASSERT_NE(w, nullptr);
    // Each query fails at once: no server listens on the discard port.
    Preferences::SetIntegerValue(QStringLiteral("Connection_Delay"), 1);
    WNDCheckRank* check = WNDCheckRank::Get();
    check->ShowMe(w, alpha);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(check, qvtest::kHangMs));
    check->SetWebsiteTicked(alpha, true);
    check->SelectAllEngines(false);
    check->SetEngineTicked(db()->GetSearchEngineIDForName(QStringLiteral("Engine 0")), true);
    ASSERT_TRUE(check->BTNCheck->isEnabled());
    check->activateWindow();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return QApplication::activeWindow() == check; }));
    window_ = check;
    ASSERT_TRUE(
        TabToAndHear(check->BTNCheck, StartsWith(mLocalization::kCheckRankings() + QStringLiteral(" push button"))));
    const int mark = orca.Mark();
    ASSERT_TRUE(Key("space"));
    // The main window closes the check window once the check is done.
    QPointer<WNDCheckRank> open(check);
    ASSERT_TRUE(
        qvtest::WaitUntil([&] { return !open || open->LBLStatus->text().startsWith(QLatin1String("Finished")); }));
    // Orca says a notification's role first: "notification Checking rankings."
    const auto says = [](const char* news) {
        return [news](const QString& line) { return line.contains(QLatin1String(news)); };
    };
    EXPECT_TRUE(orca.WaitToHear(says("Checking rankings"), mark)) << Said();
    EXPECT_TRUE(orca.WaitToHear(says("Finished"), mark)) << Said();
}

// The competitor window's keyword list, two websites' headings over ten
// keywords, entered by Tab: Orca counts its items as it counts a stock
// list's, every row among them.
TEST_F(OrcaReads, AListWithHeadingsIsCountedWithEveryRow) {
    ASSERT_NE(Start(), nullptr);
    WNDCompareGraph* w = CompareAlphaAndBeta(true);
    ASSERT_EQ(w->LSTKeywords->ListCount(), 12);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, qvtest::kHangMs));
    window_ = w;
    w->activateWindow();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return QApplication::activeWindow() == w; }));
    EXPECT_TRUE(TabToAndHear(w->LSTKeywords, [](const QString& line) {
        return line.contains(QLatin1String("List with 12 items"));
    })) << Said();
}
