#include "prefs/TransportableValues.h"

#include "prefs/TransportManager.h"
#include "runtime/Localization.h"

#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <cmath>
#include <limits>

namespace {

using TransportManager::FirstChildText;
using TransportManager::NewTextElement;

// Why a stored colour cannot be read; the notice about damaged preferences
// names it.
//: Why preferences could not be read; %1: the colour as stored.
QV_LOCALIZED(kTooFewComponents, "TransportableValues", "The colour “%1” has fewer than three components.")

void RequireNode(const QDomNode& node, const char* className) {
    if (node.isNull()) {
        throw NilObjectException(QStringLiteral("%1: no element to read.").arg(QLatin1String(className)));
    }
}

// Integers are read as integers, so 64-bit values keep every digit. A text in
// another number form ("5.0", "1e3", as other writers might produce) is read
// through a double; anything else is a bad value.
int64_t ParseInteger(const QString& text, int64_t min, int64_t max) {
    const QString t = text.trimmed();
    bool ok = false;
    qlonglong v = t.toLongLong(&ok, 10);
    if (!ok) {
        const double d = t.toDouble(&ok);
        // -double(min) is max + 1 exactly, for 32 and 64 bits alike.
        if (!ok || !std::isfinite(d) || d < double(min) || d >= -double(min)) {
            throw BadStoredValueException(QStringLiteral("“%1” is not a whole number.").arg(text));
        }
        v = static_cast<qlonglong>(std::trunc(d));
    }
    if (v < min || v > max) {
        throw BadStoredValueException(QStringLiteral("%1 is out of range.").arg(text));
    }
    return v;
}

int ColorComponent(const QString& part) {
    const QString t = part.trimmed();
    bool ok = false;
    double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d)) {
        throw BadStoredValueException(QStringLiteral("“%1” is not a colour component.").arg(part));
    }
    // Clamped while still a double: a huge component (1e32) does not fit an int.
    return int(std::clamp(std::trunc(d), 0.0, 255.0));
}

} // namespace

// ---- string

TransportableString::TransportableString(const QDomNode& node) {
    RequireNode(node, "TransportableString");
    Value = FirstChildText(node);
}

QDomElement TransportableString::AsXMLElement() const {
    return NewTextElement(QStringLiteral("string"), Value);
}

// ---- integer

TransportableInteger::TransportableInteger(const QDomNode& node) {
    RequireNode(node, "TransportableInteger");
    if (node.hasChildNodes()) {
        Value = int32_t(ParseInteger(FirstChildText(node), std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
    }
}

QDomElement TransportableInteger::AsXMLElement() const {
    return NewTextElement(QStringLiteral("integer"), QString::number(Value));
}

// ---- int64

TransportableInt64::TransportableInt64(const QDomNode& node) {
    RequireNode(node, "TransportableInt64");
    if (node.hasChildNodes()) {
        Value = ParseInteger(FirstChildText(node), std::numeric_limits<int64_t>::min(),
                             std::numeric_limits<int64_t>::max());
    }
}

QDomElement TransportableInt64::AsXMLElement() const {
    return NewTextElement(QStringLiteral("int64"), QString::number(qlonglong(Value)));
}

// ---- double

TransportableDouble::TransportableDouble(const QDomNode& node) {
    RequireNode(node, "TransportableDouble");
    if (node.hasChildNodes()) {
        const QString text = FirstChildText(node).trimmed();
        bool ok = false;
        double d = text.toDouble(&ok);
        if (!ok) {
            // The C library's spellings of the special values.
            const QString l = text.toLower();
            if (l == QLatin1String("inf") || l == QLatin1String("+inf")) {
                d = std::numeric_limits<double>::infinity(), ok = true;
            } else if (l == QLatin1String("-inf")) {
                d = -std::numeric_limits<double>::infinity(), ok = true;
            } else if (l == QLatin1String("nan")) {
                d = std::numeric_limits<double>::quiet_NaN(), ok = true;
            }
        }
        if (!ok) {
            throw BadStoredValueException(QStringLiteral("“%1” is not a number.").arg(text));
        }
        Value = d;
    }
}

QDomElement TransportableDouble::AsXMLElement() const {
    // The shortest text that reads back as the same double; Python's float()
    // reads it too, "inf" and "nan" included.
    return NewTextElement(QStringLiteral("double"), QString::number(Value, 'g', QLocale::FloatingPointShortest));
}

// ---- boolean

TransportableBoolean::TransportableBoolean(const QDomNode& node) {
    RequireNode(node, "TransportableBoolean");
    Value = FirstChildText(node) == QLatin1String("1");
}

QDomElement TransportableBoolean::AsXMLElement() const {
    return NewTextElement(QStringLiteral("boolean"), Value ? QStringLiteral("1") : QStringLiteral("0"));
}

// ---- color

TransportableColor::TransportableColor(const QDomNode& node) {
    RequireNode(node, "TransportableColor");
    Value = QColor(0, 0, 0);
    if (!node.hasChildNodes()) {
        return;
    }
    const QStringList parts = FirstChildText(node).split(QLatin1Char(','));
    if (parts.size() < 3) {
        throw OutOfBoundsException(kTooFewComponents().arg(FirstChildText(node)));
    }
    Value = QColor(ColorComponent(parts[0]), ColorComponent(parts[1]), ColorComponent(parts[2]));
}

QDomElement TransportableColor::AsXMLElement() const {
    const QColor c = Value.toRgb();
    return NewTextElement(QStringLiteral("color"),
                          QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue()));
}

// ---- binary

TransportableBinary::TransportableBinary(const QDomNode& node) {
    RequireNode(node, "TransportableBinary");
    Value = TransportManager::DecodeBase64(FirstChildText(node));
}

QDomElement TransportableBinary::AsXMLElement() const {
    return NewTextElement(QStringLiteral("binary"), TransportManager::EncodeBase64Lines(Value));
}

// ---- file

TransportableFolderItem::TransportableFolderItem(const QString& path) {
    if (!path.isEmpty()) {
        Value = QFileInfo(path).absoluteFilePath();
    }
}

TransportableFolderItem::TransportableFolderItem(const QDomNode& node) {
    RequireNode(node, "TransportableFolderItem");
    if (!node.hasChildNodes()) {
        return;
    }
    const QString path = QString::fromUtf8(TransportManager::DecodeBase64(FirstChildText(node)));
    // A file that no longer exists is no error: the value simply has no file.
    if (!path.isEmpty() && QFileInfo(path).isAbsolute() && QFileInfo::exists(path)) {
        Value = path;
    }
}

QDomElement TransportableFolderItem::AsXMLElement() const {
    if (Value.isEmpty()) {
        return QDomElement();
    }
    return NewTextElement(QStringLiteral("file"), TransportManager::EncodeBase64Lines(Value.toUtf8()));
}
