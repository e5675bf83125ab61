#pragma once
// XML property lists: the "plist" documents written by other desktop software
// and by Python's plistlib (dictionaries, arrays, strings, data, dates, integers,
// reals and booleans). Reading gives a new value-model reference owned by the
// caller (see CFCore.h); dictionaries and arrays read are fixed and hold their
// elements with the standard callbacks (retain, release, value equality, hash).
//
// Outside input is bounded: nesting deeper than kMaxDepth, entity expansion,
// binary property lists ("bplist00…") and anything that is not a well-formed
// plist are refused with the reason; nothing is half-read. Writing refuses
// values a plist cannot hold (URLs, bundles, null, non-text dictionary keys,
// characters XML 1.0 forbids) the same way.

#include "cf/CFCore.h"
#include "runtime/Result.h"

#include <QByteArray>
#include <QString>

namespace PropertyList {

inline constexpr int kMaxDepth = 512;

// The value of the document (a new reference the caller releases), or why it
// was refused.
Result<CFCore::CFRef> ReadXML(const QByteArray& document);
// The XML document of a value (the plist 1.0 form), or why it was refused.
Result<QByteArray> WriteXML(CFCore::CFRef value);

} // namespace PropertyList
