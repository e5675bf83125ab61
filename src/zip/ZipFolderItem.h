#pragma once
// The archive as a tree of named nodes, one per path: folders with children and
// items that carry an entry (earlier entries of the same path are kept as
// previous versions). Built from the entry list on request; storing, deleting and
// extracting through the tree change the archive and the tree together.
//
// Nodes hold their children and entries; the parent and the archive only weakly.
// Names are looked up cleaned ("/" and "\" become "-") and without regard to
// letter case, one key per name. Failures answer nil/false with the node's
// LastErrorMessage. A stored name may nest 32,000 folders deep, so nothing
// here descends the tree by recursion except extraction, which stops where the
// file system refuses a folder.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class ZipArchive;
class ZipArchiveData;
class ZipEntry;

class ZipFolderItem : public std::enable_shared_from_this<ZipFolderItem> {
public:
    // The root of the tree of the archive's entries.
    static std::shared_ptr<ZipFolderItem> BuildTree(ZipArchive* archive);
    ~ZipFolderItem();
    ZipFolderItem(const ZipFolderItem&) = delete;
    ZipFolderItem& operator=(const ZipFolderItem&) = delete;

    std::vector<std::shared_ptr<ZipFolderItem>> Children() const { return mChildrenArray; }
    int32_t Count() const { return int32_t(mChildrenArray.size()); }
    std::shared_ptr<ZipFolderItem> Item(int32_t index) const;
    std::shared_ptr<ZipFolderItem> Child(const QString& name) const;
    bool HasChild(const QString& name) const { return Child(name) != nullptr; }
    bool HasChildren() const { return !mChildrenArray.empty(); }
    std::shared_ptr<ZipFolderItem> Parent() const { return mParent.lock(); }
    QString Name() const { return mName; }
    std::shared_ptr<ZipEntry> Entry() const { return mEntry; }
    std::vector<std::shared_ptr<ZipEntry>> PreviousVersions() const { return mPrevInstances; }
    bool Directory() const { return mIsFolder; }
    QStringList Path() const;
    QString RawPath() const { return Path().join(QLatin1Char('/')); }
    int64_t Length() const;
    std::optional<QDateTime> ModificationDate() const;
    int64_t TotalItemLength() const;
    int64_t TotalCompressedBytes() const;
    int32_t TotalItemCount() const;
    QString LastErrorMessage() const { return mErrMsg; }

    std::shared_ptr<ZipFolderItem> StoreFile(const QString& file, QString name, int32_t macMode);
    std::shared_ptr<ZipFolderItem> StoreStringAsFile(const QByteArray& data, QString name,
                                                     std::optional<QDateTime> date);
    std::shared_ptr<ZipFolderItem> CreateEmptyFolder(QString name);
    std::shared_ptr<ZipFolderItem> StoreFolderItem(const QString& item, bool includeInvisibles, int32_t macMode);
    bool StoreFolderContents(const QString& folder, bool includeInvisibles, int32_t macMode);
    bool DeleteChild(const QString& name);
    bool Delete() {
        mErrMsg.clear();
        return remove();
    }
    // Extracts this node and everything below it to the item at destination;
    // nothing is written outside it.
    bool ExtractInto(const QString& destination);

private:
    ZipFolderItem(ZipArchive* archive, std::weak_ptr<ZipArchiveData> data, QString name)
        : mZar(archive), mData(std::move(data)), mName(std::move(name)) {}
    ZipArchive* zar() const;
    std::shared_ptr<ZipFolderItem> treeRoot();
    std::shared_ptr<ZipFolderItem> findItem(const QStringList& path, int index, bool create);
    std::shared_ptr<ZipFolderItem> createChild(const QString& name);
    void setEntry(std::shared_ptr<ZipEntry> entry);
    bool remove();
    // remove() for a node whose children are gone.
    bool removeChildless();
    // This node and, below folders, every node under it, in no set order.
    template <typename Visit> void forEachCounted(Visit&& visit) const;
    // The sum of field over the items (not folders) forEachCounted visits.
    int64_t sumOverItems(uint32_t (ZipEntry::*field)() const) const;
    void unlink(ZipFolderItem* child);
    // Files the entry just added at index under this node, replacing an old child
    // of that name only now that the new entry exists.
    std::shared_ptr<ZipFolderItem> adopt(int32_t index, const QString& name);
    QString pathFor(const QString& cleanedName) const;
    bool extractInto(const QString& destination, const QString& base);
    static QString Key(const QString& name);

    ZipArchive* mZar = nullptr;
    std::weak_ptr<ZipArchiveData> mData;
    std::weak_ptr<ZipFolderItem> mParent;
    std::shared_ptr<ZipEntry> mEntry;
    QHash<QString, std::shared_ptr<ZipFolderItem>> mChildrenDict;
    std::vector<std::shared_ptr<ZipFolderItem>> mChildrenArray;
    std::vector<std::shared_ptr<ZipEntry>> mPrevInstances;
    bool mIsFolder = false;
    QString mName;
    QString mErrMsg;
};
