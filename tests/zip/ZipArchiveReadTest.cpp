// Opening and reading archives made by other tools, and the refusals of damaged
// and hostile ones.

#include "TestSupport.h"
#include "ZipTestSupport.h"
#include "runtime/RuntimeException.h"
#include "zip/SeqStreams.h"
#include "zip/ZipArchive.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ziptest;

namespace {

class ZipRead : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Make(const QString& fixture, const QStringList& extra = {}) {
        const QString out = dir.filePath(fixture + QStringLiteral(".zip"));
        QStringList args{QStringLiteral(QV_ZIP_TEST_DIR "/fixtures.py"), fixture, out};
        args += extra;
        QByteArray err;
        EXPECT_EQ(qvtest::RunProgram(qvtest::Python(), args, nullptr, &err), 0) << err.toStdString();
        return out;
    }
};

QStringList Names(const ZipArchive& a) {
    return a.AllEntriesAsRawPaths();
}

} // namespace

TEST_F(ZipRead, EntryListsMatchZipinfo) {
    // Made by Python's zipfile, and by Info-ZIP's zip from a folder tree.
    QDir(dir.path()).mkpath(QStringLiteral("tree/sub/deeper"));
    WriteFile(dir.filePath(QStringLiteral("tree/one.txt")), "one");
    WriteFile(dir.filePath(QStringLiteral("tree/sub/two.txt")), QByteArray(5000, 'z'));
    WriteFile(dir.filePath(QStringLiteral("tree/sub/deeper/three")), "3");
    ASSERT_EQ(Tool(QStringLiteral("zip"),
                   {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("info.zip"), QStringLiteral("tree")},
                   nullptr, nullptr, dir.path()),
              0);
    for (const QString& file :
         {Make(QStringLiteral("plain")), dir.filePath(QStringLiteral("info.zip")), Make(QStringLiteral("long_comment")),
          Make(QStringLiteral("utf8_names")), Make(QStringLiteral("streamed"))}) {
        SCOPED_TRACE(file.toStdString());
        ZipArchive a;
        ASSERT_TRUE(a.Open(file, false)) << a.ErrorMessage().toStdString();
        EXPECT_EQ(Names(a), ZipinfoNames(file));
        EXPECT_FALSE(a.IsCorrupted());
        EXPECT_FALSE(a.IsWritable());
    }
}

TEST_F(ZipRead, EndRecordOnlyAndComments) {
    ZipArchive empty;
    ASSERT_TRUE(empty.Open(Make(QStringLiteral("end_only")), false));
    EXPECT_EQ(empty.EntryCount(), 0);

    ZipArchive comment;
    ASSERT_TRUE(comment.Open(Make(QStringLiteral("long_comment")), false));
    QByteArray expected;
    for (int i = 0; i < 65535; ++i) {
        expected.append(char((i * 7) % 251));
    }
    EXPECT_EQ(comment.Comment(), expected);

    ZipArchive fake;
    ASSERT_TRUE(fake.Open(Make(QStringLiteral("end_in_comment")), false));
    EXPECT_EQ(fake.AllEntriesAsRawPaths(), QStringList{QStringLiteral("real.txt")});
    EXPECT_TRUE(fake.Comment().startsWith("note PK"));
}

TEST_F(ZipRead, DamagedAndUnsupportedArchivesAreRefused) {
    struct Case {
        const char* fixture;
        const char* message;
        bool corrupted;
    };
    const Case cases[] = {
        {"prefixed", "File does not appear to be a Zip file ('PK' header missing)", false},
        {"disk_one", "This is part of a multi-segment archive, which is not supported by the ZipArchive class", false},
        {"unequal_counts", "This is part of a multi-segment archive, which is not supported by the ZipArchive class",
         false},
        {"zip64",
         "Archive was written in a newer format than what this software supports (it supports up to v2.0 archives)",
         false},
        {"newer_version",
         "Archive was written in a newer format than what this software supports (it supports up to v2.0 archives)",
         false},
        {"short_dir", "Central Directory is corrupted.", true},
        {"bad_central_sig", "Central Directory is corrupted", true},
        // A directory size far beyond the file: no allocation of it, no record.
        {"huge_dir_size", "Central Directory not found; probably a damaged Zip file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::weak_ptr<ZipArchiveData> data;
        {
            ZipArchive a;
            data = a.Data();
            EXPECT_FALSE(a.Open(Make(QString::fromLatin1(c.fixture)), false));
            EXPECT_EQ(a.ErrorMessage(), QString::fromLatin1(c.message));
            EXPECT_EQ(a.IsCorrupted(), c.corrupted);
            EXPECT_FALSE(a.IsOpen());
            EXPECT_THROW(a.EntryCount(), RuntimeException);
        }
        // The entries read before the damage referred to the archive's state,
        // which held them: nothing of a refused archive may outlive it.
        EXPECT_TRUE(data.expired());
    }
}

TEST_F(ZipRead, TruncatedArchivesAndGarbage) {
    const QString full = Make(QStringLiteral("plain"));
    const QByteArray bytes = ReadFile(full);
    const int cdStart = int(bytes.lastIndexOf("PK\x01\x02"));
    const QList<int> cuts{4, 40, cdStart - 3, cdStart + 10, int(bytes.size()) - 1};
    for (int cut : cuts) {
        SCOPED_TRACE(cut);
        const QString path = dir.filePath(QStringLiteral("cut.zip"));
        WriteFile(path, bytes.left(cut));
        ZipArchive a;
        EXPECT_FALSE(a.Open(path, false));
        EXPECT_EQ(a.ErrorMessage(), QStringLiteral("Central Directory not found; probably a damaged Zip file"));
        EXPECT_TRUE(a.IsCorrupted());
    }
    const QString junk = dir.filePath(QStringLiteral("junk"));
    WriteFile(junk, QByteArray(100000, 'J'));
    ZipArchive a;
    EXPECT_FALSE(a.Open(junk, false));
    EXPECT_EQ(a.ErrorMessage(), QStringLiteral("File does not appear to be a Zip file ('PK' header missing)"));
    ZipArchive missing;
    EXPECT_FALSE(missing.Open(dir.filePath(QStringLiteral("none.zip")), false));
    EXPECT_EQ(missing.ErrorMessage(), QStringLiteral("Opening the archive file failed"));
}

TEST_F(ZipRead, ReadOnlyOpenLeavesTheFileUnchanged) {
    const QString file = Make(QStringLiteral("macosx"));
    const QByteArray before = Sha256(file);
    {
        ZipArchive a;
        ASSERT_TRUE(a.Open(file, false));
        a.Entry(1)->SetComment(QStringLiteral("changed in memory"));
        EXPECT_TRUE(a.Close());
    }
    EXPECT_EQ(Sha256(file), before);
}

TEST_F(ZipRead, AppleDoubleCompanionsMerge) {
    const QString file = Make(QStringLiteral("macosx"));
    ZipArchive merged;
    ASSERT_TRUE(merged.Open(file, false, std::nullopt, false, true));
    // Companions paired: __MACOSX/a/._b with a/b, d/._e with d/e, __MACOSX/._dir
    // with dir/. Unpaired ones stay; letter case must match to pair.
    EXPECT_EQ(
        merged.AllEntriesAsRawPaths(),
        (QStringList{QStringLiteral("a/b"), QStringLiteral("._c"), QStringLiteral("d/e"), QStringLiteral("dir/"),
                     QStringLiteral("__MACOSX/d/notes"), QStringLiteral("__MACOSX/._File"), QStringLiteral("file")}));
    EXPECT_TRUE(merged.UsesAppleDittoFormat());
    EXPECT_EQ(merged.Entry(1)->AppleDoubleEntry()->RawPath(), QStringLiteral("__MACOSX/a/._b"));
    EXPECT_EQ(merged.Entry(3)->AppleDoubleEntry()->RawPath(), QStringLiteral("d/._e"));
    EXPECT_EQ(merged.Entry(4)->AppleDoubleEntry()->RawPath(), QStringLiteral("__MACOSX/._dir"));
    EXPECT_FALSE(merged.Entry(7)->AppleDoubleEntry());

    ZipArchive raw;
    ASSERT_TRUE(raw.Open(file, false, std::nullopt, false, false));
    EXPECT_EQ(raw.AllEntriesAsRawPaths(), ZipinfoNames(file));
    EXPECT_FALSE(raw.UsesAppleDittoFormat());
}

// A stored name splits into its path as it always has: "." elements before a
// "/" dropped, empty ones kept, ":" shown as "-", a trailing "/" making a
// folder; plain ASCII names and others alike.
TEST_F(ZipRead, PathsSplitAsStored) {
    struct Case {
        const char16_t* raw;
        QStringList path;
        bool folder;
    };
    const Case cases[] = {
        {u"a/./b", {"a", "b"}, false},
        {u"./x", {"x"}, false},
        {u"a//b", {"a", "", "b"}, false},
        {u"/abs", {"", "abs"}, false},
        {u"x/.", {"x", "."}, false},
        {u"a:b/c", {"a-b", "c"}, false},
        {u"dir/sub/", {"dir", "sub"}, true},
        {u"./", {}, true},
        {u"\u00fc/\u00f6:x/", {QStringLiteral("\u00fc"), QStringLiteral("\u00f6-x")}, true},
        {u"\u00e9t\u00e9/./f", {QStringLiteral("\u00e9t\u00e9"), QStringLiteral("f")}, false},
    };
    ZipArchive a;
    ASSERT_TRUE(a.Open(Make(QStringLiteral("odd_paths")), false));
    ASSERT_EQ(a.EntryCount(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        const auto e = a.Entry(i + 1);
        SCOPED_TRACE(QString::fromUtf16(c.raw).toStdString());
        EXPECT_EQ(e->RawPath(), QString::fromUtf16(c.raw));
        EXPECT_EQ(e->Path(), c.path);
        EXPECT_EQ(e->Name(), c.path.isEmpty() ? QString() : c.path.last());
        EXPECT_EQ(e->IsDirectory(), c.folder);
    }
}

TEST_F(ZipRead, NameEncodings) {
    ZipArchive utf8;
    ASSERT_TRUE(utf8.Open(Make(QStringLiteral("utf8_names")), false, ZipArchive::EncodedAsDOSLatinUS(), false, true));
    // Bit 11 wins over the archive's encoding.
    EXPECT_EQ(utf8.Entry(1)->RawPath(), QStringLiteral(u"café/naïve.txt"));
    EXPECT_EQ(utf8.Entry(2)->Name(), QStringLiteral(u"日本.txt"));

    ZipArchive dos;
    ASSERT_TRUE(dos.Open(Make(QStringLiteral("cp437_names")), false, ZipArchive::EncodedAsDOSLatinUS(), false, true));
    EXPECT_EQ(dos.Entry(1)->RawPath(), QStringLiteral(u"café .txt"));
    EXPECT_EQ(dos.EntryIdxByRawPath(QStringLiteral(u"/CAFÉ .TXT"), 1), 0) << "only ASCII letters fold";
    EXPECT_EQ(dos.EntryIdxByRawPath(QStringLiteral(u"/CAFé .TXT"), 1), 1);
}

TEST_F(ZipRead, EncodingTablesMatchPythonCodecs) {
    const QByteArray table = Py(QStringLiteral("import sys\n"
                                               "for codec in ('cp437', 'cp1252', 'mac_roman'):\n"
                                               "    row = []\n"
                                               "    for b in range(256):\n"
                                               "        try: row.append('%04x' % ord(bytes([b]).decode(codec)))\n"
                                               "        except UnicodeDecodeError: row.append('----')\n"
                                               "    print(' '.join(row))\n"));
    const QList<QByteArray> rows = table.trimmed().split('\n');
    ASSERT_EQ(rows.size(), 3);
    const TextEncoding encs[] = {TextEncoding::CP437, TextEncoding::Windows1252, TextEncoding::MacRoman};
    for (int r = 0; r < 3; ++r) {
        const QList<QByteArray> cells = rows[r].split(' ');
        ASSERT_EQ(cells.size(), 256);
        for (int b = 0; b < 256; ++b) {
            if (cells[b] == "----") {
                continue;
            }
            EXPECT_EQ(Encodings::ByteToUnicode(uint8_t(b), encs[r]), char16_t(cells[b].toInt(nullptr, 16)))
                << "table " << r << " byte " << b;
        }
    }
}

TEST_F(ZipRead, EntryAccessAndMisuse) {
    const QString file = Make(QStringLiteral("plain"));
    ZipArchive a;
    EXPECT_FALSE(a.IsOpen());
    EXPECT_TRUE(a.ErrorMessage().isEmpty());
    EXPECT_THROW(a.EntryCount(), RuntimeException);
    EXPECT_TRUE(a.AllEntriesAsRawPaths().isEmpty());
    EXPECT_EQ(a.IndexOfEntry(nullptr), 0);
    ASSERT_TRUE(a.Open(file, false));
    EXPECT_FALSE(a.Open(file, false));
    EXPECT_EQ(a.ErrorMessage(), QStringLiteral("Unexpected error (exception)"));
    EXPECT_EQ(a.EntryCount(), 4);
    EXPECT_THROW(a.Entry(0), OutOfBoundsException);
    EXPECT_THROW(a.Entry(5), OutOfBoundsException);
    EXPECT_EQ(a.IndexOfEntry(a.Entry(3).get()), 3);
    EXPECT_EQ(a.EntryIdxByRawPath(QStringLiteral("/DIR/B.bin"), 1), 3);
    EXPECT_EQ(a.EntryIdxByRawPath(QStringLiteral("dir/b.bin"), 4), 0);
    EXPECT_EQ(a.EntryIdxByRawPath(QStringLiteral("a.txt"), 5), 0);
    EXPECT_THROW(a.EntryIdxByRawPath(QStringLiteral("a.txt"), 6), OutOfBoundsException);
    auto b = a.Entry(3);
    EXPECT_EQ(b->Name(), QStringLiteral("b.bin"));
    EXPECT_EQ(b->Size(), 1024u);
    EXPECT_EQ(b->CompressionMethod(), 0);
    EXPECT_TRUE(a.Entry(2)->IsDirectory());
    EXPECT_TRUE(b->CanExtract());
    EXPECT_FALSE(a.Entry(2)->CanExtract());
    EXPECT_EQ(a.ArchiveSize(), QFileInfo(file).size());
    EXPECT_TRUE(b->ExtraField());
    EXPECT_TRUE(a.Close());
    EXPECT_FALSE(a.IsOpen());
    EXPECT_THROW(a.EntryCount(), RuntimeException);
    EXPECT_FALSE(b->ExtraField());
    EXPECT_EQ(b->ErrorMessage(), QStringLiteral("Archive is closed"));
    EXPECT_TRUE(a.Close());
    EXPECT_DOUBLE_EQ(ZipArchive::Version(), 3.0202);
}

TEST_F(ZipRead, OpensFromMemoryAndScansLocalHeaders) {
    const QString file = Make(QStringLiteral("streamed"));
    ZipArchive mem;
    ASSERT_TRUE(mem.Open(std::make_unique<MemoryBinaryStream>(ReadFile(file)), false, std::nullopt, false, true));
    EXPECT_EQ(mem.AllEntriesAsRawPaths(), ZipinfoNames(file));
    EXPECT_THROW(mem.ArchiveSize(), NilObjectException);

    ZipArchive scanned;
    ASSERT_TRUE(scanned.Open(file, true, std::nullopt, true, true));
    EXPECT_TRUE(scanned.IsCorrupted());
    EXPECT_FALSE(scanned.IsWritable());
    EXPECT_EQ(scanned.AllEntriesAsRawPaths(), ZipinfoNames(file));
    for (int i = 1; i <= scanned.EntryCount(); ++i) {
        EXPECT_EQ(scanned.Entry(i)->CompressedSize(), mem.Entry(i)->CompressedSize());
        EXPECT_EQ(scanned.Entry(i)->Crc(), mem.Entry(i)->Crc());
        EXPECT_EQ(scanned.Entry(i)->Size(), mem.Entry(i)->Size());
    }
    ZipArchive empty;
    ASSERT_TRUE(empty.Open(std::make_unique<MemoryBinaryStream>(), false, std::nullopt, false, true));
    EXPECT_EQ(empty.EntryCount(), 0);
    EXPECT_FALSE(empty.IsWritable());
}

TEST_F(ZipRead, ScansOfCutArchivesFindTheEntriesBeforeTheCut) {
    // A streamed archive cut inside its directory, and a zip-made one cut in the
    // middle of its last entry's data.
    const QString streamed = Make(QStringLiteral("streamed"));
    const QByteArray bytes = ReadFile(streamed);
    const QString cut = dir.filePath(QStringLiteral("cut.zip"));
    WriteFile(cut, bytes.left(bytes.lastIndexOf("PK\x01\x02") + 10));
    ZipArchive a;
    ASSERT_TRUE(a.Open(cut, false, std::nullopt, true, false));
    EXPECT_EQ(a.AllEntriesAsRawPaths(), ZipinfoNames(streamed));

    WriteFile(cut, bytes.left(bytes.indexOf("three.bin") + 200));
    ZipArchive b;
    ASSERT_TRUE(b.Open(cut, false, std::nullopt, true, false));
    ASSERT_EQ(b.EntryCount(), 3);
    EXPECT_EQ(int32_t(b.Entry(3)->Size()), -1) << "the last entry's end is a guess";
}

TEST_F(ZipRead, ScansFindTheRealEndOfEntriesWithDescriptors) {
    // A look-alike descriptor inside an entry's data: the phantom entry read from
    // inside it is dropped when the real descriptor turns up.
    const QString file = Make(QStringLiteral("false_descriptor"));
    ZipArchive a;
    ASSERT_TRUE(a.Open(file, false, std::nullopt, true, false));
    EXPECT_EQ(a.AllEntriesAsRawPaths(), ZipinfoNames(file));
    ZipArchive central;
    ASSERT_TRUE(central.Open(file, false));
    for (int i = 1; i <= a.EntryCount(); ++i) {
        EXPECT_EQ(a.Entry(i)->CompressedSize(), central.Entry(i)->CompressedSize());
        EXPECT_EQ(a.Entry(i)->Crc(), central.Entry(i)->Crc());
    }
    // Info-ZIP writing to a pipe, cut inside its directory.
    QDir(dir.path()).mkpath(QStringLiteral("t/u"));
    WriteFile(dir.filePath(QStringLiteral("t/one")), QByteArray(3000, '1'));
    WriteFile(dir.filePath(QStringLiteral("t/u/two")), "2");
    QByteArray streamed;
    ASSERT_EQ(Tool(QStringLiteral("zip"),
                   {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-"), QStringLiteral("t")}, &streamed,
                   nullptr, dir.path()),
              0);
    const QString full = dir.filePath(QStringLiteral("piped.zip"));
    WriteFile(full, streamed);
    const QString cut = dir.filePath(QStringLiteral("piped-cut.zip"));
    WriteFile(cut, streamed.left(streamed.lastIndexOf("PK\x01\x02") + 20));
    ZipArchive scanned;
    ASSERT_TRUE(scanned.Open(cut, false, std::nullopt, true, false));
    EXPECT_EQ(scanned.AllEntriesAsRawPaths(), ZipinfoNames(full));
    for (int i = 1; i <= scanned.EntryCount(); ++i) {
        EXPECT_TRUE(scanned.Entry(i)->Verify() || scanned.Entry(i)->IsDirectory())
            << scanned.Entry(i)->ErrorMessage().toStdString();
    }
}
