/*
 * Runs one update of the search-engine definitions from the click on Update to the closing
 * message. PushButton1_Action sends the request, and the socket's handlers lead either to
 * HTTPSocket1_PageReceived or, after an error or time-out, to ServerUnreachable with its offer of
 * the shipped file. Both paths put the decoded document in MyContent, start Parser and then start
 * Timer1. Parser_Run does the merge and reports a failure, while Timer1_Action shows progress and
 * handles the end. busy_ spans request and merge, and closeWhenDone_ carries a cancel made during
 * a merge over to its end.
 */
#include "ui/search/WNDUpdateSearchEngines.h"

#include "common/LocalizedStrings.h"
#include "common/Maker.h"
#include "common/mServer.h"
#include "prefs/Preferences.h"
#include "runtime/BundlePictures.h"
#include "runtime/Date.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "runtime/Localization.h"
#include "search/SEXMLParser.h"
#include "search/TimeOutSocket.h"
#include "search/XMLUpdaterStrings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStringDecoder>
#include <QTimer>

namespace {
//: Last line of a cut-short list of search engines; %n: how many more are not listed.
QV_LOCALIZED_COUNT(kMore, "WNDUpdateSearchEngines", "%n more")
} // namespace

WNDUpdateSearchEngines* WNDUpdateSearchEngines::Show() {
    WNDUpdateSearchEngines* window = SingleInstance<WNDUpdateSearchEngines>::Get();
    // Get may answer a window that was already open behind others, so it is brought to the front
    // in either case.
    window->raise();
    window->activateWindow();
    return window;
}

WNDUpdateSearchEngines* WNDUpdateSearchEngines::Peek() {
    return SingleInstance<WNDUpdateSearchEngines>::Peek();
}

QString WNDUpdateSearchEngines::DefinitionsUrl() {
    return Maker::Url(QStringLiteral("/quorvane_searchengines.php"));
}

QString WNDUpdateSearchEngines::ShippedDefinitionsFile() {
    return QDir(Folders::ResourcesFolder()).filePath(QStringLiteral("searchengines.xml"));
}

QString WNDUpdateSearchEngines::SuccessMessage(const QStringList& added) {
    // Whole paragraphs: the message, then the engines added, one a line.
    QStringList paragraphs{XMLUpdaterStrings::kXMLSearchEngineScriptsUpdated()};
    if (!added.isEmpty()) {
        // Six names at most, then how many more.
        const qsizetype more = added.size() - 6;
        // mid copes with a list shorter than six. With eight names, more is 2, so six lines are
        // followed by the count of 2.
        QStringList lines = added.mid(0, 6);
        lines << (more > 0 ? kMore(more) : QString());
        paragraphs << XMLUpdaterStrings::kXMLAsWellSearchEngines() << lines.join(u'\n');
    }
    // Timer1_Action splits the text at the first blank line, so paragraphs need "\n\n" between
    // them, while the engine names keep single newlines to stay one paragraph.
    return paragraphs.join(QStringLiteral("\n\n"));
}

// CustomizeWindowHint drops the default title bar buttons, so only the title is asked for and
// Cancel is the visible way out.
WNDUpdateSearchEngines::WNDUpdateSearchEngines()
    : Window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    SetTitle(XMLUpdaterStrings::kXMLDialogTitle());
    AccessibleDialog = true;
    SetSize(442, 217);
    // Equal minimum and maximum fix the size, which the absolute positions below depend on.
    MinWidth = MaxWidth = 442;
    MinHeight = MaxHeight = 217;
    ApplySizeLimits();

    cAppIcon1 = new QLabel(Content());
    if (PicturePtr icon = AppIcon()) {
        cAppIcon1->setPixmap(
            QPixmap::fromImage(icon->ComposedImage()).scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    StaticText1 = new QLabel(XMLUpdaterStrings::kXMLDialogMsg(), Content());
    StaticText1->setWordWrap(true);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = StaticText1->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    StaticText1->setFont(small);
    // Cancel is created before Update, and Qt's default tab order follows creation.
    PushButton2 = new QPushButton(kCommonStrings::kCancel(), Content());
    PushButton1 = new QPushButton(XMLUpdaterStrings::kXMLDialogDefaultButton(), Content());
    PushButton1->setDefault(true);
    PushButton1->setAutoDefault(true);
    ProgressBar1 = new QProgressBar(Content());
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    LBLStatus = new QLabel(XMLUpdaterStrings::kXMLDialogStatusDefaultText(), Content());
    LBLStatus->setWordWrap(true);
    // Status texts can carry error descriptions; as plain text, characters such as angle brackets
    // show as they are.
    LBLStatus->setTextFormat(Qt::PlainText);
    LBLStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LBLStatus->setFont(small);
    // The right-hand edge is shared: 96 + 326 and 245 + 177 both end at 422, which leaves a margin
    // of 20 in the width of 442.
    Place(cAppIcon1, 20, 14, 64, 64);
    Place(StaticText1, 96, 14, 326, 81);
    Place(PushButton2, 96, 100, 80, 20);
    Place(PushButton1, 245, 100, 177, 20);
    Place(ProgressBar1, 96, 132, 326, 20);
    Place(LBLStatus, 96, 164, 326, 33);

    HTTPSocket1 = new TimeOutSocket(this);
    HTTPSocket1->OnConnected = [this] { SetStatus(mLocalization::kConnecting()); };
    HTTPSocket1->OnReceiveProgress = [this](qint64 received, qint64 total, const QByteArray&) {
        // A total of zero or less means the length is unknown; the range 0 to 0 then makes
        // QProgressBar show a moving busy bar. With 10000 of 40000 bytes received the bar stands
        // at a quarter.
        ProgressBar1->setRange(0, total > 0 ? int(qMin<qint64>(total, INT_MAX)) : 0);
        ProgressBar1->setValue(total > 0 ? int(qMin(received, total)) : 0);
    };
    HTTPSocket1->OnPageReceived = [this](const QString&, int status, const InternetHeaders&,
                                         const QByteArray& content) { HTTPSocket1_PageReceived(status, content); };
    // The offer is asked from the event loop, not from inside the socket's event.
    HTTPSocket1->OnError = [this](int code) {
        const QString status = XMLUpdaterStrings::kXMLDialogConnectionError().arg(mServer::ReturnSocketError(code));
        // The window is the timer's context object, so the call is dropped if the window is
        // destroyed first.
        QTimer::singleShot(0, this, [this, status] { ServerUnreachable(status); });
    };
    HTTPSocket1->OnTimedOut = [this] {
        QTimer::singleShot(0, this, [this] { ServerUnreachable(mLocalization::kConnectionTimedOut()); });
    };
    Parser = new SEXMLParser(this);
    Parser->OnRun = [this] { Parser_Run(); };
    Parser->OnGetSEType = [] { return QStringLiteral("keyword"); };
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Action(); });
    // Finished runs the same handler as the timer, so the end needn't wait for the next 500 ms
    // tick. Being queued, it is handled from the event loop and not inside the thread's own
    // signal.
    connect(
        Parser, &Thread::Finished, this, [this] { Timer1_Action(); }, Qt::QueuedConnection);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
}

WNDUpdateSearchEngines::~WNDUpdateSearchEngines() {
    // The socket is a child object and is deleted only after this destructor's body, so this call
    // is made while the members its handlers use still exist.
    HTTPSocket1->ClosePlix();
}

void WNDUpdateSearchEngines::SetStatus(const QString& text) {
    LBLStatus->setText(text);
}

// Only Update follows the busy state; Cancel stays usable during a request. Going busy leaves the
// bar to the caller, and going idle resets it.
void WNDUpdateSearchEngines::SetBusy(bool busy) {
    busy_ = busy;
    PushButton1->setEnabled(!busy);
    if (!busy) {
        // Nothing runs any more: the bar neither moves nor shows a part done.
        ProgressBar1->setRange(0, 100);
        ProgressBar1->setValue(0);
    }
}

void WNDUpdateSearchEngines::PushButton1_Action() {
    // The method is public, so a direct call can get here even though the button is disabled.
    if (busy_ || Parser->IsRunning()) {
        return;
    }
    SetBusy(true);
    MyContent.clear();
    // An earlier try may have used the shipped file; the flag must be reset, or a downloaded
    // document would be announced as the shipped one.
    fromShippedFile_ = false;
    ProgressBar1->setRange(0, 0);
    HTTPSocket1->ClearRequestHeaders();
    HTTPSocket1->SetRequestHeader(QStringLiteral("user-agent"), QStringLiteral("tellmoor-software-quorvane/1.0"));
    HTTPSocket1->Get(DefinitionsUrl(), QString(), TimeOutMs);
}

void WNDUpdateSearchEngines::keyPressEvent(QKeyEvent* e) {
    // Return presses Update, the cancel key Cancel.
    QPushButton* target = nullptr;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        target = PushButton1;
    } else if (e->key() == Qt::Key_Escape) {
        target = PushButton2;
    }
    if (!target) {
        Window::keyPressEvent(e);
        return;
    }
    // A disabled target still consumes the key: Return during a download does nothing and does not
    // reach the base class.
    if (target->isEnabled()) {
        target->click();
    }
}

void WNDUpdateSearchEngines::PushButton2_Action() {
    CloseWindowNow();
}

bool WNDUpdateSearchEngines::CancelClose(bool appQuitting) {
    Q_UNUSED(appQuitting);
    // True refuses the close. Timer1_Action finds closeWhenDone_ set when the merge has ended and
    // closes then. A request alone does not hold the window back.
    if (Parser->IsRunning()) {
        // The merge is let finish; the window closes right after it.
        closeWhenDone_ = true;
        PushButton2->setEnabled(false);
        return true;
    }
    return false;
}

void WNDUpdateSearchEngines::CloseWindow() {
    // Only once the window really closes: a quit another window refuses
    // leaves the download going.
    HTTPSocket1->Disconnect();
}

void WNDUpdateSearchEngines::ServerUnreachable(const QString& status) {
    // Idle comes first, so a user who declines the offer, or has no shipped file, can press Update
    // again.
    SetBusy(false);
    SetStatus(status);
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    QFile shipped(ShippedDefinitionsFile());
    if (!shipped.exists()) {
        return;
    }
    Dialogs::MessageRequest offer;
    const QString text = XMLUpdaterStrings::kXMLOfferShippedDefinitions();
    // The first blank line divides message from explanation, and split + 2 steps over its two
    // newlines.
    const qsizetype split = text.indexOf(QLatin1String("\n\n"));
    offer.message = text.left(split);
    offer.explanation = text.mid(split + 2);
    offer.icon = Dialogs::Icon::Question;
    offer.actionCaption = XMLUpdaterStrings::kXMLUseShippedDefinitions();
    offer.cancelVisible = true;
    offer.parent = this;
    // The window may have begun to close while the question was open; no merge may start then.
    if (Dialogs::ShowMessage(offer) != Dialogs::Button::Action || IsClosing()) {
        return;
    }
    if (!shipped.open(QIODevice::ReadOnly)) {
        SetStatus(XMLUpdaterStrings::kXMLDialogErrorUpdatingScripts().arg(shipped.errorString()));
        return;
    }
    // The window went idle above, so it has to be marked busy again before the merge.
    SetBusy(true);
    QStringDecoder utf8(QStringDecoder::Utf8);
    MyContent = utf8.decode(shipped.readAll());
    fromShippedFile_ = true;
    SetStatus(XMLUpdaterStrings::kXMLShippedDefinitionsUsed());
    Parser->Start();
    Timer1->start();
}

// A 200 answer keeps the window busy, since the merge follows and Timer1_Action ends the busy
// state. With another status the server was reached, so the shipped file isn't offered and only
// the status line tells of the failure.
void WNDUpdateSearchEngines::HTTPSocket1_PageReceived(int status, const QByteArray& content) {
    if (status == 200) {
        SetStatus(mLocalization::kDownloaded());
        QStringDecoder utf8(QStringDecoder::Utf8);
        MyContent = utf8.decode(content);
        // The parser starts before the timer because Timer1_Action takes a parser that isn't
        // running for a finished merge.
        Parser->Start();
        Timer1->start();
        return;
    }
    SetBusy(false);
    SetStatus(XMLUpdaterStrings::kXMLDialogErrorDownloadingScripts().arg(mServer::ReturnSocketError(status)));
}

// Called through the parser's OnRun. Success needs nothing here, as Timer1_Action reads
// Parser->Success. After a failure that handler returns without a message, so the status set here
// stays as the report in the open window.
void WNDUpdateSearchEngines::Parser_Run() {
    if (!Parser->ParseXML(MyContent)) {
        if (Parser->SyntaxFailure) {
            Dialogs::ShowFailureOver(*Parser->SyntaxFailure, this);
        }
        QApplication::beep();
        SetStatus(XMLUpdaterStrings::kXMLDialogErrorUpdatingScripts().arg(Parser->ErrorMessage));
        ProgressBar1->setRange(0, 1);
        ProgressBar1->setValue(0);
    }
}

// Reached from the timer and from Finished, so it can run again after the end was handled.
// Clearing Success makes such a second call stop before the message.
void WNDUpdateSearchEngines::Timer1_Action() {
    if (Parser->IsRunning()) {
        ProgressBar1->setRange(0, qMax(0, Parser->Maximum));
        ProgressBar1->setValue(qMax(0, Parser->progress));
        return;
    }
    Timer1->stop();
    SetBusy(false);
    const bool merged = Parser->Success;
    Parser->Success = false; // reported once
    if (merged) {
        // The time is recorded for a merge from either source, and also when the user has
        // cancelled meanwhile, because the definitions did change.
        Preferences::SetDoubleValue(QStringLiteral("ses_updated"), Clock::Now().TotalSeconds());
    }
    if (closeWhenDone_) {
        // Cancelled while the merge ran: it has ended (committed or rolled
        // back); close without further messages.
        closeWhenDone_ = false;
        CloseWindowNow();
        return;
    }
    if (!merged) {
        return;
    }
    Dialogs::MessageRequest r;
    const QString text = SuccessMessage(Parser->NewSearchEngines);
    const int split = int(text.indexOf(QLatin1String("\n\n")));
    r.message = split >= 0 ? text.left(split) : text;
    r.explanation = split >= 0 ? text.mid(split + 2) : QString();
    // For an explanation of "S", "P" and "A\nB" separated by blank lines, section from index 1
    // keeps "P" and "A\nB" and drops "S".
    if (fromShippedFile_) {
        // Where these definitions came from, said in place of the message's
        // second sentence, which would only say "updated" once more; the
        // engines added follow.
        const QString added = r.explanation.section(QStringLiteral("\n\n"), 1);
        r.explanation = XMLUpdaterStrings::kXMLShippedDefinitionsUsed();
        if (!added.isEmpty()) {
            r.explanation += QStringLiteral("\n\n") + added;
        }
    }
    r.parent = this;
    Dialogs::ShowMessage(r);
    SetStatus(mLocalization::kDone());
    CloseWindowNow();
}
