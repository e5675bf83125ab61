// File references, catalog information, resource forks (checked with getfattr
// and setfattr) and alias records, on real files in the test's HOME.

#include "cf/Forks.h"

#include "CFTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

QString MakeFile(const QString& relative, const QByteArray& content = "data") {
    const QString path = QDir(qvtest::Home()).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return QFileInfo(path).canonicalFilePath();
}

QByteArray GetFattr(const QString& path, int* rc = nullptr) {
    QByteArray out;
    QByteArray err;
    const int code = qvtest::RunProgram(
        qvtest::RequireTool(QStringLiteral("getfattr")),
        {QStringLiteral("--only-values"), QStringLiteral("-n"), QStringLiteral("user.com.apple.ResourceFork"), path},
        &out, &err);
    if (rc) {
        *rc = code;
    }
    return out;
}

void SetFattr(const QString& path, const QByteArray& hexValue) {
    QByteArray err;
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("setfattr")),
                                 {QStringLiteral("-n"), QStringLiteral("user.com.apple.ResourceFork"),
                                  QStringLiteral("-v"), QStringLiteral("0x") + QString::fromLatin1(hexValue), path},
                                 nullptr, &err),
              0)
        << err.constData();
}

std::uint64_t Inode(const QString& path) {
    struct stat st {};
    ::stat(path.toUtf8().constData(), &st);
    return st.st_ino;
}

std::uint64_t Device(const QString& path) {
    struct stat st {};
    ::stat(path.toUtf8().constData(), &st);
    return st.st_dev;
}

int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const FSRefException& e) {
        return e.Error();
    }
    return 0;
}

} // namespace

TEST(FSRefTest, ReferencesFindTheirItemAgain) {
    const QString file = MakeFile(QStringLiteral("a/b/c/file \u00e9") + QString::fromUcs4(U"\U0001F600") + ".txt");
    FSRef ref{FolderItem(file)};
    auto item = ref.GetFolderItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->canonicalFilePath(), file);
    EXPECT_EQ(ref.LastError(), 0);

    // A link names what it points at.
    const QString link = QDir(qvtest::Home()).filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(file, link));
    FSRef viaLink{FolderItem(link)};
    EXPECT_EQ(viaLink.GetFSRefStruct()->inode, Inode(file));

    // The volume's root and a directory by its id; a root folder item gives
    // the same reference as its volume.
    FSRef root(Device(file));
    EXPECT_EQ(root.GetFSRefStruct()->device, Device(file));
    FSRef rootItem{FolderItem(root.GetFSRefStruct()->path)};
    EXPECT_EQ(rootItem.GetFSRefStruct()->inode, root.GetFSRefStruct()->inode);
    EXPECT_EQ(rootItem.GetFolderItem()->canonicalFilePath(), root.GetFSRefStruct()->path);
    const QString folder = QFileInfo(file).absolutePath();
    FSRef byId(Device(folder), Inode(folder));
    EXPECT_EQ(byId.GetFolderItem()->canonicalFilePath(), folder);

    // Replaced by another file, or gone: not found.
    QFile::remove(file);
    EXPECT_FALSE(ref.GetFolderItem());
    EXPECT_EQ(ref.LastError(), FSResult::kNotFound);
    MakeFile(QStringLiteral("a/b/c/file \u00e9") + QString::fromUcs4(U"\U0001F600") + ".txt", "new");
    if (Inode(file) != ref.GetFSRefStruct()->inode) {
        EXPECT_FALSE(ref.GetFolderItem());
    }
}

TEST(FSRefTest, ConstructorsRefuseWhatIsNotThere) {
    const struct {
        const char* name;
        std::function<void()> make;
        int error;
    } cases[] = {
        {"empty item", [] { FSRef r{FolderItem()}; }, FSResult::kMissingInput},
        {"missing file", [] { FSRef r{FolderItem(QStringLiteral("/no/such/file"))}; }, FSResult::kMissingInput},
        {"dangling link",
         [] {
             const QString link = QDir(qvtest::Home()).filePath(QStringLiteral("dangling"));
             QFile::link(QStringLiteral("/no/such/target"), link);
             FSRef r{FolderItem(link)};
         },
         FSResult::kMissingInput},
        {"unknown volume", [] { FSRef r(std::uint64_t(0xFFFFFFFFFFull)); }, FSResult::kNoSuchVolume},
        {"unknown directory", [] { FSRef r(Device(qvtest::Home()), std::uint64_t(-2)); }, FSResult::kNotFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf(c.make), c.error) << c.name;
    }
    FSRef none{FSRefRecordPtr()};
    EXPECT_FALSE(none.GetFolderItem());
    EXPECT_EQ(none.LastError(), FSResult::kNoRecord);
    FSCatalogInfo info;
    EXPECT_EQ(none.SetCatalogInfo(&info, kFSCatInfoPermissions), FSResult::kNoRecord);
    EXPECT_THROW(none.GetCatalogInfo(kFSCatInfoNodeID), NilObjectException);
    FSRef live{FolderItem(MakeFile(QStringLiteral("live")))};
    EXPECT_EQ(live.SetCatalogInfo(nullptr, kFSCatInfoPermissions), FSResult::kNoRecord);
    EXPECT_EQ(live.LastError(), FSResult::kNoRecord);
}

TEST(FSRefTest, CatalogInformationAndPermissions) {
    const QString file = MakeFile(QStringLiteral("perm/file"));
    const QString other = MakeFile(QStringLiteral("perm/other"));
    ::chmod(file.toUtf8().constData(), 0640);
    ::chmod(other.toUtf8().constData(), 0604);
    FSRef ref{FolderItem(file)};
    auto info = ref.GetCatalogInfo(kFSCatInfoNodeID | kFSCatInfoParentDirID | kFSCatInfoPermissions);
    EXPECT_EQ(std::uint32_t(info->NodeID()), std::uint32_t(Inode(file)));
    EXPECT_EQ(std::uint32_t(info->ParentDirID()), std::uint32_t(Inode(QFileInfo(file).absolutePath())));
    QByteArray permissions = ref.GetPermissions();
    ASSERT_EQ(permissions.size(), 16);
    EXPECT_EQ(quint16(uchar(permissions[10]) | uchar(permissions[11]) << 8) & 07777, 0640);

    // The getter hands out a copy.
    QByteArray copy = info->Permissions();
    copy[10] = 0;
    EXPECT_EQ(info->Permissions()[10], permissions[10]);

    FSRef target{FolderItem(other)};
    EXPECT_EQ(target.CopyPermissions(ref), 0);
    EXPECT_EQ(QFileInfo(other).permissions(), QFileInfo(file).permissions());
    EXPECT_THROW(info->Permissions(QByteArray(15, 0)), OutOfBoundsException);
}

TEST(ForkTest, WrittenForkReadsBackAndToolsAgree) {
    const QString file = MakeFile(QStringLiteral("forks/file"));
    FSRef ref{FolderItem(file)};
    // No fork yet: nothing to open for reading.
    EXPECT_EQ(ref.OpenResFork(false), nullptr);
    EXPECT_EQ(ref.LastError(), FSResult::kForkNotFound);

    QByteArray payload;
    for (int i = 0; i < 3000; ++i) {
        payload.append(char(i * 7));
    }
    {
        auto fork = ref.OpenResFork(true);
        ASSERT_TRUE(fork) << ref.LastError();
        EXPECT_EQ(ForkRef::OpenForks(), 1);
        EXPECT_EQ(fork->WriteData(payload.left(1000)), 0);
        EXPECT_EQ(fork->WriteData(payload.mid(1000)), 0); // continues at the mark
        EXPECT_EQ(fork->GetSize(), 3000);
    }
    EXPECT_EQ(ForkRef::OpenForks(), 0);
    EXPECT_EQ(GetFattr(file), payload);

    auto reader = ref.OpenResFork(false);
    ASSERT_TRUE(reader);
    QByteArray small(10, '\0');
    EXPECT_EQ(reader->ReadData(5, small), 10);
    EXPECT_EQ(small, payload.mid(5, 10));
    QByteArray big(5000, '\0');
    EXPECT_EQ(reader->ReadData(2990, big), 10);
    EXPECT_EQ(reader->ReadData(3000, big), 0);
    EXPECT_EQ(reader->ReadData(9999, big), 0);
    EXPECT_EQ(reader->LastError(), 0);
    EXPECT_EQ(reader->WriteData("x"), FSResult::kWritePermission);
    reader.reset();

    // A write after a read goes where the read ended.
    auto editor = ref.OpenResFork(true);
    QByteArray two(2, '\0');
    EXPECT_EQ(editor->ReadData(0, two), 2);
    EXPECT_EQ(editor->WriteData("AB"), 0);
    editor.reset();
    EXPECT_EQ(GetFattr(file).left(4), payload.left(2) + "AB");

    // A fork another tool wrote reads back.
    SetFattr(file, "00ff10");
    auto again = ref.OpenResFork(false);
    QByteArray three(3, '\0');
    EXPECT_EQ(again->ReadData(0, three), 3);
    EXPECT_EQ(three, QByteArray("\x00\xff\x10", 3));
    again.reset();

    EXPECT_EQ(ref.DeleteResourceFork(), 0);
    int rc = 0;
    GetFattr(file, &rc);
    EXPECT_NE(rc, 0) << "the attribute is gone";
    EXPECT_EQ(ref.DeleteResourceFork(), FSResult::kForkNotFound);

    ForkRef nothing(0);
    nothing.Destructor();
    EXPECT_EQ(nothing.LastError(), 0);
    ForkRef stale(12345);
    EXPECT_EQ(stale.ReadData(0, three), -1);
    EXPECT_EQ(stale.LastError(), FSResult::kFileNotOpen);
}

TEST(ForkTest, ForkOfAReplacedFileIsNotTouched) {
    const QString file = MakeFile(QStringLiteral("forks/replaced"));
    FSRef ref{FolderItem(file)};
    auto fork = ref.OpenResFork(true);
    ASSERT_TRUE(fork);
    const QString replacement = MakeFile(QStringLiteral("forks/replacement"), "someone else's");
    QFile::remove(file);
    ASSERT_TRUE(QFile::rename(replacement, file));
    EXPECT_NE(fork->WriteData("x"), 0);
    int rc = 0;
    GetFattr(file, &rc);
    EXPECT_NE(rc, 0) << "the new file got no fork";
}

TEST(AliasTest, RoundTripsAndFollowsMoves) {
    const QString folder = QFileInfo(MakeFile(QStringLiteral("docs/inner/target"))).absolutePath();
    const QString target = QDir(folder).filePath(QStringLiteral("target"));
    FSRef targetRef{FolderItem(target)};
    FSRef start{FolderItem(QFileInfo(folder).absolutePath())}; // docs/

    auto minimal = targetRef.GetAlias(nullptr);
    auto relative = targetRef.GetAlias(&start);
    bool changed = true;
    auto back = minimal->Resolve(changed);
    ASSERT_TRUE(back);
    EXPECT_FALSE(changed);
    EXPECT_EQ(back->GetFolderItem()->canonicalFilePath(), target);

    // Bytes out and in give the same alias.
    AliasData copy(relative->GetData());
    EXPECT_EQ(copy.GetData(), relative->GetData());
    changed = true;
    EXPECT_TRUE(copy.Resolve(&start, changed));
    EXPECT_FALSE(changed);

    // The whole tree moves: the relative alias finds the target through its
    // starting point and brings its record up to date.
    const QString moved = QDir(qvtest::Home()).filePath(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().rename(QFileInfo(folder).absolutePath(), moved));
    FSRef movedStart{FolderItem(moved)};
    const QByteArray before = relative->GetData();
    auto found = relative->Resolve(&movedStart, changed);
    ASSERT_TRUE(found);
    EXPECT_TRUE(changed);
    EXPECT_EQ(found->GetFolderItem()->canonicalFilePath(), QDir(moved).filePath(QStringLiteral("inner/target")));
    EXPECT_NE(relative->GetData(), before);
    // The minimal alias cannot follow.
    changed = false;
    EXPECT_FALSE(minimal->Resolve(changed));
    EXPECT_EQ(minimal->LastError(), FSResult::kNotFound);
}

TEST(AliasTest, RefusesDamagedRecordsAndMissingInput) {
    const QString file = MakeFile(QStringLiteral("alias/file"));
    FSRef ref{FolderItem(file)};
    const QByteArray good = ref.GetAlias(nullptr)->GetData();
    QByteArray flipped = good;
    flipped[21] = char(flipped[21] ^ 0x40); // the high byte of the path's length
    const struct {
        const char* name;
        QByteArray bytes;
    } damaged[] = {
        {"empty", QByteArray()},
        {"truncated", good.left(good.size() - 3)},
        {"wrong magic", "XXXX" + good.mid(4)},
        {"trailing bytes", good + "x"},
        {"length field flipped", flipped},
        {"huge", QByteArray(AliasData::kMaxRecordSize + 1, 'Q')},
        {"relative path",
         [] {
             QByteArray b("QVAL");
             b += QByteArray::fromHex("01") + QByteArray(16, '\0') + QByteArray::fromHex("00000003") + "a/b" +
                  QByteArray::fromHex("00000000");
             return b;
         }()},
    };
    for (const auto& d : damaged) {
        AliasData alias(d.bytes);
        bool changed = false;
        EXPECT_FALSE(alias.Resolve(changed)) << d.name;
        EXPECT_EQ(alias.LastError(), FSResult::kParamErr) << d.name;
        EXPECT_FALSE(changed) << d.name;
    }
    AliasData none(good);
    none.pAliasHandle.reset();
    bool changed = true;
    EXPECT_FALSE(none.Resolve(changed));
    EXPECT_EQ(none.LastError(), FSResult::kMissingInput);
    EXPECT_TRUE(changed) << "left as the caller set it";
    EXPECT_THROW(none.GetData(), NilObjectException);
    AliasData fine(good);
    EXPECT_FALSE(fine.Resolve(nullptr, changed));
    EXPECT_EQ(fine.LastError(), FSResult::kMissingInput);
    FSRef noRecord{FSRefRecordPtr()};
    EXPECT_THROW(fine.Resolve(&noRecord, changed), NilObjectException);
    EXPECT_THROW(AliasData(noRecord, nullptr), NilObjectException);
}
