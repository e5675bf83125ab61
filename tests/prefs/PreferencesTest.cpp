/*
 * Exercises the preferences store end to end: typed values and objects go in, are saved to a file,
 * and are read back after the in-memory stores are replaced to imitate a restart. The file lives
 * in the preferences folder if one exists there, otherwise in the data folder. The password key
 * takes another path, through the credential store and its keyring backend. Failures are observed
 * through Preferences::LastError and the dialog message log, which the tests read after each load
 * or save, along with the files left on disk.
 */
#include "FileSizeLimit.h"
#include "PrefsTestSupport.h"
#include "TestSupport.h"
#include "WriteCauses.h"

#include "prefs/FilterDetails.h"
#include "prefs/Preferences.h"
#include "prefs/TransportManager.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableValues.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "runtime/Localization.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>
#include <sys/stat.h>
#include <variant>

using prefstest::PrefsTest;

namespace {

QString DataFile() {
    return QDir(Folders::ApplicationDataFolder()).filePath(Preferences::FileName());
}
QString ConfigFile() {
    return QDir(Folders::PreferencesFolder()).filePath(Preferences::FileName());
}

// A file that cannot be opened reads as empty bytes, so callers that must tell a missing file from
// an empty one check its existence separately.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folder first, because opening a file for writing does not make missing
// folders. A failed ASSERT returns from this helper only, which is also why it has to return void.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Joins each logged message with its explanation, so that a failed expectation prints what the
// user would have been shown.
QStringList Messages() {
    QStringList out;
    for (const Dialogs::MessageRequest& r : Dialogs::MessageLog()) {
        out << r.message + QStringLiteral(" | ") + r.explanation;
    }
    return out;
}

// Finds the copies that a load renames when it cannot read a file. They keep the preferences file
// name and gain a ".corrupt-" suffix, so a wildcard is needed for the rest of the name.
QStringList SetAsideFiles(const QString& folder) {
    return QDir(folder).entryList({Preferences::FileName() + QStringLiteral(".corrupt-*")}, QDir::Files);
}

// One key of the store with the default its readers pass and another value.
struct Key {
    // Only a pointer is held, so the text has to outlive the Key. String literals do; names built
    // at run time need an owner elsewhere.
    const char* name;
    // The held alternative selects the typed accessor: Get goes by the type of fallback, Set by
    // the type of other. Both must therefore hold the same type, or the value would be written as
    // one kind and read as another.
    std::variant<int, double, bool, QString, QByteArray> fallback, other;
};

// Reads the key through the getter that matches the type of its fallback and passes that fallback
// as the default. An unset key thus yields the fallback itself. The result is wrapped in a
// QVariant so one comparison serves all five types.
QVariant Get(const Key& k) {
    const QString key = QString::fromUtf8(k.name);
    if (auto* i = std::get_if<int>(&k.fallback)) {
        return Preferences::IntegerValue(key, *i);
    }
    if (auto* d = std::get_if<double>(&k.fallback)) {
        return Preferences::DoubleValue(key, *d);
    }
    if (auto* b = std::get_if<bool>(&k.fallback)) {
        return Preferences::BooleanValue(key, *b);
    }
    if (auto* s = std::get_if<QString>(&k.fallback)) {
        return Preferences::StringValue(key, *s);
    }
    // Byte arrays are the one alternative left here; a type added to the variant without a branch
    // above would make std::get throw.
    return Preferences::BinaryValue(key, std::get<QByteArray>(k.fallback));
}

void Set(const Key& k) {
    const QString key = QString::fromUtf8(k.name);
    // The branches are chosen at compile time. With a plain if, each setter call would have to
    // compile for each of the five types.
    std::visit(
        [&key](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) {
                Preferences::SetIntegerValue(key, v);
            } else if constexpr (std::is_same_v<T, double>) {
                Preferences::SetDoubleValue(key, v);
            } else if constexpr (std::is_same_v<T, bool>) {
                Preferences::SetBooleanValue(key, v);
            } else if constexpr (std::is_same_v<T, QString>) {
                Preferences::SetStringValue(key, v);
            } else {
                Preferences::SetBinaryValue(key, v);
            }
        },
        k.other);
}

// Wraps the expected value the same way Get wraps the stored one, so that both sides of a
// comparison carry the same type.
QVariant AsVariant(const std::variant<int, double, bool, QString, QByteArray>& v) {
    return std::visit([](const auto& x) { return QVariant::fromValue(x); }, v);
}

// Builds the table that drives the round-trip test. Each second value differs from its fallback;
// otherwise a value lost on the way would look the same as one that was kept. Several hold awkward
// content, such as markup characters with a line break, a fraction, non-ASCII bytes and a control
// byte.
std::vector<Key> AllKeys() {
    const QString s;
    std::vector<Key> keys = {
        {"Max_Results", 50, 100},
        {"Store_Results", 5, 10},
        {"Max_Connections", 3, 1},
        {"Connection_Delay", 5, 9},
        {"URL_Connection_Delay", 120, 300},
        {"URL_Min_Connection_Delay", 60, 30},
        {"Random_Seconds_Connection_Delay", 30, 45},
        {"Random_Keywords_Connection_Delay", 100, 25},
        {"Connection_Timeout", 5, 20},
        {"Query_Times", 2, 5},
        {"Selected_Search_Engines", s, QStringLiteral("1,4,17")},
        {"CheckRank_GetGoogle_Analytics", false, true},
        {"Exact_URL_Match", false, true},
        {"Treat_WWW", true, false},
        {"100_results", false, true},
        {"Google_Cookie", s, QStringLiteral("NID=67=abc; PREF=ID=1")},
        {"Yandex_Cookie", s, QStringLiteral("yandexuid=123")},
        {"Google_Cookie_Cache", 0.0, 3.5e9},
        {"Yandex_Cookie_Cache", 0.0, 3.6e9 + 0.25},
        {"Main_Results_Column_Widths", QStringLiteral("20%,*"), QStringLiteral("100,50,*")},
        {"DomainDetails_Visible", true, false},
        {"Sort_Keywords", true, false},
        {"Sort_Keywords_Visitors", false, true},
        {"One_Result", true, false},
        {"Optimize_results", QStringLiteral("5"), QStringLiteral("30")},
        {"Check_Version", true, false},
        {"Last_Update_Check", 0.0, 3.7e9},
        {"SkipVersion-2.0.4", false, true},
        {"Current_Version", s, QStringLiteral("2.0.3")},
        {"ses_updated", 3.0e9, 3.71e9},
        {"ga_idu", QByteArray(), QByteArray("someone@example.com")},
        {"ga_idp", QByteArray(), QByteArray("pässwörd\x01")},
        {"Google_Analytics_Date", 0, 3},
        {"Company_Details", Preferences::DefaultCompanyDetails(), QStringLiteral("Acme & Sons <reports>\r\nLine 2")},
        {"Company_Website", Preferences::DefaultCompanyWebsite(), QStringLiteral("https://acme.example/")},
        {"Company_Email", Preferences::DefaultCompanyEmail(), QStringLiteral("seo@acme.example")},
    };
    for (const char* window : {"Main", "Check", "Compare", "Legend", "Namescout"}) {
        for (const char* edge : {"_Left", "_Top", "_Width", "_Height"}) {
            // Owns the composed names after this function returns, since a Key keeps only the
            // pointer. When the vector grows, the QByteArray objects move but their character
            // buffers stay where they are, so pointers handed out earlier remain valid.
            static std::vector<QByteArray> names;
            names.push_back(QByteArray(window) + edge);
            // Gives each window key its own number: the first name yields 1 * 7 - 40 = -33, the
            // twentieth 20 * 7 - 40 = 100. Two mixed-up keys would show, and negative positions
            // are covered too.
            keys.push_back({names.back().constData(), -10000, int(names.size()) * 7 - 40});
        }
    }
    for (const char* name : {"History_left", "History_top", "Keywords_left", "Keywords_top"}) {
        keys.push_back({name, -10000, 12});
    }
    return keys;
}

} // namespace

// Runs in two halves split by a simulated restart. The first checks each default before setting
// the other value, then saves; the second loads and expects the other values. Objects are compared
// by their serialised text, because loading creates new instances.
TEST_F(PrefsTest, EveryKeyHasItsDefaultAndSurvivesSaveAndLoad) {
    prefstest::ShowIfFailed(Preferences::Load());
    const std::vector<Key> keys = AllKeys();
    // Guards against a table that shrinks unnoticed: 36 listed keys, 5 windows with 4 edges each,
    // and 4 single positions make 60.
    ASSERT_GE(keys.size(), 60u);
    for (const Key& k : keys) {
        EXPECT_EQ(Get(k), AsVariant(k.fallback)) << k.name;
        Set(k);
    }
    auto logo = QDir(qvtest::Home()).filePath(QStringLiteral("logo.png"));
    // Gives the logo path a real file to refer to, before the path is stored and read back.
    WriteFile(logo, "png");
    Preferences::SetFolderItemValue(QStringLiteral("Company_Logo"), logo);
    // The stored objects of this area's own classes.
    const QStringList objectKeys = {QStringLiteral("Filters"), QStringLiteral("Report_Variables"),
                                    QStringLiteral("Graph_Colors"), QStringLiteral("Competitor_Analysis_Templates")};
    for (const QString& key : objectKeys) {
        // Objects have no default argument; an unset key gives null.
        EXPECT_EQ(Preferences::ObjectValue(key), nullptr);
    }
    auto filters = std::make_shared<TransportableArray>();
    filters->Append(std::make_shared<FilterDetails>());
    auto variables = std::make_shared<TransportableDictionary>();
    variables->SetValue(QStringLiteral("Client"), std::make_shared<TransportableString>(QStringLiteral("Acme")));
    auto colors = std::make_shared<TransportableArray>();
    colors->Append(std::make_shared<TransportableColor>(QColor(64, 113, 172)));
    auto analysis = std::make_shared<TransportableDictionary>();
    analysis->SetValue(QStringLiteral("Title"), std::make_shared<TransportableString>(QStringLiteral("Us")));
    analysis->SetValue(QStringLiteral("searchEngineID"), std::make_shared<TransportableInt64>(7));
    auto analyses = std::make_shared<TransportableArray>();
    analyses->Append(analysis);
    // Kept in the same order as objectKeys, since the loops below pair the two by index.
    const TransportableItemPtr objects[] = {filters, variables, colors, analyses};
    QList<QByteArray> objectTexts;
    for (int i = 0; i < objectKeys.size(); ++i) {
        Preferences::SetObjectValue(objectKeys[i], objects[i]);
        // Taken before the restart, as the reference for what the reloaded objects must serialise
        // to.
        objectTexts << TransportManager::Save(objects[i]);
    }
    prefstest::ShowIfFailed(Preferences::Save());
    EXPECT_EQ(Preferences::LastError(), 0);

    // The keyring service has to survive here: ga_idp is among the keys, and its value is not
    // written to the file.
    prefstest::FreshStoresKeepingService(context);
    prefstest::ShowIfFailed(Preferences::Load());
    for (const Key& k : keys) {
        EXPECT_EQ(Get(k), AsVariant(k.other)) << k.name;
    }
    EXPECT_EQ(Preferences::FolderItemValue(QStringLiteral("Company_Logo"), QString()), logo);
    for (int i = 0; i < objectKeys.size(); ++i) {
        EXPECT_EQ(TransportManager::Save(Preferences::ObjectValue(objectKeys[i])), objectTexts[i])
            << objectKeys[i].toStdString();
    }
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty()) << Messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrefsTest, FirstStartUsesTheDataFolder) {
    ASSERT_FALSE(QFileInfo::exists(Folders::ApplicationDataFolder()));
    prefstest::ShowIfFailed(Preferences::Load());
    // With no file to read, the load reports -1 but shows no message; a first start is not a
    // failure the user hears of.
    EXPECT_EQ(Preferences::LastError(), -1);
    // The load has already made the folder, before anything is saved.
    EXPECT_TRUE(QFileInfo(Folders::ApplicationDataFolder()).isDir());
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Max_Results"), 50), 50);
    prefstest::ShowIfFailed(Preferences::Save());
    EXPECT_EQ(Preferences::LastError(), 0);
    EXPECT_TRUE(QFileInfo::exists(DataFile()));
    EXPECT_FALSE(QFileInfo::exists(ConfigFile()));
    // Settings are the owner's business only.
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(DataFile()).constData(), &st), 0);
    // The mask keeps all permission bits, including the set-id and sticky ones, so exactly read
    // and write for the owner may be set.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
}

// A file in the preferences folder decides both where values are read from and where the next save
// goes. The data folder is not even created, neither by the load nor by the save.
TEST_F(PrefsTest, FileInPreferencesFolderWins) {
    WriteFile(ConfigFile(), "<TransportableItem><dictionary><item><key>Max_Results</key><integer>70</integer>"
                            "</item></dictionary></TransportableItem>");
    prefstest::ShowIfFailed(Preferences::Load());
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Max_Results"), 50), 70);
    EXPECT_FALSE(QFileInfo::exists(Folders::ApplicationDataFolder()));
    Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 80);
    prefstest::ShowIfFailed(Preferences::Save());
    EXPECT_TRUE(ReadFile(ConfigFile()).contains("<integer>80</integer>"));
    EXPECT_FALSE(QFileInfo::exists(Folders::ApplicationDataFolder()));
}

TEST_F(PrefsTest, KindsAreNeverConverted) {
    // Stores false and asks with a default of true, so a stored false cannot be confused with a
    // missing value.
    Preferences::SetBooleanValue(QStringLiteral("Sort_Keywords"), false);
    EXPECT_FALSE(Preferences::BooleanValue(QStringLiteral("Sort_Keywords"), true));
    // A getter of another kind treats the value as absent and returns the caller's default: 7
    // here, not 0 for false.
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Sort_Keywords"), 7), 7);
    Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 100);
    EXPECT_EQ(Preferences::StringValue(QStringLiteral("Max_Results"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(Preferences::DoubleValue(QStringLiteral("Max_Results"), 1.5), 1.5);
    // Keys are matched without regard to case, so the lower-case name finds the 100 stored under
    // "Max_Results".
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("max_results"), 50), 100);
    EXPECT_EQ(Preferences::ObjectValue(QStringLiteral("never set")), nullptr);
    auto item = Preferences::ObjectValue(QStringLiteral("Sort_Keywords"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Type(), TransportableType::Boolean);
    // The very object is handed out.
    static_cast<TransportableBoolean*>(item.get())->Value = true;
    EXPECT_TRUE(Preferences::BooleanValue(QStringLiteral("Sort_Keywords"), false));
}

// Neither a load nor a setter ran, so there is no store yet. Saving then reports -1 and must not
// leave an empty file, yet no fatal outcome is raised.
TEST_F(PrefsTest, SaveWithoutStoreWritesNothing) {
    prefstest::ShowIfFailed(Preferences::Save());
    EXPECT_EQ(Preferences::LastError(), -1);
    EXPECT_FALSE(QFileInfo::exists(DataFile()));
    EXPECT_FALSE(QFileInfo::exists(ConfigFile()));
}

TEST_F(PrefsTest, EverySaveWritesTheWholeStore) {
    // Setting a value is enough to create the store; no load has to come first.
    Preferences::SetStringValue(QStringLiteral("Current_Version"), QStringLiteral("2.0.3"));
    prefstest::ShowIfFailed(Preferences::Save());
    const QByteArray first = ReadFile(DataFile());
    // Nothing changes between the two saves. A save that skipped unchanged data would leave the
    // file missing here.
    QFile::remove(DataFile());
    prefstest::ShowIfFailed(Preferences::Save());
    EXPECT_EQ(ReadFile(DataFile()), first);
}

// Each text must lead to the same outcome: one message, the original bytes kept under a new name,
// defaults in memory, and a working save afterwards.
TEST_F(PrefsTest, UnreadableFilesAreSetAsideAndReported) {
    const char* cases[] = {
        "<TransportableItem><dictionary><item><key>a</key>", // cut short
        "",                                                  // empty
        "not xml at all",                                    // no XML
        "<TransportableItem><dictionary><item><integer>1</integer></item></dictionary></TransportableItem>", // no key
        "<TransportableItem><dictionary><item><key>Graph_Colors</key><array><color>255,0</color></array></item>"
        "</dictionary></TransportableItem>",               // short colour
        "<TransportableItem><array/></TransportableItem>", // not a dictionary
        "<TransportableItem/>",                            // nothing inside
        "<preferences><setting/></preferences>",           // another format
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Values from the previous round would otherwise answer in place of the defaults.
        prefstest::FreshStores(context);
        Dialogs::ClearMessageLog();
        // Also removes the copy set aside in the previous round, so that the count of one below
        // belongs to this round alone.
        QDir(Folders::ApplicationDataFolder()).removeRecursively();
        WriteFile(DataFile(), text);
        prefstest::ShowIfFailed(Preferences::Load());
        ASSERT_EQ(Dialogs::MessageLog().size(), 1);
        EXPECT_EQ(Dialogs::MessageLog()[0].message, QStringLiteral("Your preferences could not be read."));
        const QStringList aside = SetAsideFiles(Folders::ApplicationDataFolder());
        ASSERT_EQ(aside.size(), 1);
        // The user is told the name of the kept copy, so it can be found again.
        EXPECT_TRUE(Dialogs::MessageLog()[0].explanation.contains(aside[0]));
        // The copy must match byte for byte, including the case of an empty file.
        EXPECT_EQ(ReadFile(QDir(Folders::ApplicationDataFolder()).filePath(aside[0])), QByteArray(text));
        EXPECT_FALSE(QFileInfo::exists(DataFile()));
        // Defaults, and the next save makes a fresh file beside the kept one.
        EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Max_Results"), 50), 50);
        prefstest::ShowIfFailed(Preferences::Save());
        EXPECT_EQ(Preferences::LastError(), 0);
        // Still one: the save writes a new file and neither removes nor duplicates the kept copy.
        EXPECT_EQ(SetAsideFiles(Folders::ApplicationDataFolder()).size(), 1);
    }
}

// Why the file could not be read is found deep in the reader; with a
// translation installed, the notice names it in the user's language.
TEST_F(PrefsTest, WhyTheFileWasUnreadableIsToldInTheUsersLanguage) {
    Localization::InstallTranslations(QString(), {{QStringLiteral("TransportableValues.kTooFewComponents"),
                                                   QStringLiteral("Die Farbe „%1“ hat weniger als drei Anteile.")}});
    // Translations are installed for the whole process. The guard removes them even when an ASSERT
    // leaves the test early, so later tests see the untranslated texts.
    const auto untranslate = qScopeGuard([] { Localization::ClearTranslations(); });
    WriteFile(DataFile(), "<TransportableItem><dictionary><item><key>Graph_Colors</key><array><color>255,0</color>"
                          "</array></item></dictionary></TransportableItem>");
    Dialogs::ClearMessageLog();
    prefstest::ShowIfFailed(Preferences::Load());
    ASSERT_EQ(Dialogs::MessageLog().size(), 1) << Messages().join(QLatin1Char('\n')).toStdString();
    // The marker %1 is filled with the text of the faulty colour, "255,0", and the reason stands
    // in brackets inside the longer explanation.
    EXPECT_TRUE(Dialogs::MessageLog()[0].explanation.contains(
        QStringLiteral("(Die Farbe „255,0“ hat weniger als drei Anteile.)")))
        << Dialogs::MessageLog()[0].explanation.toStdString();
}

// A number that cannot be parsed costs only its own key: "lots" gives the default 50, while the
// neighbouring 8 is still read. Unlike a short colour, it does not make the whole file unreadable,
// so nothing is set aside or reported.
TEST_F(PrefsTest, OneBadValueFallsBackToItsDefault) {
    WriteFile(DataFile(), "<TransportableItem><dictionary>"
                          "<item><key>Max_Results</key><integer>lots</integer></item>"
                          "<item><key>Store_Results</key><integer>8</integer></item>"
                          "</dictionary></TransportableItem>");
    prefstest::ShowIfFailed(Preferences::Load());
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Max_Results"), 50), 50);
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Store_Results"), 5), 8);
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
    EXPECT_TRUE(SetAsideFiles(Folders::ApplicationDataFolder()).isEmpty());
}

TEST_F(PrefsTest, FileThatCannotBeOpenedIsReportedAndNeverReplaced) {
    QDir().mkpath(ConfigFile()); // a folder where the file should be
    prefstest::ShowIfFailed(Preferences::Load());
    EXPECT_EQ(Preferences::LastError(), -1);
    // The message differs from the one for unreadable content, and the object in the way stays
    // where it is instead of being renamed.
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_EQ(Dialogs::MessageLog()[0].message, QStringLiteral("Error: Could not read preferences file."));
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Max_Results"), 50), 50);
    prefstest::ShowIfFailed(Preferences::Save());
    EXPECT_EQ(Preferences::LastError(), -1);
    // The log was not cleared, so the load's message is still first and the save's is second.
    ASSERT_EQ(Dialogs::MessageLog().size(), 2);
    EXPECT_EQ(Dialogs::MessageLog()[1].message, QStringLiteral("Your preferences could not be saved."));
    EXPECT_TRUE(QFileInfo(ConfigFile()).isDir());
}

TEST_F(PrefsTest, SaveIntoFolderThatCannotBeMadeIsReported) {
    // The data folder's name is taken by a file, so nothing can be written.
    WriteFile(Folders::ApplicationDataFolder(), "in the way");
    prefstest::ShowIfFailed(Preferences::Load());
    Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 70);
    prefstest::ShowIfFailed(Preferences::Save());
    EXPECT_EQ(Preferences::LastError(), -1);
    // One message after both calls: the load stayed silent, and only the save reported the
    // failure.
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_EQ(Dialogs::MessageLog()[0].message, QStringLiteral("Your preferences could not be saved."));
    EXPECT_TRUE(Dialogs::MessageLog()[0].explanation.contains(DataFile()));
    EXPECT_EQ(ReadFile(Folders::ApplicationDataFolder()), "in the way");
}

TEST_F(PrefsTest, SaveIntoReadOnlyFolderIsReportedAndOldFileSurvives) {
    Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 70);
    prefstest::ShowIfFailed(Preferences::Save());
    const QByteArray before = ReadFile(DataFile());
    ASSERT_FALSE(before.isEmpty());
    // 5000 characters push the new file well past the 1024 byte limit set below, while the file
    // saved before is the one that must survive.
    Preferences::SetStringValue(QStringLiteral("Company_Details"), QString(5000, QLatin1Char('x')));
    const QString folder = Folders::ApplicationDataFolder();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The superuser writes into read-only folders; a disk that is full
    // (a file size limit below the new file) fails the same way for anyone.
    {
        // The inner block ends this object's life right after the save, before the test does
        // anything else.
        const qvtest::FileSizeLimit full(1024);
        prefstest::ShowIfFailed(Preferences::Save());
    }
    // Write permission has to come back, or the folder's content could not be deleted during
    // clean-up.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_EQ(Preferences::LastError(), -1);
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_EQ(Dialogs::MessageLog()[0].message, QStringLiteral("Your preferences could not be saved."));
    // The old content is intact, so a failed save must not truncate or partly overwrite the
    // existing file.
    EXPECT_EQ(ReadFile(DataFile()), before);
    // Hidden files are listed as well, to catch a temporary file left behind by the failed save.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{Preferences::FileName()});
}

TEST_F(PrefsTest, SecretsLiveInTheKeyringNotInTheFile) {
    const QByteArray password = "Zebra-Secret-4711";
    Preferences::SetBinaryValue(QStringLiteral("ga_idu"), "someone@example.com");
    Preferences::SetBinaryValue(QStringLiteral("ga_idp"), password);
    EXPECT_EQ(Preferences::BinaryValue(QStringLiteral("ga_idp"), {}), password);
    prefstest::ShowIfFailed(Preferences::Save());
    const QByteArray file = ReadFile(DataFile());
    EXPECT_FALSE(file.contains(password));
    // Binary values are written to the file as Base64, so a search for the plain bytes alone would
    // miss a leaked password.
    EXPECT_FALSE(file.contains(password.toBase64()));
    EXPECT_FALSE(file.contains("ga_idp"));
    // Only the password is kept out; the account name is an ordinary value in the file.
    EXPECT_TRUE(file.contains("ga_idu"));

    // Next session: the keyring answers.
    prefstest::FreshStoresKeepingService(context);
    prefstest::ShowIfFailed(Preferences::Load());
    // The default "none" differs from the password, so a keyring that does not answer shows up as
    // a failure.
    EXPECT_EQ(Preferences::BinaryValue(QStringLiteral("ga_idp"), "none"), password);
    // An empty value removes the password: after the next restart the caller's default comes back
    // instead of empty bytes.
    Preferences::SetBinaryValue(QStringLiteral("ga_idp"), {});
    prefstest::ShowIfFailed(Preferences::Save());
    prefstest::FreshStoresKeepingService(context);
    EXPECT_EQ(Preferences::BinaryValue(QStringLiteral("ga_idp"), "none"), "none");
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty()) << Messages().join(QLatin1Char('\n')).toStdString();
}

// A file that still holds the password in Base64 is read once, the password moves to the keyring,
// and the file is rewritten without it. The other values, here the 70, have to survive the
// rewrite.
TEST_F(PrefsTest, OldFileWithPasswordIsMigratedAtLoad) {
    const QByteArray password = "Old-Clear-Text-99";
    WriteFile(DataFile(), "<TransportableItem><dictionary>"
                          "<item><key>ga_idp</key><binary>" +
                              password.toBase64() +
                              "</binary></item>"
                              "<item><key>Max_Results</key><integer>70</integer></item>"
                              "</dictionary></TransportableItem>");
    prefstest::ShowIfFailed(Preferences::Load());
    // Rewritten at once, without the password, when the keyring confirmed it
    // within the start's half second. On a loaded machine the keyring may
    // answer later: the file then keeps its copy until a save that follows
    // the keyring's answer, and loses it there.
    QByteArray file = ReadFile(DataFile());
    if (file.contains(password.toBase64())) {
        // Waits for the outstanding keyring work, so that the save after it may drop the file's
        // copy.
        CredentialStore::Flush();
        EXPECT_TRUE(Preferences::Save().ok());
        file = ReadFile(DataFile());
    }
    EXPECT_FALSE(file.contains(password.toBase64()));
    EXPECT_FALSE(file.contains("ga_idp"));
    EXPECT_TRUE(file.contains("<integer>70</integer>"));
    EXPECT_EQ(Preferences::BinaryValue(QStringLiteral("ga_idp"), {}), password);
    // Drops the session's own copy, so the read below has to be answered by the keyring service.
    prefstest::FreshStoresKeepingService(context);
    QByteArray inKeyring;
    EXPECT_EQ(CredentialStore::Read(QStringLiteral("ga_idp"), &inKeyring), CredentialStore::Status::Found);
    EXPECT_EQ(inKeyring, password);
}

namespace {
// Stands in for a system without a secret service: reading, writing and removing all end in the
// same Unavailable result. The callback runs later from the event loop, never before the call
// returns, and is captured by value because the argument is gone by then.
class NoService : public CredentialStore::Backend {
    void Fail(std::function<void(CredentialStore::Result)> done) {
        // Answered on the store's own thread, as the keyring's answers are:
        // that thread's event dispatcher lives there, the application does not.
        QTimer::singleShot(0, QAbstractEventDispatcher::instance(), [done] {
            done({CredentialStore::Result::Unavailable,
                  {},
                  QStringLiteral("The name org.freedesktop.secrets was not provided")});
        });
    }
    void Read(const QString&, const QString&, std::function<void(CredentialStore::Result)> done) override {
        Fail(done);
    }
    void Write(const QString&, const QString&, const QByteArray&,
               std::function<void(CredentialStore::Result)> done) override {
        Fail(done);
    }
    void Remove(const QString&, const QString&, std::function<void(CredentialStore::Result)> done) override {
        Fail(done);
    }
};
} // namespace

TEST_F(PrefsTest, WithoutSecretServicePasswordLastsForTheSessionAndUserIsTold) {
    // Replaces the backend before this test touches the preferences, so its password never reaches
    // a working keyring.
    context.Change([&](AppContext& c) { c.keyring = std::make_unique<NoService>(); });
    // The notice as the application shows it.
    session.Slots().credentialsUnavailable = [](const QString&) {
        Dialogs::ShowFailure(Preferences::SessionOnlyNotice());
    };
    prefstest::ShowIfFailed(Preferences::Load());
    Preferences::SetBinaryValue(QStringLiteral("ga_idp"), "session-only-pw");
    prefstest::ShowIfFailed(Preferences::Save());
    EXPECT_EQ(Preferences::BinaryValue(QStringLiteral("ga_idp"), {}), "session-only-pw");
    EXPECT_FALSE(ReadFile(DataFile()).contains("session-only-pw"));
    // The password must not fall back into the file in either form when the keyring refuses it.
    EXPECT_FALSE(ReadFile(DataFile()).contains(QByteArray("session-only-pw").toBase64()));
    Preferences::SetBinaryValue(QStringLiteral("ga_idp"), "changed");
    prefstest::ShowIfFailed(Preferences::Save());
    // Two values were set and two saves made, yet there is one message: the notice is given once,
    // not for each refused write.
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_EQ(Dialogs::MessageLog()[0].message, QStringLiteral("Passwords will be kept for this session only."));
    // Plain words: the service's own error text stays out of the message.
    EXPECT_FALSE(Dialogs::MessageLog()[0].explanation.contains(QStringLiteral("org.freedesktop")));
    EXPECT_TRUE(Dialogs::MessageLog()[0].explanation.contains(QStringLiteral("system keyring")));
    // The technical reason stays available to the program, although the dialog leaves it out.
    EXPECT_TRUE(CredentialStore::UnavailableReason().contains(QStringLiteral("org.freedesktop.secrets")));
}

// The preferences file in a folder whose disk is full or mounted read-only:
// the save is refused, told by its cause and place, and the file stays.
TEST_F(PrefsTest, ARefusedSaveNamesItsCauseAndPlace) {
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    // The variable belongs to the process and is changed in each round; the guard puts it back on
    // any way out, including a failed ASSERT.
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", configHome); });
    for (const qvtest::WriteCauseCase& c : qvtest::kWriteCauses) {
        if (c.cause == qvtest::WriteCause::FolderGone) {
            continue; // the save then writes to the data folder, which it makes
        }
        SCOPED_TRACE(c.name);
        qvtest::FailingFolder place(c.cause);
        ASSERT_TRUE(place.Mounted());
        // A preferences file of the user's own in the preferences folder.
        Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 70);
        prefstest::ShowIfFailed(Preferences::Save());
        const QByteArray before = ReadFile(DataFile());
        // Points the preferences folder at the prepared place, so the file there takes precedence
        // over the one in the data folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(place.Folder()));
        ASSERT_TRUE(place.Keep(Preferences::FileName(), before));
        prefstest::ShowIfFailed(Preferences::Load());
        // Confirms that the next save aims at the failing folder; without this the test could pass
        // through the data folder.
        ASSERT_EQ(Preferences::GetPreferencesFile(), ConfigFile());
        ASSERT_TRUE(place.Make());
        // Leaves only the failing save's message to be counted.
        Dialogs::ClearMessageLog();
        Preferences::SetStringValue(QStringLiteral("Company_Details"), QString(5000, QLatin1Char('x')));
        prefstest::ShowIfFailed(Preferences::Save());
        ASSERT_EQ(Dialogs::MessageLog().size(), 1);
        EXPECT_EQ(Dialogs::MessageLog()[0].message, QStringLiteral("Your preferences could not be saved."));
        qvtest::ExpectNamedCause(Dialogs::MessageLog()[0].explanation, place.Expected());
        EXPECT_TRUE(place.Kept());
        // No temporary file may remain beside the kept one.
        EXPECT_EQ(place.Files(), QStringList{Preferences::FileName()});
    }
}
