// The archive tree: building it from entries, navigation, storing, deleting and
// extracting through it.

#include "TestSupport.h"
#include "ZipTestSupport.h"
#include "runtime/RuntimeException.h"
#include "zip/SeqStreams.h"
#include "zip/ZipArchive.h"
#include "zip/ZipFolderItem.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ziptest;

namespace {

// An archive holding the given names (folders end in "/"), each file holding its
// own name.
void MakeArchive(const QString& path, const QStringList& names) {
    ZipArchive a;
    // An ASSERT here ends only this helper; the calling test runs on with whatever archive exists.
    ASSERT_TRUE(a.Open(path, true));
    for (const QString& n : names) {
        StringReader r(n.toUtf8());
        const bool folder = n.endsWith(QLatin1Char('/'));
        // Folders are added without a stream and with length 0. The time has an even second
        // because ZIP's DOS time counts in steps of two, so it survives the round trip exactly.
        ASSERT_GT(a.AddItemByStreams(folder ? nullptr : &r, folder ? 0 : int32_t(n.toUtf8().size()), nullptr, 0,
                                     QByteArray(), n, nullptr, QDateTime(QDate(2021, 3, 4), QTime(5, 6, 8))),
                  0);
    }
    ASSERT_TRUE(a.Close());
}

} // namespace

TEST(ZipTree, BuildsFromEntries) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.zip"));
    MakeArchive(path, {QStringLiteral("a/b/c.txt"), QStringLiteral("a/"), QStringLiteral("x.txt"),
                       QStringLiteral("X.TXT"), QStringLiteral("f"), QStringLiteral("f/g")});
    ZipArchive a;
    ASSERT_TRUE(a.Open(path, true));
    auto root = a.Tree();
    EXPECT_EQ(a.Tree(), root);
    EXPECT_TRUE(root->Directory());
    // Six entries give three top-level nodes: "a", "X.TXT" and "f".
    EXPECT_EQ(root->Count(), 3);
    EXPECT_TRUE(root->Path().isEmpty());
    EXPECT_FALSE(root->Parent());
    auto node = root->Child(QStringLiteral("A"));
    // Lookup ignores letter case. The node was first implied by "a/b/c.txt" and later received its
    // own entry, "a/".
    ASSERT_TRUE(node);
    EXPECT_EQ(node->Entry()->RawPath(), QStringLiteral("a/"));
    auto b = node->Child(QStringLiteral("b"));
    ASSERT_TRUE(b);
    // No entry names "a/b/" itself, so this folder exists only because of the file below it and
    // has no entry.
    EXPECT_FALSE(b->Entry());
    EXPECT_TRUE(b->Directory());
    EXPECT_EQ(b->Path(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(b->Parent(), node);
    EXPECT_FALSE(b->Child(QStringLiteral("c.txt"))->Directory());
    auto x = root->Child(QStringLiteral("x.txt"));
    // Two names differing only in case share one node. The later entry wins and the earlier one is
    // kept as a previous version.
    EXPECT_EQ(x->Entry()->RawPath(), QStringLiteral("X.TXT"));
    ASSERT_EQ(x->PreviousVersions().size(), 1u);
    EXPECT_EQ(x->Path(), QStringList{QStringLiteral("X.TXT")});
    auto f = root->Child(QStringLiteral("f"));
    // An entry stored as a file becomes a folder once another entry lies beneath it. It keeps its
    // own length of 1, but the total counts only the 3 bytes of "f/g".
    EXPECT_TRUE(f->Directory());
    EXPECT_EQ(f->Length(), 1);
    EXPECT_EQ(f->TotalItemLength(), 3);
    // The root counts itself: root, a, b, c.txt, X.TXT, f and g make 7.
    EXPECT_EQ(root->TotalItemCount(), 7);
    EXPECT_FALSE(root->Item(-1));
    EXPECT_FALSE(root->Item(root->Count()));
    // Children stand in order of first appearance, so "a" comes first although its own entry was
    // the second.
    EXPECT_EQ(root->Item(0), node);
    // Child takes a single name and does not walk a path.
    EXPECT_FALSE(root->Child(QStringLiteral("a/b")));
    ASSERT_TRUE(x->ModificationDate());
    EXPECT_EQ(x->ModificationDate()->time(), QTime(5, 6, 8));

    ZipArchive empty;
    ASSERT_TRUE(empty.Open(dir.filePath(QStringLiteral("e.zip")), true));
    auto r = empty.Tree();
    EXPECT_EQ(r->Count(), 0);
    // Even an empty archive has a root, which counts as one item.
    EXPECT_EQ(r->TotalItemCount(), 1);
    EXPECT_TRUE(r->RawPath().isEmpty());
}

TEST(ZipTree, StoreDeleteAndExtract) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.zip"));
    MakeArchive(path, {QStringLiteral("docs/old.txt"), QStringLiteral("docs/keep.txt")});
    QDir(dir.path()).mkpath(QStringLiteral("disk/sub"));
    WriteFile(dir.filePath(QStringLiteral("disk/one")), "1");
    WriteFile(dir.filePath(QStringLiteral("disk/sub/two")), "22");
    WriteFile(dir.filePath(QStringLiteral("file.txt")), "file data");
    {
        ZipArchive a;
        ASSERT_TRUE(a.Open(path, true));
        auto root = a.Tree();
        auto docs = root->Child(QStringLiteral("docs"));
        // Storing under an existing name replaces the child only once the new
        // entry is in.
        auto replaced = docs->StoreStringAsFile("new text", QStringLiteral("OLD.txt"), std::nullopt);
        ASSERT_TRUE(replaced) << docs->LastErrorMessage().toStdString();
        // "OLD.txt" matches "old.txt" regardless of case, so the count stays at 2. The new node
        // goes to the end, behind "keep.txt", which explains index 1 below.
        EXPECT_EQ(docs->Count(), 2);
        EXPECT_EQ(docs->Item(1), replaced);
        // A slash in a given name must not create a folder. The entry is written as "a-b", as the
        // listing below shows, and the child can still be found under the name that was asked for.
        EXPECT_TRUE(root->StoreFile(dir.filePath(QStringLiteral("file.txt")), QStringLiteral("a/b"), 0));
        EXPECT_TRUE(root->Child(QStringLiteral("a/b")));
        // Passing a folder to StoreFile is misuse and throws; StoreFolderItem is the call that
        // takes a folder with its contents.
        EXPECT_THROW(root->StoreFile(dir.filePath(QStringLiteral("disk")), QString(), 0), RuntimeException);
        auto stored = root->StoreFolderItem(dir.filePath(QStringLiteral("disk")), false, 0);
        ASSERT_TRUE(stored) << root->LastErrorMessage().toStdString();
        EXPECT_EQ(stored->Child(QStringLiteral("sub"))->Child(QStringLiteral("two"))->Length(), 2);
        EXPECT_FALSE(root->DeleteChild(QStringLiteral("Nope/x")));
        EXPECT_EQ(root->LastErrorMessage(), QStringLiteral("item not found: Nope/x"));
        EXPECT_TRUE(docs->DeleteChild(QStringLiteral("keep.txt")));
        EXPECT_EQ(docs->Count(), 1);
        auto folder = root->CreateEmptyFolder(QStringLiteral("empty"));
        ASSERT_TRUE(folder);
        EXPECT_TRUE(folder->Directory());
        // The archive must be closed before other programs read it.
        ASSERT_TRUE(a.Close());
    }
    const QString unzipTest = qvtest::RequireTool(QStringLiteral("unzip"));
    EXPECT_EQ(qvtest::RunProgram(unzipTest, {QStringLiteral("-t"), path}), 0);
    // The replaced and deleted entries are gone from the file, not just from the tree. The rest
    // follow in the order they were stored, each folder ahead of its contents.
    EXPECT_EQ(ZipinfoNames(path),
              (QStringList{QStringLiteral("docs/OLD.txt"), QStringLiteral("a-b"), QStringLiteral("disk/"),
                           QStringLiteral("disk/one"), QStringLiteral("disk/sub/"), QStringLiteral("disk/sub/two"),
                           QStringLiteral("empty/")}));

    ZipArchive a;
    // Opened without write access, so extraction works but the Delete at the end must be refused.
    ASSERT_TRUE(a.Open(path, false));
    auto root = a.Tree();
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(root->ExtractInto(out)) << root->LastErrorMessage().toStdString();
    EXPECT_EQ(ReadFile(out + QStringLiteral("/docs/OLD.txt")), QByteArray("new text"));
    EXPECT_EQ(ReadFile(out + QStringLiteral("/disk/sub/two")), QByteArray("22"));
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/empty")).isDir());
    WriteFile(dir.filePath(QStringLiteral("blocker")), "x");
    EXPECT_FALSE(root->Child(QStringLiteral("disk"))->ExtractInto(dir.filePath(QStringLiteral("blocker"))));
    // The message is kept on the node whose method was called, not on the root.
    EXPECT_EQ(root->Child(QStringLiteral("disk"))->LastErrorMessage(),
              QStringLiteral("destination exists but is not a folder as required: ") +
                  dir.filePath(QStringLiteral("blocker")));
    EXPECT_FALSE(root->Child(QStringLiteral("docs"))->Delete()) << "read-only";
}

TEST(ZipTree, ExtractIntoStaysInside) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("h.zip"));
    // Joined to the destination, this name would climb out of "a" and then out of the destination
    // folder.
    MakeArchive(path, {QStringLiteral("a/../../escape.txt")});
    ZipArchive a;
    ASSERT_TRUE(a.Open(path, false));
    // The destination lies two levels down, so a file escaping by one or two levels would still
    // land in the temporary folder, where the checks below can see it.
    const QString out = dir.filePath(QStringLiteral("deep/out"));
    EXPECT_FALSE(a.Tree()->ExtractInto(out));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("escape.txt"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("deep/escape.txt"))));
}

// A name nesting 32,000 folders (made by Python's zipfile) is a tree that deep:
// built, counted, taken apart and deleted without a stack as deep. A long name
// is extracted until the file system refuses a folder, with a message and
// nothing outside.
TEST(ZipTree, DeeplyNestedNamesAreNoStackOverflow) {
    QTemporaryDir dir;
    const QString deep = dir.filePath(QStringLiteral("deep.zip")), longName = dir.filePath(QStringLiteral("long.zip"));
    Py(QStringLiteral("import sys, zipfile\n"
                      "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                      "    z.writestr('d/' * 32000 + 'x', b'deep')\n"
                      "    z.writestr('top.txt', b'top')\n"
                      "with zipfile.ZipFile(sys.argv[2], 'w') as z:\n"
                      "    z.writestr(('d' * 99 + '/') * 600 + 'x', b'long')\n"),
       {deep, longName});
    {
        ZipArchive a;
        ASSERT_TRUE(a.Open(deep, false));
        const auto root = a.Tree();
        // The root, 32000 folders, "x" and "top.txt".
        EXPECT_EQ(root->TotalItemCount(), 1 + 32000 + 1 + 1);
        // "deep" has 4 bytes and "top" has 3.
        EXPECT_EQ(root->TotalItemLength(), 4 + 3);
        a.Tree(true);
    }
    ZipArchive w;
    ASSERT_TRUE(w.Open(deep, true));
    // Deleting the outermost folder has to remove the entry 32000 levels below it, leaving only
    // the other file.
    ASSERT_TRUE(w.Tree()->DeleteChild(QStringLiteral("d")));
    EXPECT_EQ(w.AllEntriesAsRawPaths(), QStringList{QStringLiteral("top.txt")});
    ASSERT_TRUE(w.Close());

    ZipArchive a;
    ASSERT_TRUE(a.Open(longName, false));
    const QString out = dir.filePath(QStringLiteral("out"));
    // 600 folder names of 99 characters plus slashes come to 60,000 characters, far beyond the
    // 4096 bytes Linux allows for a path, so creating the folders fails partway down.
    EXPECT_FALSE(a.Tree()->ExtractInto(out));
    // The folders made before the failure stay on disk; extraction does not undo them.
    EXPECT_TRUE(QFileInfo::exists(out + QLatin1Char('/') + QString(99, QLatin1Char('d'))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("deep.zip"), QStringLiteral("long.zip"), QStringLiteral("out")}));
    // Entries are numbered from 1, and this archive has just one. Used directly, without the tree,
    // it must fail on the same path and explain why.
    const auto e = a.Entry(1);
    EXPECT_FALSE(e->MakeDestination(out));
    EXPECT_EQ(e->ErrorMessage(), QStringLiteral("Folder creation failed"));
}
