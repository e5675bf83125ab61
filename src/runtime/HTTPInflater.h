#pragma once
// Decodes a gzip or deflate body piece by piece, so that no more of it is held
// than what is delivered. A piece of input is decoded in slices of a few
// milliseconds: a small body that unpacks to a huge one must not hold the
// event loop for the whole of it. "deflate" is read as zlib data, or as bare
// deflate data when the zlib reading fails before anything came out, however
// the body was cut into pieces before that.

#include <QByteArray>
#include <QtGlobal>
#include <zlib.h>

class HTTPInflater {
public:
    enum class Step { Consumed, Paused, Damaged };
    // A slice of decoding ends after this time or this much output, whichever
    // comes first, and the event loop gets a turn.
    static constexpr qint64 kSliceMs = 8;
    static constexpr qsizetype kSliceBytes = 512 * 1024;
    // What one step of zlib adds to the output at most.
    static constexpr qsizetype kBufferBytes = 64 * 1024;
    // The most input kept, while nothing has come out, to read it again as
    // bare deflate data.
    static constexpr qsizetype kMaxReplayBytes = 1024 * 1024;

    explicit HTTPInflater(bool deflate);
    ~HTTPInflater();
    HTTPInflater(const HTTPInflater&) = delete;
    HTTPInflater& operator=(const HTTPInflater&) = delete;

    // The next piece of input; it is kept until it has been decoded. False on
    // bytes after the end of the stream.
    bool Begin(const QByteArray& in);
    // Input given to Begin and not decoded yet.
    bool HasInput() const { return z_.avail_in > 0 && !ended_; }
    void DropInput();

    // Decodes input into out for at most one slice, bounded by limit bytes:
    // Consumed when the input is used up (or out has passed the limit, by at
    // most kBufferBytes, which the caller sees), Paused when the slice ended
    // first, Damaged on damage or on bytes after the end of the stream.
    Step Feed(QByteArray& out, qint64 limit);
    bool Ended() const { return ended_; }
    bool Started() const { return started_; }

private:
    void Init(int windowBits);

    z_stream z_{};
    QByteArray input_;
    QByteArray earlier_; // the pieces before input_, while a restart as bare deflate may come
    bool replayable_;    // "deflate" read as zlib data, and nothing has come out yet
    bool started_ = false;
    bool ended_ = false;
};
