// Archives we write, read back by Info-ZIP, bsdtar and Python's zipfile; editing,
// compaction, limits and full disks.

#include "TestSupport.h"
#include "ZipTestSupport.h"
#include "runtime/ForkStore.h"
#include "runtime/RuntimeException.h"
#include "zip/SeqStreams.h"
#include "zip/ZipArchive.h"
#include "zip/ZipBinaryStream.h"
#include "zip/ZipConfig.h"
#include "zip/ZipProgressNotifier.h"
#include "zip/ZipSeqOutputStream.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ziptest;

namespace {

// Python's verdict on an archive: testzip(), then name, size and sha1 per entry.
const char* const kPyList =
    "import sys,zipfile,hashlib\n"
    "z=zipfile.ZipFile(sys.argv[1])\n"
    "print('testzip', z.testzip())\n"
    "for i in z.infolist():\n"
    "    print(i.filename, i.file_size, hashlib.sha1(z.read(i)).hexdigest(), oct(i.external_attr>>16),"
    " i.flag_bits & 0x808, i.create_system)\n";

// Each test gets a new fixture object, and so its own empty temporary folder. QTemporaryDir
// deletes the folder with the fixture, so tests can reuse file names without seeing each other's
// files.
class ZipWrite : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString P(const QString& rel) { return dir.filePath(rel); }
    // `unzip -t` unpacks every entry and checks its CRC. A failed check does not end the test, so
    // the more detailed comparisons that follow still run and report.
    void UnzipTestPasses(const QString& archive) {
        QByteArray out, err;
        EXPECT_EQ(Tool(QStringLiteral("unzip"), {QStringLiteral("-t"), archive}, &out, &err), 0)
            << out.toStdString() << err.toStdString();
    }
};

// Lower-case hex, the same form as Python's hexdigest(), so the result can be pasted straight into
// an expected listing line.
QByteArray Sha1(const QByteArray& b) {
    return QCryptographicHash::hash(b, QCryptographicHash::Sha1).toHex();
}

} // namespace

TEST_F(ZipWrite, TreeWithLinksUtf8NamesAndCommentReadsBackEverywhere) {
    QDir(dir.path()).mkpath(QStringLiteral(u"src/sub/ünï"));
    QByteArray text;
    // Compressible but not constant text: the number is 0, then 919 (7919 % 1000), then 838, and
    // so on.
    for (int i = 0; i < 3000; ++i) {
        text += "line " + QByteArray::number(i * 7919 % 1000) + " of a report\n";
    }
    WriteFile(P(QStringLiteral("src/report.txt")), text);
    WriteFile(P(QStringLiteral("src/empty")), QByteArray());
    WriteFile(P(QStringLiteral(u"src/sub/ünï/café.bin")), QByteArray(70000, '\x01') + QByteArray(500, '\xfe'));
    // The modes set below are explicit, so the listing can pin them whatever umask the tests run
    // under.
    WriteFile(P(QStringLiteral("src/sub/.hidden")), "h");
    ::chmod(P(QStringLiteral("src/report.txt")).toUtf8().constData(), 0640);
    ::chmod(P(QStringLiteral("src/empty")).toUtf8().constData(), 0755);
    // The target is relative and 10 characters long. The listing check further down counts on that
    // length.
    ASSERT_EQ(::symlink("report.txt", P(QStringLiteral("src/link")).toUtf8().constData()), 0);

    const QString archive = P(QStringLiteral("out.zip"));
    {
        // The inner scope destroys the archive object before outside tools read the file. Close()
        // is still asserted on its own, because a destructor could not report a failure.
        ZipArchive a;
        ASSERT_TRUE(a.Open(archive, true));
        ASSERT_TRUE(a.AddFolderContents(P(QStringLiteral("src")), QStringLiteral("top"), 0,
                                        ZipArchive::MacAliasHandling::AliasAsFile, true));
        ASSERT_TRUE(a.SetComment("archive comment"));
        ASSERT_TRUE(a.Close()) << a.ErrorMessage().toStdString();
    }
    UnzipTestPasses(archive);
    // The comparison is order-sensitive: a folder's entry comes before its contents. "top" is only
    // a name prefix here and gets no entry of its own.
    EXPECT_EQ(ZipinfoNames(archive),
              (QStringList{QStringLiteral("top/empty"), QStringLiteral("top/link"), QStringLiteral("top/report.txt"),
                           QStringLiteral("top/sub/"), QStringLiteral("top/sub/.hidden"),
                           QStringLiteral(u"top/sub/ünï/"), QStringLiteral(u"top/sub/ünï/café.bin")}));
    const QString listing = QString::fromUtf8(Py(QString::fromLatin1(kPyList), {archive}));
    EXPECT_TRUE(listing.startsWith(QStringLiteral("testzip None\n"))) << listing.toStdString();
    // Mode 0o100640 is the regular-file type plus the 0640 set above. Of the two flag bits masked
    // by 0x808, 2048 means that only the UTF-8 name bit is set and bit 3, the data descriptor, is
    // clear. The final 3 is the Unix creator code.
    EXPECT_TRUE(listing.contains(
        QStringLiteral("top/report.txt %1 %2 0o100640 2048 3").arg(text.size()).arg(QString::fromLatin1(Sha1(text)))))
        << listing.toStdString();
    // The hash is SHA-1 of zero bytes, so it serves for the empty file and for the folder entry
    // below.
    EXPECT_TRUE(listing.contains(QStringLiteral("top/empty 0 da39a3ee5e6b4b0d3255bfef95601890afd80709 0o100755")));
    // A link is stored as an entry whose data is the target path: 10 bytes of "report.txt", with
    // the symlink type in mode 0o120777.
    EXPECT_TRUE(
        listing.contains(QStringLiteral("top/link 10 %1 0o120777").arg(QString::fromLatin1(Sha1("report.txt")))));
    // Only the start of the folder mode is matched, because mkpath() leaves the permission bits to
    // the umask.
    EXPECT_TRUE(listing.contains(QStringLiteral(u"top/sub/ünï/ 0 da39a3ee5e6b4b0d3255bfef95601890afd80709 0o40")));

    QByteArray verbose;
    Tool(QStringLiteral("zipinfo"), {QStringLiteral("-v"), archive}, &verbose);
    EXPECT_TRUE(verbose.contains("file system or operating system of origin:      Unix"));
    EXPECT_TRUE(verbose.contains("compression method:                             deflated"));
    EXPECT_TRUE(verbose.contains("The zipfile comment is 15 bytes long"));
    // Both spellings of the day are accepted, since a day such as 5 could be printed as "5" or
    // "05". From the 10th on the two are the same.
    const QDateTime mtime = QFileInfo(P(QStringLiteral("src/report.txt"))).lastModified();
    EXPECT_TRUE(verbose.contains(mtime.toString(QStringLiteral("yyyy MMM d")).toLatin1()) ||
                verbose.contains(mtime.toString(QStringLiteral("yyyy MMM dd")).toLatin1()));

    // Extracted by Info-ZIP: the link is a link, the modes are kept.
    ASSERT_EQ(
        Tool(QStringLiteral("unzip"), {QStringLiteral("-q"), archive, QStringLiteral("-d"), P(QStringLiteral("x"))}),
        0);
    // symLinkTarget() returns an absolute path, so the relative target comes back resolved against
    // the folder that holds the extracted link.
    EXPECT_EQ(QFileInfo(P(QStringLiteral("x/top/link"))).symLinkTarget(), P(QStringLiteral("x/top/report.txt")));
    EXPECT_EQ(ReadFile(P(QStringLiteral(u"x/top/sub/ünï/café.bin"))),
              ReadFile(P(QStringLiteral(u"src/sub/ünï/café.bin"))));
}

TEST_F(ZipWrite, DeflatedBodiesEqualZlib) {
    QByteArray data;
    for (int i = 0; i < 200000; ++i) {
        // The i / 13 term moves the pattern on by one letter every 13 bytes. At i = 13 the index
        // is (403 + 1) % 10 = 4, 'e', where the plain cycle would give 'd'. The data therefore
        // repeats every 130 bytes rather than every 10.
        data += char("abcdefghij"[(i * 31 + i / 13) % 10]);
    }
    WriteFile(P(QStringLiteral("d.txt")), data);
    const QString archive = P(QStringLiteral("d.zip"));
    {
        ZipArchive a;
        ASSERT_TRUE(a.Open(archive, true));
        // Adding returns the 1-based index of the new entry. The last argument selects deflate
        // (true) or plain storing (false), which the script below confirms through compress_type.
        ASSERT_EQ(a.AddItemToRoot(P(QStringLiteral("d.txt")), 0, true), 1);
        ASSERT_EQ(a.AddItemToRoot(P(QStringLiteral("d.txt")), 0, false), 2) << "stored, same name";
        ASSERT_TRUE(a.Close());
    }
    UnzipTestPasses(archive);
    // The script finds the body through the local header: 30 fixed bytes, then the name and extra
    // field whose lengths sit at offsets 26 and 28. The central directory's lengths would not do,
    // as its extra field may differ. The reference is raw deflate (window bits -15) at zlib's
    // default level, so a change of level or strategy fails this test even if the archive still
    // unpacks.
    const QByteArray body =
        Py(QStringLiteral(
               "import sys,zipfile,zlib\n"
               "z=zipfile.ZipFile(sys.argv[1]); i=z.infolist()[0]\n"
               "f=open(sys.argv[1],'rb'); f.seek(i.header_offset); h=f.read(30)\n"
               "n=int.from_bytes(h[26:28],'little')+int.from_bytes(h[28:30],'little')\n"
               "f.seek(i.header_offset+30+n); ours=f.read(i.compress_size)\n"
               "c=zlib.compressobj(-1,zlib.DEFLATED,-15); ref=c.compress(open(sys.argv[2],'rb').read())+c.flush()\n"
               "print(ours==ref, z.infolist()[1].compress_type)\n"),
           {archive, P(QStringLiteral("d.txt"))});
    EXPECT_EQ(body.trimmed(), QByteArray("True 0"));
}

TEST_F(ZipWrite, EmptyArchiveAndStreamsAndDuplicates) {
    const QString empty = P(QStringLiteral("empty.zip"));
    {
        ZipArchive a;
        ASSERT_TRUE(a.Open(empty, true));
        EXPECT_TRUE(a.IsWritable());
        EXPECT_EQ(a.EntryCount(), 0);
        ASSERT_TRUE(a.Close());
    }
    // An archive without entries is just the 22-byte end-of-central-directory record with an empty
    // comment.
    EXPECT_EQ(QFileInfo(empty).size(), 22);
    EXPECT_EQ(Py(QStringLiteral("import sys,zipfile; print(len(zipfile.ZipFile(sys.argv[1]).namelist()))"), {empty})
                  .trimmed(),
              QByteArray("0"));

    const QString archive = P(QStringLiteral("s.zip"));
    ZipArchive a;
    ASSERT_TRUE(a.Open(archive, true));
    StringReader data("from memory");
    // The leading slash is dropped, so the entry is listed as "mem/data.txt". The time has even
    // seconds because ZIP's DOS time counts in steps of two; an odd second could not read back
    // exactly.
    EXPECT_EQ(a.AddItemByStreams(&data, 11, nullptr, 0, QByteArray(), QStringLiteral("/mem/data.txt"), nullptr,
                                 QDateTime(QDate(2020, 5, 6), QTime(7, 8, 10))),
              1);
    StringReader shortData("short");
    // The caller promises 50 bytes but the reader has 5. The add fails with -2, and the archive
    // must still close and pass unzip's test afterwards.
    EXPECT_EQ(a.AddItemByStreams(&shortData, 50, nullptr, 0, QByteArray(), QStringLiteral("short.txt"), nullptr,
                                 std::nullopt),
              -2);
    EXPECT_EQ(a.ErrorMessage(), QStringLiteral("Read error, the archived item may be corrupted"));
    EXPECT_EQ(a.AddItemByStreams(nullptr, 0, nullptr, 0, QByteArray(), QString(), nullptr, std::nullopt), -50);
    // Constructing a reader on a missing file raises nothing here; the failure shows as -38 when
    // the item is added.
    FileReader missing(P(QStringLiteral("nope")));
    EXPECT_EQ(a.AddItemByStreams(&missing, 3, nullptr, 0, QByteArray(), QStringLiteral("m"), nullptr, std::nullopt),
              -38);
    StringReader rsrc("r");
    // A second stream passed with an empty byte array throws, unlike the failures above, which
    // come back as negative codes.
    EXPECT_THROW(a.AddItemByStreams(&data, 11, &rsrc, 1, QByteArray(), QStringLiteral("x"), nullptr, std::nullopt),
                 RuntimeException);
    ASSERT_TRUE(a.Close());
    UnzipTestPasses(archive);
    const QString listing = QString::fromUtf8(Py(QString::fromLatin1(kPyList), {archive}));
    EXPECT_TRUE(listing.contains(QStringLiteral("mem/data.txt 11 %1").arg(QString::fromLatin1(Sha1("from memory")))));
    QByteArray info;
    Tool(QStringLiteral("zipinfo"), {QStringLiteral("-v"), archive, QStringLiteral("mem/data.txt")}, &info);
    EXPECT_TRUE(info.contains("2020 May 6 07:08:10")) << info.toStdString();

    // A duplicate shares its source's local header and data: our reader and the
    // compaction accept it (other readers refuse overlapping entries).
    ZipArchive dup;
    ASSERT_TRUE(dup.Open(archive, true));
    // Index 2 also proves that the failed adds above left nothing behind: the reopened archive
    // held one entry.
    EXPECT_EQ(dup.AddFakeDuplicate(dup.Entry(1), QStringLiteral("copy.txt"), std::nullopt, nullptr), 2);
    EXPECT_TRUE(dup.Data()->isFakeEntry(dup.Entry(2)->z_Header(), -1));
    EXPECT_FALSE(dup.Data()->isFakeEntry(dup.Entry(1)->z_Header(), -1));
    ASSERT_TRUE(dup.Compact()) << dup.ErrorMessage().toStdString();
    // Compaction must move the shared data once and point both entries at it. Copying it per entry
    // would lose the sharing and give two different offsets.
    EXPECT_EQ(dup.Entry(2)->LocalHeaderOffset(), dup.Entry(1)->LocalHeaderOffset());
    ASSERT_TRUE(dup.Close());
}

TEST_F(ZipWrite, SequentialArchiveThroughAPipe) {
    WriteFile(P(QStringLiteral("one.txt")), QByteArray(5000, 'o'));
    const QString listingFile = P(QStringLiteral("bsdtar.txt"));
    const QString copyFile = P(QStringLiteral("seq.zip"));
    const QString bsdtar = qvtest::RequireTool(QStringLiteral("bsdtar"));
    // tee keeps a copy for the later checks while bsdtar reads the archive from standard input,
    // where it cannot seek to the central directory and has to rely on the local headers and
    // descriptors.
    const QString command = QStringLiteral("tee '%1' | '%2' -tvf - > '%3'").arg(copyFile, bsdtar, listingFile);
    FILE* pipe = ::popen(command.toUtf8().constData(), "w");
    ASSERT_TRUE(pipe);
    auto stream = std::make_unique<ZipSeqOutputStream>();
    // A short write counts as a failure, so the archive never goes on after losing bytes.
    stream->OnWrite = [pipe](const char* data, int64_t size) {
        return fwrite(data, 1, size_t(size), pipe) == size_t(size);
    };
    ZipArchive a;
    ASSERT_TRUE(a.OpenForSequentialWriting(std::move(stream), std::nullopt));
    EXPECT_EQ(a.AddItemWithRawPath(P(QStringLiteral("one.txt")), QStringLiteral("one.txt"), 0), -2)
        << "deflating is refused before the first byte";
    // Index 1 shows that the refused add above took no slot.
    EXPECT_EQ(a.AddItemToRoot(P(QStringLiteral("one.txt")), 0, false), 1);
    StringReader two("second entry");
    // The folder itself becomes the second entry. It has no data but still gets a descriptor,
    // hence the count of 2 at the end.
    ASSERT_EQ(a.AddItemToRoot(dir.path(), 0, false), 2);
    // Bytes already sent down the pipe cannot be taken back or rewritten, so a mark gives nothing
    // to roll back to and compaction is refused too.
    a.Mark();
    EXPECT_FALSE(a.Rollback());
    EXPECT_FALSE(a.Compact());
    ASSERT_TRUE(a.Close());
    // Close() has to come first, since it writes the central directory into the pipe. pclose()
    // then waits for the shell, so both output files are complete before they are read.
    ASSERT_EQ(::pclose(pipe), 0);
    const QByteArray listing = ReadFile(listingFile);
    EXPECT_TRUE(listing.contains("5000") && listing.contains("one.txt")) << listing.toStdString();
    UnzipTestPasses(copyFile);
    const QString py = QString::fromUtf8(Py(QString::fromLatin1(kPyList), {copyFile}));
    EXPECT_TRUE(py.startsWith(QStringLiteral("testzip None"))) << py.toStdString();
    EXPECT_TRUE(py.contains(QStringLiteral("one.txt 5000 %1").arg(QString::fromLatin1(Sha1(QByteArray(5000, 'o'))))));
    // Every entry has bit 3 and a signed data descriptor after its data.
    const QByteArray bytes = ReadFile(copyFile);
    // The file data is all 'o', so the signature cannot turn up inside it and inflate the count.
    EXPECT_EQ(bytes.count("PK\x07\x08"), 2);
}

TEST_F(ZipWrite, MarkRollbackRemoveAndCompact) {
    for (const char* n : {"a", "b", "c", "d"}) {
        WriteFile(P(QString::fromLatin1(n)), QByteArray(3000, n[0]));
    }
    const QString archive = P(QStringLiteral("e.zip"));
    ZipArchive a;
    ASSERT_TRUE(a.Open(archive, true));
    ASSERT_EQ(a.AddItemToRoot(P(QStringLiteral("a")), 0, true), 1);
    // The mark records a state with one entry. Each rollback below drops what was added since, and
    // the next add gets index 2 again.
    a.Mark();
    ASSERT_EQ(a.AddItemToRoot(P(QStringLiteral("b")), 0, true), 2);
    ASSERT_EQ(a.AddItemToRoot(P(QStringLiteral("c")), 0, false), 3);
    EXPECT_TRUE(a.Rollback());
    EXPECT_EQ(a.EntryCount(), 1);
    ASSERT_EQ(a.AddItemToRoot(P(QStringLiteral("d")), 0, false), 2);
    EXPECT_TRUE(a.Rollback()) << "the same mark applies again";
    ASSERT_EQ(a.AddItemToRoot(P(QStringLiteral("b")), 0, false), 2);
    ASSERT_EQ(a.AddItemToRoot(P(QStringLiteral("c")), 0, false), 3);
    ASSERT_TRUE(a.Flush());
    // A second flush with nothing new to write must also succeed.
    EXPECT_TRUE(a.Flush());
    // After a flush the file on disk is a complete archive, although the object is still open for
    // writing.
    UnzipTestPasses(archive);
    EXPECT_EQ(ZipinfoNames(archive), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    a.Mark();
    EXPECT_TRUE(a.RemoveEntry(2));
    EXPECT_FALSE(a.Rollback()) << "a removal ends the mark";
    // Entry numbers start at 1, so 0 is out of range and throws instead of returning false.
    EXPECT_THROW(a.RemoveEntry(0), OutOfBoundsException);
    ASSERT_TRUE(a.Compact()) << a.ErrorMessage().toStdString();
    ASSERT_TRUE(a.Close());
    UnzipTestPasses(archive);
    EXPECT_EQ(ZipinfoNames(archive), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    // Two items (one deflated), their headers and names, the directory, the end.
    ZipArchive check;
    ASSERT_TRUE(check.Open(archive, false));
    // The sum leaves no room for gaps, so it proves that the bytes of "b" and of the rolled-back
    // items are gone. Per item there are 30 + 1 bytes of local header and name and 46 + 1 in the
    // directory, with no extra fields: 62 + 94 + 22 + 3000 = 3178, plus the deflated size of "a".
    const int64_t expected = 2 * (30 + 1) + check.Entry(1)->CompressedSize() + 3000 + 2 * (46 + 1) + 22;
    EXPECT_EQ(QFileInfo(archive).size(), expected);
    // Editing a read-only archive returns false and sets a message, even for a valid index.
    EXPECT_FALSE(check.RemoveEntry(1));
    EXPECT_EQ(check.ErrorMessage(), QStringLiteral("Archive was opened read-only"));
}

TEST_F(ZipWrite, CompactRewritesDescriptorHeadersOfStreamedArchives) {
    const QString archive = P(QStringLiteral("streamed.zip"));
    QStringList args{QStringLiteral(QV_ZIP_TEST_DIR "/fixtures.py"), QStringLiteral("streamed"), archive};
    ASSERT_EQ(qvtest::RunProgram(qvtest::Python(), args), 0);
    {
        ZipArchive a;
        ASSERT_TRUE(a.Open(archive, true));
        ASSERT_TRUE(a.RemoveEntry(1));
        ASSERT_TRUE(a.Compact()) << a.ErrorMessage().toStdString();
        ASSERT_TRUE(a.Close());
    }
    UnzipTestPasses(archive);
    // No descriptor may survive the rewrite. Without them, the CRC and sizes have to stand in the
    // local headers themselves.
    EXPECT_EQ(ReadFile(archive).count("PK\x07\x08"), 0);
    EXPECT_EQ(ZipinfoNames(archive), (QStringList{QStringLiteral("two.txt"), QStringLiteral("three.bin")}));
}

TEST_F(ZipWrite, MacBinaryHeadersAndForks) {
    const QByteArray hdr = ZipArchive::z_makeMBHdr(1, 1, QString(70, QLatin1Char('n')), "TEXT", "ttxt", std::nullopt,
                                                   QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), nullptr);
    ASSERT_EQ(hdr.size(), 128);
    // Byte 1 of a MacBinary header is the name length. The 70-character name is cut to 63, the
    // most the format allows.
    EXPECT_EQ(uint8_t(hdr[1]), 63);
    // Offset 91 holds the creation date, which was passed as absent and so is written as four zero
    // bytes.
    EXPECT_EQ(hdr.mid(91, 4), QByteArray(4, '\0'));
    EXPECT_EQ(hdr.mid(102, 4), QByteArray("mBIN"));
    const QString hdrFile = P(QStringLiteral("hdr"));
    WriteFile(hdrFile, hdr);
    // The header's CRC covers bytes 0 to 123 and is stored big-endian at 124. Any field filled in
    // after the CRC is computed would break this.
    EXPECT_EQ(Py(QStringLiteral("import sys,binascii; h=open(sys.argv[1],'rb').read();"
                                "print(binascii.crc_hqx(h[:124],0)==int.from_bytes(h[124:126],'big'))"),
                 {hdrFile})
                  .trimmed(),
              QByteArray("True"));
    // Zero lengths together with an empty name are rejected by an exception, not answered with a
    // blank header.
    EXPECT_THROW(ZipArchive::z_makeMBHdr(0, 0, QString(), "", "", std::nullopt, std::nullopt, nullptr),
                 RuntimeException);

    // A 1-byte file with a 1-byte fork: 384 bytes as MacBinary.
    const QString file = P(QStringLiteral("forked"));
    WriteFile(file, "D");
    ASSERT_TRUE(ForkStore::Write(file, "R"));
    QByteArray attr;
    // Reads the fork back with an outside tool, to check that it really lies in the extended
    // attribute; 0x52 is 'R'. The temporary folder must be on a file system with user attributes.
    Tool(QStringLiteral("getfattr"),
         {QStringLiteral("-n"), QStringLiteral("user.com.apple.ResourceFork"), QStringLiteral("-e"),
          QStringLiteral("hex"), file},
         &attr);
    EXPECT_TRUE(attr.contains("user.com.apple.ResourceFork=0x52")) << attr.toStdString();
    ZipArchive a;
    // 128 bytes of header, then each 1-byte fork padded to a 128-byte block: 128 + 128 + 128 =
    // 384. With 0 as the second argument only the data fork counts, giving 1. No archive has to be
    // open for this.
    EXPECT_EQ(a.CalcItemSize(file, 1), 384);
    EXPECT_EQ(a.CalcItemSize(file, 0), 1);
    // A folder has no forks to count: it costs one bare 128-byte header with 2 and nothing with 1.
    EXPECT_EQ(a.CalcItemSize(dir.path(), 2), 128);
    EXPECT_EQ(a.CalcItemSize(dir.path(), 1), 0);
    const QString archive = P(QStringLiteral("mb.zip"));
    ASSERT_TRUE(a.Open(archive, true));
    ASSERT_EQ(a.AddItemToRoot(file, 1, false), 1);
    EXPECT_EQ(a.Entry(1)->Size(), 384u);
    QByteArray type, creator;
    QString name;
    EXPECT_TRUE(a.Entry(1)->ExtraFieldInCentralDir()->GetTypeCreatorName(type, creator, name));
    EXPECT_EQ(name, QStringLiteral("forked"));
    ASSERT_TRUE(a.Close());
    const QByteArray stored =
        Py(QStringLiteral("import sys,zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read('forked'))"),
           {archive});
    ASSERT_EQ(stored.size(), 384);
    // The data fork starts right after the header, and the resource fork at the next 128-byte
    // boundary, 256.
    EXPECT_EQ(stored[128], 'D');
    EXPECT_EQ(stored[256], 'R');
}

TEST_F(ZipWrite, LimitsAndFullDisksLeaveNoWrongDirectory) {
    // A full disk under the archive itself.
    {
        int err = 0;
        // /dev/full opens normally and fails each write with "no space left", so the error can
        // only surface once bytes are written.
        auto full = FileBinaryStream::Open(QStringLiteral("/dev/full"), true, &err);
        ASSERT_TRUE(full);
        ZipArchive a;
        ASSERT_TRUE(a.Open(std::move(full), true, std::nullopt, false, true));
        StringReader data(QByteArray(100000, 'x'));
        EXPECT_EQ(
            a.AddItemByStreams(&data, 100000, nullptr, 0, QByteArray(), QStringLiteral("x"), nullptr, std::nullopt),
            -2);
        EXPECT_EQ(a.ErrorMessage(), QStringLiteral("Write error, the archived item may be corrupted"));
        // The failed item must not be listed, and Close() must report failure because the
        // directory cannot be written either.
        EXPECT_EQ(a.EntryCount(), 0);
        EXPECT_FALSE(a.Close());
    }
    // A full disk under a sequential archive: the sink's first error fails it.
    {
        int fd = ::open("/dev/full", O_WRONLY);
        auto stream = std::make_unique<ZipSeqOutputStream>();
        stream->OnWrite = [fd](const char* data, int64_t size) { return ::write(fd, data, size_t(size)) == size; };
        ZipArchive a;
        ASSERT_TRUE(a.OpenForSequentialWriting(std::move(stream), std::nullopt));
        WriteFile(P(QStringLiteral("abc")), "abc");
        EXPECT_EQ(a.AddItemToRoot(P(QStringLiteral("abc")), 0, false), -2);
        EXPECT_EQ(a.ErrorMessage(), QStringLiteral("Write error, the archived item may be corrupted"));
        EXPECT_FALSE(a.Close());
        ::close(fd);
    }
    // Sparse files stand in for a 2 GB item and a nearly 4 GB archive.
    const QString big = P(QStringLiteral("big"));
    // The comma operator creates the empty file before truncate() extends it. 1 << 31 is
    // 2,147,483,648 bytes, one more than a signed 32-bit size can hold, and being sparse it takes
    // almost no disk space.
    ASSERT_EQ(::truncate((WriteFile(big, QByteArray()), big.toUtf8().constData()), int64_t(1) << 31), 0);
    const QString archive = P(QStringLiteral("limits.zip"));
    ZipArchive a;
    ASSERT_TRUE(a.Open(archive, true));
    EXPECT_EQ(a.AddItemToRoot(big, 0, false), -2);
    EXPECT_EQ(a.ErrorMessage(), QStringLiteral("The item is 2 GB or larger, which this archive cannot store"));
    // The comment length is a 16-bit field, so 65,536 is the first size that does not fit.
    EXPECT_FALSE(a.SetComment(QByteArray(65536, 'c')));
    EXPECT_EQ(a.ErrorMessage(), QStringLiteral("The archive comment is longer than 65,535 bytes"));
    ASSERT_TRUE(a.Close());
    // Neither refused request left a byte behind: the file is the bare end record of an empty
    // archive.
    EXPECT_EQ(QFileInfo(archive).size(), 22);

    const QString nearly = P(QStringLiteral("nearly4g.zip"));
    // The item's size is chosen so that header, name and data end at 0xFFFFFF00, which leaves 255
    // bytes before the largest 32-bit offset. The 400-byte item below cannot fit in that.
    Py(QStringLiteral(
           "import sys,zipfile,struct\n"
           "size=0xFFFFFF00-30-1\n"
           "with open(sys.argv[1],'wb') as f:\n"
           "    f.write(struct.pack('<IHHHHHIIIHH',0x04034b50,20,0,0,0,0,0,size,size,1,0)+b'z')\n"
           "    f.truncate(30+1+size)\n"
           "    f.seek(30+1+size)\n"
           "    f.write(struct.pack('<IHHHHHHIIIHHHHHII',0x02014b50,20,20,0,0,0,0,0,size,size,1,0,0,0,0,0,0)+b'z')\n"
           "    f.write(struct.pack('<IHHHHIIH',0x06054b50,0,0,1,1,47,30+1+size,0))\n"),
       {nearly});
    ZipArchive n;
    ASSERT_TRUE(n.Open(nearly, true)) << n.ErrorMessage().toStdString();
    StringReader data(QByteArray(400, 'd'));
    EXPECT_EQ(n.AddItemByStreams(&data, 400, nullptr, 0, QByteArray(), QStringLiteral("more"), nullptr, std::nullopt),
              -2);
    EXPECT_EQ(n.ErrorMessage(),
              QStringLiteral("The archive would be larger than 4 GB, which the ZIP format cannot record"));
    // The refusal must leave the old directory usable, both in this object and, after reopening,
    // on disk.
    EXPECT_EQ(n.EntryCount(), 1);
    EXPECT_TRUE(n.Close());
    ZipArchive reopened;
    EXPECT_TRUE(reopened.Open(nearly, false));
    EXPECT_EQ(reopened.EntryCount(), 1);
}

TEST_F(ZipWrite, TheEntryCountLimit) {
    const QString archive = P(QStringLiteral("many.zip"));
    ASSERT_EQ(qvtest::RunProgram(qvtest::Python(),
                                 {QStringLiteral(QV_ZIP_TEST_DIR "/fixtures.py"), QStringLiteral("many"), archive}),
              0);
    ZipArchive a;
    ASSERT_TRUE(a.Open(archive, true));
    // 65,535 is the largest value of the 16-bit entry count in the end record, so one more entry
    // would have no valid number.
    ASSERT_EQ(a.EntryCount(), 65535);
    StringReader data("x");
    EXPECT_EQ(
        a.AddItemByStreams(&data, 1, nullptr, 0, QByteArray(), QStringLiteral("one-too-many"), nullptr, std::nullopt),
        -2);
    EXPECT_EQ(a.ErrorMessage(),
              QStringLiteral("The archive already holds 65,535 entries, the most a ZIP archive can hold"));
    EXPECT_TRUE(a.Close());
    UnzipTestPasses(archive);
}

TEST_F(ZipWrite, FolderWalkErrorsAndMonitor) {
    // Counts the callbacks. stopOnError stays false here, so the walk goes on past a file it
    // cannot read.
    struct Monitor : ZipProgressNotifier {
        int errors = 0, starts = 0;
        bool stopOnError = false;
        void ZipFileError(const UnixFolderItem*, int32_t, const QString&, bool& stop) override {
            ++errors;
            stop = stopOnError;
        }
        void ZipFileStarting(const UnixFolderItem*, bool&) override { ++starts; }
        void ZipProgress(ZipEntry*, int64_t, int64_t, bool&) override {}
    };
    QDir(dir.path()).mkpath(QStringLiteral("w"));
    WriteFile(P(QStringLiteral("w/a")), "a");
    WriteFile(P(QStringLiteral("w/b")), "b");
    ::chmod(P(QStringLiteral("w/a")).toUtf8().constData(), 0);
    // Root ignores permission bits and can read "a" in spite of mode 0, so the expected counts
    // depend on who runs the test.
    const bool root = ::geteuid() == 0;
    ZipArchive a;
    ASSERT_TRUE(a.Open(P(QStringLiteral("w.zip")), true));
    Monitor m;
    a.SetProgressMonitor(&m);
    // The call returns true even when one file could not be added; that failure reaches the caller
    // only through the monitor.
    EXPECT_TRUE(
        a.AddFolderContents(P(QStringLiteral("w")), QString(), 0, ZipArchive::MacAliasHandling::AliasAsFile, false));
    // Both files are announced, so the starting callback comes even for the one that then fails to
    // open.
    EXPECT_EQ(m.starts, 2);
    EXPECT_EQ(m.errors, root ? 0 : 1);
    EXPECT_EQ(a.EntryCount(), root ? 2 : 1);
    // The monitor lives on the stack and is destroyed before the archive, which was declared
    // earlier. Detaching it here leaves the archive no pointer to it.
    a.SetProgressMonitor(nullptr);
    // The total is 2 for an ordinary user as well: sizes come from file metadata, which needs no
    // read permission on "a".
    EXPECT_EQ(a.CalcFolderSize(P(QStringLiteral("w")), 0, ZipArchive::MacAliasHandling::AliasAsFile, false), 2);
    ASSERT_TRUE(a.Close());
    UnzipTestPasses(P(QStringLiteral("w.zip")));
}
