/*
 * Turns the archive's flat entry list into a tree and keeps the two in step. The storing methods
 * first have the archive write the new entry, then link it: a single item through adopt(), a
 * folder's contents by their paths from the root. An old node of the same name is removed after
 * the new entry exists. Removal takes entries out of the archive before their node leaves the
 * tree. A node reaches its archive through zar(), which answers null once the archive's data is
 * gone or has another owner.
 */
#include "zip/ZipFolderItem.h"

#include "runtime/RuntimeException.h"
#include "zip/SeqStreams.h"
#include "zip/UnixFolderItem.h"
#include "zip/ZipArchive.h"
#include "zip/ZipStrings.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

namespace {
QV_LOCALIZED(kTheArchiveIsClosed, "ZipFolderItem", "The archive is closed")
//: Why a file of an archive could not be unpacked; %1: the file's path in the archive.
QV_LOCALIZED(kPathLeadsOutsideNamed, "ZipFolderItem", "The entry's path leads outside the destination folder: %1")
//: Why an archive could not be made; %1: the file's name.
QV_LOCALIZED(kItemNotFound, "ZipFolderItem", "item not found: %1")
QV_LOCALIZED(kEntryNoLongerInArchive, "ZipFolderItem", "The entry is no longer in the archive")
//: Why an archive could not be unpacked; %1: the destination's path.
QV_LOCALIZED(kDestinationNotAFolder, "ZipFolderItem", "destination exists but is not a folder as required: %1")
} // namespace

// createChild() files under this key and Child() looks up by it, so "A/B" and "a-b" name the same
// child. A lookup that skipped it would miss children whose names have capitals.
QString ZipFolderItem::Key(const QString& name) {
    return ZipArchiveData::cleanName(name).toCaseFolded();
}

std::shared_ptr<ZipFolderItem> ZipFolderItem::BuildTree(ZipArchive* archive) {
    std::shared_ptr<ZipFolderItem> root(new ZipFolderItem(archive, archive->Data(), QString()));
    root->mIsFolder = true;
    const auto& entries = archive->Data()->entries_1;
    // Entries are numbered from 1, and empty slots are passed over. Going upwards makes the last
    // entry of a path the current one, see setEntry().
    for (size_t i = 1; i < entries.size(); ++i) {
        if (!entries[i]) {
            continue;
        }
        const QStringList path = entries[i]->GetPath();
        auto node = root->findItem(path, int(path.size()) - 1, true);
        node->setEntry(entries[i]);
    }
    return root;
}

// mZar is a plain pointer that may outlive its archive, so it is compared with the data's owner
// and handed out only when they match. It is not dereferenced here.
ZipArchive* ZipFolderItem::zar() const {
    auto data = mData.lock();
    return data && data->owner == mZar ? mZar : nullptr;
}

std::shared_ptr<ZipFolderItem> ZipFolderItem::treeRoot() {
    auto node = shared_from_this();
    while (auto parent = node->mParent.lock()) {
        node = parent;
    }
    return node;
}

std::shared_ptr<ZipFolderItem> ZipFolderItem::Item(int32_t index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return mChildrenArray[size_t(index)];
}

std::shared_ptr<ZipFolderItem> ZipFolderItem::Child(const QString& name) const {
    return mChildrenDict.value(Key(name));
}

// Walks path[0] to path[index] downwards and marks each node it passes through as a folder, but
// not the one it returns. For a/b/c with index 2, this node, a and b become folders and c comes
// back. An index of -1 returns this node; without create, a missing element gives null.
std::shared_ptr<ZipFolderItem> ZipFolderItem::findItem(const QStringList& path, int index, bool create) {
    auto node = shared_from_this();
    for (int i = 0; i <= index && node; ++i) {
        node->mIsFolder = true;
        auto child = node->Child(path[i]);
        if (!child && create) {
            child = node->createChild(path[i]);
        }
        node = std::move(child);
    }
    return node;
}

ZipFolderItem::~ZipFolderItem() {
    // Taken apart level by level: nested destructors would use the stack as
    // deep as the tree is.
    mChildrenDict.clear();
    std::vector<std::shared_ptr<ZipFolderItem>> pending = std::move(mChildrenArray);
    while (!pending.empty()) {
        std::shared_ptr<ZipFolderItem> node = std::move(pending.back());
        pending.pop_back();
        // The dictionaries held a second reference to each child and are cleared before the
        // vectors are taken apart, so a count of one means that nobody else holds the node. Its
        // children then move to the list and its own destructor finds nothing to descend into. A
        // node still held elsewhere keeps its subtree.
        if (node.use_count() == 1) {
            node->mChildrenDict.clear();
            for (auto& child : node->mChildrenArray) {
                pending.push_back(std::move(child));
            }
            node->mChildrenArray.clear();
        }
    }
}

// The caller makes sure that no child has this key yet: findItem() looks first and adopt() removes
// the old one. A second child would replace the first in the dictionary while both stayed in the
// array. weak_from_this() gives a usable parent link because every node is created inside a
// shared_ptr.
std::shared_ptr<ZipFolderItem> ZipFolderItem::createChild(const QString& name) {
    std::shared_ptr<ZipFolderItem> child(new ZipFolderItem(mZar, mData, name));
    child->mParent = weak_from_this();
    mChildrenArray.push_back(child);
    mChildrenDict.insert(Key(name), child);
    return child;
}

// The newest entry becomes the current one and the one before it joins the previous versions.
// Entries 1, 4 and 7 of the same path leave 7 in mEntry and 1, 4 in mPrevInstances. A directory
// entry turns the node into a folder; no entry turns it back.
void ZipFolderItem::setEntry(std::shared_ptr<ZipEntry> entry) {
    if (entry->IsDirectory()) {
        mIsFolder = true;
    }
    if (mEntry) {
        mPrevInstances.push_back(mEntry);
    }
    mEntry = std::move(entry);
}

// A node without an entry, such as a folder known only from the paths of its contents, collects
// the names up to the root. The root's own name is left out, so a root without an entry gives an
// empty list.
QStringList ZipFolderItem::Path() const {
    if (mEntry) {
        return mEntry->GetPath();
    }
    QStringList out;
    const ZipFolderItem* node = this;
    while (auto parent = node->mParent.lock()) {
        out.prepend(node->mName);
        node = parent.get();
    }
    return out;
}

int64_t ZipFolderItem::Length() const {
    return mEntry && !mEntry->IsDirectory() ? int64_t(mEntry->Size()) : 0;
}

std::optional<QDateTime> ZipFolderItem::ModificationDate() const {
    return mEntry ? mEntry->Time() : std::nullopt;
}

// Uses its own stack instead of recursion because of the possible depth. The starting node is
// visited too, so TotalItemCount() is 1 for an empty folder.
template <typename Visit> void ZipFolderItem::forEachCounted(Visit&& visit) const {
    std::vector<const ZipFolderItem*> pending{this};
    while (!pending.empty()) {
        const ZipFolderItem* node = pending.back();
        pending.pop_back();
        visit(*node);
        if (node->mIsFolder) {
            for (const auto& c : node->mChildrenArray) {
                pending.push_back(c.get());
            }
        }
    }
}

// Adds in 64 bits because the 32-bit sizes can pass 4 GB together: two items of 3,000,000,000
// bytes give 6,000,000,000. Only the current entry of a node counts, not its previous versions.
int64_t ZipFolderItem::sumOverItems(uint32_t (ZipEntry::*field)() const) const {
    int64_t sum = 0;
    forEachCounted([&sum, field](const ZipFolderItem& node) {
        if (!node.mIsFolder && node.mEntry) {
            sum += int64_t((node.mEntry.get()->*field)());
        }
    });
    return sum;
}

int64_t ZipFolderItem::TotalItemLength() const {
    return sumOverItems(&ZipEntry::Size);
}

int64_t ZipFolderItem::TotalCompressedBytes() const {
    return sumOverItems(&ZipEntry::CompressedSize);
}

int32_t ZipFolderItem::TotalItemCount() const {
    int32_t n = 0;
    forEachCounted([&n](const ZipFolderItem&) { ++n; });
    return n;
}

QString ZipFolderItem::pathFor(const QString& cleanedName) const {
    QStringList p = Path();
    p.append(cleanedName);
    return p.join(QLatin1Char('/'));
}

// An index below 1 means that the archive stored nothing, and its message is passed on. Otherwise
// the name decides what is replaced, without regard to case: storing "readme" removes "README",
// and if the old child is a folder, everything below it goes as well.
std::shared_ptr<ZipFolderItem> ZipFolderItem::adopt(int32_t index, const QString& name) {
    ZipArchive* a = zar();
    if (index < 1) {
        mErrMsg = a ? a->ErrorMessage() : kTheArchiveIsClosed();
        return nullptr;
    }
    auto entry = a->Entry(index);
    // The old child of this name goes only now that its replacement is stored.
    if (auto old = Child(name)) {
        if (!old->remove()) {
            mErrMsg = old->LastErrorMessage();
            // The old child could not be removed, so the new entry is taken out again. It is
            // looked up by identity because removals may have changed its number since it was
            // added.
            const int32_t at = a->IndexOfEntry(entry.get());
            if (at > 0) {
                a->RemoveEntry(at);
            }
            return nullptr;
        }
    }
    auto child = createChild(name);
    child->setEntry(entry);
    return child;
}

std::shared_ptr<ZipFolderItem> ZipFolderItem::StoreFile(const QString& file, QString name, int32_t macMode) {
    mErrMsg.clear();
    UnixFolderItem item(file);
    if (item.IsFolder()) {
        throw RuntimeException();
    }
    if (name.isEmpty()) {
        name = item.Name();
    }
    // Cleaned before pathFor() joins it to the folder's path: a "/" inside the name would
    // otherwise add a level that the tree does not have.
    name = ZipArchiveData::cleanName(name);
    ZipArchive* a = zar();
    if (!a) {
        mErrMsg = kTheArchiveIsClosed();
        return nullptr;
    }
    return adopt(int32_t(a->z_addItem(&item, pathFor(name), macMode, false, true)), name);
}

std::shared_ptr<ZipFolderItem> ZipFolderItem::StoreStringAsFile(const QByteArray& data, QString name,
                                                                std::optional<QDateTime> date) {
    mErrMsg.clear();
    if (name.isEmpty()) {
        throw RuntimeException();
    }
    name = ZipArchiveData::cleanName(name);
    ZipArchive* a = zar();
    if (!a) {
        mErrMsg = kTheArchiveIsClosed();
        return nullptr;
    }
    StringReader reader(data);
    return adopt(a->AddItemByStreams(&reader, int32_t(data.size()), nullptr, 0, QByteArray(), pathFor(name), nullptr,
                                     date.value_or(QDateTime::currentDateTime())),
                 name);
}

std::shared_ptr<ZipFolderItem> ZipFolderItem::CreateEmptyFolder(QString name) {
    mErrMsg.clear();
    name = ZipArchiveData::cleanName(name);
    ZipArchive* a = zar();
    if (!a) {
        mErrMsg = kTheArchiveIsClosed();
        return nullptr;
    }
    // The trailing "/" marks a directory entry in a ZIP file. A read-only archive gets index 0 and
    // leaves below with its own message, before adopt() would ask the archive for one.
    const int32_t index = a->IsWritable()
                              ? a->z_zip(nullptr, 0, nullptr, 0, QByteArray(), pathFor(name) + QLatin1Char('/'),
                                         QDateTime::currentDateTime(), nullptr, false)
                              : 0;
    if (!a->IsWritable()) {
        mErrMsg = ZipStrings::kOpenedReadOnly();
        return nullptr;
    }
    return adopt(index, name);
}

std::shared_ptr<ZipFolderItem> ZipFolderItem::StoreFolderItem(const QString& item, bool includeInvisibles,
                                                              int32_t macMode) {
    mErrMsg.clear();
    UnixFolderItem it(item);
    if (!it.IsFolder()) {
        return StoreFile(item, QString(), macMode);
    }
    // CreateEmptyFolder() replaces a child of the same name with all its contents, so storing a
    // folder over an old one does not merge the two.
    auto folder = CreateEmptyFolder(it.Name());
    if (!folder) {
        return nullptr;
    }
    if (QDir(item).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty()) {
        return folder;
    }
    if (folder->StoreFolderContents(item, includeInvisibles, macMode)) {
        return folder;
    }
    // The message is copied before remove(), which may overwrite it in the folder node.
    mErrMsg = folder->LastErrorMessage();
    folder->remove();
    return nullptr;
}

bool ZipFolderItem::StoreFolderContents(const QString& folder, bool includeInvisibles, int32_t macMode) {
    mErrMsg.clear();
    if (folder.isEmpty()) {
        throw NilObjectException();
    }
    ZipArchive* a = zar();
    if (!a || !a->IsWritable()) {
        mErrMsg = ZipStrings::kOpenedReadOnly();
        return false;
    }
    // The whole folder goes in first; children it replaces go once it is in.
    const int32_t first = a->EntryCount() + 1;
    // At the root the prefix stays empty; joining there would start the stored names with a "/".
    const QString prefix = Path().isEmpty() ? QString() : RawPath() + QLatin1Char('/');
    if (a->z_addFolderContents(folder, prefix, ZipArchive::MacAliasHandling::AliasAsFile, macMode, includeInvisibles,
                               false, true) != 0) {
        mErrMsg = a->ErrorMessage();
        return false;
    }
    // The new entries are held by pointer before any old child goes, so the steps below do not
    // depend on entry numbers. With 5 entries before and 8 after the call, first is 6 and entries
    // 6 to 8 are collected.
    std::vector<std::shared_ptr<ZipEntry>> added;
    for (int32_t i = first; i <= a->EntryCount(); ++i) {
        added.push_back(a->Entry(i));
    }
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // Compares only the names directly inside the folder on disk. Other children of this node
    // stay, while a subfolder of the same name is replaced whole.
    for (const QString& n : names) {
        if (auto old = Child(n)) {
            if (!old->remove()) {
                mErrMsg = old->LastErrorMessage();
                return false;
            }
        }
    }
    // The paths of the new entries start at the archive's root, not at this node, so they are
    // linked from there; findItem() creates the folders in between.
    auto root = treeRoot();
    for (const auto& e : added) {
        const QStringList path = e->GetPath();
        root->findItem(path, int(path.size()) - 1, true)->setEntry(e);
    }
    return true;
}

bool ZipFolderItem::DeleteChild(const QString& name) {
    mErrMsg.clear();
    auto child = Child(name);
    if (!child) {
        mErrMsg = kItemNotFound().arg(name);
        return false;
    }
    return child->remove();
}

// Matches by identity, not by name, so only this very node is dropped. erase() returns the next
// position, which keeps the loop's iterator valid.
void ZipFolderItem::unlink(ZipFolderItem* child) {
    for (auto it = mChildrenDict.begin(); it != mChildrenDict.end();) {
        it = it.value().get() == child ? mChildrenDict.erase(it) : std::next(it);
    }
    std::erase_if(mChildrenArray, [child](const auto& c) { return c.get() == child; });
}

bool ZipFolderItem::remove() {
    // Children before their folder, the last child's subtree first: always
    // the deepest node down the chain of last children.
    std::shared_ptr<ZipFolderItem> node = mChildrenArray.empty() ? nullptr : mChildrenArray.back();
    while (node) {
        while (!node->mChildrenArray.empty()) {
            node = node->mChildrenArray.back();
        }
        auto parent = node->mParent.lock();
        if (!node->removeChildless()) {
            mErrMsg = node->mErrMsg;
            return false;
        }
        // After a node goes, its parent is next: it either leads down to its next last child or is
        // childless now and goes itself. Back at this node, the walk restarts from its last child.
        // If this holds a and b, and b holds c, the order is c, b, a, this. A failure stops
        // midway, and nodes already removed stay removed.
        node = parent.get() != this ? parent : mChildrenArray.empty() ? nullptr : mChildrenArray.back();
    }
    return removeChildless();
}

bool ZipFolderItem::removeChildless() {
    if (!mChildrenDict.isEmpty()) {
        throw OutOfBoundsException(QStringLiteral("Internal error: ZipFolderItemBase.remove failed"));
    }
    ZipArchive* a = zar();
    // Asks for the archive only when there is an entry to remove, so a folder without one can go
    // even after the archive was closed. The index is looked up anew for each entry.
    auto removeOne = [&](const std::shared_ptr<ZipEntry>& e) {
        if (!a) {
            mErrMsg = kTheArchiveIsClosed();
            return false;
        }
        const int32_t at = a->IndexOfEntry(e.get());
        if (at < 1 || !a->RemoveEntry(at)) {
            mErrMsg = at < 1 ? kEntryNoLongerInArchive() : a->ErrorMessage();
            return false;
        }
        return true;
    };
    if (mEntry) {
        if (!removeOne(mEntry)) {
            return false;
        }
        mEntry.reset();
    }
    for (const auto& e : mPrevInstances) {
        if (!removeOne(e)) {
            return false;
        }
    }
    mPrevInstances.clear();
    // This drops the parent's references to the node, so the caller must hold it by a shared_ptr
    // of its own, as remove(), DeleteChild() and adopt() do for the nodes they take out.
    if (auto parent = mParent.lock()) {
        parent->unlink(this);
    }
    return true;
}

bool ZipFolderItem::ExtractInto(const QString& destination) {
    return extractInto(QDir::cleanPath(destination), QDir::cleanPath(destination));
}

// destination grows by one name per level while base stays the folder the extraction began with,
// and each entry is told that base before it is extracted.
bool ZipFolderItem::extractInto(const QString& destination, const QString& base) {
    mErrMsg.clear();
    if (!mIsFolder) {
        if (!mEntry) {
            return true;
        }
        mEntry->SetDestinationBase(base);
        if (!mEntry->Extract(destination)) {
            mErrMsg = mEntry->ErrorMessage();
            return false;
        }
        return true;
    }
    struct stat st {};
    const QByteArray d = destination.toUtf8();
    // lstat() does not follow a symbolic link, so a link found here counts as no folder and is
    // refused even if it points to one.
    if (::lstat(d.constData(), &st) != 0) {
        // Where no folder can be made (a path too long, say) the descent ends.
        if (::mkdir(d.constData(), 0777) != 0) {
            mErrMsg = ZipStrings::kFolderCreationFailed();
            return false;
        }
    } else if (!S_ISDIR(st.st_mode)) {
        mErrMsg = kDestinationNotAFolder().arg(destination);
        return false;
    }
    for (const auto& child : mChildrenArray) {
        // A name from the archive is one element inside this folder, never a way
        // out of it.
        const QString name = child->Name();
        // A NUL is refused too: lstat() and mkdir() take C strings and would see the path end
        // there.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
            name.contains(QLatin1Char('/')) || name.contains(QChar(0))) {
            mErrMsg = kPathLeadsOutsideNamed().arg(name);
            return false;
        }
        if (!child->extractInto(destination + QLatin1Char('/') + name, base)) {
            return false;
        }
    }
    // The folder's own entry comes after its children. Creating files changes a folder's
    // modification time, so a time set from the entry would not last if it came first.
    if (mEntry) {
        mEntry->SetDestinationBase(base);
        if (!mEntry->Extract(destination)) {
            mErrMsg = mEntry->ErrorMessage();
            return false;
        }
    }
    return true;
}
