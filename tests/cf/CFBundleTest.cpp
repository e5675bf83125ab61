// URLs to and from files, and bundles: resources by name and type, the
// trail a missing resource carries, names that try to leave the bundle,
// locations, plug-ins, localized strings and the description.

#include "cf/CFBundle.h"

#include "CFTestSupport.h"
#include "Context.h"
#include "Session.h"
#include "TestSupport.h"

#include "runtime/Folders.h"

#include <QDir>
#include <QFile>

using namespace cftest;

namespace {

// Makes the parent folders first, since opening a QFile for writing does not create them, and
// closes the file before asking for its canonical path, which Qt gives as empty for a file that
// does not exist. Tests compare this canonical form, so a home folder reached through a symbolic
// link does not upset them.
QString Write(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    return QFileInfo(path).canonicalFilePath();
}

// A bundle in the mac layout, with a description, resources, a language
// folder, plug-ins and an executable.
QString MakeBundle() {
    // The root depends only on the test home, so a second call under the same home writes over the
    // same files.
    const QString root = QDir(qvtest::Home()).filePath(QStringLiteral("Tool.bundle"));
    const QString contents = root + QStringLiteral("/Contents");
    // These values are read back by the description checks. The region "fr" matches the fr.lproj
    // folder below, which is where localized lookups find their files.
    Write(contents + QStringLiteral("/Info.plist"),
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
          "<key>CFBundleIdentifier</key><string>com.example.tool</string>"
          "<key>CFBundleDevelopmentRegion</key><string>fr</string>"
          "<key>CFBundlePackageType</key><string>BNDL</string>"
          "<key>CFBundleSignature</key><string>TOOL</string>"
          "<key>CFBundleVersion</key><string>12.3.4b7</string>"
          "<key>CFBundleExecutable</key><string>tool</string>"
          "</dict></plist>");
    Write(contents + QStringLiteral("/MacOS/tool"));
    // Sits beside the main executable but is not named in the description, so it can only be found
    // as an auxiliary one.
    Write(contents + QStringLiteral("/MacOS/helper"));
    Write(contents + QStringLiteral("/Resources/logo.png"));
    Write(contents + QStringLiteral("/Resources/b.png"));
    Write(contents + QStringLiteral("/Resources/notes.txt"));
    Write(contents + QStringLiteral("/Resources/icons/close.png"));
    // Exists in the language folder alone: a lookup by plain name finds it only if it searches
    // past the top of Resources.
    Write(contents + QStringLiteral("/Resources/fr.lproj/only-french.png"));
    // One table holds the forms the parser must take: both comment styles, escaped quotes and a
    // newline, a key without quotes, and a key with no value.
    Write(contents + QStringLiteral("/Resources/fr.lproj/Localizable.strings"),
          "/* comment */\n\"Hello\" = \"Bonjour\";\n// line comment\n\"Quote\" = \"dit \\\"oui\\\"\\n\";\n"
          "Bare = \"nu\";\n\"Alone\";\n");
    // Same extension as the table above but property list content, so the format has to be told
    // from the content.
    Write(contents + QStringLiteral("/Resources/fr.lproj/Plist.strings"),
          "<?xml version=\"1.0\"?><plist><dict><key>Yes</key><string>Oui</string></dict></plist>");
    // The value never closes, so the table cannot be read; LocalizedStrings expects the key itself
    // back.
    Write(contents + QStringLiteral("/Resources/fr.lproj/Broken.strings"), "\"Hello\" = \"unterminated");
    Write(contents + QStringLiteral("/PlugIns/one.qvplugin"));
    // The upper-case ending checks that plug-in types match without regard to case. The dot file
    // two lines down must stay out of both listings.
    Write(contents + QStringLiteral("/PlugIns/TWO.QVPLUGIN"));
    Write(contents + QStringLiteral("/PlugIns/other.dylib"));
    Write(contents + QStringLiteral("/PlugIns/.hidden.qvplugin"));
    // Lies next to the bundle, not in it. It has to exist, or the names that climb out would fail
    // merely because nothing was there.
    Write(QDir(qvtest::Home()).filePath(QStringLiteral("secret.png")), "secret");
    return QFileInfo(root).canonicalFilePath();
}

// Keeps the order of the items and does not sort, so comparisons with the result check the
// listing's order too.
QStringList Names(const std::vector<FolderItem>& items) {
    QStringList out;
    for (const auto& i : items) {
        out << i.fileName();
    }
    return out;
}

} // namespace

TEST(CFURLTest, PathsFileReferencesAndFolderItems) {
    // The name needs escaping in three ways: the space becomes %20, the u with dots becomes its
    // two UTF-8 bytes %C3%BC, and # becomes %23, as a bare # would begin a fragment.
    const QString file = Write(QDir(qvtest::Home()).filePath(QStringLiteral("a folder/f\u00fcr #1.txt")));
    CFURL url(file, CFURL::kPOSIXPathStyle, false);
    const QString text = url.GetString()->Value();
    EXPECT_TRUE(text.startsWith(QStringLiteral("file:///"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("a%20folder/f%C3%BCr%20%231.txt"))) << text.toStdString();
    ASSERT_TRUE(url.GetFolderItem());
    EXPECT_EQ(url.GetFolderItem()->canonicalFilePath(), file);

    // The string outlives its wrapper; the URL's own stays usable.
    { auto dropped = url.GetString(); }
    EXPECT_EQ(url.GetString()->Value(), text);

    // The path passed in has no slash at its end; the directory flag is what adds it to the URL.
    CFURL folder(QFileInfo(file).absolutePath(), CFURL::kPOSIXPathStyle, true);
    EXPECT_TRUE(folder.GetString()->Value().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(folder.GetFSRef());

    FSRef ref{FolderItem(file)};
    CFURL fromRef(&ref);
    EXPECT_TRUE(fromRef.Equals(&url));
    // Starts at another place, so the Equals below can hold only if the assignment really replaced
    // the URL.
    CFURL assigned(QStringLiteral("/"), CFURL::kPOSIXPathStyle, true);
    assigned = FolderItem(file);
    EXPECT_TRUE(assigned.Equals(&url));
    // The missing item must raise before the old URL is given up, which the next line checks.
    EXPECT_THROW(assigned = FolderItem(QStringLiteral("/no/such")), FSRefException);
    EXPECT_TRUE(assigned.Equals(&url)) << "a failed assignment keeps the URL";

    // The translation works on the text alone: backslashes turn into slashes and the drive letter
    // becomes the first part of the path.
    CFURL windows(QStringLiteral("C:\\Data\\x.txt"), CFURL::kWindowsPathStyle, false);
    EXPECT_EQ(windows.GetString()->Value(), QStringLiteral("file:///C:/Data/x.txt"));
    // An unknown volume, a style number the class does not take and a null reference all fail in
    // the constructor, reported under the names given here.
    ExpectNil([] { CFURL u(QStringLiteral("NoSuchVolume:x"), CFURL::kHFSPathStyle, false); }, "Constructor", "CFURL");
    ExpectNil([] { CFURL u(QStringLiteral("/x"), 7, false); }, "Constructor", "CFURL");
    ExpectNil([] { CFURL u(static_cast<const FSRef*>(nullptr)); }, "Constructor", "CFURL");
    // The pointer is not null here, but the reference it points to has no record. That raises
    // NilObjectException, as a null string does below; the cast there picks the overload.
    FSRef noRecord{FSRefRecordPtr()};
    EXPECT_THROW(CFURL{&noRecord}, NilObjectException);
    EXPECT_THROW(CFURL(static_cast<const CFString*>(nullptr), 0, false), NilObjectException);
}

TEST(CFURLTest, MissingItemSoundsTheAlertOnce) {
    qvtest::Session session;
    int sounds = 0;
    // Counts the alerts instead of sounding them. Reading the count between the two calls shows
    // that GetFSRef fails silently and that the one alert comes from GetFolderItem.
    session.Slots().alertSound = [&] { ++sounds; };
    CFURL nowhere(QStringLiteral("/no/such/place"), CFURL::kPOSIXPathStyle, false);
    EXPECT_EQ(nowhere.GetFSRef(), nullptr);
    EXPECT_EQ(sounds, 0);
    EXPECT_FALSE(nowhere.GetFolderItem());
    EXPECT_EQ(sounds, 1);
}

TEST(CFBundleTest, ResourcesByNameAndType) {
    const QString root = MakeBundle();
    CFBundle bundle{FolderItem(root)};
    const QString resources = root + QStringLiteral("/Contents/Resources");

    EXPECT_EQ(bundle.GetNamedResource(QStringLiteral("logo"), QStringLiteral("png"))->filePath(),
              resources + QStringLiteral("/logo.png"));
    EXPECT_EQ(
        bundle.GetNamedResource(QStringLiteral("close"), QStringLiteral("png"), QStringLiteral("icons"))->filePath(),
        resources + QStringLiteral("/icons/close.png"));
    // The caller names no language folder, yet the answer lies in fr.lproj.
    EXPECT_EQ(bundle.GetNamedResource(QStringLiteral("only-french"), QStringLiteral("png"))->filePath(),
              resources + QStringLiteral("/fr.lproj/only-french.png"));
    EXPECT_EQ(bundle.GetResourceFolder()->canonicalFilePath(), resources);

    // The listing joins the top of Resources with the language folder and comes back in name
    // order. The close.png in icons is left out, since an ordinary subfolder is read only when
    // named.
    EXPECT_EQ(Names(bundle.GetResourcesOfType(QStringLiteral("png"))),
              QStringList({"b.png", "logo.png", "only-french.png"}));
    EXPECT_EQ(Names(bundle.GetResourcesOfTypeInDirectory(QStringLiteral("png"), QStringLiteral("icons"))),
              QStringList({"close.png"}));
    // A type with no files gives an empty list, unlike a missing name, which raises.
    EXPECT_TRUE(bundle.GetResourcesOfType(QStringLiteral("nothing")).empty());
    CFString png(QStringLiteral("png"));
    // The CFString overload answers with an array object holding the same three files.
    EXPECT_EQ(bundle.GetResourcesOfType(&png)->Count(), 3u);
}

TEST(CFBundleTest, MissingResourceRaisesWithItsTrail) {
    CFBundle bundle{FolderItem(MakeBundle())};
    try {
        bundle.GetNamedResource(QStringLiteral("absent"), QStringLiteral("png"));
        // Reached only when nothing was thrown. FAIL returns from the test and throws nothing, so
        // the handler below cannot swallow it.
        FAIL() << "a missing resource never answers";
    } catch (const CFNilObjectException& e) {
        EXPECT_EQ(e.MethodName, QStringLiteral("Constructor"));
        EXPECT_EQ(e.WrapperClassName, QStringLiteral("CFObject"));
        // The trail grows outward, innermost call first, so its end shows the overloads the call
        // passed through. Changing how they call each other changes this text.
        EXPECT_TRUE(e.Trail().endsWith(QStringLiteral("\nCFBundle.GetNamedResource(name,type,dirname)"
                                                      "\nCFBundle.GetNamedResource(name,type)"
                                                      "\nCFBundle.GetNamedResource(name,type) folderitem")))
            << e.Trail().toStdString();
    }
    try {
        // The cast selects the CFString overload. Null names are refused in
        // GetNamedResourceInDirectory itself, so the exception names that method and not the
        // constructor.
        bundle.GetNamedResource(static_cast<const CFString*>(nullptr), nullptr);
        FAIL();
    } catch (const CFNilObjectException& e) {
        EXPECT_EQ(e.MethodName, QStringLiteral("GetNamedResourceInDirectory"));
        EXPECT_TRUE(e.Trail().contains(QStringLiteral("CFBundle.GetNamedResource(name,type,dirname)")));
    }
}

TEST(CFBundleTest, NamesCannotLeaveTheResourcesFolder) {
    CFBundle bundle{FolderItem(MakeBundle())};
    // Several rows lead exactly to secret.png: from Resources, "../../.." passes Contents and
    // Tool.bundle to the home folder, and four steps up do the same from fr.lproj or icons.
    // "icons/close" names a file that does exist inside the bundle, yet is refused: a name may not
    // hold a slash, and subfolders go in the third argument.
    const struct {
        const char* name;
        const char* type;
        const char* folder;
    } hostile[] = {
        {"../../../../secret", "png", ""},
        {"secret", "png", "../../.."},
        {"secret", "png", "/"},
        {"..", "", ""},
        {"logo", "png/../../x", ""},
        {"icons/close", "png", ""},
        {"secret", "png", "icons/../../../.."},
    };
    // The refusal is the same exception a missing resource gives, so callers need to handle only
    // one failure.
    for (const auto& h : hostile) {
        EXPECT_THROW(bundle.GetNamedResource(QString::fromLatin1(h.name), QString::fromLatin1(h.type),
                                             QString::fromLatin1(h.folder)),
                     CFNilObjectException)
            << h.name << " " << h.folder;
    }
    // Listing a folder takes its own path from the caller, so it needs the same check as the
    // lookup by name.
    EXPECT_THROW(bundle.GetResourcesOfTypeInDirectory(QStringLiteral("png"), QStringLiteral("../..")),
                 CFNilObjectException);
}

TEST(CFBundleTest, LocationsPlugInsAndDescription) {
    const QString root = MakeBundle();
    CFBundle bundle{FolderItem(root)};
    EXPECT_EQ(bundle.GetLocation()->canonicalFilePath(), root);
    EXPECT_EQ(bundle.GetExecutable()->fileName(), QStringLiteral("tool"));
    // A missing helper, a name that climbs out and a null name all answer null here, where
    // GetNamedResource would raise.
    CFString helper(QStringLiteral("helper")), missing(QStringLiteral("missing")), escape(QStringLiteral("../x"));
    EXPECT_EQ(bundle.GetAuxiliaryExecutable(&helper)->fileName(), QStringLiteral("helper"));
    EXPECT_FALSE(bundle.GetAuxiliaryExecutable(&missing));
    EXPECT_FALSE(bundle.GetAuxiliaryExecutable(&escape));
    EXPECT_FALSE(bundle.GetAuxiliaryExecutable(nullptr));
    EXPECT_FALSE(bundle.GetPrivateFrameworksFolder()); // not there
    EXPECT_EQ(bundle.GetSupportFolder()->fileName(), QStringLiteral("Contents"));

    // Upper case sorts before lower, so TWO comes before one. Without a type every visible file is
    // listed, even the dylib.
    EXPECT_EQ(Names(bundle.GetPlugins()), QStringList({"TWO.QVPLUGIN", "one.qvplugin", "other.dylib"}));
    EXPECT_EQ(Names(bundle.GetPlugins(QStringLiteral("qvplugin"))), QStringList({"TWO.QVPLUGIN", "one.qvplugin"}));

    EXPECT_EQ(bundle.GetIdentifier(), QStringLiteral("com.example.tool"));
    EXPECT_EQ(bundle.GetDevelopmentRegion(), QStringLiteral("fr"));
    QByteArray type, creator;
    bundle.GetPackageInfo(type, creator);
    EXPECT_EQ(type, QByteArray("BNDL"));
    EXPECT_EQ(creator, QByteArray("TOOL"));
    // Version 12.3.4b7 is packed as digits: 12 gives 0x12, then 3 and 4 share the byte 0x34, b for
    // beta gives 0x60, and 7 gives 0x07.
    EXPECT_EQ(bundle.GetVersionNumber(), 0x12346007u);
    CFString name(QStringLiteral("kCFBooleanTrue"));
    EXPECT_EQ(bundle.GetDataPointerForName(&name), nullptr);
    EXPECT_EQ(bundle.GetDataPointerForNameAsInteger(&name), 0);

    // While the first wrapper lives, looking up its identifier gives the same underlying bundle
    // and not a second copy.
    CFString id(QStringLiteral("com.example.tool"));
    CFBundle byId(&id);
    EXPECT_EQ(byId.GetReference(), bundle.GetReference());
    CFString unknown(QStringLiteral("com.example.none"));
    ExpectNil([&] { CFBundle b(&unknown); }, "Constructor", "CFBundle");
    ExpectNil([&] { CFBundle b(static_cast<const CFString*>(nullptr)); }, "Constructor", "CFBundle");
}

TEST(CFBundleTest, LocalizedStrings) {
    CFBundle bundle{FolderItem(MakeBundle())};
    CFString table(QStringLiteral("Localizable")), plistTable(QStringLiteral("Plist")),
        broken(QStringLiteral("Broken")), none(QStringLiteral("None"));
    CFString fallback(QStringLiteral("fallback"));
    // The answer is the table's entry, else the given value, else the key. "Alone" has no value
    // and stands for itself, and an unreadable or absent table acts like one without the key.
    const struct {
        const char* key;
        const CFString* table;
        const CFString* value;
        QString expected;
    } cases[] = {
        {"Hello", &table, nullptr, "Bonjour"},
        {"Quote", &table, nullptr, "dit \"oui\"\n"},
        {"Bare", &table, nullptr, "nu"},
        {"Alone", &table, nullptr, "Alone"},
        {"Missing", &table, &fallback, "fallback"},
        {"Missing", &table, nullptr, "Missing"},
        {"Yes", &plistTable, nullptr, "Oui"},
        {"Hello", &broken, nullptr, "Hello"},
        {"Hello", &none, nullptr, "Hello"},
    };
    for (const auto& c : cases) {
        CFString key(QString::fromLatin1(c.key));
        auto s = bundle.GetLocalizedString(&key, c.value, c.table);
        ASSERT_TRUE(s) << c.key;
        EXPECT_EQ(s->Value(), c.expected) << c.key;
    }
    CFString key(QStringLiteral("Hello"));
    // In the two-argument form a null in either place answers null, not the key.
    EXPECT_EQ(bundle.GetLocalizedString(&key, nullptr), nullptr);
    EXPECT_EQ(bundle.GetLocalizedString(nullptr, &table), nullptr);
}

TEST(CFBundleTest, MainBundleIsTheInstallLayout) {
    const QString resources = QDir(qvtest::Home()).filePath(QStringLiteral("share/Resources"));
    Write(resources + QStringLiteral("/close.png"));
    qvtest::Context context;
    context.Change([&](AppContext& c) { c.resourcesFolder = resources; });
    {
        // A bundle made without arguments is the main one, with its resources in the folder set in
        // the context. The inner block ends both of its wrappers before "after" is made, so the
        // last check really tests that the bundle outlives them.
        CFBundle main;
        CoreFoundation::Retain(main.Handle()); // as a creator of the main bundle does
        EXPECT_EQ(main.GetIdentifier(), QString::fromLatin1(Folders::kApplicationIdentifier));
        EXPECT_EQ(main.GetResourceFolder()->canonicalFilePath(), QFileInfo(resources).canonicalFilePath());
        EXPECT_EQ(main.GetNamedResource(QStringLiteral("close"), QStringLiteral("png"))->fileName(),
                  QStringLiteral("close.png"));
        // The main bundle can also be found by the application identifier, and is then the same
        // object.
        CFString id(QString::fromLatin1(Folders::kApplicationIdentifier));
        CFBundle again(&id);
        EXPECT_EQ(again.GetReference(), main.GetReference());
    }
    CFBundle after;
    EXPECT_NO_THROW(after.GetIdentifier()) << "the main bundle outlives its wrappers";
    context.Reset();

    // With no bundle behind it, the members that answer with an object give null, while those
    // listed below have no such answer and raise.
    Unset<CFBundle> nothing;
    EXPECT_FALSE(nothing.GetResourceFolder());
    EXPECT_FALSE(nothing.GetExecutable());
    CFString png(QStringLiteral("png"));
    EXPECT_EQ(nothing.GetResourcesOfType(&png), nullptr);
    // Two rows are easy to break: the integer form reports GetDataPointerForName, and
    // GetResourcesOfType raises for a QString although its CFString overload has just answered
    // null.
    ExpectNilCases({
        {[&] { nothing.GetLocation(); }, "GetLocation", "CFBundle"},
        {[&] { nothing.GetIdentifier(); }, "GetIdentifier", "CFBundle"},
        {[&] { nothing.GetDevelopmentRegion(); }, "GetDevelopmentRegion", "CFBundle"},
        {[&] { nothing.GetVersionNumber(); }, "GetVersionNumber", "CFBundle"},
        {[&] { nothing.GetDataPointerForNameAsInteger(&png); }, "GetDataPointerForName", "CFBundle"},
        {[&] { nothing.GetResourcesOfType(QStringLiteral("png")); }, "GetResourcesOfType", "CFBundle"},
    });
}
