/*
 * Holds the state that windows share and turns one message text into the two parts a dialog shows.
 * Each split first brings the line ends to carriage returns, looks for the break, then gives line
 * feeds to the dialog. MsgBox goes through SplitMessage, while ShowNotice and NoticeFailure share
 * SplitNotice, so a notice reads the same by either route. The pictures and the highlight colour
 * hold only their initial values until LoadResources has run.
 */
#include "common/MGlobals.h"

#include "runtime/SystemColors.h"

#include "common/Resources.h"
#include "runtime/Dialogs.h"

#include <QGuiApplication>
#include <QPalette>

namespace MGlobals {

// Starts empty; DefaultGraphColors returns a new list and does not fill this one.
QList<QColor> GraphColors;
PicturePtr GoToSelected;
PicturePtr GoToNormal;
QColor DarkHighLightColor = QColor(0, 0, 0);
bool IsCheckingRanking = false;
bool HistoryWindowOpened = false;
bool NamescoutWindowVisible = false;
bool LegendWindowVisible = false;
bool ReportsWindowVisible = false;

namespace {
const QString kCR = QStringLiteral("\r");
const QString kBlankLine = QStringLiteral("\r\r");

// Carriage returns are the program's line ends; the dialogs show line feeds.
QString ForDisplay(const QString& text) {
    QString t = text;
    return t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Texts joined with line feeds (or CR LF) split like texts joined with
// carriage returns.
QString WithCarriageReturns(const QString& text) {
    // The pair goes first: replacing single line feeds first would turn each CR LF into two
    // carriage returns, which the splits take for a blank line.
    QString t = text;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
}
} // namespace

void SplitMessage(const QString& original, QString* message, QString* explanation) {
    const QString text = WithCarriageReturns(original);
    const qsizetype firstCR = text.indexOf(kCR);
    if (firstCR < 0) {
        *message = text;
        *explanation = text;
        return;
    }
    *message = text.left(firstCR);
    // "Delete?\r\rGone." breaks at 7, so the explanation starts at 9, past both returns; "A\rB"
    // has no blank line and gives "B".
    const qsizetype blank = text.indexOf(kBlankLine);
    *explanation = ForDisplay(blank >= 0 ? text.mid(blank + kBlankLine.size()) : text.mid(firstCR + 1));
}

int MsgBox(const QString& text, int buttons, QWidget* parent) {
    Dialogs::MessageRequest request;
    SplitMessage(text, &request.message, &request.explanation);
    request.icon = Dialogs::Icon::Stop;
    request.cancelVisible = buttons > 0;
    request.parent = parent;
    switch (Dialogs::ShowMessage(request)) {
    case Dialogs::Button::Action:
        return 6;
    case Dialogs::Button::Cancel:
        return 7;
    default:
        return 0;
    }
}

namespace {
// A notice's message is the text up to the first blank line, its explanation the rest.
void SplitNotice(const QString& original, QString* message, QString* explanation) {
    const QString text = WithCarriageReturns(original);
    // Unlike SplitMessage, a single line end does not divide the text: "A\nB\n\nC" gives the
    // message "A\nB" and the explanation "C". Without a blank line the explanation stays empty
    // instead of repeating the message.
    const qsizetype blank = text.indexOf(kBlankLine);
    *message = ForDisplay(blank >= 0 ? text.left(blank) : text);
    *explanation = blank >= 0 ? ForDisplay(text.mid(blank + kBlankLine.size())) : QString();
}
} // namespace

Failures::Failure NoticeFailure(const QString& text) {
    Failures::Failure failure;
    SplitNotice(text, &failure.message, &failure.explanation);
    failure.severity = Failures::Severity::Note;
    return failure;
}

void ShowNotice(const QString& original, QWidget* parent) {
    Dialogs::MessageRequest request;
    SplitNotice(original, &request.message, &request.explanation);
    request.icon = Dialogs::Icon::Note;
    request.parent = parent;
    Dialogs::ShowMessage(request);
}

QString BooltoString(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool StringToBool(const QString& text) {
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

int BoolToInt(bool value) {
    return value ? 1 : 0;
}

// Not the C++ conversion: 2 and -1 give false.
bool IntToBool(int value) {
    return value == 1;
}

quint32 OSTypeToUInt(const QString& code) {
    const QByteArray bytes = code.toLatin1();
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        // "chrp" gives 0x63687270 and "ab" gives 0x61620000. The cast keeps a byte above 0x7F from
        // being sign-extended where char is signed, which would overwrite the bytes already
        // shifted in.
        value = (value << 8) | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u);
    }
    return value;
}

void LoadResources() {
    GoToSelected = Resources::GetPNGPicture(QStringLiteral("goto-selected.png"));
    GoToNormal = Resources::GetPNGPicture(QStringLiteral("goto-normal.png"));
    // The system's colour for a selection in a focused list.
    DarkHighLightColor = SystemColors::SelectedBackground();
}

QList<QColor> DefaultGraphColors() {
    return {QColor(64, 113, 172), QColor(141, 185, 220), QColor(1, 43, 103),   QColor(75, 154, 211), QColor(0, 7, 15),
            QColor(1, 75, 148),   QColor(103, 18, 112),  QColor(103, 18, 112), QColor(87, 166, 38),  QColor(214, 0, 25),
            QColor(244, 135, 13), QColor(242, 203, 0),   QColor(76, 0, 85)};
}

} // namespace MGlobals
