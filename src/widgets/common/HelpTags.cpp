#include "widgets/common/HelpTags.h"

#include <QPoint>
#include <QTextDocument>
#include <QToolTip>

namespace HelpTags {

void ShowTag(int x, int y, const QString& text) {
    // Tool tips take text that looks like markup as rich text; the texts shown
    // here come from list contents and must show as they are.
    QString shown = text;
    if (Qt::mightBeRichText(text)) {
        shown = QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
    }
    QToolTip::showText(QPoint(x, y), shown);
}

void HideTag() {
    QToolTip::hideText();
}

} // namespace HelpTags
