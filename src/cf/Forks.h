#pragma once
// Resource forks and alias records of file references.
//
// A file's resource fork is the extended attribute ForkStore keeps
// ("user.com.apple.ResourceFork"). `FSRef::OpenResFork` opens it and hands back
// a `ForkRef` that owns the open fork: reads take bytes from a given offset,
// writes go to the mark (where the last read or write ended), and the fork is
// closed when the `ForkRef` goes. A fork opened for writing on a file that has
// none starts empty.
//
// An `AliasData` holds an alias record: our own opaque bytes naming the target by
// identity, absolute path and (for a relative alias) its path from a starting
// point. `Resolve` finds the target again, by identity at its old path, else
// through the starting point, else at its old path alone; the record is brought
// up to date when the target was found elsewhere. Records read from outside are
// checked before use; a damaged one resolves to nothing with kParamErr.
//
// Fork and alias members never raise except where stated; they report through
// their result and LastError (codes in cf/FSRef.h). Main thread only.

#include "cf/FSRef.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace CarbonFileSystem {
// The name of the resource fork ("RESOURCE_FORK").
QString GetResForkName();
int LastError();
} // namespace CarbonFileSystem

class ForkRef {
public:
    // Adopts an open fork by its reference number (0: none).
    explicit ForkRef(int forkRefNum);
    ForkRef(const ForkRef&) = delete;
    ForkRef& operator=(const ForkRef&) = delete;
    ~ForkRef();

    int GetRefNum() const { return pForkRefNum; }
    // The fork's logical size, or none with the reason in LastError.
    std::optional<std::int64_t> GetSize();
    int LastError() const { return pLastError; }
    // Reads into `buffer` (up to its size) from `offset`; the number of bytes
    // read, 0 at or past the end, -1 on failure.
    std::int64_t ReadData(std::uint64_t offset, QByteArray& buffer);
    // Writes the whole buffer at the mark; the result code.
    int WriteData(const QByteArray& buffer);
    // Closes the fork (also when the object goes); later calls do nothing.
    void Destructor();

    // How many forks are open (tests).
    static int OpenForks();

private:
    int pForkRefNum;
    int pLastError = 0;
};

class AliasData {
public:
    // An alias of `target`, relative to `startingPoint` when one is given;
    // NilObjectException for a target without a record or when no record could
    // be made.
    AliasData(const FSRef& target, const FSRef* startingPoint);
    // Adopts record bytes (such as GetData gave); they are checked on Resolve.
    explicit AliasData(const QByteArray& data);

    bool HasRecord() const { return pAliasHandle.has_value(); }
    int LastError() const { return pLastError; }
    // The target, or none with the reason in LastError; `changed` tells whether
    // the record was brought up to date (left as it was on failure).
    std::unique_ptr<FSRef> Resolve(bool& changed);
    std::unique_ptr<FSRef> Resolve(const FSRef* startingPoint, bool& changed);
    // The record's bytes; NilObjectException without a record.
    QByteArray GetData() const;

    // The record; public, as callers may replace it.
    std::optional<QByteArray> pAliasHandle;

    // Largest record accepted (paths are bounded by the system anyway).
    static constexpr int kMaxRecordSize = 64 * 1024;

private:
    std::unique_ptr<FSRef> ResolveFrom(const FSRefRecord* start, bool& changed);
    int pLastError = 0;
};
