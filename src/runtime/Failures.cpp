/*
 * Builds failures from plain text, joins them back into text, and passes them to the one receiver
 * kept in AppRegistry. HandUp falls back to Log when no receiver is installed, so a failure is
 * either received or logged, not both.
 */
#include "runtime/Failures.h"

#include "runtime/AppRegistry.h"

#include <QDebug>

namespace Failures {

namespace {
Receiver& TheReceiver() {
    return AppRegistry::Get().failureReceiver;
}
} // namespace

QString Failure::Text() const {
    if (explanation.isEmpty()) {
        return message;
    }
    return message + QStringLiteral("\n\n") + explanation;
}

Failure FromText(const QString& original, Severity severity) {
    QString text = original;
    // The pairs go first: were single carriage returns replaced before them, "a\r\nb" would become
    // "a\n\nb" and be split as if it held a blank line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Failure failure;
    failure.severity = severity;
    // Only the first blank line splits: "A\n\nB\n\nC" gives message "A" and explanation "B\n\nC".
    const qsizetype blank = text.indexOf(QStringLiteral("\n\n"));
    if (blank < 0) {
        failure.message = text;
    } else {
        failure.message = text.left(blank);
        failure.explanation = text.mid(blank + 2);
    }
    return failure;
}

void Log(const Failure& failure) {
    qWarning().noquote() << "Failure:" << failure.message << failure.explanation
                         << (failure.trail.isEmpty() ? QString()
                                                     : QStringLiteral("(") + failure.trail.join(QStringLiteral(" < ")) +
                                                           QStringLiteral(")"));
}

void HandUp(const Failure& failure) {
    if (const Receiver& r = TheReceiver()) {
        r(failure);
        return;
    }
    Log(failure);
}

void SetReceiver(Receiver receiver) {
    TheReceiver() = std::move(receiver);
}

} // namespace Failures
