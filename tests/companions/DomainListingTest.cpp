// A listing of the Namescout library on a worker: it answers from the event
// loop, never at once and never after it is gone; a Cancel and the end of
// the listing stop an endless query within a few of SQLite's steps; the file
// stays as the companion left it.

#include "companions/DomainListing.h"
#include "CompanionFixtures.h"
#include "companions/CompanionFiles.h"

#include "db/KeywordStore.h"

#include <QDir>
#include <QThread>
#include <algorithm>
#include <optional>

using namespace companiontest;

namespace {

TEST(DomainListing, AnswersFromTheEventLoopAndNeverOnceItIsGone) {
    // "domains" reads 10^12 rows and yields none: the library's listing runs
    // until it is stopped (its step limit out of reach here).
    const QString file = EndlessNamescout(false, {{QStringLiteral("Plain"), QStringLiteral("SELECT 'plain.example' AS "
                                                                                           "domainName")}});
    const QByteArray before = Sha256(file);
    const DomainGroup plain(QStringLiteral("Plain"), true, QStringLiteral("SELECT 'plain.example' AS domainName"));
    std::optional<DomainListing::Answer> answer;
    auto keep = [&answer](const DomainListing::Answer& a) { answer = a; };

    auto listing = std::make_unique<DomainListing>(file, &plain, keep);
    EXPECT_FALSE(answer) << "told from the event loop, not while being made";
    ASSERT_TRUE(qvtest::WaitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->ok) << answer->error.toStdString();
    EXPECT_FALSE(answer->stopped);
    EXPECT_EQ(answer->domains, QStringList{QStringLiteral("plain.example")});
    EXPECT_FALSE(listing->Running());

    struct Case {
        const char* name;
        bool cancel; // else the listing is destroyed while it runs
    };
    const EndlessReads endless;
    for (const Case c : {Case{"cancelled", true}, Case{"destroyed", false}}) {
        SCOPED_TRACE(c.name);
        answer.reset();
        listing = std::make_unique<DomainListing>(file, nullptr, keep);
        EXPECT_TRUE(listing->Running());
        qvtest::Pump(50);
        ASSERT_FALSE(answer) << "the endless library is still being read";
        if (c.cancel) {
            listing->Cancel();
            ASSERT_TRUE(qvtest::WaitUntil([&] { return answer.has_value(); }));
            EXPECT_FALSE(answer->ok);
            EXPECT_TRUE(answer->stopped);
            // Stopped by the Cancel, not by a bound.
            EXPECT_TRUE(answer->error.contains(QStringLiteral("Reading the file was stopped.")))
                << answer->error.toStdString();
            EXPECT_TRUE(answer->domains.isEmpty());
        } else {
            listing.reset();
            qvtest::Pump(50);
            EXPECT_FALSE(answer) << "nothing is told once the listing is gone";
        }
    }
    listing.reset();
    EXPECT_EQ(Sha256(file), before);
}

// A library of ten parts: the domains come a part at a time from the event
// loop, in the library's order, before the answer; a Cancel hands over no
// part after it, and a listing whose worker waits for its parts to be taken
// ends at once when it is cancelled or destroyed.
TEST(DomainListing, TheDomainsComeAPartAtATimeAndNoneAfterTheEnd) {
    constexpr int kDomains = 10 * NamescoutDB::kDomainPart;
    const QString file = LargeNamescout(kDomains, 0);
    qint64 listed = 0;
    qint64 largest = 0;
    bool inOrder = true;
    bool answered = false;
    std::optional<DomainListing::Answer> answer;
    std::unique_ptr<DomainListing> listing;
    bool cancelAtFirst = false;
    auto part = [&](KeywordStore& p) {
        EXPECT_FALSE(answered) << "a part after the answer";
        if (cancelAtFirst && listed == 0) {
            listing->Cancel();
        }
        largest = std::max<qint64>(largest, p.Count());
        for (qsizetype i = 0; i < p.Count(); ++i) {
            inOrder = inOrder && p.At(i) == LargeDomain(++listed);
        }
    };
    auto keep = [&](const DomainListing::Answer& a) {
        answered = true;
        answer = a;
    };
    listing = std::make_unique<DomainListing>(file, nullptr, part, keep);
    EXPECT_EQ(listed, 0) << "handed over from the event loop, not while being made";
    ASSERT_TRUE(qvtest::WaitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->ok) << answer->error.toStdString();
    EXPECT_TRUE(answer->domains.isEmpty()) << "they came in parts";
    EXPECT_EQ(listed, kDomains);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(largest, NamescoutDB::kDomainPart);

    struct Case {
        const char* name;
        bool cancel; // else the listing is destroyed
    };
    for (const Case c : {Case{"cancelled", true}, Case{"destroyed", false}}) {
        SCOPED_TRACE(c.name);
        listed = 0;
        answered = false;
        answer.reset();
        // Cancelled as the first part is taken, or destroyed once it is,
        // while the worker reads on until parts wait for their turn.
        cancelAtFirst = c.cancel;
        listing = std::make_unique<DomainListing>(file, nullptr, part, keep);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return listed > 0; }));
        if (c.cancel) {
            ASSERT_TRUE(qvtest::WaitUntil([&] { return answer.has_value(); }));
            EXPECT_TRUE(answer->stopped);
            EXPECT_FALSE(answer->ok);
            EXPECT_EQ(listed, NamescoutDB::kDomainPart) << "no part after the Cancel";
        } else {
            const qint64 before = listed;
            listing.reset();
            qvtest::Pump(50);
            EXPECT_FALSE(answer) << "nothing is told once the listing is gone";
            EXPECT_EQ(listed, before) << "no part once the listing is gone";
        }
    }
}

// The threads of this process.
int Threads() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// A Cancel after the worker has read the whole library, before its parts
// and its answer are taken: the listing answers stopped and hands over
// nothing more, with a part handler or without, never that it is whole.
TEST(DomainListing, ACancelAfterTheWorkerEndedAnswersStopped) {
    // Two parts, which may both wait to be taken: the worker reads them
    // without waiting and ends.
    const QString file = LargeNamescout(2 * NamescoutDB::kDomainPart, 0);
    for (const bool inParts : {true, false}) {
        SCOPED_TRACE(inParts ? "in parts" : "whole");
        qint64 handed = 0;
        std::optional<DomainListing::Answer> answer;
        auto keep = [&answer](const DomainListing::Answer& a) { answer = a; };
        const int threads = Threads();
        std::unique_ptr<DomainListing> listing =
            inParts ? std::make_unique<DomainListing>(
                          file, nullptr, [&handed](KeywordStore& p) { handed += p.Count(); }, keep)
                    : std::make_unique<DomainListing>(file, nullptr, keep);
        ASSERT_GT(Threads(), threads) << "read on a worker";
        // Waited for without turning the event loop: nothing is taken yet.
        for (int i = 0; i < qvtest::kHangMs && Threads() > threads; ++i) {
            QThread::msleep(1);
        }
        ASSERT_EQ(Threads(), threads) << "the worker ended";
        EXPECT_TRUE(listing->Running()) << "its end is not yet told";
        listing->Cancel();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return answer.has_value(); }));
        EXPECT_FALSE(answer->ok);
        EXPECT_TRUE(answer->stopped);
        EXPECT_TRUE(answer->domains.isEmpty());
        EXPECT_EQ(handed, 0);
    }
}

} // namespace
