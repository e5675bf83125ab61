// The main window's domain details pane: its views, when it looks a domain
// up, its thumbnail, the shortened description and its buttons.

#include "CompanionFixtures.h"
#include "Context.h"
#include "MainFixture.h"
#include "PaintedTexts.h"
#include "PrivateBus.h"
#include "UrlCatcher.h"

#include "companions/CompanionDB.h"
#include "runtime/Graphics.h"
#include "ui/companions/CNVNamescoutDetails.h"

#include <QBuffer>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QTest>

namespace {

// Tests the domain details pane against small Namescout databases written for each case. The file
// has to be in place before MakePane, because the pane looks for it when it opens. GetInfo or
// Clear then sets the pane's state, and Paint draws it, after which the drawn texts, buttons and
// thumbnail can be checked. Messages shown on the way collect in the fixture's list, which several
// tests empty or compare as a whole. The last test drives the same pane through the main window
// instead.
QByteArray JpegBase64(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPEG"));
    return bytes;
}

// A JPEG whose header declares 60,000 x 60,000 pixels.
QByteArray HugeJpeg() {
    QByteArray bytes = JpegBase64(16, 16);
    // FF C0 opens the JPEG frame header. After the marker come two length bytes and one precision
    // byte, so the height is at offset 5 and the width at offset 7, each two bytes with the high
    // one first: EA 60 is 60,000. The picture data stays that of 16 x 16 pixels, so the file is
    // small and only its claim is huge.
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(sof, 0);
    for (int i : {5, 7}) {
        bytes[sof + i] = char(0xEA);
        bytes[sof + i + 1] = char(0x60);
    }
    return bytes;
}

// Owns the current pane through a raw pointer and deletes it in TearDown. A test that deletes the
// pane itself has to clear the pointer or make a new pane, or it would be deleted twice.
class DetailsPane : public MainFixture {
protected:
    qvtest::Context context;
    void SetUp() override {
        MainFixture::SetUp();
        QDir().mkpath(companiontest::DataHome());
        // Fixes the number and date formats the expected texts rely on, such as the comma in
        // "3,400", whatever the machine's own settings are.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override {
        // The pane goes before the context and the main fixture are taken down, while what it may
        // use still exists. Deleting a null pointer does nothing, so tests that made no pane are
        // fine.
        delete pane;
        QLocale::setDefault(QLocale::c());
        context.Reset();
        MainFixture::TearDown();
    }
    // A pane of the main window's size, opened (it looks for Namescout then).
    CNVNamescoutDetails* MakePane() {
        // The old pointer is overwritten, not deleted, so a test that wants a second pane deletes
        // the first one beforehand.
        pane = new CNVNamescoutDetails();
        pane->resize(492, 100);
        pane->show();
        pane->RaiseOpen();
        return pane;
    }
    // Grabbing renders the widget at once, without waiting for the event loop. The drawn texts and
    // buttons are read after this call, since a new state alone does not paint them.
    void Paint() { pane->grab(); }
    QString Drawn(const QString& start) {
        for (const QString& t : pane->DrawnTexts()) {
            if (t.startsWith(start)) {
                return t;
            }
        }
        return QStringLiteral("<none>");
    }
    static QString WithThumbnail(const QByteArray& jpeg, const QString& description = QStringLiteral("Pictured")) {
        // Takes the raw picture bytes and stores them as Base64 text. Both values go in through
        // one arg call, so a percent sign in the first cannot be taken for the place of the
        // second.
        return QString::fromUtf8(companiontest::kNamescoutSchema) +
               QStringLiteral(
                   "INSERT INTO domains VALUES(5,'pictured.org','2009-03-04 05:06:07','4',77,1,2,0,0,'%1','%2');\n")
                   .arg(QString::fromLatin1(jpeg.toBase64()), description);
    }

    CNVNamescoutDetails* pane = nullptr;
};

TEST_F(DetailsPane, ShowsTheViewOfItsState) {
    companiontest::MakeNamescout();
    MakePane();
    using View = CNVNamescoutDetails::View;
    struct Step {
        const char* what;
        std::function<void()> act;
        View view;
        QString title;  // the message, or a figure of the details
        QString button; // "" for none
    };
    // The steps share one pane and run in this order, so each also tests leaving the state before
    // it: "unknown" has to drop the figures of "known", and "cleared" the button of "unknown".
    const Step steps[] = {
        {"start", [] {}, View::SelectResult, "Select a Search Result", ""},
        {"known", [&] { pane->GetInfo(QStringLiteral("http://shop.example.com/page.html")); }, View::Details,
         "Total Links: 3,400", ""},
        {"unknown", [&] { pane->GetInfo(QStringLiteral("http://www.unknown.org/")); }, View::NoDetails,
         "No Details Available", "Add to Namescout"},
        {"cleared", [&] { pane->Clear(); }, View::SelectResult, "Select a Search Result", ""},
    };
    for (const Step& s : steps) {
        s.act();
        Paint();
        EXPECT_EQ(pane->CurrentView(), s.view) << s.what;
        EXPECT_TRUE(pane->DrawnTexts().contains(s.title)) << s.what << ": " << qPrintable(pane->DrawnTexts().join('|'));
        if (s.button.isEmpty()) {
            EXPECT_TRUE(pane->Buttons.isEmpty()) << s.what;
        } else {
            ASSERT_EQ(pane->Buttons.size(), 1) << s.what;
            EXPECT_EQ(pane->Buttons.first().Caption, s.button) << s.what;
        }
    }
    pane->GetInfo(QStringLiteral("example.com"));
    Paint();
    EXPECT_EQ(Drawn("PageRank: "), QStringLiteral("PageRank: 6"));
    EXPECT_EQ(Drawn("Alexa Rank: "), QStringLiteral("Alexa Rank: 900"));
    EXPECT_EQ(Drawn("Delicious Tags: "), QStringLiteral("Delicious Tags: 12"));
    EXPECT_EQ(Drawn("Description: "), QStringLiteral("Description: The example site"));
    EXPECT_TRUE(messages.isEmpty());
}

// The sample under a message, as painted: in panes from narrower than the
// main window's to as wide as a maximised one on a large screen (where the
// long message fits one line), for each message, no line of text runs into
// another or under the button, so nothing shows through the message, and the
// message and its button lie whole in the pane; a wide pane still shows some
// of the sample beside its message.
TEST_F(DetailsPane, TheSampleNeverShowsThroughTheMessageOrItsButton) {
    using View = CNVNamescoutDetails::View;
    struct State {
        View view;
        std::function<void()> act;
    };
    for (const int width : {300, 492, 900, 1600}) {
        // Each width starts with a fresh pane, since the first state expects the view of a pane
        // that has not been asked anything. On the first round the pointer is still null.
        delete pane;
        pane = nullptr;
        companiontest::MakeNamescout();
        MakePane();
        pane->resize(width, 100);
        const State states[] = {
            {View::SelectResult, [] {}},
            {View::NoDetails, [&] { pane->GetInfo(QStringLiteral("http://www.unknown.org/")); }},
            {View::NotInstalled, [&] { pane->ShowNotInstalledMessage(); }},
        };
        for (const State& state : states) {
            state.act();
            ASSERT_EQ(pane->CurrentView(), state.view);
            SCOPED_TRACE(testing::Message() << "view " << int(state.view) << " at " << width << " px");
            qvtest::PaintedTexts painted;
            {
                // Draws straight onto a device that records each line of text with its box. The
                // inner block ends the drawing before the lines are read.
                Graphics g(&painted, pane->width(), pane->height());
                pane->ShowNoInformation(&g);
            }
            const QList<qvtest::PaintedTexts::Line>& lines = painted.lines;
            for (int i = 0; i < lines.size(); ++i) {
                for (int j = i + 1; j < lines.size(); ++j) {
                    // The message's lines stand on each other, and it is
                    // drawn twice, its light copy a pixel lower.
                    const QStringList& drawn = pane->DrawnTexts();
                    // A pair of lines is let off only if a single drawn text contains both, so a
                    // line of the sample crossing the message is still caught.
                    if (std::any_of(drawn.begin(), drawn.end(), [&](const QString& t) {
                            return t.contains(lines[i].text) && t.contains(lines[j].text);
                        })) {
                        continue;
                    }
                    const QRectF common = lines[i].box.intersected(lines[j].box);
                    // Boxes may touch or share up to one pixel in either direction, which leaves
                    // room for rounding. Against a button, below, any shared area fails.
                    EXPECT_FALSE(common.width() > 1 && common.height() > 1)
                        << "\"" << lines[i].text.toStdString() << "\" runs into \"" << lines[j].text.toStdString()
                        << "\"";
                }
                for (const CanvasItem& b : pane->Buttons) {
                    const QRectF common = lines[i].box.intersected(QRectF(b.x, b.y, b.Width, b.Height));
                    EXPECT_FALSE(common.width() > 0 && common.height() > 0)
                        << "\"" << lines[i].text.toStdString() << "\" shows under " << b.Caption.toStdString();
                }
                // The message is the first text drawn, so only its own lines have to lie whole in
                // the pane; lines of the sample may be cut. With nothing drawn, value(0) is an
                // empty text and no line matches.
                if (pane->DrawnTexts().value(0).contains(lines[i].text)) {
                    EXPECT_TRUE(QRectF(pane->rect()).contains(lines[i].box))
                        << "\"" << lines[i].text.toStdString() << "\" is cut at " << lines[i].box.top() << "-"
                        << lines[i].box.bottom();
                }
            }
            for (const CanvasItem& b : pane->Buttons) {
                EXPECT_TRUE(pane->rect().contains(QRect(b.x, b.y, b.Width, b.Height)))
                    << b.Caption.toStdString() << " is cut at " << b.y << "-" << b.y + b.Height;
            }
            if (width == 900 && state.view == View::SelectResult) {
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const qvtest::PaintedTexts::Line& l) {
                    return l.text.startsWith(QLatin1String("PageRank: "));
                })) << "a wide pane lost its sample";
            }
        }
    }
}

TEST_F(DetailsPane, WithoutNamescoutItOffersTheDownloadPage) {
    // The page's address is built from this base, so the test knows the exact URL to expect.
    // TearDown resets the context for the next test.
    context.Change([&](AppContext& c) { c.makerBase = QStringLiteral("https://maker.test"); });
    UrlCatcher catcher;
    MakePane();
    pane->GetInfo(QStringLiteral("example.com"));
    Paint();
    EXPECT_EQ(pane->CurrentView(), CNVNamescoutDetails::View::NotInstalled);
    ASSERT_EQ(pane->Buttons.size(), 1);
    const CanvasItem b = pane->Buttons.first();
    EXPECT_EQ(b.Tag, QStringLiteral("Download"));
    QTest::mouseClick(pane, Qt::LeftButton, {}, QPoint(b.x + 3, b.y + 3));
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("https://maker.test/products/namescout.html"))});
    EXPECT_EQ(messages.size(), 1) << "the question before the browser";
}

TEST_F(DetailsPane, AnUnusableDataFolderIsReportedAndCountsAsNotInstalled) {
    // SetUp made this folder, so it is removed again before the pane opens and tries to use it.
    ASSERT_TRUE(QDir(companiontest::DataHome()).removeRecursively());
    MakePane();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Unable To Create Database")});
    Paint();
    EXPECT_EQ(pane->CurrentView(), CNVNamescoutDetails::View::NotInstalled);
}

TEST_F(DetailsPane, LooksADomainUpOnlyWhenTheDomainChanges) {
    const QString file = companiontest::MakeNamescout();
    const QByteArray before = companiontest::Sha256(file);
    MakePane();
    pane->GetInfo(QStringLiteral("http://www.example.com/a.html"));
    Paint();
    EXPECT_EQ(Drawn("PageRank: "), QStringLiteral("PageRank: 6"));
    // Namescout changes its figures meanwhile.
    qvtest::SqliteQuery(file, QStringLiteral("UPDATE domains SET currentPageRank='9' WHERE domainId=2"));
    for (const char* same : {"http://example.com/b.html", "EXAMPLE.COM", "https://www.Example.com"}) {
        pane->GetInfo(QString::fromLatin1(same));
        Paint();
        EXPECT_EQ(Drawn("PageRank: "), QStringLiteral("PageRank: 6")) << same << " is the domain shown";
    }
    // This name ends in "example.com" but is another domain, so a comparison of endings alone
    // would fail here. Having moved away, the pane reads the file again on the way back and finds
    // the 9.
    pane->GetInfo(QStringLiteral("myexample.com"));
    pane->GetInfo(QStringLiteral("example.com"));
    Paint();
    EXPECT_EQ(Drawn("PageRank: "), QStringLiteral("PageRank: 9"));
    // Clear forgets the domain, so the same one is looked up again.
    qvtest::SqliteQuery(file, QStringLiteral("UPDATE domains SET currentPageRank='3' WHERE domainId=2"));
    pane->Clear();
    pane->GetInfo(QStringLiteral("example.com"));
    Paint();
    EXPECT_EQ(Drawn("PageRank: "), QStringLiteral("PageRank: 3"));
    // Four labels: one dropped for the domain shown.
    pane->GetInfo(QStringLiteral("a.b.example.com"));
    EXPECT_EQ(pane->Domain(), QStringLiteral("b.example.com"));
    // The pane is deleted before the file is hashed, so nothing it might still hold open can
    // affect the result.
    delete pane;
    pane = nullptr;
    const QByteArray after = companiontest::Sha256(file);
    EXPECT_NE(after, before) << "the test itself changed the file";
}

TEST_F(DetailsPane, DecodesTheThumbnailOnceAndRefusesOversizedPictures) {
    companiontest::MakeFile(QStringLiteral("Namescout/Namescout Database"), WithThumbnail(JpegBase64(300, 200)));
    MakePane();
    pane->GetInfo(QStringLiteral("pictured.org"));
    Paint();
    const QImage first = pane->Thumbnail();
    ASSERT_FALSE(first.isNull());
    // 300 x 200 fits 150 x 80 at 120 x 80, then grows by its shadow.
    EXPECT_GT(first.width(), 120);
    // 300 x 200 is scaled by 0.4, the smaller of 150/300 and 80/200, which gives 120 x 80.
    // Anything beyond that is the shadow, and the width may still not pass 150.
    EXPECT_GT(first.height(), 80);
    EXPECT_LE(first.width(), 150);
    EXPECT_EQ(Drawn("Created: "),
              QStringLiteral("Created: ") +
                  Date::FromDateTime(QDateTime(QDate(2009, 3, 4), QTime(5, 6, 7))).AbbreviatedDate());
    Paint();
    Paint();
    // A QImage keeps its cache key until it is changed or replaced, so equal keys show that the
    // two further paints did not build the picture anew.
    EXPECT_EQ(pane->Thumbnail().cacheKey(), first.cacheKey()) << "the shadowed picture is kept between paints";
    // The thumbnail lies in the drawn pane at (5, 2), not under the background.
    const QImage drawn = pane->LastPaint();
    // The point is 20 pixels inside the thumbnail, clear of its edge. The source is filled with
    // blue 200, and the tolerance of 4 covers what JPEG and scaling change.
    EXPECT_NEAR(QColor(drawn.pixel(5 + 20, 2 + 20)).blue(), 200, 4);

    // One picture is refused for the size it declares, the other because it cannot be decoded;
    // both must leave the rest of the details in place.
    for (const QByteArray& bad : {HugeJpeg(), QByteArray("not a picture at all")}) {
        // The file is replaced before the new pane opens, and the new pane starts without the
        // domain or picture of the last one.
        companiontest::MakeFile(QStringLiteral("Namescout/Namescout Database"), WithThumbnail(bad));
        delete pane;
        MakePane();
        pane->GetInfo(QStringLiteral("pictured.org"));
        Paint();
        EXPECT_TRUE(pane->Thumbnail().isNull());
        EXPECT_EQ(pane->CurrentView(), CNVNamescoutDetails::View::Details);
        EXPECT_EQ(Drawn("PageRank: "), QStringLiteral("PageRank: 4")) << "the figures are drawn without the picture";
    }
}

TEST_F(DetailsPane, ALookUpThatNeverEndsIsReportedOnceAndTheFileIsLeftAlone) {
    const QString file = companiontest::EndlessNamescout(false);
    const QByteArray before = companiontest::Sha256(file);
    MakePane();
    // Drops whatever opening the pane may have reported, so the count below covers the look-up
    // alone.
    messages.clear();
    // Bounds in the main thread's processor time, which a look-up that is
    // not stopped keeps busy and a busy machine leaves alone.
    qint64 cpu = qvtest::ThreadCpuMs();
    pane->GetInfo(QStringLiteral("example.com"));
    EXPECT_LT(qvtest::ThreadCpuMs() - cpu, companiontest::kStepLimitCpuMs);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("The website details could not be read")));
    // Later selections cost nothing and say nothing.
    cpu = qvtest::ThreadCpuMs();
    // Two different domains are used, because asking for the one already shown would skip the
    // look-up anyway and prove nothing.
    pane->GetInfo(QStringLiteral("other.org"));
    pane->GetInfo(QStringLiteral("third.net"));
    EXPECT_LT(qvtest::ThreadCpuMs() - cpu, 500);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(pane->CurrentView(), CNVNamescoutDetails::View::NoDetails);
    delete pane;
    pane = nullptr;
    EXPECT_EQ(companiontest::Sha256(file), before);
}

TEST_F(DetailsPane, CutsTheDescriptionAsStepwiseShorteningWould) {
    // The shortening one step at a time, as the reference.
    auto stepwise = [](QString text, const std::function<bool(const QString&)>& fits) {
        // Every round takes four characters and adds three dots, so the text shrinks by one, or by
        // more where trimming removes spaces. With a limit of 8, "abcdefghij" becomes "abcdef..."
        // (9), then "abcde..." (8) and fits. A bare "..." ends the loop even if it does not fit,
        // as it would otherwise come back forever.
        while (!fits(text)) {
            text = text.left(qMax<qsizetype>(0, text.size() - 4)).trimmed() + QStringLiteral("...");
            if (text == QLatin1String("...")) {
                break;
            }
        }
        return text;
    };
    const QStringList texts = {
        QStringLiteral("abcdefghij"),
        QStringLiteral("  a  b   c d e f ghij  klm    "),
        QStringLiteral("ab"),
        QStringLiteral("The quick brown fox jumps over the lazy dog, twice,   and then   rests."),
        QStringLiteral("    "),
        QString()};
    for (const QString& text : texts) {
        // Limits 0 and 2 are below the three dots themselves, so a text that is too long ends as a
        // bare "..." there. At 100 every text fits and has to come back unchanged, outer spaces
        // included.
        for (int limit : {0, 2, 3, 4, 5, 8, 12, 30, 100}) {
            int asked = 0;
            auto fits = [&](const QString& t) {
                ++asked;
                return t.size() <= limit;
            };
            // The reference gets a test of its own that does not count, so the number of questions
            // below is that of CutDescription alone.
            const QString expected = stepwise(text, [&](const QString& t) { return t.size() <= limit; });
            EXPECT_EQ(CNVNamescoutDetails::CutDescription(text, fits), expected) << qPrintable(text) << " / " << limit;
            // For the long sentence and limit 0 the stepwise way asks dozens of times. Nine at
            // most means that the cut has to be found by larger jumps, which matters where each
            // question measures text.
            EXPECT_LE(asked, 9) << "asked too often for " << qPrintable(text);
        }
    }

    // In the pane: a long description ends in "..." and fits its 59 pixels.
    companiontest::MakeFile(QStringLiteral("Namescout/Namescout Database"),
                            WithThumbnail(JpegBase64(10, 10), QStringLiteral("word ").repeated(400)));
    MakePane();
    pane->GetInfo(QStringLiteral("pictured.org"));
    Paint();
    const QString description = Drawn("Description: ");
    EXPECT_TRUE(description.endsWith(QLatin1String("..."))) << qPrintable(description);
    QImage scratch(10, 10, QImage::Format_ARGB32);
    Graphics g(&scratch);
    // The 13 characters skipped are "Description: ", and 492 - 350 leaves a column of 142 pixels
    // for the text. The small image serves only to measure with.
    EXPECT_LE(g.StringHeight(description.mid(13), 492 - 350), 59);
}

TEST_F(DetailsPane, OnlyADrawnButtonAnswersTheMouse) {
    companiontest::MakeNamescout();
    MakePane();
    pane->GetInfo(QStringLiteral("unknown.org"));
    Paint();
    ASSERT_EQ(pane->Buttons.size(), 1);
    // Kept as a copy, because its place is still needed once the pane has stopped drawing the
    // button.
    const CanvasItem b = pane->Buttons.first();
    EXPECT_NE(pane->OverButton(b.x, b.y), nullptr);
    EXPECT_NE(pane->OverButton(b.x + b.Width, b.y + b.Height), nullptr) << "edges count as inside";
    // One pixel past the inclusive edge is outside: x + Width still answers, x + Width + 1 does
    // not.
    EXPECT_EQ(pane->OverButton(b.x + b.Width + 1, b.y), nullptr);
    EXPECT_EQ(pane->OverButton(b.x, b.y - 1), nullptr);
    pane->GetInfo(QStringLiteral("example.com"));
    Paint();
    // The same spot that answered before has to be dead once a view without the button is painted.
    EXPECT_EQ(pane->OverButton(b.x + 3, b.y + 3), nullptr);
    pane->Clear();
    Paint();
    EXPECT_EQ(pane->OverButton(b.x + 3, b.y + 3), nullptr);
}

TEST_F(DetailsPane, AddToNamescoutHandsTheDomainOverAndReportsAFailureOnce) {
    companiontest::MakeNamescout();
    MakePane();
    auto clickAdd = [&](const QString& url) {
        // Two of the rounds ask for the same domain, and the pane skips a look-up for the domain
        // it already shows. Clearing first makes each round start afresh.
        pane->Clear();
        pane->GetInfo(url);
        Paint();
        ASSERT_EQ(pane->Buttons.size(), 1);
        const CanvasItem b = pane->Buttons.first();
        ASSERT_EQ(b.Tag, QStringLiteral("Add"));
        QTest::mouseClick(pane, Qt::LeftButton, {}, QPoint(b.x + 5, b.y + 5));
    };
    {
        PrivateBus bus;
        bus.RunPeer(QStringLiteral("record"));
        // Each block has its own bus, and the pane is pointed to it before the click, so no round
        // can reach the peer of the one before.
        pane->SetNamescoutRoute(bus.Route());
        clickAdd(QStringLiteral("http://a.b.unknown.org/x"));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return !bus.Received().isEmpty(); }));
        // The address has four labels, so the first is dropped and b.unknown.org is what arrives,
        // without scheme or path.
        EXPECT_EQ(bus.Received(), QStringList{QStringLiteral("b.unknown.org")});
        qvtest::Pump(50);
        EXPECT_TRUE(messages.isEmpty());
    }
    {
        PrivateBus bus; // nobody there
        pane->SetNamescoutRoute(bus.Route());
        clickAdd(QStringLiteral("unknown.org"));
        // Nothing signals the end of a call that nobody answers, so the test waits a fixed time in
        // which a message could have shown up.
        qvtest::Pump(200);
        EXPECT_TRUE(messages.isEmpty()) << "without Namescout nothing is said";
    }
    {
        PrivateBus bus;
        bus.RunPeer(QStringLiteral("error"));
        pane->SetNamescoutRoute(bus.Route());
        clickAdd(QStringLiteral("unknown.org"));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return !messages.isEmpty(); }));
        // Keeps the loop turning after the first message, so that a second report of the same
        // failure would be caught by the comparison.
        qvtest::Pump(50);
        EXPECT_EQ(messages, QStringList{QStringLiteral("Your domain could not be added to Tellmoor Namescout.")});
    }
}

TEST_F(DetailsPane, TheMainWindowFeedsThePane) {
    companiontest::MakeNamescout();
    Seed();
    db()->AddURL(QStringLiteral("http://www.example.com/"));
    WNDMain* w = Open();
    CNVNamescoutDetails* details = w->cDomainDetails;
    ASSERT_NE(details, nullptr);
    details->RaiseOpen();
    // The row is found by its text, since the seeded websites share the list. If it were missing,
    // nothing would be selected and the check of the domain below would fail.
    for (int row = 0; row < w->LSTWebSites->ListCount(); ++row) {
        if (w->LSTWebSites->Cell(row, 0) == QLatin1String("http://www.example.com/")) {
            w->LSTWebSites->SetListIndex(row);
        }
    }
    EXPECT_EQ(details->Domain(), QStringLiteral("example.com"));
    EXPECT_EQ(details->CurrentView(), CNVNamescoutDetails::View::Details);
    // The pane's menu offers the command that hides it.
    QStringList offered;
    // Takes the place of showing the menu, so the test can read its entries without a popup
    // waiting for input.
    details->SetContextMenuPopUp([&](QMenu* menu, const QPoint&) {
        for (QAction* a : menu->actions()) {
            offered << a->text();
        }
    });
    // The menus are brought up to date before the click, so that the command offered matches a
    // pane that is visible now.
    app->UpdateMenus();
    QTest::mouseClick(details, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(offered, QStringList{QStringLiteral("Hide Domain Details")});
}

} // namespace
