/*
 * Builds the About box once and lays it out anew each time it is shown. The constructor creates
 * the controls and fixes the label texts, and it measures the title font into titleExtra_, which
 * later placements add to their top edge. Show stores the caller's choice and runs SetupWindow,
 * which fills or hides the credits, moves the rights notice and sets the final height. The credits
 * pass through CreditsMarkup and are inserted with one style per character, so text and styles
 * must stay equally long.
 */
#include "ui/windows/AboutWindow.h"

#include "common/CreditsMarkup.h"
#include "runtime/Localization.h"
#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/controls/cAppIcon.h"

#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

namespace {
//: Line of the About window; %1: the version number.
QV_LOCALIZED(kVersion, "AboutWindow", "Version %1")
//: What a screen reader calls the About box, whose title bar is empty; %1: the application's name.
QV_LOCALIZED(kAboutName, "AboutWindow", "About %1")
//: Two lines of the About window; %1: the current year.
QV_LOCALIZED(kRightsNotice, "AboutWindow", "Copyright \u00A9 %1 Tellmoor.\nAll rights reserved.")

// Carriage returns are the program's line ends; the labels break at "\n".
QString ForLabel(QString text) {
    // The pair is replaced first; otherwise "\r\n" would end up as two line breaks. "a\r\nb\rc"
    // becomes "a\nb\nc", one character shorter.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QLabel* MakeLabel(QWidget* parent, bool small) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette palette = label->palette();
    // The text is black whatever the system palette says.
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    if (small) {
        QFont font = label->font();
        font.setPixelSize(11);
        label->setFont(font);
    }
    return label;
}
} // namespace

AboutWindow* AboutWindow::Get() {
    return SingleInstance<AboutWindow>::Instance();
}

bool AboutWindow::Exists() {
    return SingleInstance<AboutWindow>::Exists();
}

QString AboutWindow::RightsNotice(int year) {
    return kRightsNotice().arg(year);
}

AboutWindow::AboutWindow() : Window(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint) {
    SetTitle(QString());
    // Its title bar is empty; the box shows the application's name.
    setAccessibleName(kAboutName().arg(QCoreApplication::applicationName()));
    MinimizeButton = false;
    ZoomIcon = false;
    // A provisional height: SetupWindow replaces it before the box is shown, but the centring
    // below still counts with 379.
    SetFixedHeight(379);

    EditAppCredits = new SpellCheckEditField(Content());
    EditAppCredits->setAcceptRichText(false);
    EditAppCredits->setLineWrapMode(QTextEdit::WidgetWidth);
    EditAppCredits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EditAppCredits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Place(EditAppCredits, 0, 132, 284, 136);
    EditAppCredits->hide();

    AppIconCanvas = new cAppIcon(Content());
    AppIconCanvas->setFocusPolicy(Qt::NoFocus);
    Place(AppIconCanvas, 110, 8, 64, 64);

    StatAppName = MakeLabel(Content(), false);
    QFont bold = StatAppName->font();
    bold.setBold(true);
    bold.setPointSize(14);
    StatAppName->setFont(bold);
    // A title font 22 pixels high gives 6, which moves the version line from 112 to 118. A font of
    // 16 pixels or less gives 0, so nothing ever moves up.
    titleExtra_ = std::max(0, StatAppName->fontMetrics().height() - 16);
    Place(StatAppName, 20, 86, 244, 16 + titleExtra_);
    StatAppVersion = MakeLabel(Content(), true);
    Place(StatAppVersion, 20, 112 + titleExtra_, 244, 15);
    // Placed a second time because titleExtra_ was not known when the field was created.
    Place(EditAppCredits, 0, 132 + titleExtra_, 284, 136);
    StatAppCopyright = MakeLabel(Content(), true);
    StatAppCopyright->setWordWrap(true);
    Place(StatAppCopyright, 20, 280, 244, 26);

    // Fixed at creation.
    StatAppName->setText(QCoreApplication::applicationName());
    StatAppVersion->setText(kVersion().arg(QCoreApplication::applicationVersion()));
    StatAppCopyright->setText(ForLabel(RightsNotice(QDate::currentDate().year())));

    AddMenuHandler(QStringLiteral("FileClose"), [this] {
        CloseWindowNow();
        return false;
    });
    // Centred on the main screen at its layout size.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QPoint centre = screen->availableGeometry().center();
        // With the screen's centre at 960, 540 the box goes to 818, 351. The shorter final heights
        // keep this top edge, so the box ends up somewhat above the middle.
        SetPosition(centre.x() - kWidth / 2, centre.y() - 379 / 2);
    }
}

// Least and greatest size are moved together, so the user cannot resize the box while SetupWindow
// still can.
void AboutWindow::SetFixedHeight(int height) {
    SetSize(kWidth, height);
    MinWidth = MaxWidth = kWidth;
    MinHeight = MaxHeight = height;
    ApplySizeLimits();
}

void AboutWindow::Show(bool useCredits) {
    UseCredits = useCredits;
    // Laid out before it is shown, so a new box does not change size before the user's eyes. On an
    // open box the same call switches between the two layouts.
    SetupWindow();
    ShowWindow();
    raise();
    activateWindow();
}

void AboutWindow::SetupWindow() {
    if (UseCredits) {
        // Filled again on each showing with credits, which also brings the text back to its top.
        SetCreditsFieldText(AboutWinConstants::kAppCredits(), true);
        Place(StatAppCopyright, 20, 280 + titleExtra_, 244, 26);
        EditAppCredits->show();
        SetFixedHeight(kHeightWithCredits + titleExtra_);
    } else {
        EditAppCredits->hide();
        // The notice takes the place of the hidden credits, at the 132 where they would begin.
        Place(StatAppCopyright, 20, 132 + titleExtra_, 244, 26);
        SetFixedHeight(kHeightWithoutCredits + titleExtra_);
    }
}

void AboutWindow::SetCreditsFieldText(const QString& text, bool parse) {
    EditAppCredits->clear();
    QTextCursor cursor(EditAppCredits->document());
    const QFont font = EditAppCredits->font();
    CreditsMarkup::Style base;
    base.size = qRound(font.pointSizeF());
    // Unparsed text gets the base style once for each character, the same shape the loops below
    // expect from the parser.
    const CreditsMarkup::Result r = parse
                                        ? CreditsMarkup::Parse(text, base)
                                        : CreditsMarkup::Result{text, QVector<CreditsMarkup::Style>(text.size(), base)};
    const QString shown = ForLabel(r.text);
    // "\r\n" became one character: keep the styles in step with the text.
    QVector<CreditsMarkup::Style> styles;
    styles.reserve(shown.size());
    // Repeats on the styles what ForLabel did to the text. For "a\r\nb" the style of "\r" is
    // skipped and three styles remain for three characters; a lone "\r" keeps its style, since it
    // became a "\n" of its own.
    for (int i = 0; i < r.text.size(); ++i) {
        if (r.text.at(i) == QLatin1Char('\r') && i + 1 < r.text.size() && r.text.at(i + 1) == QLatin1Char('\n')) {
            continue;
        }
        styles << r.style.at(i);
    }
    // Inserted character by character so that each carries its own format. styles.at(i) relies on
    // both lists having the same length.
    for (int i = 0; i < shown.size(); ++i) {
        QTextCharFormat format;
        const CreditsMarkup::Style& s = styles.at(i);
        format.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(s.italic);
        // A size of 0 (a tag without a usable value) leaves the field's size.
        format.setFontPointSize(s.size > 0 ? s.size : font.pointSizeF());
        cursor.insertText(QString(shown.at(i)), format);
    }
    EditAppCredits->verticalScrollBar()->setValue(0);
    // A new cursor stands at the start of the document; handing it to the field puts the caret
    // there and drops any selection.
    QTextCursor start(EditAppCredits->document());
    EditAppCredits->setTextCursor(start);
}
