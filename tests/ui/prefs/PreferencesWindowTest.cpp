// The preferences window's round trip: what it shows on empty preferences,
// what its close writes (read back from the saved file by xmllint and Python),
// the panes and heights, the bounds of the digit fields and the rank-check
// window that re-reads its limits.

#include "PrefsFixture.h"

#include "app/Registration.h"
#include "check/RankCheckPacing.h"
#include "ui/check/WNDCheckRank.h"
#include "ui/reports/WNDReportOptions.h"
#include "widgets/controls/EnhancedCheckbox.h"
#include "widgets/controls/EnhancedPopup.h"
#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/controls/TextFieldUndo.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Every key of the saved file as Python's ElementTree reads it: key -> [tag, text].
const char kPythonKeys[] = R"PY(
import sys, json, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
out = {}
for item in root[0]:
    key = item.find("key").text
    value = [c for c in item if c.tag != "key"][0]
    out[key] = [value.tag, value.text or "", len(list(value))]
print(json.dumps(out))
)PY";

QJsonObject SavedKeys() {
    const QString file = Preferences::GetPreferencesFile();
    QByteArray out, err;
    const QString xmllint = qvtest::RequireTool(QStringLiteral("xmllint"));
    EXPECT_EQ(qvtest::RunProgram(xmllint, {QStringLiteral("--noout"), file}, &out, &err), 0) << err.toStdString();
    const QString python = qvtest::Python();
    EXPECT_FALSE(python.isEmpty()) << "python3 is missing";
    EXPECT_EQ(qvtest::RunProgram(python, {QStringLiteral("-c"), QString::fromUtf8(kPythonKeys), file}, &out, &err), 0)
        << err.toStdString();
    return QJsonDocument::fromJson(out).object();
}

// One value of the saved file as xmllint's XPath reads it.
QString XPathValue(const QString& key) {
    const QString xmllint = qvtest::RequireTool(QStringLiteral("xmllint"));
    QByteArray out, err;
    qvtest::RunProgram(xmllint,
                       {QStringLiteral("--xpath"), QStringLiteral("string(//item[key='%1']/*[name()!='key'])").arg(key),
                        Preferences::GetPreferencesFile()},
                       &out, &err);
    return QString::fromUtf8(out).trimmed();
}

} // namespace

TEST_F(PrefsFixture, EmptyPreferencesShowTheDefaultsAndClosingStoresEveryKey) {
    WNDPreferences* w = WNDPreferences::Get();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->CurrentPanel(), 0);
    EXPECT_EQ(w->Height(), 331);
    EXPECT_EQ(w->Width(), 536);
    EXPECT_EQ(Pushed(w), QStringList{QStringLiteral("TBGeneral")});
    EXPECT_EQ(w->popMaxResults->currentText(), QStringLiteral("50"));
    EXPECT_EQ(w->txtStoreResults->Text(), QStringLiteral("5"));
    EXPECT_TRUE(w->chkWWWUrls->Value());
    EXPECT_FALSE(w->chkExactMatches->Value());
    EXPECT_TRUE(w->chkOneResult->Value());
    EXPECT_TRUE(w->chkCheckUpdate->Value());
    EXPECT_EQ(w->popMaxConnections->currentText(), QStringLiteral("3"));
    const QList<QPair<DigitField*, QString>> fields = {
        {w->txtDelay, "5"},        {w->txtURLMinDelay, "60"},          {w->txtURLDelay, "120"},
        {w->txtRandomDelay, "30"}, {w->txtRandomDelayKeywords, "100"}, {w->txtTimeout, "5"}};
    for (const auto& [field, text] : fields) {
        EXPECT_EQ(field->Text(), text);
    }
    EXPECT_EQ(w->txtCompanyDetails->toPlainText(), QStringLiteral("Created with Quorvane from Tellmoor Software"));
    EXPECT_FALSE(w->MyLogo);
    EXPECT_TRUE(w->LogoFile.isEmpty());
    EXPECT_TRUE(w->txtGoogleUsername->Text().isEmpty());
    EXPECT_TRUE(w->txtGooglePassword->Text().isEmpty());
    EXPECT_EQ(w->popGoogleDate->currentText(), QStringLiteral("Rank Check"));
    // Opening stored nothing.
    EXPECT_FALSE(Preferences::ObjectValue(QStringLiteral("Max_Results")));

    CloseAndSave(w);
    const QJsonObject saved = SavedKeys();
    struct Case {
        const char* key;
        const char* tag;
        const char* text;
    };
    const Case cases[] = {{"Max_Results", "integer", "50"},
                          {"Store_Results", "integer", "5"},
                          {"Exact_URL_Match", "boolean", "0"},
                          {"Treat_WWW", "boolean", "1"},
                          {"One_Result", "boolean", "1"},
                          {"Check_Version", "boolean", "1"},
                          {"100_results", "boolean", "0"},
                          {"Max_Connections", "integer", "3"},
                          {"Connection_Delay", "integer", "5"},
                          {"URL_Min_Connection_Delay", "integer", "60"},
                          {"URL_Connection_Delay", "integer", "120"},
                          {"Random_Seconds_Connection_Delay", "integer", "30"},
                          {"Random_Keywords_Connection_Delay", "integer", "100"},
                          {"Connection_Timeout", "integer", "5"},
                          {"Company_Details", "string", "Created with Quorvane from Tellmoor Software"},
                          {"Google_Analytics_Date", "integer", "0"},
                          {"ga_idu", "binary", ""}};
    for (const Case& c : cases) {
        const QJsonArray value = saved.value(QLatin1String(c.key)).toArray();
        ASSERT_EQ(value.size(), 3) << c.key << " is not in the saved file";
        EXPECT_EQ(value[0].toString(), QLatin1String(c.tag)) << c.key;
        EXPECT_EQ(value[1].toString().trimmed(), QLatin1String(c.text)) << c.key;
    }
    EXPECT_EQ(XPathValue(QStringLiteral("Connection_Timeout")), QStringLiteral("5"));
    // The thirteen default colours, as an array.
    const QJsonArray colours = saved.value(QLatin1String("Graph_Colors")).toArray();
    ASSERT_EQ(colours.size(), 3);
    EXPECT_EQ(colours[0].toString(), QStringLiteral("array"));
    EXPECT_EQ(colours[2].toInt(), 13);
    // No password, not even an empty one, and no logo without a file.
    EXPECT_FALSE(saved.contains(QLatin1String("ga_idp")));
    EXPECT_FALSE(saved.contains(QLatin1String("Company_Logo")));
}

TEST_F(PrefsFixture, ShowGivesThePaneItsHeightAndOneItemPushed) {
    struct Case {
        int pane;
        int shown;
        int height;
        const char* pushed;
    };
    // Each row works on the window the row before left open.
    const Case cases[] = {{-1, 0, 331, "TBGeneral"}, {3, 3, 400, "TBCompanyDetails"}, {-1, 3, 400, "TBCompanyDetails"},
                          {2, 2, 233, "TBColors"},   {1, 1, 334, "TBConnections"},    {4, 4, 400, "TBAnalytics"},
                          {0, 0, 331, "TBGeneral"}};
    WNDPreferences* w = WNDPreferences::Get();
    for (const Case& c : cases) {
        w->Show(c.pane);
        qvtest::Pump(5);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->CurrentPanel(), c.shown) << "Show(" << c.pane << ")";
        EXPECT_EQ(w->Height(), c.height) << "Show(" << c.pane << ")";
        EXPECT_EQ(w->Width(), 536);
        EXPECT_EQ(Pushed(w), QStringList{QString::fromLatin1(c.pushed)}) << "Show(" << c.pane << ")";
    }
    // The toolbar: clicking the item shown runs the switch again and keeps it pushed.
    w->TBPrefs1->Click(2);
    w->TBPrefs1->Click(2);
    EXPECT_EQ(w->CurrentPanel(), 2);
    EXPECT_EQ(w->Height(), 233);
    EXPECT_EQ(Pushed(w), QStringList{QStringLiteral("TBColors")});

    // A closed window starts again on the General pane with the stored settings.
    w->txtCompanyDetails->setPlainText(QStringLiteral("Acme\nMain Street 1"));
    ASSERT_TRUE(w->CloseWindowNow());
    qvtest::Pump(5);
    WNDPreferences* again = WNDPreferences::Get();
    again->Show(-1);
    EXPECT_EQ(again->CurrentPanel(), 0);
    EXPECT_EQ(again->Height(), 331);
    EXPECT_EQ(again->txtCompanyDetails->toPlainText(), QStringLiteral("Acme\nMain Street 1"));
}

TEST_F(PrefsFixture, ThePreferencesCommandAndTheCompanyDetailsButtonOpenTheWindow) {
    app->UpdateMenus();
    MenuItem* item = MenuBar1::Instance()->FindItem(QStringLiteral("EditPreferences"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->Enabled());
    item->Action()->trigger();
    qvtest::Pump(5);
    ASSERT_TRUE(WNDPreferences::Exists());
    EXPECT_TRUE(WNDPreferences::Get()->isVisible());
    EXPECT_EQ(WNDPreferences::Get()->CurrentPanel(), 0);

    const auto savedHandler = session.Slots().handleException;
    AppRegistration::RegisterAreas();
    session.Slots().handleException = savedHandler;
    ASSERT_TRUE(session.Slots().showPreferences);
    WNDReportOptions* options = WNDReportOptions::Get();
    options->PBCompanyDetails->click();
    qvtest::Pump(5);
    EXPECT_EQ(WNDPreferences::Get()->CurrentPanel(), 3);
    EXPECT_EQ(WNDPreferences::Get()->Height(), 400);
    options->CloseWindowNow();
    qvtest::Pump(5);
}

// A pane a command asks for takes the keyboard into its first control (Edit
// Company Details... once left it on the General button, read as "General
// check box not checked"); a pane the user picks on the bar leaves it on the
// bar, and the Preferences command on the pane the window shows.
TEST_F(PrefsFixture, APaneAskedForByACommandTakesTheKeyboard) {
    const auto savedHandler = session.Slots().handleException;
    AppRegistration::RegisterAreas();
    session.Slots().handleException = savedHandler;
    WNDPreferences* w = WNDPreferences::Get();
    const auto inPane = [w](int pane) {
        QWidget* focus = w->focusWidget();
        return focus && w->PagePanel1->widget(pane)->isAncestorOf(focus) && focus->isVisibleTo(w);
    };
    // Edit Company Details..., from Report Appearance, as the user presses it.
    WNDReportOptions* options = WNDReportOptions::Get();
    options->PBCompanyDetails->click();
    ASSERT_TRUE(qvtest::WaitUntil([w] { return w->CurrentPanel() == 3; }));
    EXPECT_EQ(w->focusWidget(), w->txtCompanyDetails);
    options->CloseWindowNow();
    // The traffic import asking for an account: the Google Analytics pane.
    ASSERT_TRUE(session.Slots().showPreferences);
    for (const int pane : {4, 3, 4}) {
        session.Slots().showPreferences(pane);
        ASSERT_TRUE(qvtest::WaitUntil([w, pane] { return w->CurrentPanel() == pane; }));
        EXPECT_TRUE(inPane(pane)) << "pane " << pane << ": the keyboard is on "
                                  << (w->focusWidget() ? w->focusWidget()->metaObject()->className() : "nothing");
    }
    // The user's own switch on the bar moves nothing of the keyboard.
    QWidget* onBar = w->TBPrefs1->widgetForAction(w->TBPrefs1->Item(0));
    ASSERT_NE(onBar, nullptr);
    onBar->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(w->focusWidget(), onBar);
    w->TBPrefs1->Click(2);
    ASSERT_TRUE(qvtest::WaitUntil([w] { return w->CurrentPanel() == 2; }));
    EXPECT_EQ(w->focusWidget(), onBar);
    // Preferences... shows the window on its pane and leaves the keyboard too.
    w->Show(-1);
    qvtest::Pump(5);
    EXPECT_EQ(w->focusWidget(), onBar);
}

TEST_F(PrefsFixture, StoredValuesTheRowsDoNotHave) {
    // A depth no row has keeps the first row; connections out of range show the
    // nearest row; a stored period no row has is kept as it is.
    Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 55);
    Preferences::SetIntegerValue(QStringLiteral("Max_Connections"), 12);
    Preferences::SetIntegerValue(QStringLiteral("Google_Analytics_Date"), 14);
    WNDPreferences* w = WNDPreferences::Get();
    EXPECT_EQ(w->popMaxResults->currentText(), QStringLiteral("10"));
    EXPECT_EQ(w->popMaxConnections->currentText(), QStringLiteral("8"));
    EXPECT_EQ(w->popGoogleDate->currentIndex(), -1);
    ASSERT_TRUE(w->CloseWindowNow());
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Max_Results"), 0), 10);
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Max_Connections"), 0), 8);
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Google_Analytics_Date"), 0), 14);
}

TEST_F(PrefsFixture, DigitFieldsKeepTheirBoundsWhenLeftAndInTheStore) {
    WNDPreferences* w = WNDPreferences::Get();
    w->Show(1);
    struct Case {
        DigitField* field;
        const char* typed;
        const char* shown;
        const char* key;
        int stored;
    };
    const Case cases[] = {
        {w->txtDelay, "", "2", "Connection_Delay", 2},
        {w->txtDelay, "1", "2", "Connection_Delay", 2},
        {w->txtDelay, "2", "2", "Connection_Delay", 2},
        {w->txtDelay, "50", "50", "Connection_Delay", 50},
        {w->txtDelay, "51", "50", "Connection_Delay", 50},
        {w->txtDelay, "999", "50", "Connection_Delay", 50},
        {w->txtTimeout, "", "5", "Connection_Timeout", 5},
        {w->txtTimeout, "4", "5", "Connection_Timeout", 5},
        {w->txtTimeout, "99", "50", "Connection_Timeout", 50},
        {w->txtURLMinDelay, "1", "2", "URL_Min_Connection_Delay", 2},
        {w->txtURLDelay, "500", "500", "URL_Connection_Delay", 500},
        {w->txtRandomDelay, "1", "2", "Random_Seconds_Connection_Delay", 2},
        {w->txtRandomDelay, "60", "50", "Random_Seconds_Connection_Delay", 50},
        {w->txtRandomDelayKeywords, "1", "2", "Random_Keywords_Connection_Delay", 2},
        {w->txtRandomDelayKeywords, "60", "60", "Random_Keywords_Connection_Delay", 60},
        {w->txtRandomDelayKeywords, "100", "100", "Random_Keywords_Connection_Delay", 100},
        {w->txtRandomDelayKeywords, "150", "100", "Random_Keywords_Connection_Delay", 100},
        {w->txtStoreResults, "0", "0", "Store_Results", 0},
        {w->txtStoreResults, "99", "99", "Store_Results", 99},
        {w->txtStoreResults, "", "", "Store_Results", 0},
        // Letters never reach a field; a fourth digit is refused.
        {w->txtDelay, "1a2", "12", "Connection_Delay", 12},
        {w->txtURLDelay, "7777", "777", "URL_Connection_Delay", 777},
    };
    for (const Case& c : cases) {
        Type(c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.field->Text(), QLatin1String(c.shown)) << c.key << " typed " << c.typed;
        // Choosing a connection count stores every field of the window.
        w->popMaxConnections->OnUserSelected();
        EXPECT_EQ(Preferences::IntegerValue(QLatin1String(c.key), -1), c.stored) << c.key << " typed " << c.typed;
    }
}

TEST_F(PrefsFixture, TheSaveBoundsFieldsThatWereNeverLeft) {
    // Values set while a field is still being edited: the save applies both
    // bounds and puts the website delays in order.
    WNDPreferences* w = WNDPreferences::Get();
    w->txtDelay->SetText(QStringLiteral("75"));
    w->txtTimeout->SetText(QStringLiteral("3"));
    w->txtRandomDelay->SetText(QStringLiteral("0"));
    w->txtURLMinDelay->SetText(QStringLiteral("90"));
    w->txtURLDelay->SetText(QStringLiteral("30"));
    w->chkExactMatches->click();
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Connection_Delay"), 0), 50);
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Connection_Timeout"), 0), 5);
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Random_Seconds_Connection_Delay"), 0), 2);
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("URL_Min_Connection_Delay"), 0), 90);
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("URL_Connection_Delay"), 0), 90);
    EXPECT_TRUE(Preferences::BooleanValue(QStringLiteral("Exact_URL_Match"), false));
}

TEST_F(PrefsFixture, TheWebsiteDelaysFollowTheFieldJustLeft) {
    WNDPreferences* w = WNDPreferences::Get();
    struct Case {
        DigitField* field;
        const char* typed;
        const char* minimum;
        const char* maximum;
    };
    // Each row starts where the row before left the two fields (60, 120).
    const Case cases[] = {{w->txtURLMinDelay, "90", "90", "120"},
                          {w->txtURLMinDelay, "200", "200", "200"},
                          {w->txtURLDelay, "30", "30", "30"},
                          {w->txtURLDelay, "1", "2", "2"},
                          {w->txtURLDelay, "45", "2", "45"}};
    for (const Case& c : cases) {
        Type(c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(w->txtURLMinDelay->Text(), QLatin1String(c.minimum)) << c.typed;
        EXPECT_EQ(w->txtURLDelay->Text(), QLatin1String(c.maximum)) << c.typed;
    }
}

TEST_F(PrefsFixture, OnlyTheUsersOwnChoicesStoreAtOnce) {
    WNDPreferences* w = WNDPreferences::Get();
    w->Show(0);
    // Fields of other panes edited but not stored yet.
    w->txtCompanyDetails->setPlainText(QStringLiteral("Acme"));
    w->chkCheckUpdate->click();
    EXPECT_FALSE(Preferences::ObjectValue(QStringLiteral("Company_Details")));
    // Program selections raise no save.
    w->popMaxResults->SelectText(QStringLiteral("200"));
    w->chkWWWUrls->SetValueNoAction(false);
    EXPECT_FALSE(Preferences::ObjectValue(QStringLiteral("Max_Results")));
    // Leaving the time-out field does.
    Type(w->txtTimeout, QStringLiteral("7"));
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Connection_Timeout"), 0), 7);
    EXPECT_EQ(Preferences::StringValue(QStringLiteral("Company_Details"), QString()), QStringLiteral("Acme"));
    EXPECT_FALSE(Preferences::BooleanValue(QStringLiteral("Check_Version"), true));
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Max_Results"), 0), 200);
    EXPECT_FALSE(Preferences::BooleanValue(QStringLiteral("Treat_WWW"), true));
}

TEST_F(PrefsFixture, AnIdleRankCheckWindowRereadsWithItsOwnSpeed) {
    Seed();
    WNDCheckRank* check = WNDCheckRank::Get();
    check->ShowWindow();
    check->SetWebsiteTicked(alpha, true);
    // The user chose "Fastest": pauses times 0.5.
    check->POPQueryTime->setCurrentIndex(0);
    ASSERT_DOUBLE_EQ(RankCheckPacing::FactorForRow(0), 0.5);
    WNDPreferences* w = WNDPreferences::Get();
    Type(w->txtDelay, QStringLiteral("20"));
    w->popMaxResults->SelectText(QStringLiteral("300"));
    w->popMaxResults->OnUserSelected();
    EXPECT_EQ(check->GetSettings().maxResults, 300);
    EXPECT_DOUBLE_EQ(check->GetSettings().connectionDelay, 10.0);
    EXPECT_EQ(check->POPQueryTime->currentIndex(), 0);

    // While a check runs its limits stay as they were.
    check->isChecking = true;
    Type(w->txtDelay, QStringLiteral("40"));
    w->popMaxResults->SelectText(QStringLiteral("500"));
    ASSERT_TRUE(w->CloseWindowNow());
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Max_Results"), 0), 500);
    EXPECT_EQ(check->GetSettings().maxResults, 300);
    EXPECT_DOUBLE_EQ(check->GetSettings().connectionDelay, 10.0);
    check->isChecking = false;
}
