// The ids stored objects keep, as texts joined by ",": what a delete leaves
// of them, and what an analysis's texts mean once it is a graph section. A
// text left without an id names none ("0"), never "", which a section reads
// as its report's own website or every keyword.

#include "reports/StoredIds.h"

#include "prefs/FilterDetails.h"
#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableValues.h"

#include <QSet>
#include <gtest/gtest.h>
#include <optional>

TEST(StoredIds, WhatADeleteLeavesOfATextNamesNoneRatherThanEverything) {
    struct Case {
        const char* text;
        QSet<qint64> gone;
        std::optional<QString> left;
        int dropped;
    };
    const Case cases[] = {
        {"5", {5}, QStringLiteral("0"), 1},
        {"3,5", {5}, QStringLiteral("3"), 1},
        {"3,5,7", {5, 7}, QStringLiteral("3"), 2},
        {"5,7", {5, 7}, QStringLiteral("0"), 2},
        {"header,5", {5}, QStringLiteral("0"), 1}, // a piece that is no id names nothing
        {" 5 ,3", {5}, QStringLiteral("3"), 1},
        {"3", {5}, std::nullopt, 0},
        {"", {5}, std::nullopt, 0},
        {"0", {5}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int dropped = 0;
        const auto exists = [&c](qint64 id) { return !c.gone.contains(id); };
        EXPECT_EQ(StoredIds::WithoutGone(QString::fromLatin1(c.text), exists, &dropped), c.left);
        EXPECT_EQ(dropped, c.dropped);
    }
    for (const char* none : {"", "0", "0,0", "header", " , "}) {
        EXPECT_TRUE(StoredIds::NamesNone(QString::fromLatin1(none))) << none;
    }
    EXPECT_FALSE(StoredIds::NamesNone(QStringLiteral("0,4")));
}

TEST(StoredIds, ASectionLeftWithoutItsIdsStaysTheGraphItWas) {
    FilterDetails competitors;
    competitors.ShowAsGraph = true;
    competitors.GraphWebsiteIds = QStringLiteral("4");
    competitors.selectedGraphKeywords = QStringLiteral("9");
    FilterDetails ranks;
    ranks.ShowAsGraph = true;
    ranks.selectedGraphKeywords = QStringLiteral("9");
    const auto none = [](qint64) { return false; };
    StoredIds::Dropped dropped;
    EXPECT_TRUE(StoredIds::ForgetDeletedInGraph(competitors, none, none, &dropped));
    EXPECT_TRUE(StoredIds::ForgetDeletedInGraph(ranks, none, none, &dropped));
    EXPECT_EQ(competitors.GraphWebsiteIds, QStringLiteral("0")) << "a competitor graph became the report's own";
    EXPECT_EQ(competitors.selectedGraphKeywords, QStringLiteral("0"));
    EXPECT_EQ(ranks.GraphWebsiteIds, QString()) << "the rank graph stays the report's own website's";
    EXPECT_EQ(ranks.selectedGraphKeywords, QStringLiteral("0")) << "a graph of one keyword became one of every keyword";
    EXPECT_EQ(dropped.websites, 1);
    EXPECT_EQ(dropped.keywords, 2);
}

// An analysis's texts as a graph section: one that names no website (an older
// clean-up stored "") is a competitor graph of none, never one of the report's
// own website.
TEST(StoredIds, AnAnalysisNamingNoWebsiteIsNeverReadAsTheReportsOwn) {
    struct Case {
        const char* name;
        std::optional<QString> websites; // none: the key is missing
        std::optional<QString> keywords;
        QString graphWebsites;
        QString graphKeywords;
    };
    const Case cases[] = {
        {"emptied by an older clean-up", QString(), QString(), QStringLiteral("0"), QStringLiteral("0")},
        {"emptied now", QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")},
        {"blank", QStringLiteral(" "), QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("7")},
        {"without the keys", std::nullopt, std::nullopt, QStringLiteral("0"), QStringLiteral("0")},
        {"naming websites", QStringLiteral("4,5"), QStringLiteral("7"), QStringLiteral("4,5"), QStringLiteral("7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransportableDictionary analysis;
        analysis.SetValue(QStringLiteral("MyName"), std::make_shared<TransportableString>(QStringLiteral("Rivals")));
        if (c.websites) {
            analysis.SetValue(QStringLiteral("websiteIDs"), std::make_shared<TransportableString>(*c.websites));
        }
        if (c.keywords) {
            analysis.SetValue(QStringLiteral("keywordIDs"), std::make_shared<TransportableString>(*c.keywords));
        }
        const FilterDetails graph(analysis);
        EXPECT_EQ(graph.GraphWebsiteIds, c.graphWebsites);
        EXPECT_EQ(graph.selectedGraphKeywords, c.graphKeywords);
    }
}
