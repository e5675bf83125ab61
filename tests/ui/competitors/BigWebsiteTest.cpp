// A website of many keywords in Competitor Analysis: ticking it (and the
// window's first showing with it ticked) lists its keywords in turns, the
// event loop answering throughout (the thread's own unanswered time, not the
// clock), as people read them (numbers by value, equal texts by id), ticked
// as the user ticked them or as the applied analysis says, with the graph
// drawn from those ticks once they are in.

#include "CompetitorFixture.h"

#include "FileSizeLimit.h"
#include "PaintedTexts.h"

#include "widgets/accessibility/Accessibility.h"

#include <QAccessible>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

// Keywords "kw <n>" for n of 0..kMany-1, stored in an order unlike reading
// order (id 100000+i holds n = i*7919 mod kMany), then "Tie" and "tie", which
// read as equal and so come in id order.
constexpr int kMany = 300000;
constexpr qint64 kFirstId = 100000;
constexpr qint64 kTieId = 500000;

qint64 IdOfNumber(qint64 n) {
    // i*7919 ≡ n (mod kMany): i = n * 7919⁻¹; found once by a walk.
    static const std::vector<qint64> ids = [] {
        std::vector<qint64> v(kMany);
        for (qint64 i = 1; i <= kMany; ++i) {
            v[size_t((i * 7919) % kMany)] = kFirstId + i;
        }
        return v;
    }();
    return ids[size_t(n)];
}

class BigWebsite : public CompetitorFixture {
protected:
    void SetUp() override {
        CompetitorFixture::SetUp();
        Write(QStringLiteral("INSERT INTO urls (id, url) VALUES (4, 'http://big.example/');\n"
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < %1) "
                             "INSERT INTO keywords (id, urlId, keyword) SELECT %2+i, 4, 'kw ' || ((i*7919) % %1) "
                             "FROM n;\n"
                             "INSERT INTO keywords (id, urlId, keyword) VALUES (%3, 4, 'Tie'), (%4, 4, 'tie');\n")
                  .arg(kMany)
                  .arg(kFirstId)
                  .arg(kTieId)
                  .arg(kTieId + 1) +
              Check(4, IdOfNumber(7), 900, 2, QStringLiteral("http://big.example/seven"),
                    QStringLiteral("2012-03-01 10:00:00")) +
              Check(4, IdOfNumber(123456), 900, 4, QStringLiteral("http://big.example/many"),
                    QStringLiteral("2012-03-01 10:00:00")));
    }

    // Waits, the loop turning, until the keywords are all in; answers the
    // longest moment the GUI thread left the loop unanswered meanwhile (ms).
    static qint64 UntilListed(WNDCompareGraph* w, const std::function<void()>& action) {
        qvtest::UnansweredGaps gaps;
        action();
        EXPECT_TRUE(w->KeywordsComing()) << "listed whole within the action";
        // Where they will show, the heading says they are coming.
        bool told = false;
        for (int row = 0; row < w->LSTKeywords->ListCount(); ++row) {
            told = told || (w->LSTKeywords->IsHeader(row) &&
                            w->LSTKeywords->Cell(row, 0) == "HTTP://BIG.EXAMPLE/ (LISTING KEYWORDS…)");
        }
        EXPECT_TRUE(told);
        EXPECT_TRUE(qvtest::WaitUntil([w] { return !w->KeywordsComing(); }));
        return gaps.LongestUntilNow();
    }

    // A list row as the list shows it once scrolled into view: its text and
    // its keyword's id (0 for a header), the rows held staying bounded.
    struct Shown {
        QString text;
        qint64 id = 0;
        bool header = false;
        bool ticked = false;
    };
    static Shown RowShown(WNDCompareGraph* w, int listRow) {
        CompareKeywordList* list = w->LSTKeywords;
        if (list->HeldRowOf(listRow) < 0) {
            list->ShowRow(listRow);
        }
        const int row = list->HeldRowOf(listRow);
        EXPECT_LE(list->ListCount(), CompareKeywordList::kHeld);
        if (row < 0) {
            ADD_FAILURE() << "list row " << listRow << " not held after it was shown";
            return {};
        }
        const bool header = list->IsHeader(row);
        return Shown{list->Cell(row, 0), header ? 0 : list->CellTag(row, 0).toLongLong(), header,
                     list->CellCheck(row, 0)};
    }

    // Waits until the keywords are all in, the list and the window keeping
    // no more rows than the list's window meanwhile; answers the most held.
    static int ListedHoldingAWindow(WNDCompareGraph* w) {
        int most = 0;
        EXPECT_TRUE(qvtest::WaitUntil([w, &most] {
            most = std::max(most, w->LSTKeywords->ListCount());
            EXPECT_EQ(w->KeywordRowsKept(), 0);
            return !w->KeywordsComing();
        }));
        return most;
    }

    // The texts the list paints, top to bottom (a selected row's or a
    // header's twice: the text and its shadow).
    static QStringList Painted(CompareKeywordList* list) {
        qvtest::PaintedTexts painted;
        {
            Graphics g(&painted, list->viewport()->width(), list->viewport()->height());
            list->PaintContent(g, list->viewport()->rect());
        }
        QStringList texts;
        for (const qvtest::PaintedTexts::Line& line : painted.lines) {
            if (texts.isEmpty() || texts.back() != line.text) {
                texts << line.text;
            }
        }
        return texts;
    }

    // The text of the keyword list row: the header, "kw <n>", or a tie.
    static QString TextOfRow(int listRow) {
        return listRow == 0           ? QStringLiteral("HTTP://BIG.EXAMPLE/")
               : listRow <= kMany     ? QStringLiteral("kw %1").arg(listRow - 1)
               : listRow == kMany + 1 ? QStringLiteral("Tie")
                                      : QStringLiteral("tie");
    }

    // Ticks or unticks the list row as the user does by keys: selected, then
    // Space on it.
    static void SpaceOnRow(WNDCompareGraph* w, int listRow) {
        CompareKeywordList* list = w->LSTKeywords;
        list->ShowRow(listRow);
        const int row = list->HeldRowOf(listRow);
        ASSERT_GE(row, 0);
        list->SetListIndex(row);
        QTest::keyClick(list, Qt::Key_Space);
    }

    // The big website's rows as listed: header first, then each keyword's
    // number in reading order with the ids the file gives them.
    static void ExpectReadingOrder(WNDCompareGraph* w, int headerRow) {
        const Shown head = RowShown(w, headerRow);
        ASSERT_TRUE(head.header);
        EXPECT_EQ(head.text, "HTTP://BIG.EXAMPLE/");
        int wrong = 0;
        for (int n = 0; n < kMany && wrong < 5; ++n) {
            const int row = headerRow + 1 + n;
            const Shown shown = RowShown(w, row);
            if (shown.text != QStringLiteral("kw %1").arg(n) || shown.id != IdOfNumber(n)) {
                ADD_FAILURE() << "row " << row << ": " << shown.text.toStdString();
                ++wrong;
            }
        }
        const int tie = headerRow + 1 + kMany;
        EXPECT_EQ(RowShown(w, tie).text, "Tie");
        EXPECT_EQ(RowShown(w, tie).id, kTieId);
        EXPECT_EQ(RowShown(w, tie + 1).text, "tie");
        EXPECT_EQ(RowShown(w, tie + 1).id, kTieId + 1);
    }
};

TEST_F(BigWebsite, TickingListsItInTurnsInReadingOrderWithItsTicksAndGraph) {
    // The first showing with the website ticked, then a tick of it after an
    // untick, with a keyword the user ticked meanwhile, then beside another.
    WNDCompareGraph* w = WNDCompareGraph::Get();
    EXPECT_LT(UntilListed(w, [&] { w->Showme(4); }), 100) << "the longest unanswered moment of the first showing (ms)";
    ASSERT_EQ(w->LSTKeywords->Rows(), kMany + 3);
    ExpectReadingOrder(w, 0);
    EXPECT_TRUE(w->GetSelectedKeywordsAsString().isEmpty());

    TickKeyword(w, IdOfNumber(7), true);
    TickKeyword(w, IdOfNumber(123456), true);
    TickKeyword(w, IdOfNumber(123456), false);
    TickWebsite(w, 4, false);
    EXPECT_EQ(w->LSTKeywords->Rows(), 0);
    EXPECT_LT(UntilListed(w, [&] { TickWebsite(w, 4, true); }), 100) << "the longest unanswered moment of a tick (ms)";
    ExpectReadingOrder(w, 0);
    EXPECT_EQ(TickedKeywords(w), QList<qint64>{IdOfNumber(7)});
    WaitForRebuild(w);
    EXPECT_EQ(Names(*w->graph), QStringList{"kw 7 - http://big.example/seven"});

    // Another website above it: its block first, the big one's ticks kept.
    TickWebsite(w, 1, true);
    EXPECT_EQ(RowShown(w, 0).text, "HTTP://OWN.EXAMPLE/");
    ExpectReadingOrder(w, 3);
    TickKeyword(w, 12, true);
    EXPECT_EQ(TickedKeywords(w), (QList<qint64>{12, IdOfNumber(7)}));
}

TEST_F(BigWebsite, AnAnalysisAppliedWhileItsKeywordsComeTicksThemAsTheyCome) {
    mCompetitorAnalysis::AddTemplate(mCompetitorAnalysis::Make(
        "Big", 900, QStringLiteral("%1,%2,12").arg(IdOfNumber(123456)).arg(kTieId + 1), "1,4", "T", 0));
    WNDCompareGraph* w = Show(-1);
    TickWebsite(w, 4, true);
    ASSERT_TRUE(qvtest::WaitUntil([w] { return !w->KeywordsComing(); }));
    TickKeyword(w, IdOfNumber(7), true);
    TickWebsite(w, 4, false);
    const qint64 unanswered = UntilListed(w, [&] {
        const int row = w->popTemplates->GetRowByText(QStringLiteral("Big"));
        ASSERT_GE(row, 0);
        w->popTemplates->SetListIndex(row);
        w->popTemplates_UserChange();
    });
    EXPECT_LT(unanswered, 100) << "the longest unanswered moment of applying the analysis (ms)";
    EXPECT_EQ(w->LSTWebsites->GetCheckedWebsitesAsString(), "1,4");
    ExpectReadingOrder(w, 3);
    // The analysis' ticks, not the user's earlier one.
    EXPECT_EQ(TickedKeywords(w), (QList<qint64>{12, IdOfNumber(123456), kTieId + 1}));
    WaitForRebuild(w);
    EXPECT_EQ(Names(*w->graph), (QStringList{"boots - http://own.example/", "kw 123456 - http://big.example/many"}));
    EXPECT_TRUE(w->TBDeleteAnalysis->isEnabled());
}

TEST_F(BigWebsite, ClosingWhileItsKeywordsComeLeavesNothingRunning) {
    WNDCompareGraph* w = Show(4);
    EXPECT_TRUE(w->KeywordsComing());
    // A save while they come is refused in words, nothing stored.
    Answer(QStringLiteral("competitor-analysis-name"), QStringLiteral("Too soon"));
    messages.clear();
    w->TBSaveAnalysis_Action();
    EXPECT_EQ(messages, QStringList{"The keywords are still being listed."});
    EXPECT_EQ(mCompetitorAnalysis::LoadTemplates()->Count(), 0);
    ASSERT_TRUE(w->CloseWindowNow());
    qvtest::Pump(5);
    EXPECT_FALSE(WNDCompareGraph::Exists());
    // A new window lists the website whole.
    w = Show(4);
    ASSERT_TRUE(qvtest::WaitUntil([w] { return !w->KeywordsComing(); }));
    ExpectReadingOrder(w, 0);
}

// The reader's sort spills to temporary files; a disk that refuses them (a
// full one, as far as this process is concerned) stops the reading: the
// user is told which website's keywords are missing, the list keeps its
// header, and a tick once there is room lists the website whole.
TEST_F(BigWebsite, AReadingThatFailsIsToldByTheWebsiteAndATickAfterListsItWhole) {
    WNDCompareGraph* w = Show(-1);
    messages.clear();
    {
        const qvtest::FileSizeLimit full(64 * 1024);
        ASSERT_TRUE(full.Holds());
        TickWebsite(w, 4, true);
        ASSERT_TRUE(qvtest::WaitUntil([w] { return !w->KeywordsComing(); }));
    }
    ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
    EXPECT_EQ(messages[0], "The keywords of http://big.example/ could not all be listed.");
    EXPECT_LT(w->LSTKeywords->Rows(), kMany + 3);
    EXPECT_TRUE(RowShown(w, 0).header);
    TickWebsite(w, 4, false);
    TickWebsite(w, 4, true);
    ASSERT_TRUE(qvtest::WaitUntil([w] { return !w->KeywordsComing(); }));
    ExpectReadingOrder(w, 0);
    EXPECT_EQ(messages.size(), 1);
}

} // namespace

namespace {

// The list holds a window of rows, however many the website has: while its
// keywords come, and while it is scrolled end to end by the scroll bar, the
// wheel and the keys, each road showing (painting, and reading out to a
// screen reader) the rows the file holds there.
TEST_F(BigWebsite, TheListHoldsAWindowOfRowsWhileListedAndScrolledEndToEnd) {
    Accessibility::Install();
    WNDCompareGraph* w = Show(-1);
    CompareKeywordList* list = w->LSTKeywords;
    TickWebsite(w, 4, true);
    EXPECT_LE(ListedHoldingAWindow(w), CompareKeywordList::kHeld);
    ASSERT_EQ(list->Rows(), kMany + 3);
    QScrollBar* pager = list->Pager();
    ASSERT_TRUE(pager->isVisible()) << "the scroll bar that stands for every row";
    const int shown = list->VisibleRowCount();
    ASSERT_GT(shown, 3);
    EXPECT_EQ(pager->maximum() + pager->pageStep(), kMany + 3);

    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(reader, nullptr);
    QAccessibleTableInterface* table = reader->tableInterface();
    ASSERT_NE(table, nullptr);
    // The top row as painted, as read and as the file holds it; what is held.
    const auto expectTop = [&](int top, const char* road) {
        SCOPED_TRACE(road);
        SCOPED_TRACE(top);
        ASSERT_EQ(list->TopRow(), top);
        EXPECT_EQ(pager->value(), top);
        EXPECT_LE(list->ListCount(), CompareKeywordList::kHeld);
        EXPECT_EQ(table->rowCount(), list->ListCount());
        const QStringList painted = Painted(list);
        ASSERT_FALSE(painted.isEmpty());
        EXPECT_EQ(painted.front(), TextOfRow(top));
        const int held = list->HeldRowOf(top);
        ASSERT_GE(held, 0);
        QAccessibleInterface* cell = table->cellAt(held, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), TextOfRow(top));
    };

    // The scroll bar dragged from the top to the end, a stretch at a time.
    for (int top = 0; top < pager->maximum(); top += 4999) {
        pager->setValue(top);
        expectTop(top, "scroll bar");
    }
    pager->setValue(pager->maximum());
    expectTop(pager->maximum(), "scroll bar at the end");
    EXPECT_EQ(Painted(list).back(), "tie");

    // The wheel, its rows a notch, up from the end over the window's edge.
    const int end = pager->maximum();
    const int notches = CompareKeywordList::kHeld / QApplication::wheelScrollLines() + 10;
    for (int notch = 1; notch <= notches; ++notch) {
        const QPointF at(list->viewport()->width() / 2.0, list->viewport()->height() / 2.0);
        QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &wheel);
        qvtest::Pump(1);
    }
    expectTop(end - notches * QApplication::wheelScrollLines(), "wheel");

    // The keys: Home to the first keyword, End to the last, Down past the
    // window's edge from there on.
    QTest::keyClick(list, Qt::Key_Home);
    qvtest::Pump(1);
    expectTop(0, "Home");
    EXPECT_EQ(list->ListRowOf(list->ListIndex()), 1);
    QTest::keyClick(list, Qt::Key_End);
    qvtest::Pump(1);
    EXPECT_EQ(list->ListRowOf(list->ListIndex()), kMany + 2);
    EXPECT_EQ(Painted(list).back(), "tie");
    QTest::keyClick(list, Qt::Key_Home);
    for (int down = 0; down < CompareKeywordList::kHeld + 10; ++down) {
        QTest::keyClick(list, Qt::Key_Down);
        qvtest::Pump(1);
    }
    const qsizetype selected = list->ListRowOf(list->ListIndex());
    EXPECT_EQ(selected, 1 + CompareKeywordList::kHeld + 10);
    EXPECT_EQ(list->Cell(list->ListIndex(), 0), TextOfRow(int(selected)));
    EXPECT_LE(list->ListCount(), CompareKeywordList::kHeld);
    EXPECT_EQ(w->KeywordRowsKept(), 0);
}

// A keyword ticked far down the list stays ticked as the list scrolls away
// and back, is what Save Analysis stores, and comes back ticked, and graphed,
// when the analysis is chosen in a window opened afresh.
TEST_F(BigWebsite, ATickFarDownSurvivesScrollingSaveAndReopening) {
    WNDCompareGraph* w = Show(4);
    ListedHoldingAWindow(w);
    CompareKeywordList* list = w->LSTKeywords;
    const int far = 1 + 123456;
    SpaceOnRow(w, far);
    EXPECT_TRUE(list->CellCheck(list->HeldRowOf(far), 0));
    QTest::keyClick(list, Qt::Key_Home);
    qvtest::Pump(1);
    ASSERT_LT(list->HeldRowOf(far), 0) << "scrolled away";
    QTest::keyClick(list, Qt::Key_End);
    qvtest::Pump(1);
    list->ShowRow(far);
    ASSERT_GE(list->HeldRowOf(far), 0);
    EXPECT_TRUE(list->CellCheck(list->HeldRowOf(far), 0));
    EXPECT_FALSE(list->CellCheck(list->HeldRowOf(far) + 1, 0));
    EXPECT_EQ(TickedKeywords(w), QList<qint64>{IdOfNumber(123456)});

    competitortest::Save(session, w, QStringLiteral("Far"));
    const TransportableArrayPtr stored = mCompetitorAnalysis::LoadTemplates();
    ASSERT_EQ(stored->Count(), 1);
    const auto analysis =
        mCompetitorAnalysis::Read(*std::dynamic_pointer_cast<TransportableDictionary>(stored->Item(0)));
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->keywordIDs, QString::number(IdOfNumber(123456)));
    EXPECT_EQ(analysis->websiteIDs, "4");

    ASSERT_TRUE(w->CloseWindowNow());
    qvtest::Pump(5);
    w = Show(-1);
    competitortest::Choose(w, QStringLiteral("Far"));
    ListedHoldingAWindow(w);
    list = w->LSTKeywords;
    list->ShowRow(far);
    EXPECT_TRUE(list->CellCheck(list->HeldRowOf(far), 0));
    EXPECT_EQ(TickedKeywords(w), QList<qint64>{IdOfNumber(123456)});
    WaitForRebuild(w);
    EXPECT_EQ(Names(*w->graph), QStringList{"kw 123456 - http://big.example/many"});
}

// Select All ticks every keyword of the website, however many, as a state of
// the website's block, not a row each: the rows shown and those scrolled to
// are ticked, one unticked after stays out, and Deselect All unticks them all.
TEST_F(BigWebsite, SelectAllTicksEveryKeywordWithoutHoldingARowEach) {
    WNDCompareGraph* w = Show(4);
    ListedHoldingAWindow(w);
    CompareKeywordList* list = w->LSTKeywords;
    ChooseInMenu(QStringLiteral("Select All"));
    w->ABAddKeyword_ButtonAction(nullptr);
    EXPECT_EQ(TickedKeywords(w).size(), kMany + 2);
    // The first nine in list order are graphed: "kw 7" of them has a check.
    EXPECT_EQ(Names(*w->graph), QStringList{"kw 7 - http://big.example/seven"});
    ASSERT_EQ(list->HeldRowOf(0), 0);
    EXPECT_FALSE(list->CellCheck(0, 0)) << "the header has no tick";
    EXPECT_TRUE(list->CellCheck(1, 0));
    const int far = kMany - 10;
    list->ShowRow(far);
    EXPECT_TRUE(list->CellCheck(list->HeldRowOf(far), 0));
    SpaceOnRow(w, far);
    QList<qint64> ticked = TickedKeywords(w);
    EXPECT_EQ(ticked.size(), kMany + 1);
    EXPECT_FALSE(ticked.contains(IdOfNumber(far - 1)));
    EXPECT_TRUE(ticked.contains(IdOfNumber(far - 2)));
    list->ShowRow(1);
    list->ShowRow(far);
    EXPECT_FALSE(list->CellCheck(list->HeldRowOf(far), 0));
    EXPECT_LE(list->ListCount(), CompareKeywordList::kHeld);

    ChooseInMenu(QStringLiteral("Deselect All"));
    w->ABAddKeyword_ButtonAction(nullptr);
    EXPECT_EQ(TickedKeywords(w), QList<qint64>{});
    for (int row = 0; row < list->ListCount(); ++row) {
        EXPECT_FALSE(list->CellCheck(row, 0)) << row;
    }
}

} // namespace

namespace {

// A keyword deleted elsewhere while its website is listed: the listener drops
// its tick, the website is listed afresh from the file (in a file of its own
// again, not in memory) without it, and nothing ticked stays of it.
TEST_F(BigWebsite, AKeywordDeletedWhileListedGoesWithItsTick) {
    WNDCompareGraph* w = Show(4);
    ListedHoldingAWindow(w);
    const int far = 1 + 123456;
    SpaceOnRow(w, far);
    ASSERT_EQ(TickedKeywords(w), QList<qint64>{IdOfNumber(123456)});
    RankDB* db = DBGlobals::MyDB();
    ASSERT_TRUE(db->DeleteKeywordForURL(IdOfNumber(123456), 4));
    EXPECT_FALSE(w->CheckedKeywords.contains(IdOfNumber(123456)));
    EXPECT_LE(ListedHoldingAWindow(w), CompareKeywordList::kHeld);
    EXPECT_EQ(w->LSTKeywords->Rows(), kMany + 2);
    EXPECT_EQ(w->GetKeywordForID(IdOfNumber(123456)), -1);
    EXPECT_EQ(RowShown(w, far).text, "kw 123457");
    EXPECT_FALSE(RowShown(w, far).ticked);
    EXPECT_EQ(TickedKeywords(w), QList<qint64>{});
}

} // namespace
