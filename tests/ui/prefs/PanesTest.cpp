// The Colors and Company Details panes and the Analytics sign-in fields: the
// shared graph colours edited in place, the logo box and its file, and the
// password that reaches the keyring (read back with secret-tool) but never
// the preferences file.

#include "Context.h"
#include "PrefsFixture.h"

#include "prefs/TransportableArray.h"
#include "prefs/TransportableValues.h"
#include "runtime/CredentialStore.h"
#include "runtime/Graphics.h"
#include "runtime/RGBSurface.h"
#include "widgets/base/Canvas.h"
#include "widgets/controls/AddRemoveButtons.h"
#include "widgets/controls/AquaButton.h"
#include "widgets/controls/TextFieldUndo.h"
#include "widgets/lists/MegaListbox.h"

#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QUuid>

namespace {

quint32 Pixel(const PicturePtr& picture, int x, int y) {
    return picture->Image().pixel(x, y) & 0xFFFFFF;
}

QStringList Colours(const MegaListbox* list) {
    QStringList out;
    for (int row = 0; row < list->ListCount(); ++row) {
        out << list->CellTag(row, 1).value<QColor>().name();
    }
    return out;
}

QStringList Shared() {
    QStringList out;
    for (const QColor& c : MGlobals::GraphColors) {
        out << c.name();
    }
    return out;
}

} // namespace

TEST_F(PrefsFixture, ColourEditsReachTheSharedListAndTheStore) {
    WNDPreferences* w = WNDPreferences::Get();
    w->Show(2);
    MegaListbox* list = w->LSTColors;
    ASSERT_EQ(list->ListCount(), 13);
    EXPECT_EQ(Colours(list), Shared());
    EXPECT_FALSE(w->AddRemoveButtons1->RemoveEnabled());
    EXPECT_FALSE(w->ABSelectColor->GetIsEnabled());

    QStringList asked;
    QColor answer = QColor(0x12, 0x34, 0x56);
    session.AnswerModals([&](const QString& kind, const QVariantMap& args) -> std::optional<QVariant> {
        if (kind == QLatin1String("color")) {
            asked << args.value("prompt").toString() + QLatin1Char(' ') + args.value("initial").value<QColor>().name();
            return answer.isValid() ? QVariant(answer) : QVariant();
        }
        return std::nullopt;
    });

    // A double-click with no row selected asks nothing.
    list->OnDoubleClick(-1);
    EXPECT_TRUE(asked.isEmpty());

    // "+" appends a colour to both.
    w->AddRemoveButtons1->PushAdd();
    ASSERT_EQ(list->ListCount(), 14);
    EXPECT_EQ(Colours(list), Shared());

    // Two rows selected: "-" is enabled but removes nothing; "Select Color..."
    // changes only the first of them.
    list->SetSelected(1, true);
    list->SetSelected(2, true);
    EXPECT_TRUE(w->AddRemoveButtons1->RemoveEnabled());
    EXPECT_TRUE(w->ABSelectColor->GetIsEnabled());
    w->AddRemoveButtons1->PushRemove();
    EXPECT_EQ(list->ListCount(), 14);
    const QString second = Shared()[2];
    w->ABSelectColor->Push();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Select color #8db9dc")});
    EXPECT_EQ(Shared()[1], QStringLiteral("#123456"));
    EXPECT_EQ(Shared()[2], second);
    EXPECT_EQ(Colours(list), Shared());
    // A cancelled picker changes nothing.
    answer = QColor();
    list->OnDoubleClick(1);
    EXPECT_EQ(Shared()[1], QStringLiteral("#123456"));

    // One row: "-" removes it and the later colours move up.
    list->SetListIndex(0);
    const QStringList before = Shared();
    w->AddRemoveButtons1->PushRemove();
    EXPECT_EQ(Shared(), before.mid(1));
    EXPECT_EQ(Colours(list), Shared());

    // The swatch: a rounded block of the row's colour inside the cell.
    const PicturePtr cell = Picture::Create(200, 24);
    ASSERT_TRUE(w->LSTColors_CellBackgroundPaint(*cell->Graphics(), 0, 1));
    EXPECT_EQ(Pixel(cell, 100, 12), MGlobals::GraphColors[0].rgb() & 0xFFFFFF);
    EXPECT_EQ(Pixel(cell, 1, 1), 0xFFFFFFu);
    EXPECT_FALSE(w->LSTColors_CellBackgroundPaint(*cell->Graphics(), 0, 0));

    // Everything removed: the store holds an empty array after the close.
    while (list->ListCount() > 0) {
        list->SetListIndex(0);
        w->AddRemoveButtons1->PushRemove();
    }
    EXPECT_TRUE(MGlobals::GraphColors.isEmpty());
    ASSERT_TRUE(w->CloseWindowNow());
    auto stored =
        std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QStringLiteral("Graph_Colors")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Count(), 0);
}

TEST_F(PrefsFixture, TheLogoBoxFitsAndCentresTheLogo) {
    struct Case {
        int width, height;
        QRect place;
    };
    const Case cases[] = {{100, 100, QRect(80, 37, 100, 100)},
                          {522, 100, QRect(0, 62, 261, 50)},
                          {261, 175, QRect(0, 0, 261, 175)},
                          {1000, 2000, QRect(87, 0, 87, 175)},
                          {1, 1, QRect(130, 87, 1, 1)}};
    for (const Case& c : cases) {
        EXPECT_EQ(WNDPreferences::LogoPlace(c.width, c.height), c.place) << c.width << "x" << c.height;
    }

    WNDPreferences* w = WNDPreferences::Get();
    // The placeholder: a light block that leaves the last column and row, and
    // the dark "No Logo" with a white copy one pixel below.
    PicturePtr box = Picture::Create(261, 175);
    w->CVLogo_Paint(*box->Graphics());
    EXPECT_EQ(Pixel(box, 0, 0), 0xD8E2EAu);
    EXPECT_EQ(Pixel(box, 259, 173), 0xD8E2EAu);
    EXPECT_EQ(Pixel(box, 260, 100), 0xFFFFFFu);
    EXPECT_EQ(Pixel(box, 100, 174), 0xFFFFFFu);
    bool dark = false;
    for (int y = 60; y < 115 && !dark; ++y) {
        for (int x = 80; x < 180 && !dark; ++x) {
            dark = Pixel(box, x, y) == 0x445D79u;
        }
    }
    EXPECT_TRUE(dark);

    // A 522 x 100 logo drawn at 261 x 50 from (0, 62).
    PicturePtr logo = Picture::Create(522, 100);
    logo->Graphics()->SetForeColor(0xCC0000u);
    logo->Graphics()->FillRect(0, 0, 522, 100);
    w->MyLogo = logo;
    box = Picture::Create(261, 175);
    w->CVLogo_Paint(*box->Graphics());
    EXPECT_EQ(Pixel(box, 0, 62), 0xCC0000u);
    EXPECT_EQ(Pixel(box, 260, 111), 0xCC0000u);
    EXPECT_EQ(Pixel(box, 0, 61), 0xFFFFFFu);
    EXPECT_EQ(Pixel(box, 0, 112), 0xFFFFFFu);
}

TEST_F(PrefsFixture, ChoosingALogoKeepsTheOldOneUnlessTheFileIsAPicture) {
    const QString home = qvtest::Home();
    const QString good = home + QStringLiteral("/logo.png");
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(0x20, 0x40, 0x60));
    ASSERT_TRUE(image.save(good, "PNG"));
    const QString fake = home + QStringLiteral("/fake.png");
    {
        QFile f(fake);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is text, not a picture\n");
    }
    const QString gone = home + QStringLiteral("/gone.png");
    ASSERT_TRUE(QFile::copy(good, gone));
    Preferences::SetFolderItemValue(QStringLiteral("Company_Logo"), gone);
    ASSERT_TRUE(QFile::remove(gone));

    // A stored logo whose file is gone: no picture, and the reference stays.
    WNDPreferences* w = WNDPreferences::Get();
    w->Show(3);
    EXPECT_FALSE(w->MyLogo);
    EXPECT_EQ(w->LogoFile, gone);

    QStringList answers = {QString(), fake, good};
    session.AnswerModals([&](const QString& kind, const QVariantMap& args) -> std::optional<QVariant> {
        if (kind == QLatin1String("file-open")) {
            EXPECT_EQ(args.value("prompt").toString(), QStringLiteral("Select a logo to add to your reports"));
            const QString next = answers.takeFirst();
            return next.isEmpty() ? QVariant() : QVariant(next);
        }
        return std::nullopt;
    });
    // Cancelled: nothing changes, nothing is said.
    w->PushButton1->click();
    EXPECT_EQ(w->LogoFile, gone);
    EXPECT_TRUE(messages.isEmpty());
    // Text named .png: the message, and the old reference stays.
    w->PushButton1->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Can not open image file")});
    EXPECT_EQ(w->LogoFile, gone);
    EXPECT_FALSE(w->MyLogo);
    // A picture: shown, and stored only when the window closes.
    w->PushButton1->click();
    EXPECT_EQ(w->LogoFile, good);
    ASSERT_TRUE(w->MyLogo);
    EXPECT_EQ(w->MyLogo->Width(), 40);
    auto stored = [] {
        auto item = std::dynamic_pointer_cast<TransportableFolderItem>(
            Preferences::ObjectValue(QStringLiteral("Company_Logo")));
        return item ? item->Value : QString();
    };
    EXPECT_EQ(stored(), gone);
    ASSERT_TRUE(w->CloseWindowNow());
    EXPECT_EQ(stored(), good);
    EXPECT_EQ(Preferences::FolderItemValue(QStringLiteral("Company_Logo"), QString()), good);
}

TEST_F(PrefsFixture, ThePasswordGoesToTheKeyringNeverToTheFile) {
    const QString secretTool = qvtest::RequireTool(QStringLiteral("secret-tool"));
    ASSERT_FALSE(secretTool.isEmpty());
    const QString service = CredentialStore::ServiceName();

    const QString password = QStringLiteral("s3cr3t-Pässwört");
    WNDPreferences* w = WNDPreferences::Get();
    w->Show(4);
    w->txtGoogleUsername->SetText(QStringLiteral("owner@example.test"));
    w->txtGooglePassword->SetText(password);
    CloseAndSave(w);
    CredentialStore::Flush();
    ASSERT_TRUE(CredentialStore::Available())
        << "no Secret Service (run through scripts/test): " << CredentialStore::UnavailableReason().toStdString();

    QFile file(Preferences::GetPreferencesFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_TRUE(saved.contains("<key>ga_idu</key>"));
    EXPECT_FALSE(saved.contains("ga_idp"));
    EXPECT_FALSE(saved.contains(password.toUtf8()));
    EXPECT_FALSE(saved.contains(password.toUtf8().toBase64()));

    QByteArray out, err;
    ASSERT_EQ(qvtest::RunProgram(secretTool,
                                 {QStringLiteral("lookup"), QStringLiteral("server"), service, QStringLiteral("user"),
                                  QStringLiteral("ga_idp")},
                                 &out, &err),
              0)
        << err.toStdString();
    // The keyring holds the bytes, or their Base64 form.
    EXPECT_TRUE(out == password.toUtf8() || QByteArray::fromBase64(out.trimmed()) == password.toUtf8())
        << out.toStdString();

    // The next session reads it back into the field.
    const qvtest::Context nextRun([](AppContext& c) { c.NewRun(); });
    EXPECT_TRUE(Preferences::Load().ok());
    WNDPreferences* again = WNDPreferences::Get();
    EXPECT_EQ(again->txtGooglePassword->Text(), password);
    EXPECT_EQ(again->txtGoogleUsername->Text(), QStringLiteral("owner@example.test"));
    CredentialStore::Remove(QStringLiteral("ga_idp"));
    CredentialStore::Flush();
}
