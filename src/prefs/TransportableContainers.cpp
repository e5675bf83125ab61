/*
 * Implements the two containers of stored values, a list and a dictionary keyed without regard to
 * letter case. Their constructors hand child nodes to DecodeTransportableItem, which builds nested
 * containers in turn, and AsXMLElement makes the tree again from the members. The dictionary keeps
 * keys_ and values_ side by side at equal positions, with index_ leading from the folded key to
 * that position; adding or removing an entry must change all three together.
 */
#include "prefs/TransportManager.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableValues.h"
#include "runtime/Localization.h"
#include "runtime/RuntimeException.h"

using TransportManager::SameName;

// ---- array

TransportableArray::TransportableArray(const QDomNode& node) {
    if (node.isNull()) {
        return;
    }
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // A member that decodes to none still takes its place: three children with an unknown one
        // in the middle give Count 3, and 2 after saving and loading again.
        Values.append(TransportManager::DecodeTransportableItem(child));
    }
}

QDomElement TransportableArray::AsXMLElement() const {
    QDomElement e = TransportManager::NewXMLElement(QStringLiteral("array"));
    for (const TransportableItemPtr& item : Values) {
        if (!item) {
            continue;
        }
        QDomElement child = item->AsXMLElement();
        if (!child.isNull()) {
            e.appendChild(child);
        }
    }
    return e;
}

TransportableItemPtr TransportableArray::Item(int index) const {
    // None is also the answer for a member that holds none, so only Count tells where the list
    // ends.
    if (index < 0 || index >= Values.size()) {
        return nullptr;
    }
    return Values.at(index);
}

void TransportableArray::SetItem(int index, TransportableItemPtr item) {
    if (index < 0 || index >= Values.size()) {
        throw OutOfBoundsException(QStringLiteral("Index %1 is outside the array of %2.").arg(index).arg(Count()));
    }
    Values[index] = std::move(item);
}

void TransportableArray::Append(TransportableItemPtr item) {
    Values.append(std::move(item));
}

void TransportableArray::Remove(int index) {
    if (index < 0 || index >= Values.size()) {
        throw OutOfBoundsException(QStringLiteral("Index %1 is outside the array of %2.").arg(index).arg(Count()));
    }
    Values.removeAt(index);
}

bool TransportableArray::HasString(const QString& text) const {
    for (const TransportableItemPtr& item : Values) {
        if (item && item->Type() == TransportableType::String) {
            // The cast rests on Type() alone: a class that answers String must be a
            // TransportableString.
            auto* s = static_cast<const TransportableString*>(item.get());
            if (s->Value.compare(text, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
    }
    return false;
}

// ---- dictionary

namespace {
// Why a stored dictionary cannot be read; the notice about damaged
// preferences names it.
QV_LOCALIZED(kItemWithoutKey, "TransportableDictionary", "A dictionary item has no key.")

QString Fold(const QString& key) {
    return key.toCaseFolded();
}
} // namespace

TransportableDictionary::TransportableDictionary(const QDomNode& node) {
    if (node.isNull()) {
        return;
    }
    // Each child is taken for an item, so blank text between items would end in the missing key
    // exception below; Parse drops such text beforehand.
    for (QDomNode item = node.firstChild(); !item.isNull(); item = item.nextSibling()) {
        QDomNode keyNode, valueNode;
        for (QDomNode part = item.firstChild(); !part.isNull(); part = part.nextSibling()) {
            if (SameName(part.nodeName(), QStringLiteral("key"))) {
                keyNode = part;
            } else {
                // Any part not named "key" is the value, in either order; of several, the last one
                // counts.
                valueNode = part;
            }
        }
        if (keyNode.isNull()) {
            throw NilObjectException(kItemWithoutKey());
        }
        if (!keyNode.hasChildNodes()) {
            continue;
        }
        // Without a value node the key is stored holding none. A key met twice keeps its first
        // position and spelling and takes the later value.
        SetValue(TransportManager::FirstChildText(keyNode), TransportManager::DecodeTransportableItem(valueNode));
    }
}

QDomElement TransportableDictionary::AsXMLElement() const {
    QDomElement e = TransportManager::NewXMLElement(QStringLiteral("dictionary"));
    for (int i = 0; i < keys_.size(); ++i) {
        const TransportableItemPtr& value = values_.at(i);
        if (!value) {
            continue;
        }
        QDomElement valueElement = value->AsXMLElement();
        if (valueElement.isNull()) {
            continue; // a value that writes nothing (a file value without a file)
        }
        QDomElement item = TransportManager::NewXMLElement(QStringLiteral("item"));
        item.appendChild(TransportManager::NewTextElement(QStringLiteral("key"), keys_.at(i)));
        item.appendChild(valueElement);
        e.appendChild(item);
    }
    return e;
}

int TransportableDictionary::IndexOf(const QString& key) const {
    return index_.value(Fold(key), -1);
}

QString TransportableDictionary::Key(int index) const {
    return index >= 0 && index < keys_.size() ? keys_.at(index) : QString();
}

TransportableItemPtr TransportableDictionary::Value(const QString& key) const {
    const int i = IndexOf(key);
    return i < 0 ? nullptr : values_.at(i);
}

void TransportableDictionary::SetValue(const QString& key, TransportableItemPtr item) {
    const int i = IndexOf(key);
    if (i >= 0) {
        values_[i] = std::move(item);
        return;
    }
    // The size before the append is the new entry's position, so the index is filled first.
    index_.insert(Fold(key), int(keys_.size()));
    keys_.append(key);
    values_.append(std::move(item));
}

bool TransportableDictionary::HasKey(const QString& key) const {
    return IndexOf(key) >= 0;
}

TransportableItemPtr TransportableDictionary::LookUp(const QString& key, TransportableItemPtr defaultItem) const {
    const int i = IndexOf(key);
    // The default serves only a missing key; a key that holds none answers none.
    return i < 0 ? defaultItem : values_.at(i);
}

void TransportableDictionary::Remove(const QString& key) {
    const int i = IndexOf(key);
    if (i < 0) {
        return;
    }
    keys_.removeAt(i);
    values_.removeAt(i);
    index_.clear();
    // The entries behind the removed one have moved down: with three keys and the first removed,
    // position 1 becomes 0 and 2 becomes 1.
    for (int k = 0; k < keys_.size(); ++k) {
        index_.insert(Fold(keys_.at(k)), k);
    }
}
