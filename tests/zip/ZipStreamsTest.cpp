// The stream classes, header records, extra fields and the file-system item.

#include "FileSizeLimit.h"
#include "TestSupport.h"
#include "ZipTestSupport.h"
#include "runtime/RuntimeException.h"
#include "runtime/Thread.h"
#include "zip/SeqStreams.h"
#include "zip/UnixFolderItem.h"
#include "zip/ZipArchiveData.h"
#include "zip/ZipBinaryStream.h"
#include "zip/ZipConfig.h"
#include "zip/ZipExtraField.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace ziptest;

// Linux's /dev/full opens normally but refuses written data with "no space left", so Open has to
// succeed here and the failure may only show later.
TEST(ZipStreams, FileWriterDetectsAFullDisk) {
    for (bool preallocate : {false, true}) {
        SCOPED_TRACE(preallocate);
        FileWriter w(QStringLiteral("/dev/full"));
        ASSERT_TRUE(w.Open());
        if (preallocate) {
            w.PreAllocate(600);
        }
        const bool wrote = w.Write(QByteArray(600, 'x'));
        // Buffering may delay the error until Flush or Close, so the test asks only that one of
        // the three stages reports it. The && chain stops at the first stage that does.
        EXPECT_FALSE(wrote && w.Flush() && w.Close());
        int32_t code = 0;
        QString text;
        w.GetErrorDescription(code, text);
        EXPECT_EQ(code, -1);
        EXPECT_EQ(text, QStringLiteral("open or write error"));
        EXPECT_FALSE(w.Close() && code == 0);
    }
}

TEST(ZipStreams, FileWriterLengths) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out"));
    // The old content is longer than anything written below, so stale bytes would show up in the
    // comparison after the writer closes.
    WriteFile(path, QByteArray(5000, 'o'));
    {
        FileWriter w(path);
        ASSERT_TRUE(w.Open());
        w.PreAllocate(1000);
        ASSERT_TRUE(w.Write(QByteArray(600, 'a')));
        // The file already has its preallocated 1000 bytes although only 600 were written; by the
        // time the writer has closed, the unused 400 must be gone again.
        EXPECT_EQ(QFileInfo(path).size(), 1000);
        EXPECT_TRUE(w.Flush());
        EXPECT_TRUE(w.Close());
    }
    EXPECT_EQ(ReadFile(path), QByteArray(600, 'a'));
    {
        FileWriter w(dir.filePath(QStringLiteral("new")));
        ASSERT_TRUE(w.Open());
        EXPECT_TRUE(w.Write("12345"));
        EXPECT_TRUE(w.Skip(10));
        EXPECT_TRUE(w.Write("67890"));
        EXPECT_TRUE(w.Write(QByteArray()));
        EXPECT_TRUE(w.Close());
    }
    const QByteArray gap = ReadFile(dir.filePath(QStringLiteral("new")));
    // 5 bytes, a gap of 10 and 5 more make 20. The empty write succeeds and adds nothing. What
    // fills the gap is left unchecked.
    EXPECT_EQ(gap.size(), 20);
    EXPECT_TRUE(gap.startsWith("12345") && gap.endsWith("67890"));
    // A writer that was never opened may be closed, but writing to it is misuse and throws. A path
    // that cannot be created is an ordinary failure, which Open answers with false.
    FileWriter never(path);
    EXPECT_TRUE(never.Close());
    EXPECT_THROW(never.Write("x"), RuntimeException);
    FileWriter nowhere(dir.filePath(QStringLiteral("no/such/folder/f")));
    EXPECT_FALSE(nowhere.Open());
}

TEST(ZipStreams, Readers) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in"));
    WriteFile(path, "0123456789");
    FileReader r(path);
    // An unopened reader claims to be at its end, so a loop on IsEOF finishes at once, while a
    // direct Read throws.
    EXPECT_TRUE(r.IsEOF());
    EXPECT_THROW(r.Read(1), RuntimeException);
    ASSERT_TRUE(r.Open());
    EXPECT_EQ(r.Read(3), QByteArray("012"));
    EXPECT_TRUE(r.Open()) << "a second open keeps the position";
    EXPECT_EQ(r.Read(3), QByteArray("345"));
    // Two reads of 3 and a skip of 4 use up exactly the 10 bytes. Going further fails or yields
    // nothing, yet is not recorded as an error.
    EXPECT_TRUE(r.Skip(4));
    EXPECT_TRUE(r.IsEOF());
    EXPECT_FALSE(r.Skip(1));
    EXPECT_FALSE(r.HadError());
    EXPECT_EQ(r.Read(5), QByteArray());
    r.Close();
    // Closing twice has to be harmless.
    r.Close();

    FileReader missing(dir.filePath(QStringLiteral("nope")));
    EXPECT_FALSE(missing.Open());
    int32_t code = 0;
    QString text;
    missing.GetErrorDescription(code, text);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(text, QStringLiteral("open or read error"));
    missing.ClearError();
    missing.GetErrorDescription(code, text);
    EXPECT_EQ(code, 0);

    StringReader s("0123456789");
    ASSERT_TRUE(s.Open());
    // A skip that is too long fails without moving: the full skip of 10 afterwards still starts at
    // 0.
    EXPECT_FALSE(s.Skip(11));
    EXPECT_TRUE(s.Skip(10));
    EXPECT_TRUE(s.IsEOF());
    // The braces matter: with parentheses this line would declare a function instead of a reader.
    StringReader e{QByteArray()};
    ASSERT_TRUE(e.Open());
    EXPECT_EQ(e.Read(4), QByteArray());
    EXPECT_TRUE(e.IsEOF());

    StringWriter w;
    EXPECT_THROW(w.Write("x"), RuntimeException);
    ASSERT_TRUE(w.Open());
    w.Write("ab");
    w.Skip(4);
    w.Write("cd");
    w.Close();
    EXPECT_EQ(w.WrittenData().size(), 8);
    EXPECT_TRUE(w.WrittenData().startsWith("ab") && w.WrittenData().endsWith("cd"));
    // Opening the writer again drops the earlier 8 bytes. The preallocated size is no limit
    // either, since 200000 bytes go in after asking for 100.
    w.Open();
    w.PreAllocate(100);
    w.Write(QByteArray(200000, 'q'));
    w.Close();
    EXPECT_EQ(w.WrittenData(), QByteArray(200000, 'q'));

    // The reader delivers the link's own text, 7 bytes, and never follows it, so the target need
    // not exist.
    ASSERT_EQ(::symlink("../x/yz", dir.filePath(QStringLiteral("link")).toUtf8().constData()), 0);
    SymlinkReader l(dir.filePath(QStringLiteral("link")));
    EXPECT_TRUE(l.IsEOF());
    ASSERT_TRUE(l.Open());
    // One byte more than the text holds: the skip fails and consumes nothing, as the full read
    // after it proves.
    EXPECT_FALSE(l.Skip(8));
    EXPECT_EQ(l.Read(100), QByteArray("../x/yz"));
    EXPECT_TRUE(l.IsEOF());
    SymlinkReader notALink(path);
    EXPECT_FALSE(notALink.Open());
    EXPECT_TRUE(notALink.HadError());
}

TEST(ZipStreams, CrcAndGzipFramingAgreeWithPython) {
    QByteArray data;
    for (int i = 0; i < 100000; ++i) {
        data.append(char((i * 31 + i / 7) & 0xFF));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data"));
    WriteFile(path, data);
    // The checksum is computed in two pieces, the first result being passed in as the start value
    // of the second call. It must equal zlib's checksum of the whole file.
    const uint32_t crc = ZipCrc::Crc32(data.left(40000), ZipCrc::Crc32(QByteArray()));
    const uint32_t whole = ZipCrc::Crc32(data.mid(40000), crc);
    EXPECT_EQ(
        QByteArray::number(whole),
        Py(QStringLiteral("import sys,zlib; print(zlib.crc32(open(sys.argv[1],'rb').read()))"), {path}).trimmed());

    // A member's raw deflate data in a window of a larger stream, framed as a gzip
    // member by the reader, must be a gzip file Python reads back.
    const QByteArray deflated =
        Py(QStringLiteral("import sys,zlib\nc=zlib.compressobj(6,zlib.DEFLATED,-15)\n"
                          "sys.stdout.buffer.write(c.compress(open(sys.argv[1],'rb').read())+c.flush())"),
           {path});
    // HEAD and TAIL surround the window. The reader starts at the stream's current position, 4,
    // and has to stop after the deflated size, or TAIL would end up in the gzip data.
    MemoryBinaryStream archive(QByteArray("HEAD") + deflated + QByteArray("TAIL"));
    archive.SetPosition(4);
    // The explicit length is needed because the literal contains zero bytes; without it the array
    // would end after the first three.
    const QByteArray prefix("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x07", 10);
    // The suffix is gzip's trailer: the CRC and the length of the uncompressed data, each as 4
    // little-endian bytes, which accounts for the 8 in the sum below.
    ZipBinaryStreamReader reader(&archive, deflated.size(), prefix,
                                 ZipFormat::LE32(whole) + ZipFormat::LE32(uint32_t(data.size())));
    EXPECT_EQ(reader.Remaining(), 10 + deflated.size() + 8);
    QByteArray gz;
    // Steps of 777 bytes need not line up with the seams between prefix, data and suffix, so a
    // single read may have to join two parts.
    while (!reader.IsEOF()) {
        gz += reader.Read(777);
    }
    EXPECT_EQ(reader.Read(1), QByteArray());
    EXPECT_EQ(reader.LastError(), -39);
    const QString gzPath = dir.filePath(QStringLiteral("data.gz"));
    WriteFile(gzPath, gz);
    EXPECT_EQ(
        Py(QStringLiteral("import sys,gzip; print(gzip.open(sys.argv[1]).read() == open(sys.argv[2],'rb').read())"),
           {gzPath, path})
            .trimmed(),
        QByteArray("True"));
}

TEST(ZipStreams, BoundedWindowAndWriterDropping) {
    MemoryBinaryStream s(QByteArray(60, 'w'));
    ZipBinaryStreamReader r(&s, 100, QByteArray(10, 'p'), QByteArray(8, 's'));
    // The reader promises 10 + 100 + 8 = 118 bytes from the declared window, although the stream
    // holds only 60. The read then returns 10 + 60 + 8 = 78, with the suffix directly after the
    // short data, nothing remaining and no error.
    EXPECT_EQ(r.Remaining(), 118);
    QByteArray all = r.Read(1000);
    EXPECT_EQ(all, QByteArray(10, 'p') + QByteArray(60, 'w') + QByteArray(8, 's'));
    EXPECT_EQ(r.Remaining(), 0);
    EXPECT_EQ(r.LastError(), 0);

    MemoryBinaryStream out;
    // The writer discards the first 10 bytes it is given, across calls. "abcd" uses up 4 of them
    // and "efghij" the other 6, so "klmn" is the first data to reach the stream. BytesWritten
    // counts those 4 only, while the CRC covers all 14.
    ZipBinaryStreamWriter w(&out, 10);
    w.EnableCRCCalculation();
    w.Write("abcd");
    EXPECT_EQ(out.Length(), 0);
    w.Write("efghijklmn");
    EXPECT_EQ(out.Data(), QByteArray("klmn"));
    EXPECT_EQ(w.BytesWritten(), 4);
    EXPECT_EQ(w.CRC(), ZipCrc::Crc32(QByteArray("abcdefghijklmn")));
    ZipBinaryStreamWriter z(&out, 2);
    // Dropping leading bytes is not supported on this path: a writer with a drop count refuses
    // with an exception, and one with a count of 0 accepts the same two bytes.
    EXPECT_THROW(z.WriteFromZLib("\x78\xDA", 2), UnsupportedFormatException);
    ZipBinaryStreamWriter ok(&out, 0);
    EXPECT_TRUE(ok.WriteFromZLib("\x78\xDA", 2));
}

TEST(ZipStreams, HeaderRecords) {
    const QByteArray local("PK\x03\x04\x14\x00\x08\x00\x08\x00\x01\x02\x03\x04\xAA\xBB\xCC\xDD\x10\x00\x00\x00"
                           "\x20\x00\x00\x00\x05\x00\x00\x00",
                           30);
    // The records are packed as on disk: their fields are read by value, never
    // bound to a reference (a misaligned one).
    ZipConfig::ShortFileHeader h;
    // The flag selects little-endian reading.
    h.SetStringValue(true, local);
    // The unary plus yields a temporary copy of the packed field, which the macro can then bind
    // to. The CRC bytes AA BB CC DD come out as 0xDDCCBBAA.
    EXPECT_EQ(+h.signature, 0x04034b50u);
    EXPECT_EQ(+h.crc32, 0xDDCCBBAAu);
    EXPECT_EQ(+h.fileNameLength, 5);
    ZipConfig::ShortFileHeader big;
    big.SetStringValue(false, local);
    // Read as big-endian, the bytes 50 4B 03 04 keep their order in the number. Swapping the
    // fields and writing little-endian must restore the original 30 bytes.
    EXPECT_EQ(+big.signature, 0x504b0304u);
    EXPECT_EQ(big.EndianSwap().StringValue(true), local);

    ZipConfig::LongFileHeader c;
    c.signature = 0x02014b50;
    c.versionMadeBy = 0x0314;
    c.crc32 = 0x11223344;
    c.localHeaderOffset = 0x01020304;
    const QByteArray le = c.StringValue(true);
    // 0x0314 is stored low byte first, as 14 03, right behind the 4-byte signature.
    EXPECT_EQ(le.left(6), QByteArray("PK\x01\x02\x14\x03", 6));
    // In a central directory record the local header offset sits at byte 42 and the CRC at byte
    // 16. Get32 reads little-endian, so the CRC written big-endian, 11 22 33 44, comes back
    // reversed. Writing in either order must leave the record's own field alone.
    EXPECT_EQ(ZipFormat::Get32(le, 42), 0x01020304u);
    EXPECT_EQ(ZipFormat::Get32(c.StringValue(false), 16), 0x44332211u);
    EXPECT_EQ(+c.crc32, 0x11223344u);
    ZipConfig::LongFileHeader twice = c;
    twice.EndianSwap().EndianSwap();
    EXPECT_EQ(twice.StringValue(true), le);
}

TEST(ZipStreams, ExtraFields) {
    using ZipFormat::LE16;
    using ZipFormat::LE32;
    // Each block is a 2-byte id, a 2-byte data size and the data, all little-endian. The two times
    // here are access, then modification.
    const QByteArray unix1 = LE16(0x5855) + LE16(8) + LE32(1000) + LE32(2000);
    const QByteArray other = LE16(0x7777) + LE16(2) + "zz";
    const QByteArray shortZipIt = ZipExtraField::ZipItBlock("TEXT", "ttxt", QByteArray());
    const QByteArray longZipIt = ZipExtraField::ZipItBlock("APPL", "MINE", "Mac name");
    struct Case {
        const char* what;
        QByteArray bytes;
        bool unixOnly, unixTimes, zipIt;
        const char* type;
        const char* name;
    };
    // The rows fix the parsing rules. Unix times count only when their block stands alone, and an
    // access time of 0 means no times even though the block is recognised. A block of size 0 ends
    // the search, hiding the ZipIt block behind it. In the overlong name, the data size of 13 is
    // right (4 + 1 + 8), but the name claims 200 bytes where 8 are left, so the block is rejected.
    const Case cases[] = {
        {"lone unix block", unix1, true, true, false, "", ""},
        {"unix block then another", unix1 + other, false, false, false, "", ""},
        {"unix block with access 0", LE16(0x5855) + LE16(8) + LE32(0) + LE32(5), true, false, false, "", ""},
        {"short ZipIt", shortZipIt, false, false, true, "TEXT", ""},
        {"long ZipIt after another", other + longZipIt, false, false, true, "APPL", "Mac name"},
        {"two ZipIt blocks, later wins", shortZipIt + longZipIt, false, false, true, "APPL", "Mac name"},
        {"zero-size block first", LE16(0x1111) + LE16(0) + longZipIt, false, false, false, "", ""},
        {"name length past the end", LE16(0x2605) + LE16(13) + "ZPIT" + char(200) + "abcdefgh", false, false, false, "",
         ""},
        {"empty", QByteArray(), false, false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZipExtraField f(c.bytes);
        EXPECT_EQ(f.AsData(), c.bytes);
        EXPECT_EQ(f.IsUnixType1Only(), c.unixOnly);
        int32_t a = 0, m = 0;
        EXPECT_EQ(f.GetUnixTimes(a, m), c.unixTimes);
        QByteArray type, creator;
        QString name;
        EXPECT_EQ(f.GetTypeCreatorName(type, creator, name), c.zipIt);
        if (c.zipIt) {
            EXPECT_EQ(type, QByteArray(c.type));
            EXPECT_EQ(name, QString::fromLatin1(c.name));
        }
        EXPECT_FALSE(f.IsLocked());
        f.Lock();
        EXPECT_TRUE(f.IsLocked());
    }
}

TEST(ZipStreams, SharedStateNames) {
    ZipArchiveData d;
    EXPECT_EQ(d.EntryCount(), 0);
    EXPECT_EQ(ZipArchiveData::cleanName(QStringLiteral("a/b\\c")), QStringLiteral("a-b-c"));
    // Positions count from 1, leaving 0 free for "not found": the last match starts at index 4 and
    // is reported as 5.
    EXPECT_EQ(ZipArchiveData::lastInStr("/._a/._b", "/._"), 5);
    EXPECT_EQ(ZipArchiveData::lastInStr("abc", "/._"), 0);
    // 0100644 is 0x81A4; shifted left it becomes 0x81A40000, whose top bit makes a signed 32-bit
    // value negative. The right shift must therefore fill with zeros, or -1 would stay -1 instead
    // of giving 65535.
    EXPECT_LT(ZipArchiveData::shiftLeft16(0100644), 0);
    EXPECT_EQ(ZipArchiveData::shiftRight16(ZipArchiveData::shiftLeft16(0100644)), 0100644);
    EXPECT_EQ(ZipArchiveData::shiftRight16(-1), 65535);
    d.setArchiveEncoding(TextEncoding::CP437);
    EXPECT_EQ(d.encodeForZip(QStringLiteral(u"é")), QByteArray("\x82"));
    EXPECT_EQ(d.decodeFromZip("\x82"), QStringLiteral(u"é"));
}

TEST(ZipStreams, UnixFolderItem) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("f"));
    WriteFile(file, "data");
    ::chmod(file.toUtf8().constData(), 0640);
    UnixFolderItem item(file);
    EXPECT_FALSE(item.IsSymlink());
    EXPECT_EQ(item.UnixPermissions(), 0640);
    // The mask keeps the file type bits: 0x8000 is a regular file, 0xA000 further down a symbolic
    // link.
    EXPECT_EQ(item.UnixStatMode() & 0xF000, 0x8000);
    // The mode carries the regular-file type bits as well. Only the permission part, 07755 with
    // the setuid, setgid and sticky bits, is applied.
    item.SetUnixPermissions(0107755);
    EXPECT_EQ(item.LastErrorCode(), 0);
    EXPECT_EQ(item.UnixPermissions(), 07755);

    UnixFolderItem link(dir.filePath(QStringLiteral("l")));
    EXPECT_FALSE(link.Exists());
    link.CreateSymlink(QStringLiteral("../lib/x"));
    EXPECT_EQ(link.LastErrorCode(), 0);
    EXPECT_TRUE(link.IsSymlink());
    EXPECT_EQ(link.UnixStatMode() & 0xF000, 0xA000);
    // An existing link is not replaced; the system's error code is kept for the caller.
    link.CreateSymlink(QStringLiteral("again"));
    EXPECT_EQ(link.LastErrorCode(), EEXIST);
    link.Delete();
    EXPECT_FALSE(link.Exists());

    // Different spellings of one path are the same item, but another letter case is not. Two null
    // pointers count as equal, one alone does not.
    UnixFolderItem same(dir.filePath(QStringLiteral("./f")));
    UnixFolderItem upper(dir.filePath(QStringLiteral("F")));
    EXPECT_TRUE(UnixFolderItem::SameFolderItem(&item, &same));
    EXPECT_FALSE(UnixFolderItem::SameFolderItem(&item, &upper)) << "letter case counts";
    EXPECT_TRUE(UnixFolderItem::SameFolderItem(nullptr, nullptr));
    EXPECT_FALSE(UnixFolderItem::SameFolderItem(&item, nullptr));
}

TEST(ZipStreams, FileWriterReportsAFullFileInBothWritingModes) {
    // A file size limit stands in for a full disk: writes past it fail with EFBIG.
    QTemporaryDir dir;
    for (bool fiber : {false, true}) {
        SCOPED_TRACE(fiber ? "helper thread" : "direct");
        const QString path = dir.filePath(fiber ? QStringLiteral("f") : QStringLiteral("d"));
        // Each start value is the opposite of what the checks at the end want from the body, apart
        // from wrote, which collects failures, so a body that never ran cannot pass.
        bool opened = false, wrote = true, closed = true, fits = false;
        auto body = [&] {
            FileWriter w(path);
            opened = w.Open();
            w.PreAllocate(2 << 20);
            for (int i = 0; i < 64; ++i) {
                // Write stands before the && so that every block is still attempted after a
                // failure; the other order would skip the rest. 64 blocks of 64 KB make 4 MB.
                wrote = w.Write(QByteArray(64 * 1024, char('a' + i % 26))) && wrote;
            }
            closed = w.Close();
            // The limit applies to each file separately, so a 2 MB file still has to succeed after
            // the large one failed.
            FileWriter small(path + QStringLiteral(".ok"));
            small.Open();
            small.PreAllocate(2 << 20);
            small.Write(QByteArray(2 << 20, 'x'));
            fits = small.Close() && ReadFile(path + QStringLiteral(".ok")) == QByteArray(2 << 20, 'x');
        };
        // Held in an optional so the limit can be lifted before the results are checked.
        std::optional<qvtest::FileSizeLimit> full(std::in_place, 3 << 20);
        ASSERT_TRUE(full->Holds());
        if (fiber) {
            Thread t;
            bool done = false;
            t.OnRun = [&] {
                body();
                done = true;
            };
            t.Start();
            // The body works on these locals by reference, so the test must wait for it before
            // they go out of scope.
            EXPECT_TRUE(qvtest::WaitUntil([&] { return done; }));
        } else {
            body();
        }
        full.reset();
        EXPECT_TRUE(opened);
        EXPECT_FALSE(wrote && closed) << "4 MB into a 3 MB limit must fail";
        // Close has to report the failure itself, even if a write already did.
        EXPECT_FALSE(closed);
        EXPECT_TRUE(fits);
    }
}
