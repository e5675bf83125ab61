// The decoder of compressed HTTP bodies on its own: a body reads the same
// however the network cuts it into pieces, bare deflate data included, and a
// body that unpacks past the cap stops within one step of it.

#include "runtime/HTTPInflater.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

QByteArray Compress(const QByteArray& data, int windowBits) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&z, uLong(data.size()))) + 64, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

struct Read {
    QByteArray out;
    bool damaged = false;
    bool ended = false;
};

// Feeds the body in pieces of `piece` bytes as the socket does, up to `cap`.
Read Inflate(bool deflate, const QByteArray& body, qsizetype piece, qint64 cap = 1 << 30) {
    HTTPInflater inflater(deflate);
    Read r;
    for (qsizetype at = 0; at < body.size() && !r.damaged && r.out.size() <= cap; at += piece) {
        if (!inflater.Begin(body.mid(at, piece))) {
            r.damaged = true;
            break;
        }
        HTTPInflater::Step step;
        do {
            QByteArray chunk;
            step = inflater.Feed(chunk, cap - r.out.size());
            r.out += chunk;
            r.damaged = step == HTTPInflater::Step::Damaged;
        } while (step == HTTPInflater::Step::Paused && r.out.size() <= cap);
    }
    r.ended = inflater.Ended();
    return r;
}

} // namespace

TEST(HTTPInflater, ABodyReadsTheSameInPiecesOfAnySize) {
    const QByteArray page = QByteArray("<html><body>") + QByteArray("<a href=\"x\">r</a>").repeated(3000) + "café";
    struct Case {
        const char* name;
        bool deflate;
        QByteArray body;
    } cases[] = {
        {"gzip", false, Compress(page, 15 + 16)},
        {"deflate as zlib data", true, Compress(page, 15)},
        // Its first bytes show it is no zlib data only once they are together.
        {"deflate sent bare", true, Compress(page, -15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(7), qsizetype(4096), c.body.size()}) {
            const Read r = Inflate(c.deflate, c.body, piece);
            EXPECT_FALSE(r.damaged) << "pieces of " << piece;
            EXPECT_TRUE(r.ended) << "pieces of " << piece;
            EXPECT_TRUE(r.out == page) << "pieces of " << piece;
        }
    }
    // Damage is damage in any pieces, bare or not.
    for (const qsizetype piece : {qsizetype(1), qsizetype(3), qsizetype(1000)}) {
        EXPECT_TRUE(Inflate(true, QByteArray(600, '\xff'), piece).damaged) << "pieces of " << piece;
        EXPECT_TRUE(Inflate(false, page, piece).damaged) << "pieces of " << piece;
    }
}

TEST(HTTPInflater, ABombStopsWithinOneStepOfTheCap) {
    const QByteArray bomb = Compress(QByteArray(8 << 20, '\0'), 15 + 16);
    for (const qint64 cap : {qint64(0), qint64(1000), qint64(3 << 20)}) {
        const Read r = Inflate(false, bomb, 997, cap);
        EXPECT_GT(r.out.size(), cap);
        EXPECT_LE(r.out.size(), cap + HTTPInflater::kBufferBytes);
        EXPECT_FALSE(r.ended);
    }
}
