#pragma once
// What several windows share and no window owns: the message box, small
// Boolean/number/text conversions, the results table's arrow pictures and
// highlight colour, the graph colours and the flags that tell whether a rank
// check runs and whether certain single-instance windows are open.
//
// The graph colours are loaded from and saved to the preferences by
// MGlobals::LoadGraphColors / SaveGraphColors, which live with the preferences.

#include "runtime/Failures.h"
#include "runtime/Picture.h"

#include <QColor>
#include <QList>
#include <QString>

class QWidget;

namespace MGlobals {

// Message texts are a short message, two carriage returns and an explanation
// (line feeds count as carriage returns).
// MsgBox shows the text before the first carriage return as the message and
// everything after the first blank line (two carriage returns) as the
// explanation, so no paragraph is lost. A text without a blank line shows what
// follows its first carriage return as the explanation, or, without any, the
// whole text again. Stop icon; a cancel button beside the action button when
// buttons > 0. Answers 6 for the action button, 7 for cancel, 0 otherwise.
// parent may be nullptr.
int MsgBox(const QString& text, int buttons = 0, QWidget* parent = nullptr);
// The plain one-button notice: the text up to the first blank line as the
// message, the rest as the explanation. Returns when the user has closed it.
void ShowNotice(const QString& text, QWidget* parent = nullptr);
// Widget-free code's form of ShowNotice: the text as a note (runtime/Failures.h),
// split as ShowNotice splits it, for the caller to answer and its sink to show.
Failures::Failure NoticeFailure(const QString& text);
// The message and explanation MsgBox shows for a text.
void SplitMessage(const QString& text, QString* message, QString* explanation);

QString BooltoString(bool value);
// True for "true" (any letter case) and "1"; false for everything else.
bool StringToBool(const QString& text);
int BoolToInt(bool value);
// True only for 1.
bool IntToBool(int value);
// The first four bytes (Latin-1) as one big-endian number ("chrp"); a shorter
// text is padded with zero bytes.
quint32 OSTypeToUInt(const QString& code);

// Loads GoToSelected, GoToNormal and DarkHighLightColor.
void LoadResources();

// The thirteen default graph colours, in order.
QList<QColor> DefaultGraphColors();

// Shared state (main thread only).
extern QList<QColor> GraphColors;
extern PicturePtr GoToSelected;
extern PicturePtr GoToNormal;
extern QColor DarkHighLightColor;
extern bool IsCheckingRanking;
extern bool HistoryWindowOpened;
extern bool NamescoutWindowVisible;
extern bool LegendWindowVisible;
extern bool ReportsWindowVisible;

} // namespace MGlobals
