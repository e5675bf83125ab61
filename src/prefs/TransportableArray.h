#pragma once
// An ordered list of stored items (element "array", type code 5). Members may
// be none: a member the decoder did not know reads as none and is left out
// when the array is written again. Indexes start at 0.

#include "prefs/TransportableItem.h"

#include <QList>
#include <QString>

class TransportableArray : public TransportableItem {
public:
    TransportableArray() = default;
    // Reads an "array" element, decoding every child node in order; a null
    // node gives an empty array.
    explicit TransportableArray(const QDomNode& node);

    int Type() const override { return TransportableType::Array; }
    QDomElement AsXMLElement() const override;

    // The member at index, or none when the index is outside the list.
    TransportableItemPtr Item(int index) const;
    // Replaces the member at index; OutOfBoundsException outside the list.
    void SetItem(int index, TransportableItemPtr item);
    void Append(TransportableItemPtr item);
    int Count() const { return int(Values.size()); }
    // Removes the member at index; OutOfBoundsException outside the list.
    void Remove(int index);
    // Whether a text member equals the text, ignoring letter case.
    bool HasString(const QString& text) const;

private:
    QList<TransportableItemPtr> Values;
};

using TransportableArrayPtr = std::shared_ptr<TransportableArray>;
