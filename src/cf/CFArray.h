#pragma once
// Ordered collections. Elements cross the interface wrapped (`CFObjectPtr`, each
// holding its own count, so it outlives the array) or raw (a borrowed `CFRef`,
// valid while the array holds the element). Indices count from 0. Arrays made
// here retain what they hold and compare elements by value.
//
// Where the index of an insertion, a replacement, a removal or the start of a
// range is moved into the array (see each member), that is the rule; every other
// index outside 0 … Count − 1 raises OutOfBoundsException and changes nothing.

#include "cf/CFObject.h"

#include <cstddef>
#include <memory>
#include <vector>

class CFMutableArray;

class CFArray : public CFObject, public CFPropertyList {
public:
    using CFObject::CFObject;
    // A fixed array of the objects; a null element raises NilObjectException.
    explicit CFArray(const std::vector<CFObjectPtr>& list);
    // A fixed array of the first `count` references of the block.
    CFArray(const std::vector<CFRef>& block, std::size_t count);
    // An empty fixed array.
    CFArray();

    std::size_t Count() const;
    CFObjectPtr Value(std::size_t index) const;
    // The wrapped elements of a range; null references are left out, so the list
    // can be shorter than the range.
    std::vector<CFObjectPtr> Values(std::ptrdiff_t start, std::size_t count) const;
    CFRef RawValue(std::size_t index) const;
    // The references of a range: a count above Count becomes Count, then a
    // negative start becomes 0; the range is then cut at the array's end.
    std::vector<CFRef> RawValues(std::ptrdiff_t start, std::size_t count) const;
    std::shared_ptr<CFMutableArray> GetMutableCopy() const;
};

class CFMutableArray : public CFArray {
public:
    CFMutableArray(CFRef reference, bool retain) : CFArray(reference, retain) {}
    CFMutableArray();

    // A null object (or reference) raises CFNilObjectException.
    void Append(const CFObject* object);
    void RawAppend(CFRef reference);
    // A negative index inserts first, one past Count appends.
    void Insert(std::ptrdiff_t index, const CFObject* object);
    void RawInsert(std::ptrdiff_t index, CFRef reference);
    // A negative index replaces the first element, one at or past Count the last.
    void Value(std::ptrdiff_t index, const CFObject* object);
    void RawValue(std::ptrdiff_t index, CFRef reference);
    using CFArray::RawValue;
    using CFArray::Value;
    // Does nothing for an index outside the array.
    void Remove(std::ptrdiff_t index);
    void RemoveAll();
    void Exchange(std::size_t first, std::size_t second);

protected:
    explicit CFMutableArray(NoReference none) : CFArray(none) {}

private:
    std::size_t InsertionIndex(std::ptrdiff_t index) const;
    std::size_t ReplacementIndex(std::ptrdiff_t index, const char* method) const;
};
