#pragma once
// Every setting and every stored object is a tree of typed values that write
// themselves as XML elements and are rebuilt from them (see TransportManager).
//
// Values are shared objects: a container keeps the very object it is given and
// a getter hands out the very object it holds, so a change to a held value is
// seen by every holder. Readers test Type() before they treat an item as a
// given class; the stored objects (FilterDetails, report templates, FTP
// accounts) all answer 0 and are told apart by their class.

#include <QDomElement>
#include <QDomNode>
#include <memory>

class TransportableItem {
public:
    virtual ~TransportableItem() = default;
    // The type code (TransportableType).
    virtual int Type() const = 0;
    // A new element, made by TransportManager's node factories, or a null
    // element for a value that writes nothing (a file value without a file).
    virtual QDomElement AsXMLElement() const = 0;
};

using TransportableItemPtr = std::shared_ptr<TransportableItem>;

namespace TransportableType {
inline constexpr int StoredObject = 0;
inline constexpr int Integer = 2;
inline constexpr int Double = 3;
inline constexpr int Boolean = 4;
inline constexpr int Array = 5;
inline constexpr int Dictionary = 6;
inline constexpr int Color = 7;
inline constexpr int FolderItem = 8;
inline constexpr int Binary = 9;
inline constexpr int String = 10;
inline constexpr int Int64 = 11;
} // namespace TransportableType
