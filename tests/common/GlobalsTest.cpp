/*
 * Checks message boxes, small conversions, start values and the lookup of resource files. Message
 * boxes are answered by a handler set on a Session, which also keeps the request so that its parts
 * can be compared. The resource tests point the application context at a folder they fill
 * themselves and replace the quit action with a counter, so that a missing file can be followed
 * past the point where the application would end. Counts of quits and logged messages grow through
 * a test, so the order of its calls matters.
 */
#include "Context.h"
#include "QtPrinters.h"
#include "Session.h"
#include "TestSupport.h"

#include "common/MGlobals.h"
#include "common/Resources.h"
#include "runtime/Dialogs.h"
#include "runtime/RGBSurface.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {
// Copy of the request shown last. It outlives each test, so it means something only right after a
// call that showed a message.
Dialogs::MessageRequest g_last;

// Sets the answer for all messages that follow, until the next call. The button is captured by
// value because the handler runs after this function has returned.
void Answer(qvtest::Session& session, Dialogs::Button button) {
    session.AnswerMessages([button](const Dialogs::MessageRequest& r) {
        g_last = r;
        return button;
    });
}
} // namespace

TEST(MGlobals, MsgBoxShowsMessageAndExplanation) {
    qvtest::Session session;
    // The message ends at the first line break, and one empty line after it is dropped. The rest
    // is the explanation, with returns turned into line feeds: "first\rsecond\rthird" gives
    // "first" and "second\nthird". A text without any break appears in both places, while one that
    // merely ends with a break has an empty explanation.
    struct Case {
        QString text, message, explanation;
    } cases[] = {
        {QStringLiteral("Delete it?\r\rThis cannot be undone."), QStringLiteral("Delete it?"),
         QStringLiteral("This cannot be undone.")},
        {QStringLiteral("Just one line"), QStringLiteral("Just one line"), QStringLiteral("Just one line")},
        // Nothing after the first line is lost.
        {QStringLiteral("first\rsecond\rthird"), QStringLiteral("first"), QStringLiteral("second\nthird")},
        {QStringLiteral("Message\r\rPart one.\r\rPart two."), QStringLiteral("Message"),
         QStringLiteral("Part one.\n\nPart two.")},
        {QStringLiteral("ends with a return\r"), QStringLiteral("ends with a return"), QString()},
        {QStringLiteral("Joined with line feeds\n\nExplained."), QStringLiteral("Joined with line feeds"),
         QStringLiteral("Explained.")},
        {QStringLiteral("Joined with CR LF\r\n\r\nExplained."), QStringLiteral("Joined with CR LF"),
         QStringLiteral("Explained.")},
    };
    Answer(session, Dialogs::Button::Action);
    for (const Case& c : cases) {
        // The action button is reported as 6.
        EXPECT_EQ(MGlobals::MsgBox(c.text, 0, nullptr), 6);
        EXPECT_EQ(g_last.message, c.message) << c.text.toStdString();
        EXPECT_EQ(g_last.explanation, c.explanation) << c.text.toStdString();
        EXPECT_EQ(g_last.icon, Dialogs::Icon::Stop);
    }
}

TEST(MGlobals, MsgBoxButtonsAndAnswers) {
    qvtest::Session session;
    // The code decides whether the cancel button is visible: 0 and -1 hide it; 1, 20 and 36 show
    // it. The captions stay empty for all five.
    const std::pair<int, bool> buttons[] = {{0, false}, {-1, false}, {1, true}, {20, true}, {36, true}};
    for (auto [code, cancel] : buttons) {
        Answer(session, Dialogs::Button::Action);
        EXPECT_EQ(MGlobals::MsgBox(QStringLiteral("Q?\r\rE."), code), 6);
        EXPECT_EQ(g_last.cancelVisible, cancel) << code;
        EXPECT_TRUE(g_last.actionCaption.isEmpty());
        EXPECT_TRUE(g_last.alternateCaption.isEmpty());
    }
    // Cancel is reported as 7. A box that ends with no button, or with the alternate one, gives 0,
    // which callers can tell from both real answers.
    Answer(session, Dialogs::Button::Cancel);
    EXPECT_EQ(MGlobals::MsgBox(QStringLiteral("Q?\r\rE."), 1), 7);
    Answer(session, Dialogs::Button::None);
    EXPECT_EQ(MGlobals::MsgBox(QStringLiteral("Q?\r\rE."), 1), 0);
    Answer(session, Dialogs::Button::Alternate);
    EXPECT_EQ(MGlobals::MsgBox(QStringLiteral("Q?\r\rE."), 1), 0);
}

TEST(MGlobals, Conversions) {
    EXPECT_EQ(MGlobals::BooltoString(true), QStringLiteral("true"));
    EXPECT_EQ(MGlobals::BooltoString(false), QStringLiteral("false"));
    // The word is compared without regard to case; of the numbers only "1" is true.
    for (const char* t : {"true", "TRUE", "tRuE", "1"}) {
        EXPECT_TRUE(MGlobals::StringToBool(QString::fromUtf8(t))) << t;
    }
    // Nothing is trimmed or read as a number, so " true", "2" and "10" are false, as is the empty
    // text.
    for (const char* t : {"false", "0", "", "yes", "2", " true", "10"}) {
        EXPECT_FALSE(MGlobals::StringToBool(QString::fromUtf8(t))) << t;
    }
    EXPECT_EQ(MGlobals::BoolToInt(true), 1);
    EXPECT_EQ(MGlobals::BoolToInt(false), 0);
    EXPECT_TRUE(MGlobals::IntToBool(1));
    // Unlike a C++ conversion, only 1 is true; 2 and -1 are not.
    for (int v : {0, 2, -1}) {
        EXPECT_FALSE(MGlobals::IntToBool(v)) << v;
    }
    // The first character goes into the highest byte, so the value reads like the text: "TEXT" is
    // 54 45 58 54 in hexadecimal.
    EXPECT_EQ(MGlobals::OSTypeToUInt(QStringLiteral("chrp")),
              (quint32('c') << 24) | (quint32('h') << 16) | (quint32('r') << 8) | quint32('p'));
    EXPECT_EQ(MGlobals::OSTypeToUInt(QStringLiteral("TEXT")), 0x54455854u);
    // A text that is too short is filled with zero bytes at the low end: 61 62 00 00.
    EXPECT_EQ(MGlobals::OSTypeToUInt(QStringLiteral("ab")), 0x61620000u);
}

TEST(MGlobals, DefaultGraphColorsAndInitialState) {
    const QList<QColor> colors = MGlobals::DefaultGraphColors();
    ASSERT_EQ(colors.size(), 13);
    EXPECT_EQ(colors[0], QColor(64, 113, 172));
    // Entries 6 and 7 are the same colour, which is why the 13 entries hold only 12 distinct ones.
    // Code that looks an entry up by its colour cannot tell these two apart.
    EXPECT_EQ(colors[6], colors[7]);
    EXPECT_EQ(colors[12], QColor(76, 0, 85));
    QList<QColor> distinct;
    for (const QColor& c : colors) {
        if (!distinct.contains(c)) {
            distinct.append(c);
        }
    }
    EXPECT_EQ(distinct.size(), 12);
    EXPECT_FALSE(MGlobals::IsCheckingRanking);
    EXPECT_FALSE(MGlobals::HistoryWindowOpened);
    EXPECT_FALSE(MGlobals::ReportsWindowVisible);
}

namespace {
// A Resources folder of our own with a few files.
class ResourcesTest : public ::testing::Test {
protected:
    qvtest::Context context;
    qvtest::Session session;
    // Runs before each test on a fresh fixture, so quits_ starts at 0. The folder must be set
    // before the first lookup.
    void SetUp() override {
        folder_ = qvtest::Home() + QStringLiteral("/Resources");
        QDir().mkpath(folder_);
        context.Change([&](AppContext& c) { c.resourcesFolder = folder_; });
        // Counts instead of quitting, so the test goes on and can check what the calls return
        // after a quit was asked for.
        session.Slots().quit = [this](int) { ++quits_; };
        // The notice's sink, as the application installs it.
        session.Slots().missingResource = [](const Failures::Failure& f) { Dialogs::ShowFailure(f); };
    }

    // Returns the full path, in the form the lookups are expected to give.
    QString Write(const QString& name, const QByteArray& content) {
        QFile f(folder_ + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }
    QString WritePng(const QString& name, int w, int h, QColor colour) {
        // This format has an alpha channel, so a see-through fill colour survives into the PNG.
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = folder_ + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    QString folder_;
    int quits_ = 0;
};
} // namespace

TEST_F(ResourcesTest, NamesAreLookedUpByTheirFirstTwoFields) {
    const QString normal = WritePng(QStringLiteral("goto-normal.png"), 4, 4, Qt::red);
    Write(QStringLiteral("notes"), "n");
    EXPECT_EQ(Resources::GetFile(QStringLiteral("goto-normal.png")), normal);
    // Only the first two fields between the dots count: "goto-normal.png.old" is looked up as
    // "goto-normal.png". A name without a dot is used as it is.
    EXPECT_EQ(Resources::GetFile(QStringLiteral("goto-normal.png.old")), normal);
    EXPECT_EQ(Resources::GetFile(QStringLiteral("notes")), folder_ + QStringLiteral("/notes"));
    // Pictures ship as PNG under the names callers have always used.
    EXPECT_EQ(Resources::GetFile(QStringLiteral("goto-normal.tiff")), normal);
    EXPECT_EQ(Resources::GetResourceFolder(), folder_);
    EXPECT_EQ(quits_, 0);
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
}

TEST_F(ResourcesTest, AMissingResourceIsReportedAndTheApplicationQuits) {
    // The call returns even though it reported the failure and asked to quit, and the path it
    // gives leads to no file. Callers must be ready to go on with it.
    const QString path = Resources::GetFile(QStringLiteral("missing.png"));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(quits_, 1);
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    const Dialogs::MessageRequest& r = Dialogs::MessageLog()[0];
    EXPECT_EQ(r.message, QStringLiteral("Quorvane could not locate some important resource files."));
    EXPECT_TRUE(r.explanation.startsWith(QStringLiteral("The file missing.png could not be found within the bundle.")))
        << r.explanation.toStdString();
    EXPECT_TRUE(r.explanation.endsWith(QStringLiteral(". The application will now quit.")));
    EXPECT_TRUE(r.explanation.contains(QStringLiteral("https://www.tellmoorsoft.com/products/")));

    // The picture functions go on with blank pictures until the quit.
    for (PicturePtr p :
         {Resources::GetPNGPicture(QStringLiteral("missing.png")), Resources::GetPicture(QStringLiteral("missing.png")),
          Resources::GetTiffPicture(QStringLiteral("missing.tiff"))}) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Width(), 32);
        EXPECT_EQ(p->Height(), 32);
    }
    // One quit from GetFile above and one from each of the three picture calls.
    EXPECT_EQ(quits_, 4);

    // Asked for without the notice, the same words come back and nothing else happens.
    Dialogs::ClearMessageLog();
    // FindFile hands the failure back as a value, without notice or quit, and leaves both to the
    // caller.
    const Result<QString> found = Resources::FindFile(QStringLiteral("missing.png"));
    ASSERT_FALSE(found.ok());
    EXPECT_EQ(found.failure().message, QStringLiteral("Quorvane could not locate some important resource files."));
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
    EXPECT_EQ(quits_, 4);
    // The miss is not remembered: once the file exists, the same name is found.
    WritePng(QStringLiteral("missing.png"), 2, 2, Qt::red);
    EXPECT_EQ(Resources::FindFile(QStringLiteral("missing.png")).valueOr(QString()),
              folder_ + QStringLiteral("/missing.png"));

    // Without the application's sink the notice goes to the log alone; the quit still comes.
    session.Slots().missingResource = nullptr;
    Resources::GetFile(QStringLiteral("gone.png"));
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
    // The quit does not depend on the notice being shown.
    EXPECT_EQ(quits_, 5);
}

TEST_F(ResourcesTest, PicturesAndTheirMasks) {
    WritePng(QStringLiteral("opaque.png"), 5, 3, Qt::blue);
    // Green with alpha 0, so each pixel is fully see-through.
    WritePng(QStringLiteral("clear.png"), 6, 6, QColor(0, 255, 0, 0));
    Write(QStringLiteral("broken.png"), "this is not a picture");

    PicturePtr opaque = Resources::GetPNGPicture(QStringLiteral("opaque.png"));
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->Width(), 5);
    EXPECT_EQ(opaque->Height(), 3);
    EXPECT_EQ(opaque->Image().pixelColor(2, 1), QColor(Qt::blue));

    PicturePtr clear = Resources::GetPNGPicture(QStringLiteral("clear.png"));
    // The mask comes from the PNG's own alpha channel; no mask picture is named.
    ASSERT_TRUE(clear && clear->HasMask());
    EXPECT_EQ(qAlpha(clear->ComposedImage().pixel(3, 3)), 0);

    // A file that is not a PNG: a 10 x 10 blank, no message.
    PicturePtr broken = Resources::GetPNGPicture(QStringLiteral("broken.png"));
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->Width(), 10);
    EXPECT_EQ(Resources::GetTiffPicture(QStringLiteral("broken.png"))->Width(), 10);
    // GetPicture answers an unreadable file with null, where the other two give the blank. Its
    // callers have to check.
    EXPECT_EQ(Resources::GetPicture(QStringLiteral("broken.png")), nullptr);

    PicturePtr plain = Resources::GetPicture(QStringLiteral("opaque.png"));
    ASSERT_TRUE(plain);
    // Without alpha in the file and without a mask picture there is no mask at all.
    EXPECT_FALSE(plain->HasMask());
    // A white mask picture makes the covered pixels see-through.
    WritePng(QStringLiteral("white.png"), 2, 2, Qt::white);
    // The mask is 2 x 2 and the picture 5 x 3. Pixel (0, 0) lies under the white mask and turns
    // see-through; (4, 2) lies outside it and stays opaque.
    PicturePtr masked = Resources::GetPicture(QStringLiteral("opaque.png"), QStringLiteral("white.png"));
    ASSERT_TRUE(masked && masked->HasMask());
    EXPECT_EQ(qAlpha(masked->ComposedImage().pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(masked->ComposedImage().pixel(4, 2)), 255);
    // A file that exists but cannot be decoded is not reported; only an absent one is.
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
}

// Does not use the fixture, so the pictures come from the folder the program is set up with and
// not from one the test has filled.
TEST(MGlobals, LoadResourcesFromTheShippedPictures) {
    MGlobals::LoadResources();
    ASSERT_TRUE(MGlobals::GoToSelected);
    ASSERT_TRUE(MGlobals::GoToNormal);
    EXPECT_GT(MGlobals::GoToNormal->Width(), 1);
    EXPECT_NE(MGlobals::GoToNormal->Width(), 10); // decoded, not the blank of a broken file
    EXPECT_TRUE(MGlobals::DarkHighLightColor.isValid());
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
}
