#include "prefs/Preferences.h"

#include "common/Maker.h"
#include "prefs/TransportManager.h"
#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableValues.h"
#include "runtime/AppContext.h"
#include "runtime/CredentialStore.h"
#include "runtime/Date.h"
#include "runtime/Failures.h"
#include "runtime/Folders.h"
#include "runtime/Localization.h"
#include "runtime/WriteFailure.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace PreferencesStrings {
QV_LOCALIZED(kCouldNotRead, "Preferences", "Error: Could not read preferences file.")
//: Explanation of a message at start-up; %1: the system's reason, %2: the preferences file's path.
QV_LOCALIZED(kCouldNotReadExpl, "Preferences",
             "%1\n\nQuorvane starts with its default settings and will not replace the file “%2”.")
QV_LOCALIZED(kDamaged, "Preferences", "Your preferences could not be read.")
//: Explanation of a message at start-up; %1: what is damaged, %2: the path the file was kept at.
QV_LOCALIZED(kDamagedExpl, "Preferences",
             "The preferences file is damaged (%1). It was kept as “%2”, and Quorvane starts with its default "
             "settings.")
//: Explanation of a message at start-up; %1: what is damaged, %2: the preferences file's path.
QV_LOCALIZED(kDamagedNotMovedExpl, "Preferences",
             "The preferences file “%2” is damaged (%1) and could not be set aside. Quorvane starts with its default "
             "settings and will not replace the file.")
QV_LOCALIZED(kNotSaved, "Preferences", "Your preferences could not be saved.")
//: Explanation of a message; %1: why the preferences were not saved (a sentence), %2: the preferences file's path.
QV_LOCALIZED(kNotSavedExpl, "Preferences", "%1\n\nThe file “%2” was left as it was.")
//: Explanation of a message naming what was not saved; %1: why (a sentence), %2: the preferences file's path.
QV_LOCALIZED(kNotSavedNowExpl, "Preferences",
             "%1\n\nThe file “%2” was left as it was. Quorvane keeps what you saved and writes it again at your next "
             "save and when it quits.")
QV_LOCALIZED(kNotReplaced, "Preferences",
             "The existing preferences file could not be read at start-up, so it was not replaced.")
QV_LOCALIZED(kSessionOnly, "Preferences", "Passwords will be kept for this session only.")
QV_LOCALIZED(kSessionOnlyExpl, "Preferences",
             "Quorvane keeps passwords in the system keyring, which could not be reached or has no keyring to keep "
             "them in. Passwords you enter are forgotten when Quorvane quits.")
QV_LOCALIZED(kCompanyDetails, "Preferences", "Created with Quorvane from Tellmoor Software")
QV_LOCALIZED(kHoldsNoSettings, "Preferences", "it holds no settings")
//: Why the preferences file was set aside (inside a sentence); %1: a number of megabytes.
QV_LOCALIZED(kLargerThanAnyPreferences, "Preferences", "it is larger than %1 MB, more than any preferences hold")
} // namespace PreferencesStrings

namespace Preferences {

namespace {

using namespace PreferencesStrings;

struct State {
    TransportableDictionaryPtr dict;
    int lastError = 0;
    // A file that exists but could not be read; it is never written over.
    QString unreadFile;
};

// The store of this run of the program (a new application context starts
// another with nothing loaded).
State& S() {
    static PerRun<State> s;
    return s.Get();
}

const QStringList& SecretKeys() {
    static const QStringList keys = {QStringLiteral("ga_idp")};
    return keys;
}

// Moves every secret the dictionary holds into the credential store. Answers
// whether one left the dictionary. A secret found in the file (an older
// version kept them there) leaves it only once the store holds it: with the
// Secret Service unreachable it stays, so it is not lost; this session reads it
// from the store's memory all the same. A secret the program sets now never
// goes to the file (keepUntilStored false).
// The wait for the store is bounded by waitMs (half a second at most: the start and
// the end of the program never wait longer); a secret not confirmed by then
// stays in the file, and a later start moves it.
bool MoveSecretsToStore(TransportableDictionary& dict, bool keepUntilStored,
                        int waitMs = CredentialStore::kEventLoopWaitMs) {
    QStringList found;
    for (const QString& key : SecretKeys()) {
        if (!dict.HasKey(key)) {
            continue;
        }
        found << key;
        TransportableItemPtr item = dict.Value(key);
        if (!item) {
            continue;
        }
        if (item->Type() == TransportableType::Binary) {
            CredentialStore::Write(key, static_cast<TransportableBinary*>(item.get())->Value);
        } else if (item->Type() == TransportableType::String) {
            CredentialStore::Write(key, static_cast<TransportableString*>(item.get())->Value.toUtf8());
        }
    }
    if (found.isEmpty()) {
        return false;
    }
    if (keepUntilStored && !CredentialStore::Flush(waitMs)) {
        return false;
    }
    for (const QString& key : found) {
        dict.Remove(key);
    }
    return true;
}

Failures::Failure SetAside(const QString& path, const QString& why) {
    const QString stamp = Clock::NowDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".corrupt-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n) {
        target = path + QStringLiteral(".corrupt-") + stamp + QStringLiteral("-%1").arg(n);
    }
    if (QFile::rename(path, target)) {
        return Failures::Caution(kDamaged(), kDamagedExpl().arg(why, target));
    }
    S().unreadFile = path;
    return Failures::Caution(kDamaged(), kDamagedNotMovedExpl().arg(why, path));
}

std::optional<QByteArray> ReadSecret(const QString& name) {
    QByteArray value;
    if (CredentialStore::Read(name, &value) == CredentialStore::Status::Found) {
        return value;
    }
    return std::nullopt;
}

// The value under the key when it is of the class with the given code.
template <typename T> auto Get(const QString& key, int code, const decltype(T::Value)& defaultValue) {
    TestSetup();
    TransportableItemPtr item = S().dict->Value(key);
    const T* v = item && item->Type() == code ? dynamic_cast<const T*>(item.get()) : nullptr;
    return v ? v->Value : defaultValue;
}

// A new stored item of the class under the key, in place of whatever was there.
template <typename T, typename V> void Put(const QString& key, const V& value) {
    TestSetup();
    S().dict->SetValue(key, std::make_shared<T>(value));
}

// The name a save gives its temporary file beside the file named so, before
// six letters or digits: hidden, and of the program's own making, so that no
// copy a user keeps beside the file ("<name>.backup", "<name>.2025v1") is ever
// taken for one.
QString SavingPrefix(const QString& fileName) {
    return QLatin1Char('.') + fileName + QStringLiteral(".saving-");
}

// Where a save of the file at `path` writes: through the links the user made
// to it, to their end, so a link stays a link; the path itself when it is no
// link (or a loop of them).
QString SaveTarget(const QString& path) {
    QFileInfo file(path);
    for (int depth = 0; file.isSymLink(); ++depth) {
        if (depth == 128) {
            return path;
        }
        file.setFile(file.symLinkTarget());
    }
    return file.filePath();
}

// Flushes the folder's entries to the disk, so the file's new name survives
// a power cut as its contents do. By then the file is in place: a failure is
// logged, and the save stands.
void SyncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A file system that cannot sync (EINVAL) keeps the name all the same.
    if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL)) {
        const int error = errno;
        qWarning().noquote() << "The preferences folder" << folder
                             << "could not be flushed to the disk after the save:" << std::strerror(error);
    }
    if (fd >= 0) {
        ::close(fd);
    }
}

// Writes the bytes to `target` atomically: to a new temporary file beside it
// (mode 0600), flushed to the disk, then renamed over it, and the folder
// flushed too. A file there that
// its owner may not write, or a folder, is left as it was. False with `why`
// (the cause and its place, in plain words) when it was not written; no
// temporary file stays.
bool WriteAtomically(const QString& target, const QByteArray& text, QString* why) {
    const QFileInfo info(target);
    const QByteArray name = QFile::encodeName(target);
    int error = 0;
    if (info.isDir()) {
        error = EISDIR;
    } else if (info.exists() && ::access(name.constData(), W_OK) != 0) {
        error = errno;
    }
    QByteArray temporary = QFile::encodeName(info.dir().filePath(SavingPrefix(info.fileName()))) + "XXXXXX";
    const int fd = error ? -1 : ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        *why = WriteFailure::Reason(error ? error : errno, target);
        return false;
    }
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    for (qsizetype written = 0; ok && written < text.size();) {
        const ssize_t n = ::write(fd, text.constData() + written, size_t(text.size() - written));
        if (n > 0) {
            written += n;
        } else if (n == 0 || errno != EINTR) {
            // A write that takes nothing is a full disk.
            ok = false;
            errno = n == 0 ? ENOSPC : errno;
        }
    }
    // A file system that cannot sync (EINVAL) still holds the file once renamed.
    ok = ok && (::fsync(fd) == 0 || errno == EINVAL);
    error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.constData(), name.constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        *why = WriteFailure::Reason(error, target);
        return false;
    }
    SyncFolder(info.dir().path());
    return true;
}

// Writes the store to the file, atomically, readable by its owner only; else
// the failure, in the words shown, and with `why` the reason alone.
Result<void> WriteStore(const QString& path, QString* reason = nullptr) {
    State& s = S();
    QString why;
    if (!WriteAtomically(SaveTarget(path), TransportManager::Save(s.dict), &why)) {
        s.lastError = -1;
        if (reason) {
            *reason = why;
        }
        return Failures::Caution(kNotSaved(), kNotSavedExpl().arg(why, path));
    }
    s.unreadFile.clear();
    s.lastError = 0;
    return {};
}

// A save cut short (the process killed, or ended by a second signal, between
// the temporary file's creation and its rename) leaves that file where the
// save wrote: its own hidden name and six letters or digits. Only regular
// files of ours by that name are removed, nothing else beside the file; the
// run that made them has ended, as the instance lock held by now says.
void RemoveUnfinishedWrites(const QString& path) {
    const QFileInfo file(SaveTarget(path));
    const QRegularExpression own(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(SavingPrefix(file.fileName())) + QStringLiteral("[A-Za-z0-9]{6}")));
    // Files without System: regular files only, and no link among them.
    const QFileInfoList found = file.dir().entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : found) {
        if (own.match(entry.fileName()).hasMatch() && entry.ownerId() == ::getuid()) {
            QFile::remove(entry.filePath());
        }
    }
}

// Whether the file this run could not read still stands at `path` (a link
// whose end is missing stands there too): it is never written over.
bool Unread(const State& s, const QString& path) {
    const QFileInfo file(path);
    if (s.unreadFile.isEmpty() || (!file.exists() && !file.isSymLink())) {
        return false;
    }
    return QFileInfo(s.unreadFile).absoluteFilePath() == file.absoluteFilePath() || QFileInfo(s.unreadFile) == file;
}

} // namespace

QString FileName() {
    return QString::fromLatin1(Folders::kApplicationIdentifier) + QStringLiteral(".xml");
}

QString GetPreferencesFile() {
    const QString inPreferences = QDir(Folders::PreferencesFolder()).filePath(FileName());
    if (QFileInfo::exists(inPreferences)) {
        return inPreferences;
    }
    const QString data = Folders::ApplicationDataFolder();
    QDir().mkpath(data);
    return QDir(data).filePath(FileName());
}

Failures::Failure SessionOnlyNotice() {
    return Failures::Caution(kSessionOnly(), kSessionOnlyExpl());
}

Result<void> Load() {
    State& s = S();
    const QString path = GetPreferencesFile();
    if (!QFileInfo::exists(path)) {
        s.lastError = -1;
        if (!QFileInfo(path).isSymLink()) {
            return {};
        }
        // A link whose end is missing (a disk not connected, the file moved):
        // the file is where the user keeps it, so nothing is made there in
        // its place, and the start says so.
        s.unreadFile = path;
        return Failures::Stop(kCouldNotRead(),
                              kCouldNotReadExpl().arg(QString::fromLocal8Bit(std::strerror(ENOENT)), path));
    }
    RemoveUnfinishedWrites(path);
    // A named pipe, a socket, a folder or a device in its place is told as
    // such, never waited on (reading a pipe would wait for ever), nor written
    // over; the kind is looked at on the open file, so nothing put in the
    // file's place a moment before the read is read instead.
    // No longer than a document the parser takes: a larger file is set aside
    // unread, so a file of gigabytes never holds the start or fills the memory.
    QByteArray text;
    QString why;
    QString kind;
    bool tooLong = false;
    if (!Folders::ReadOwnFile(path, &text, &why, &kind, TransportManager::kMaxDocumentBytes, &tooLong)) {
        if (tooLong) {
            s.lastError = -1;
            return SetAside(path, kLargerThanAnyPreferences().arg(TransportManager::kMaxDocumentBytes >> 20));
        }
        s.lastError = -1;
        s.unreadFile = path;
        if (!kind.isEmpty()) {
            why = Folders::kNotAFile().arg(path, kind);
        }
        return Failures::Stop(kCouldNotRead(), kCouldNotReadExpl().arg(why, path));
    }
    try {
        TransportableItemPtr item = TransportManager::DecodeTransportableItem(TransportManager::Parse(text));
        auto dict = std::dynamic_pointer_cast<TransportableDictionary>(item);
        if (!dict) {
            throw UnsupportedFormatException(kHoldsNoSettings());
        }
        s.dict = dict;
    } catch (const RuntimeException& e) {
        s.lastError = -1;
        return SetAside(path, e.Message());
    } catch (const std::exception& e) {
        s.lastError = -1;
        return SetAside(path, QString::fromLocal8Bit(e.what()));
    }
    // An older version kept secrets in the file: they move to the credential
    // store, and the file is rewritten at once without them.
    if (MoveSecretsToStore(*s.dict, true)) {
        return Save();
    }
    return {};
}

namespace {
// `refused`: set when the file is one this run never writes over (it could
// not be read at the start), so no later save writes it either.
Result<void> SaveStore(QString* reason, bool* refused = nullptr) {
    State& s = S();
    // Secrets written during the session reach the store before we go on (for
    // half a second at most: a silent service never holds the end of the program).
    const bool flushed = CredentialStore::Flush(CredentialStore::kEventLoopWaitMs);
    if (!s.dict) {
        s.lastError = -1;
        return {};
    }
    const QString path = GetPreferencesFile();
    if (Unread(s, path)) {
        s.lastError = -1;
        *reason = kNotReplaced();
        if (refused) {
            *refused = true;
        }
        return Failures::Caution(kNotSaved(), kNotSavedExpl().arg(kNotReplaced(), path));
    }
    MoveSecretsToStore(*s.dict, true, flushed ? CredentialStore::kEventLoopWaitMs : 0);
    return WriteStore(path, reason);
}
} // namespace

Result<void> Save() {
    QString reason;
    return SaveStore(&reason);
}

bool SaveNow(const QString& notSaved, const Failures::Sink& tell, QWidget* over) {
    QString reason;
    bool refused = false;
    const Result<void> saved = SaveStore(&reason, &refused);
    if (saved) {
        return true;
    }
    Failures::Failure failure = saved.failure();
    failure.message = notSaved;
    // A file never written over this run is not written at the next save or
    // the quit either: no such promise.
    failure.explanation = (refused ? kNotSavedExpl() : kNotSavedNowExpl()).arg(reason, GetPreferencesFile());
    failure.parent = over;
    if (tell) {
        tell(failure);
    } else {
        Failures::Log(failure);
    }
    return false;
}

bool SaveAtExit() {
    State& s = S();
    const QString path = s.dict ? GetPreferencesFile() : QString();
    if (path.isEmpty() || Unread(s, path)) {
        return false;
    }
    const Result<void> written = WriteStore(path);
    if (!written) {
        Failures::Log(written.failure());
        return false;
    }
    return true;
}

int LastError() {
    return S().lastError;
}

void TestSetup() {
    State& s = S();
    if (!s.dict) {
        s.dict = std::make_shared<TransportableDictionary>();
    }
}

QString StringValue(const QString& key, const QString& defaultValue) {
    if (IsSecretKey(key)) {
        const std::optional<QByteArray> v = ReadSecret(key);
        return v ? QString::fromUtf8(*v) : defaultValue;
    }
    return Get<TransportableString>(key, TransportableType::String, defaultValue);
}

void SetStringValue(const QString& key, const QString& value) {
    if (IsSecretKey(key)) {
        SetSecretValue(key, value.toUtf8());
        return;
    }
    Put<TransportableString>(key, value);
}

int IntegerValue(const QString& key, int defaultValue) {
    return Get<TransportableInteger>(key, TransportableType::Integer, defaultValue);
}

void SetIntegerValue(const QString& key, int value) {
    Put<TransportableInteger>(key, value);
}

double DoubleValue(const QString& key, double defaultValue) {
    return Get<TransportableDouble>(key, TransportableType::Double, defaultValue);
}

void SetDoubleValue(const QString& key, double value) {
    Put<TransportableDouble>(key, value);
}

bool BooleanValue(const QString& key, bool defaultValue) {
    return Get<TransportableBoolean>(key, TransportableType::Boolean, defaultValue);
}

void SetBooleanValue(const QString& key, bool value) {
    Put<TransportableBoolean>(key, value);
}

QByteArray BinaryValue(const QString& key, const QByteArray& defaultValue) {
    if (IsSecretKey(key)) {
        return SecretValue(key, defaultValue);
    }
    return Get<TransportableBinary>(key, TransportableType::Binary, defaultValue);
}

void SetBinaryValue(const QString& key, const QByteArray& value) {
    if (IsSecretKey(key)) {
        SetSecretValue(key, value);
        return;
    }
    Put<TransportableBinary>(key, value);
}

QString FolderItemValue(const QString& key, const QString& defaultValue) {
    return Get<TransportableFolderItem>(key, TransportableType::FolderItem, defaultValue);
}

void SetFolderItemValue(const QString& key, const QString& path) {
    Put<TransportableFolderItem>(key, path);
}

TransportableItemPtr ObjectValue(const QString& key) {
    TestSetup();
    return S().dict->Value(key);
}

void SetObjectValue(const QString& key, TransportableItemPtr item) {
    TestSetup();
    S().dict->SetValue(key, std::move(item));
    if (IsSecretKey(key)) {
        MoveSecretsToStore(*S().dict, false);
    }
}

bool IsSecretKey(const QString& key) {
    return SecretKeys().contains(key, Qt::CaseInsensitive);
}

QByteArray SecretValue(const QString& name, const QByteArray& defaultValue) {
    return ReadSecret(name).value_or(defaultValue);
}

void SetSecretValue(const QString& name, const QByteArray& value) {
    if (S().dict) {
        S().dict->Remove(name);
    }
    CredentialStore::Write(name, value);
}

QString DefaultCompanyDetails() {
    return kCompanyDetails();
}

QString DefaultCompanyWebsite() {
    return Maker::WebSite();
}

QString DefaultCompanyEmail() {
    QString host = QUrl(Maker::BaseUrl()).host();
    if (host.startsWith(QLatin1String("www."))) {
        host = host.mid(4);
    }
    return QStringLiteral("support@") + host;
}

} // namespace Preferences
