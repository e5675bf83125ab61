/*
 * Announces a newer version and decides whether this copy can install it. The constructor leaves
 * placeholders in the label texts; Open fills in what is known about the running program, and
 * NewVersion adds the announced version and stores the addresses and the source.
 * PBGetUpdate_Action uses those stored values, so NewVersion has to come before the click. It
 * checks the download folder, the program's folder and the Trash before it hands over to
 * WNDDownloadUpdate, and a failed check ends in OfferProductPage.
 */
#include "ui/update/WNDCheckNew.h"

#include "common/Launcher.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "runtime/Localization.h"
#include "ui/update/WNDDownloadUpdate.h"
#include "update/CheckVersionStrings.h"
#include "update/UpdateInstaller.h"
#include "widgets/controls/cAppIcon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <unistd.h>

namespace {
QV_LOCALIZED(kThereIsNoTrashTo, "WNDCheckNew", "There is no Trash to put the old copy in.")

QV_LOCALIZED(kOpenProductPage, "WNDCheckNew", "Open Product Page")
//: Message of the update window; %1: the program's name.
QV_LOCALIZED(kCannotUpdateItself, "WNDCheckNew", "This copy of %1 cannot update itself.")
//: Explanation of the update message; %1: why the program cannot update itself (a sentence).
QV_LOCALIZED(kUpdateThroughPackageManager, "WNDCheckNew",
             "%1\n\nPlease update it through your package manager, or download the new version from the "
             "product page.")

QString ReplaceFirst(QString text, const QString& placeholder, const QString& value) {
    // Only the first occurrence changes, and a text without the placeholder comes back as it was,
    // so callers need not check for it.
    const qsizetype at = text.indexOf(placeholder);
    if (at >= 0) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

// access asks the system about the real user's write permission; encodeName turns the path into
// the bytes the system call expects. An empty path or one that isn't a folder counts as not
// writable.
bool Writable(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(folder).isDir() && ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}
} // namespace

WNDCheckNew* WNDCheckNew::Get() {
    return SingleInstance<WNDCheckNew>::Get();
}

WNDCheckNew* WNDCheckNew::Peek() {
    return SingleInstance<WNDCheckNew>::Peek();
}

QString WNDCheckNew::ApplicationName() {
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Quorvane") : name;
}

QString WNDCheckNew::DownloadFolder() {
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                               .filePath(QStringLiteral("Quorvane"));
    // mkpath also succeeds when the folder exists. A symbolic link is refused before the
    // permissions are set, as they would otherwise be applied to the folder it points to.
    if (!QDir().mkpath(folder) || QFileInfo(folder).isSymLink()) {
        return {};
    }
    // Owner-only access (0700) is set at each call, so a folder that existed with wider
    // permissions is narrowed too.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return Writable(folder) ? folder : QString();
}

QString WNDCheckNew::TrashFolder() {
    const QString trash =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Trash"));
    // The desktop Trash keeps the items in "files" and the record of each in "info", so both must
    // exist and be writable for the Trash to count.
    if (!QDir().mkpath(trash + QStringLiteral("/files")) || !QDir().mkpath(trash + QStringLiteral("/info"))) {
        return {};
    }
    return Writable(trash + QStringLiteral("/files")) && Writable(trash + QStringLiteral("/info")) ? trash : QString();
}

WNDCheckNew::WNDCheckNew() {
    SetTitle(CheckVersionStrings::kSoftwareUpdate());
    AccessibleDialog = true;
    SetSize(563, 350);
    MinWidth = 563;
    MinHeight = 350;
    ApplySizeLimits();

    Canvas1 = new cAppIcon(Content());
    StaticText1 = new QLabel(CheckVersionStrings::kNewVersionAvailable(), Content());
    StaticText1->setTextFormat(Qt::PlainText);
    QFont bold = StaticText1->font();
    bold.setBold(true);
    StaticText1->setFont(bold);
    TxtINfo = new QLabel(CheckVersionStrings::kWhichVersion(), Content());
    TxtINfo->setTextFormat(Qt::PlainText);
    TxtINfo->setWordWrap(true);
    TxtINfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = TxtINfo->font();
    small.setPointSize(11);
    TxtINfo->setFont(small);
    s1 = new QLabel(CheckVersionStrings::kReleaseNotes(), Content());
    s1->setTextFormat(Qt::PlainText);
    // TxtINfo already holds its own copy of the font, so making it bold now affects only the
    // heading s1.
    small.setBold(true);
    s1->setFont(small);
    EditField1 = new QPlainTextEdit(Content());
    s1->setBuddy(EditField1);
    EditField1->setReadOnly(true);
    EditField1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    EditField1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PBSkipThisVersion = new QPushButton(CheckVersionStrings::kSkipThisVersion(), Content());
    PBRemindMeLater = new QPushButton(CheckVersionStrings::kRemindMeLater(), Content());
    PBGetUpdate = new QPushButton(CheckVersionStrings::kInstallUpdate(), Content());
    PBGetUpdate->setDefault(true);
    PBGetUpdate->setAutoDefault(true);

    Place(Canvas1, 20, 14, 64, 64, LockLeft | LockTop);
    Place(StaticText1, 105, 14, 373, 18, LockLeft | LockTop | LockRight);
    Place(TxtINfo, 105, 41, 438, 32, LockLeft | LockTop | LockRight);
    Place(s1, 105, 78, 270, 20, LockLeft | LockTop);
    // Locked on four sides, the notes field takes up the space when the window grows, while the
    // buttons keep to the bottom edge. Its right edge, 105 + 438 = 543, leaves a margin of 20 in
    // the starting width of 563.
    Place(EditField1, 105, 100, 438, 195, LockLeft | LockTop | LockRight | LockBottom);
    Place(PBSkipThisVersion, 105, 309, 141, 20, LockLeft | LockBottom);
    Place(PBRemindMeLater, 278, 310, 135, 20, LockRight | LockBottom);
    Place(PBGetUpdate, 425, 310, 118, 20, LockRight | LockBottom);

    connect(PBGetUpdate, &QPushButton::clicked, this, [this] { PBGetUpdate_Action(); });
    connect(PBRemindMeLater, &QPushButton::clicked, this, [this] { PBRemindMeLater_Action(); });
    connect(PBSkipThisVersion, &QPushButton::clicked, this, [this] { PBSkipThisVersion_Action(); });
    AddMenuHandler(QStringLiteral("FileClose"), [this] {
        CloseWindowNow();
        return true;
    });
}

void WNDCheckNew::Open() {
    // The placement puts it over the window in front, as every window.
    StaticText1->setText(ReplaceFirst(StaticText1->text(), QStringLiteral("%1"), ApplicationName()));
    // TxtINfo has two placeholders: %2, the running version, is filled here, and %1 is left for
    // NewVersion.
    TxtINfo->setText(ReplaceFirst(TxtINfo->text(), QStringLiteral("%2"), QCoreApplication::applicationVersion()));
}

void WNDCheckNew::NewVersion(const QString& version, const QString& releaseNotes, const QString& productPage,
                             const QString& downloadUrl, const UpdateSource& source) {
    pNewVersion = version;
    source_ = source;
    // Name and version go in as one value: "Quorvane" and 2.1 become "Quorvane 2.1".
    TxtINfo->setText(
        ReplaceFirst(TxtINfo->text(), QStringLiteral("%1"), ApplicationName() + QLatin1Char(' ') + version));
    EditField1->setPlainText(releaseNotes);
    pDownloadURL = downloadUrl;
    pMoreInfo = productPage;
}

// The announcement stays open whichever button is chosen, so the user can still skip the version
// or be reminded later.
void WNDCheckNew::OfferProductPage(const QString& why) {
    Dialogs::MessageRequest r;
    r.icon = Dialogs::Icon::Caution;
    r.message = kCannotUpdateItself().arg(ApplicationName());
    r.explanation = kUpdateThroughPackageManager().arg(why);
    r.actionCaption = kOpenProductPage();
    r.cancelVisible = true;
    if (Dialogs::ShowMessage(r) == Dialogs::Button::Action) {
        Launcher::OpenURL(pMoreInfo);
    }
}

void WNDCheckNew::PBGetUpdate_Action() {
    // Without a download address there is nothing to install, so the product page opens at once,
    // with no question, and the window closes.
    if (pDownloadURL.isEmpty()) {
        Launcher::OpenURL(pMoreInfo);
        CloseWindowNow();
        return;
    }
    if (DownloadFolder().isEmpty()) {
        OfferProductPage(CheckVersionStrings::kNoDownloadFolder());
        return;
    }
    // CheckPrefix answers the reason why the folder can't be updated, or an empty string when
    // there is none; the reason becomes the explanation shown.
    if (const QString why = UpdateInstaller::CheckPrefix(source_.prefix); !why.isEmpty()) {
        OfferProductPage(why);
        return;
    }
    // The old copy goes to the Trash, so a missing Trash is found out before anything is
    // downloaded.
    if (TrashFolder().isEmpty()) {
        OfferProductPage(kThereIsNoTrashTo());
        return;
    }
    WNDDownloadUpdate::Get()->GetFile(pDownloadURL, pMoreInfo, pNewVersion, source_);
    CloseWindowNow();
}

void WNDCheckNew::PBRemindMeLater_Action() {
    CloseWindowNow();
}

void WNDCheckNew::PBSkipThisVersion_Action() {
    // The key contains the exact version, and OnOpenVersionCheck reads the same key. Skipping 2.1
    // therefore leaves 2.2 to be announced as usual.
    Preferences::SetBooleanValue(QStringLiteral("SkipVersion-") + pNewVersion, true);
    CloseWindowNow();
}
