// A compressed HTTP body: the first byte picks gzip or deflate and the cap on
// the decoded size, the second the size of the pieces the body arrives in (as
// the network hands them over), the rest is the body. Fed piece by piece as
// the socket feeds it, the output never passes the cap by more than one step
// of zlib, and it ends the same (the same bytes, damaged or not, ended or
// not) as the body fed in one piece.

#include "runtime/HTTPInflater.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Outcome {
    QByteArray out;
    bool damaged = false;
    bool overCap = false;
    bool ended = false;
    bool started = false;
};

Outcome Inflate(bool deflate, qint64 cap, const QByteArray& body, qsizetype piece) {
    HTTPInflater inflater(deflate);
    Outcome o;
    QByteArray chunk; // one buffer for every slice, as the socket keeps it
    for (qsizetype at = 0; at < body.size() && !o.damaged && !o.overCap; at += piece) {
        if (!inflater.Begin(body.mid(at, piece))) {
            o.damaged = true; // bytes after the end of the stream
            break;
        }
        for (;;) {
            chunk.resize(0);
            const HTTPInflater::Step step = inflater.Feed(chunk, cap - o.out.size());
            if (chunk.size() > HTTPInflater::kSliceBytes + HTTPInflater::kBufferBytes) {
                std::abort(); // a slice larger than a slice
            }
            o.out += chunk;
            if (o.out.size() > cap + HTTPInflater::kBufferBytes) {
                std::abort(); // the cap passed by more than one step
            }
            if (step == HTTPInflater::Step::Damaged) {
                o.damaged = true;
                break;
            }
            if (o.out.size() > cap) {
                o.overCap = true;
                break;
            }
            if (step == HTTPInflater::Step::Consumed) {
                break;
            }
        }
    }
    o.ended = inflater.Ended();
    o.started = inflater.Started();
    if (o.overCap) {
        o.out.truncate(cap); // where the socket stops; the overshoot depends on the steps
    }
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const bool deflate = data[0] & 1;
    const qint64 cap = qint64(data[0] >> 1) * 8192;
    const qsizetype piece = 1 + data[1];
    const QByteArray body(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const Outcome inPieces = Inflate(deflate, cap, body, piece);
    const Outcome whole = Inflate(deflate, cap, body, std::max<qsizetype>(1, body.size()));
    // A body over the cap and a damaged one both fail the answer (which of
    // the two is told may depend on where the pieces end).
    const bool failed = inPieces.overCap || inPieces.damaged;
    if (failed != (whole.overCap || whole.damaged)) {
        std::abort(); // one way it fails, the other not
    }
    if ((!failed || (inPieces.overCap && whole.overCap)) && inPieces.out != whole.out) {
        std::abort(); // other bytes
    }
    if (!failed && (inPieces.ended != whole.ended || inPieces.started != whole.started)) {
        std::abort(); // cut short one way, whole the other
    }
    return 0;
}
