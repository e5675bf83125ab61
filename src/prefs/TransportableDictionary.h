#pragma once
// Stored items under text keys (element "dictionary", type code 6). Keys are
// compared without regard to letter case and keep the spelling they were first
// stored with; they are written in the order they were first stored. A key may
// be present without a value (none): it counts and answers HasKey, but Value
// gives none and writing leaves it out.

#include "prefs/TransportableItem.h"

#include <QHash>
#include <QList>
#include <QString>

class TransportableDictionary : public TransportableItem {
public:
    TransportableDictionary() = default;
    // Reads a "dictionary" element of "item" elements, each a "key" and one
    // value element in either order. An item without a "key" raises
    // NilObjectException; an empty key is skipped; a later item under the same
    // key replaces an earlier one.
    explicit TransportableDictionary(const QDomNode& node);

    int Type() const override { return TransportableType::Dictionary; }
    QDomElement AsXMLElement() const override;

    int Count() const { return int(keys_.size()); }
    // The key at position 0 … Count() - 1 ("" outside).
    QString Key(int index) const;
    // The item under the key; none when absent or without a value.
    TransportableItemPtr Value(const QString& key) const;
    // Stores the item (which may be none) under the key, replacing what was there.
    void SetValue(const QString& key, TransportableItemPtr item);
    bool HasKey(const QString& key) const;
    // The item under the key when the key is present (none when it holds no
    // value), else the default.
    TransportableItemPtr LookUp(const QString& key, TransportableItemPtr defaultItem) const;
    // Takes the key out altogether.
    void Remove(const QString& key);

private:
    int IndexOf(const QString& key) const;
    QList<QString> keys_;
    QList<TransportableItemPtr> values_;
    QHash<QString, int> index_; // folded key → position
};

using TransportableDictionaryPtr = std::shared_ptr<TransportableDictionary>;
