#pragma once
// The one-operation interface through which a window, a socket or a worker
// reports back to whoever started it ("rank-check-done", "Cancel",
// "Uncompressed", "Error"). Receivers compare the message without regard to case
// and answer false to a message they do not know.

#include <QString>
#include <QVariant>

class messenger {
public:
    virtual ~messenger() = default;
    virtual bool SendMessage(const QString& message, const QVariant& value) = 0;

    static bool Is(const QString& message, const char* name) {
        return message.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    }
};
