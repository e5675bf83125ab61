/*
 * Checks that report templates survive being stored as XML in the preferences and read back, that
 * a copy is independent of its source, and that missing settings fall back to defaults. The
 * fixture prepares the preferences and registers the template decoder, and the helpers build a
 * known template and compare two templates field by field. The storage tests write a preferences
 * file, start a new run, register the decoder again and only then load. External programs read the
 * stored XML and RTF too, so an error shared by the project's own writer and reader can still show
 * up.
 */
#include "reports/ReportTemplate.h"
#include "Context.h"
#include "TestSupport.h"
#include "prefs/Preferences.h"
#include "prefs/TransportManager.h"
#include "prefs/TransportableValues.h"

#include <QDir>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

namespace RA = ReportAppearance;

// GoogleTest builds a new fixture and calls SetUp before each TEST_F. Tests that start a new run
// in mid-test don't pass through SetUp again, so they repeat the decoder registration themselves.
class ReportTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::TestSetup();
        ReportTemplate::RegisterDecoder();
    }
};

// Builds text of exactly two runs: index 0 is plain, index 1 is bold. The second run starts as a
// copy of the first, so it keeps the font and colour 0x336699 and differs in text, size (9 instead
// of 14) and the three style flags. The round trip test relies on this order and these values.
std::shared_ptr<StyledText> Styled(const QString& plain, const QString& bold) {
    auto text = std::make_shared<StyledText>();
    StyleRun a;
    a.Text = plain;
    a.Font = QStringLiteral("Times");
    a.Size = 14;
    a.TextColor = 0x336699;
    text->AppendStyleRun(a);
    StyleRun b = a;
    b.Text = bold;
    b.Bold = true;
    b.Italic = true;
    b.Underline = true;
    b.Size = 9;
    text->AppendStyleRun(b);
    return text;
}

// The widths are a fixed string with an empty middle entry, whatever the number of columns.
// Comparing it after a reload shows that the gap between the two commas is kept.
FilterDetailsPtr Section(const QString& name, const QString& columns) {
    auto f = std::make_shared<FilterDetails>();
    f->FIltername = name;
    f->Columns = columns;
    f->ColumnWidths = QStringLiteral("120,,80");
    return f;
}

// The values are picked to strain the storage: the name has characters outside ASCII, and the
// title has angle brackets, an ampersand and quotes, which need escaping in XML. Only the title
// and one colour are set, so the other colours are compared through their defaults.
ReportTemplatePtr FullTemplate() {
    auto t = std::make_shared<ReportTemplate>();
    t->ReportName = QStringLiteral("Kundenbericht – Größe № 1 ✓");
    t->AddFilter(Section(QStringLiteral("Top ten"), QStringLiteral("keyword,rank,change")));
    t->AddFilter(Section(QStringLiteral("Lost"), QStringLiteral("keyword,lastrank")));
    t->Header = Styled(QStringLiteral("Rank report for "), QStringLiteral("(%URL%)"));
    t->Footer = Styled(QStringLiteral("Page footer "), QStringLiteral("confidential"));
    t->Properties->SetValue(RA::kTitle, std::make_shared<TransportableString>(QStringLiteral("Ränge <&> \"Q\"")));
    t->Properties->SetValue(RA::kTableHeader, std::make_shared<TransportableColor>(QColor(1, 2, 3)));
    return t;
}

// An ASSERT here returns from this helper only; the calling test goes on, though it is marked as
// failed.
void ExpectSameTemplate(const ReportTemplate& a, const ReportTemplate& b) {
    EXPECT_EQ(a.ReportName, b.ReportName);
    // Must stop on a mismatch: GetFilter returns null for an index past the end, and the loop
    // dereferences the result for both templates.
    ASSERT_EQ(a.filterCount(), b.filterCount());
    for (int i = 0; i < a.filterCount(); ++i) {
        EXPECT_EQ(a.GetFilter(i)->FIltername, b.GetFilter(i)->FIltername);
        EXPECT_EQ(a.GetFilter(i)->Columns, b.GetFilter(i)->Columns);
        EXPECT_EQ(a.GetFilter(i)->ColumnWidths, b.GetFilter(i)->ColumnWidths);
    }
    // Both sides have to agree on presence before the blocks below, which test only a's pointer
    // and then dereference b's as well.
    ASSERT_EQ(bool(a.Header), bool(b.Header));
    ASSERT_EQ(bool(a.Footer), bool(b.Footer));
    if (a.Header) {
        EXPECT_EQ(a.Header->RTFData(), b.Header->RTFData());
        EXPECT_EQ(a.Header->StyleRuns().size(), b.Header->StyleRuns().size());
    }
    if (a.Footer) {
        EXPECT_EQ(a.Footer->RTFData(), b.Footer->RTFData());
    }
    EXPECT_EQ(RA::Title(a), RA::Title(b));
    for (const QString& key : RA::ColorKeys()) {
        EXPECT_EQ(RA::Color(a, key), RA::Color(b, key)) << key.toStdString();
    }
}

QDomElement Parsed(const QByteArray& xml) {
    static QList<QDomDocument> keep; // the elements live as long as their document
    keep.append(TransportManager::Parse(xml));
    return keep.last().documentElement();
}

// Encodes as UTF-8 first and then as Base64, the same form in which the Python script reads
// ReportName from the stored file.
QString B64(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toBase64());
}

} // namespace

TEST_F(ReportTemplateTest, RoundTripsThroughThePreferencesFileAndOutsideReadersAgree) {
    auto list = std::make_shared<TransportableArray>();
    ReportTemplatePtr full = FullTemplate();
    // A template with nothing set covers the other extreme: no sections, no header, no footer and
    // an empty name.
    auto bare = std::make_shared<ReportTemplate>();
    list->Append(full);
    list->Append(bare);
    Preferences::SetObjectValue(QStringLiteral("ReportTemplates"), list);
    EXPECT_TRUE(Preferences::Save().ok());
    ASSERT_EQ(Preferences::LastError(), 0);
    const QString file = Preferences::GetPreferencesFile();

    // xmllint accepts the file as XML.
    QByteArray out, err;
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xmllint")), {QStringLiteral("--noout"), file},
                                 &out, &err),
              0)
        << err.toStdString();
    // Python reads the stored form: child order, Base64 lines of 76, the name.
    const QString script = QStringLiteral(R"PY(
import sys, base64, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
for item in root.iter('item'):
    if item.find('key').text == 'ReportTemplates':
        templates = item.find('array').findall('ReportTemplate')
print(len(templates))
for t in templates:
    print(','.join(c.tag for c in t))
    text = t.find('ReportName').text or ''
    print(base64.b64decode(''.join(text.split())).decode('utf-8') or '-')
    for name in ('Header', 'Footer'):
        node = t.find(name)
        if node is not None:
            lines = node.text.split('\n')
            assert all(len(l) == 76 for l in lines[:-1]) and 0 < len(lines[-1]) <= 76, lines
            assert base64.b64decode(node.text).startswith(b'{\\rtf1')
)PY");
    // The script prints the template count, then two lines per template: its child tags in order
    // and its decoded name. Its asserts want every Base64 line but the last to be 76 characters
    // and the last to hold 1 to 76, so a trailing line break would fail too. A failed assert gives
    // a non-zero exit code, and its message arrives in err.
    ASSERT_EQ(qvtest::RunProgram(qvtest::Python(), {QStringLiteral("-c"), script, file}, &out, &err), 0)
        << err.toStdString();
    const QStringList lines = QString::fromUtf8(out).trimmed().split(QLatin1Char('\n'));
    // One count line plus two lines for each of two templates makes 5. The script prints a dash
    // for an empty name because trimmed() would otherwise remove the blank last line and leave 4.
    ASSERT_EQ(lines.size(), 5) << out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("2"));
    EXPECT_EQ(lines[1], QStringLiteral("TemplateFilters,Footer,Header,ReportName,Properties"));
    EXPECT_EQ(lines[2], full->ReportName);
    // The bare template writes no Footer or Header element at all, while the other three children
    // are present even when there is nothing in them.
    EXPECT_EQ(lines[3], QStringLiteral("TemplateFilters,ReportName,Properties"));
    EXPECT_EQ(lines[4], QStringLiteral("-"));

    // A new session reads the same templates back.
    const qvtest::Context nextRun([](AppContext& c) { c.NewRun(); });
    // Registered before Load, as in SetUp, because the casts below need the array items to come
    // back as ReportTemplate objects.
    ReportTemplate::RegisterDecoder();
    EXPECT_TRUE(Preferences::Load().ok());
    const TransportableItemPtr stored = Preferences::ObjectValue(QStringLiteral("ReportTemplates"));
    ASSERT_TRUE(stored);
    // static_cast makes no check at run time, so the type has to be confirmed first.
    ASSERT_EQ(stored->Type(), TransportableType::Array);
    auto* array = static_cast<TransportableArray*>(stored.get());
    ASSERT_EQ(array->Count(), 2);
    auto first = std::dynamic_pointer_cast<ReportTemplate>(array->Item(0));
    auto second = std::dynamic_pointer_cast<ReportTemplate>(array->Item(1));
    // dynamic_pointer_cast yields null for an item of another type, so this also proves that both
    // items were decoded as templates.
    ASSERT_TRUE(first && second);
    ExpectSameTemplate(*full, *first);
    ExpectSameTemplate(*bare, *second);
    // An absent element must come back as a null pointer, not as an empty text object.
    EXPECT_FALSE(second->Header);
    EXPECT_FALSE(second->Footer);
    EXPECT_EQ(second->filterCount(), 0);
    // Styles survive: the bold run of the header is still bold, italic, underlined, 9 points.
    ASSERT_EQ(first->Header->StyleRunCount(), 2);
    // Run 1 is the one Styled appended second. The colour was set only on the first run and
    // copied, so it shows that inherited attributes are stored per run.
    const StyleRun run = first->Header->GetStyleRun(1);
    EXPECT_TRUE(run.Bold && run.Italic && run.Underline);
    EXPECT_EQ(run.Size, 9);
    EXPECT_EQ(run.TextColor, 0x336699u);
}

TEST_F(ReportTemplateTest, UnrtfReadsTheStoredHeader) {
    ReportTemplatePtr t = FullTemplate();
    const QString path = QDir(qvtest::Home()).filePath(QStringLiteral("header.rtf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Takes the header from the template's XML element rather than from RTFData(), so the bytes
    // handed to unrtf have gone through the Base64 encoding and decoding.
    f.write(TransportManager::DecodeBase64(
        TransportManager::FirstChildText(t->AsXMLElement().elementsByTagName(QStringLiteral("Header")).at(0))));
    // Closing flushes the buffered data; unrtf is a separate process and could otherwise find an
    // incomplete file.
    f.close();
    QByteArray out, err;
    ASSERT_EQ(
        qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("unrtf")), {QStringLiteral("--text"), path}, &out, &err),
        0)
        << err.toStdString();
    // The two runs have to join without a gap or break in the plain text, and the placeholder must
    // still be there unreplaced.
    EXPECT_TRUE(out.contains("Rank report for (%URL%)")) << out.toStdString();
}

TEST_F(ReportTemplateTest, ReadsWhatOtherWritersMayProduce) {
    const QString name = QStringLiteral("Überblick ✓");
    const QString headerRtf = QString::fromLatin1(Styled(QStringLiteral("Head"), QString())->RTFData().toBase64());
    QString wrapped;
    // Ten is not a multiple of four, so line breaks fall inside Base64 groups: the first comes
    // after two full groups and two characters. A reader that decoded line by line would get wrong
    // bytes.
    for (int i = 0; i < headerRtf.size(); i += 10) {
        wrapped += headerRtf.mid(i, 10) + QStringLiteral("\r\n");
    }
    // The two flags say whether Header and Footer must be non-null after reading; what names the
    // case in failure messages.
    struct Case {
        const char* what;
        QString xml;
        QString name;
        bool header;
        bool footer;
    };
    // Element names vary in case and order here, and unknown or empty children appear between
    // known ones. Where a marker such as %1 occurs twice, arg() replaces both, so header and
    // footer get the same RTF.
    const std::vector<Case> cases = {
        {"capital names, header before footer",
         QStringLiteral("<REPORTTEMPLATE><HEADER>%1</HEADER><FOOTER>%1</FOOTER><REPORTNAME>%2</REPORTNAME>"
                        "</REPORTTEMPLATE>")
             .arg(headerRtf, B64(name)),
         name, true, true},
        {"small names",
         QStringLiteral("<reporttemplate><reportname>%1</reportname><footer>%2</footer></reporttemplate>")
             .arg(B64(name), headerRtf),
         name, false, true},
        {"Base64 in CR LF lines", QStringLiteral("<ReportTemplate><Header>%1</Header></ReportTemplate>").arg(wrapped),
         QString(), true, false},
        {"Base64 in LF lines",
         QStringLiteral("<ReportTemplate><Header>%1</Header></ReportTemplate>").arg(QString{wrapped}.remove('\r')),
         QString(), true, false},
        {"empty children are skipped",
         QStringLiteral("<ReportTemplate><Header/><Footer></Footer><ReportName/><Properties/><TemplateFilters/>"
                        "</ReportTemplate>"),
         QString(), false, false},
        {"no children at all", QStringLiteral("<ReportTemplate/>"), QString(), false, false},
        {"a later child wins",
         QStringLiteral("<ReportTemplate><ReportName>%1</ReportName><Unknown>x</Unknown><ReportName>%2</ReportName>"
                        "</ReportTemplate>")
             .arg(B64(QStringLiteral("old")), B64(name)),
         name, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportTemplate t(Parsed(c.xml.toUtf8()));
        // QString() compares equal to any empty string, so the cases without a name accept a null
        // or an empty one.
        EXPECT_EQ(t.ReportName, c.name);
        EXPECT_EQ(bool(t.Header), c.header);
        EXPECT_EQ(bool(t.Footer), c.footer);
        if (t.Header) {
            EXPECT_EQ(t.Header->Text().trimmed(), QStringLiteral("Head"));
        }
        EXPECT_EQ(t.filterCount(), 0);
        // Every setting takes its default.
        EXPECT_EQ(RA::Title(t), QStringLiteral("Quorvane Search Engine Rank Report"));
        EXPECT_EQ(RA::Color(t, RA::kTableHeader), QColor(21, 154, 241));
        // Compared with the plain row colour instead of a fixed value: with neither set, even rows
        // look like the others.
        EXPECT_EQ(RA::Color(t, RA::kTableRowEven), RA::Color(t, RA::kTableRow));
    }
}

TEST_F(ReportTemplateTest, SectionsAreSharedWhenAddedAndCopiedWithTheTemplate) {
    ReportTemplatePtr source = FullTemplate();
    // Indexes just outside both ends give null instead of failing.
    EXPECT_EQ(source->GetFilter(-1), nullptr);
    EXPECT_EQ(source->GetFilter(source->filterCount()), nullptr);
    // The pointer refers to the template's own section, so a rename through it shows in the
    // template without adding the section again.
    FilterDetailsPtr live = source->GetFilter(0);
    live->FIltername = QStringLiteral("Renamed");
    EXPECT_EQ(source->GetFilter(0)->FIltername, QStringLiteral("Renamed"));

    ReportTemplate copy(*source);
    // The equality check comes before any change, because the lines below alter the copy's
    // section, header, title and section list to prove that none of them is shared.
    ExpectSameTemplate(*source, copy);
    // Has to precede ClearFilters, after which index 0 would return null.
    copy.GetFilter(0)->FIltername = QStringLiteral("Copy's own");
    copy.Header->SetText(QStringLiteral("changed"));
    copy.Properties->SetValue(RA::kTitle, std::make_shared<TransportableString>(QStringLiteral("other")));
    copy.ClearFilters();
    EXPECT_EQ(copy.filterCount(), 0);
    EXPECT_EQ(source->filterCount(), 2);
    // Still the name given through live, not the one given to the copy's section.
    EXPECT_EQ(source->GetFilter(0)->FIltername, QStringLiteral("Renamed"));
    EXPECT_TRUE(source->Header->Text().startsWith(QStringLiteral("Rank report for")));
    EXPECT_EQ(RA::Title(*source), QStringLiteral("Ränge <&> \"Q\""));
}

TEST_F(ReportTemplateTest, OneDamagedTemplateNeverLosesTheOthers) {
    auto good = [](const QString& name) {
        auto t = std::make_shared<ReportTemplate>();
        t->ReportName = name;
        t->AddFilter(Section(QStringLiteral("S"), QStringLiteral("keyword")));
        // Saves a real template and cuts out the bare ReportTemplate element so it can be placed
        // inside a larger document. The chop counts from the end, so it needs the saved text to
        // finish exactly with the closing TransportableItem tag.
        QString text = QString::fromUtf8(TransportManager::Save(t));
        text = text.mid(text.indexOf(QLatin1String("<ReportTemplate>")));
        text.chop(int(QLatin1String("</TransportableItem>").size()));
        return text;
    };
    // Damage of each kind the stored form can carry, in the middle template.
    const QString damaged = QStringLiteral("<ReportTemplate><TemplateFilters><array>"
                                           "<FilterDetails><name>b2s=</name></FilterDetails>"
                                           "<FilterDetails><FontColor><color>1,2</color></FontColor></FilterDetails>"
                                           "</array></TemplateFilters>"
                                           "<Header>!!!not base64 or rtf</Header>"
                                           "<ReportName>%1</ReportName>"
                                           "<Properties><dictionary>"
                                           "<item><key>color-tableheader</key><color>7</color></item>"
                                           "<item><string>no key</string></item>"
                                           "<item><key>report-title</key><string>Kept title</string></item>"
                                           "</dictionary></Properties></ReportTemplate>")
                                .arg(B64(QStringLiteral("Damaged")));
    // The damaged template sits between two good ones, and an integer setting follows the array,
    // so the checks can tell whether reading goes on after the damage at both levels. The
    // three-argument arg() fills all markers in one pass and doesn't look for markers inside the
    // inserted text.
    const QString file = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><TransportableItem><dictionary>"
                                        "<item><key>ReportTemplates</key><array>%1%2%3</array></item>"
                                        "<item><key>Max_Results</key><integer>42</integer></item>"
                                        "</dictionary></TransportableItem>")
                             .arg(good(QStringLiteral("First")), damaged, good(QStringLiteral("Third")));
    const QString path = Preferences::GetPreferencesFile();
    // Opening a file for writing doesn't create missing folders, and nothing has been saved yet in
    // this test.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file.toUtf8());
    f.close();

    const qvtest::Context nextRun([](AppContext& c) { c.NewRun(); });
    ReportTemplate::RegisterDecoder();
    EXPECT_TRUE(Preferences::Load().ok());
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Max_Results"), 0), 42);
    const auto array =
        std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QStringLiteral("ReportTemplates")));
    ASSERT_TRUE(array);
    ASSERT_EQ(array->Count(), 3);
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        auto t = std::dynamic_pointer_cast<ReportTemplate>(array->Item(i));
        ASSERT_TRUE(t) << i;
        names << t->ReportName;
    }
    // Checks order as well as presence: the damaged template keeps its own place and its name.
    EXPECT_EQ(names, (QStringList{"First", "Damaged", "Third"}));
    auto middle = std::dynamic_pointer_cast<ReportTemplate>(array->Item(1));
    EXPECT_EQ(middle->filterCount(), 1); // the readable section stays
    EXPECT_EQ(middle->GetFilter(0)->FIltername, QStringLiteral("ok"));
    // The title comes after a malformed colour and an item without a key, so one bad entry must
    // not end the reading of the dictionary.
    EXPECT_EQ(RA::Title(*middle), QStringLiteral("Kept title"));
    // The stored colour has a single number instead of a full set, so the setting falls back to
    // its default.
    EXPECT_EQ(RA::Color(*middle, RA::kTableHeader), QColor(21, 154, 241));
    EXPECT_EQ(std::dynamic_pointer_cast<ReportTemplate>(array->Item(2))->filterCount(), 1);
}

TEST_F(ReportTemplateTest, LogoFallsBackToTheCompanyLogoOnlyWhenTheOwnOneIsGone) {
    const QString own = QDir(qvtest::Home()).filePath(QStringLiteral("own.png"));
    const QString company = QDir(qvtest::Home()).filePath(QStringLiteral("company.png"));
    // The pixels are never set because only the existence of the files matters; save() takes the
    // format from the png suffix.
    QImage(4, 4, QImage::Format_RGB32).save(own);
    QImage(4, 4, QImage::Format_RGB32).save(company);
    ReportTemplate t;
    // With neither logo set the result is an empty string.
    EXPECT_EQ(RA::LogoFile(t), QString());
    Preferences::SetFolderItemValue(QStringLiteral("Company_Logo"), company);
    EXPECT_EQ(RA::LogoFile(t), company);
    t.Properties->SetValue(RA::kLogo, std::make_shared<TransportableFolderItem>(own));
    EXPECT_EQ(RA::LogoFile(t), own);
    // Deletes the file but leaves the kLogo setting in place, so the fallback has to depend on the
    // file's existence and not just on the setting.
    QFile::remove(own);
    EXPECT_EQ(RA::OwnLogoFile(t), QString());
    EXPECT_EQ(RA::LogoFile(t), company);
}
