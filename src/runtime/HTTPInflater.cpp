/*
 * Unpacks a compressed body with zlib while its pieces are still arriving. Begin takes one piece
 * and points the zlib stream into it; Feed is then called until it answers something other than
 * Paused, and the next Begin replaces the piece. Until the first output byte, a stream opened as
 * zlib data also keeps its earlier pieces, so that Feed can start over with them as bare deflate
 * data.
 */
#include "runtime/HTTPInflater.h"

#include <QElapsedTimer>

HTTPInflater::HTTPInflater(bool deflate) : replayable_(deflate) {
    // zlib takes 15 as a zlib wrapper with a 32 KB window, 15 + 16 as a gzip wrapper, and the -15
    // used in Feed as no wrapper at all.
    Init(deflate ? 15 : 15 + 16);
}

HTTPInflater::~HTTPInflater() {
    inflateEnd(&z_);
}

bool HTTPInflater::Begin(const QByteArray& in) {
    if (in.isEmpty()) {
        return true;
    }
    if (ended_) {
        return false;
    }
    // The stream points into these bytes without owning them, so the member must hold them until
    // Feed has used them up.
    input_ = in;
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input_.constData()));
    z_.avail_in = uInt(input_.size());
    return true;
}

void HTTPInflater::DropInput() {
    z_.avail_in = 0;
    input_.clear();
}

HTTPInflater::Step HTTPInflater::Feed(QByteArray& out, qint64 limit) {
    QElapsedTimer slice;
    slice.start();
    char buffer[kBufferBytes];
    out.reserve(kSliceBytes + qsizetype(sizeof buffer));
    while (z_.avail_in > 0 && !ended_) {
        if (slice.elapsed() >= kSliceMs || out.size() >= kSliceBytes) {
            return Step::Paused;
        }
        z_.next_out = reinterpret_cast<Bytef*>(buffer);
        z_.avail_out = sizeof buffer;
        int rc = inflate(&z_, Z_NO_FLUSH);
        if (rc == Z_DATA_ERROR && replayable_) {
            // "deflate" is meant as zlib data; some servers send it bare. The
            // whole body so far is read again, earlier pieces included.
            inflateEnd(&z_);
            Init(-15);
            replayable_ = false;
            input_.prepend(earlier_);
            earlier_.clear();
            z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input_.constData()));
            z_.avail_in = uInt(input_.size());
            continue;
        }
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
            DropInput();
            return Step::Damaged;
        }
        started_ = true;
        const qsizetype produced = qsizetype(sizeof buffer - z_.avail_out);
        if (produced > 0 && replayable_) {
            replayable_ = false;
            earlier_.clear();
        }
        out.append(buffer, produced);
        if (out.size() > limit) {
            return Step::Consumed; // the caller sees it is over
        }
        if (rc == Z_STREAM_END) {
            ended_ = true;
        } else if (rc == Z_BUF_ERROR && produced == 0) {
            // zlib could neither read nor write here, so another round would change nothing.
            break;
        }
    }
    const bool trailing = ended_ && z_.avail_in > 0;
    if (replayable_ && !trailing) {
        // Kept for a restart as bare deflate data, up to a limit.
        if (earlier_.size() + input_.size() <= kMaxReplayBytes) {
            earlier_ += input_;
        } else {
            replayable_ = false;
            earlier_.clear();
        }
    }
    DropInput();
    return trailing ? Step::Damaged : Step::Consumed;
}

void HTTPInflater::Init(int windowBits) {
    z_ = z_stream{};
    inflateInit2(&z_, windowBits);
}
