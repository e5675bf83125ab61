#include "prefs/FTPAccounts.h"

#include "common/RuntimeExceptionPlus.h"
#include "prefs/Preferences.h"
#include "prefs/TransportManager.h"
#include "runtime/CredentialStore.h"

#include <QDomElement>
#include <QDomNodeList>

namespace {

QString Decode(const QString& text) {
    return QString::fromUtf8(TransportManager::DecodeBase64(text));
}

QString Encode(const QString& value) {
    return TransportManager::EncodeBase64Lines(value.toUtf8());
}

// The first child element with the name (letter case ignored), or a null node.
QDomNode Child(const QDomNode& node, const QString& name) {
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && TransportManager::SameName(child.nodeName(), name)) {
            return child;
        }
    }
    return {};
}

} // namespace

QString FTPAccountItem::PasswordKey(const QString& login, const QString& server) {
    return QStringLiteral("FTP password %1@%2").arg(login, server);
}

FTPAccountItem::FTPAccountItem(const QDomNode& node) {
    if (node.isNull()) {
        return;
    }
    try {
        const auto text = [&](const char* name) {
            return TransportManager::FirstChildText(Child(node, QString::fromLatin1(name)));
        };
        directory = Decode(text("directory"));
        login = Decode(text("login"));
        Name = Decode(text("name"));
        server = Decode(text("server"));
        bool ok = false;
        secure = text("secure").trimmed().toInt(&ok) == 1 && ok;
        const QString pass = text("pass");
        if (!pass.trimmed().isEmpty()) {
            // An older file kept the password here: it moves into the store.
            password = Decode(pass);
            passwordFromFile_ = true;
            StorePassword();
        } else if (!server.isEmpty() || !login.isEmpty()) {
            password = QString::fromUtf8(Preferences::SecretValue(PasswordKey(login, server), {}));
        }
    } catch (RuntimeException& e) {
        RuntimeExceptionPlus::Cascade(e, QStringLiteral("FTPAccountItem.Constructor"));
    }
}

void FTPAccountItem::StorePassword() const {
    if (server.isEmpty() && login.isEmpty()) {
        return;
    }
    Preferences::SetSecretValue(PasswordKey(login, server), password.toUtf8());
}

QDomElement FTPAccountItem::AsXMLElement() const {
    try {
        // A password read from an old file stays there only while the store
        // cannot keep it.
        const bool keepInFile = passwordFromFile_ && !CredentialStore::Available();
        QDomElement item = TransportManager::NewXMLElement(QStringLiteral("AccountItem"));
        item.appendChild(TransportManager::NewTextElement(QStringLiteral("directory"), Encode(directory)));
        item.appendChild(TransportManager::NewTextElement(QStringLiteral("login"), Encode(login)));
        item.appendChild(TransportManager::NewTextElement(QStringLiteral("name"), Encode(Name)));
        item.appendChild(
            TransportManager::NewTextElement(QStringLiteral("pass"), keepInFile ? Encode(password) : QString()));
        item.appendChild(TransportManager::NewTextElement(QStringLiteral("secure"),
                                                          secure ? QStringLiteral("1") : QStringLiteral("0")));
        item.appendChild(TransportManager::NewTextElement(QStringLiteral("server"), Encode(server)));
        return item;
    } catch (RuntimeException& e) {
        RuntimeExceptionPlus::Cascade(e, QStringLiteral("FTPAccountItem.AsXMLElement"));
    }
}

FTPAccounts::FTPAccounts(const QDomNode& node) {
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        AccountItems.append(std::make_shared<FTPAccountItem>(child));
    }
}

FTPAccountItemPtr FTPAccounts::Item(int index) const {
    return index >= 0 && index < AccountItems.size() ? AccountItems.at(index) : nullptr;
}

QDomElement FTPAccounts::AsXMLElement() const {
    QDomElement list = TransportManager::NewXMLElement(QStringLiteral("Accounts"));
    for (const FTPAccountItemPtr& item : AccountItems) {
        if (item) {
            list.appendChild(item->AsXMLElement());
        }
    }
    return list;
}

void FTPAccounts::RegisterDecoder() {
    TransportManager::RegisterDecoder(QStringLiteral("Accounts"), [](const QDomNode& node) -> TransportableItemPtr {
        return std::make_shared<FTPAccounts>(node);
    });
    TransportManager::RegisterDecoder(QStringLiteral("AccountItem"), [](const QDomNode& node) -> TransportableItemPtr {
        return std::make_shared<FTPAccountItem>(node);
    });
}

std::optional<FTPServerAddress> ParseFTPServer(const QString& text, int defaultPort) {
    const QString typed = text.trimmed();
    QString host = typed;
    QString port;
    bool hasPort = false;
    if (typed.startsWith(QLatin1Char('['))) {
        const qsizetype close = typed.indexOf(QLatin1Char(']'));
        if (close < 0) {
            return std::nullopt;
        }
        host = typed.mid(1, close - 1);
        const QString rest = typed.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':'))) {
                return std::nullopt;
            }
            port = rest.mid(1);
            hasPort = true;
        }
    } else if (typed.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = typed.indexOf(QLatin1Char(':'));
        host = typed.left(colon);
        port = typed.mid(colon + 1);
        hasPort = true;
    }
    host = host.trimmed();
    if (host.isEmpty()) {
        return std::nullopt;
    }
    FTPServerAddress address{host, defaultPort};
    if (hasPort) {
        port = port.trimmed();
        bool ok = false;
        const int number = port.toInt(&ok);
        // Digits only: toInt would also take a sign.
        if (!ok || port.isEmpty() || !port.front().isDigit() || number < 1 || number > 65535) {
            return std::nullopt;
        }
        address.port = number;
    }
    return address;
}
