#pragma once
// How a window reports a result to the window that opened it: the opener
// implements ReceiveMessage and is handed to the window it opens.

#include <QString>
#include <QVariant>

class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    virtual QVariant ReceiveMessage(const QString& name, const QVariant& value) = 0;
};
