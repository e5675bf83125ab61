/*
 * Checks how a filter is written as XML, read back, copied and built from a saved dictionary, and
 * how the default filters get into the preferences. Tests of the stored form either send a filter
 * through a full save and decode or wrap handwritten children in a root element and construct from
 * that. Field comparison goes through one helper that covers the sixteen basic properties but not
 * the criteria rows, which are checked separately. The last two tests run on the preferences
 * fixture and work on the shared "Filters" entry.
 */
#include "PrefsTestSupport.h"

#include "prefs/DefaultFilters.h"
#include "prefs/FilterDetails.h"
#include "prefs/TransportManager.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableValues.h"
#include "runtime/RuntimeException.h"

#include <gtest/gtest.h>

using prefstest::PrefsTest;

namespace {

// Takes the whole route of a stored filter: save to text, parse, decode by element name, cast. If
// the result is no filter, the failure is recorded and a new filter is returned, so the caller's
// comparisons go on without touching a null pointer.
FilterDetails ReadBack(const FilterDetails& f) {
    const QByteArray text = TransportManager::Save(std::make_shared<FilterDetails>(f));
    auto back = std::dynamic_pointer_cast<FilterDetails>(
        TransportManager::DecodeTransportableItem(TransportManager::Parse(text)));
    EXPECT_TRUE(back) << text.toStdString();
    return back ? *back : FilterDetails();
}

// Skips the outer transport element and hands the root straight to the constructor, so children
// can be given in forms the writer would not produce.
FilterDetails FromXml(const QString& children) {
    const QDomDocument doc = TransportManager::Parse(
        (QStringLiteral("<FilterDetails>") + children + QStringLiteral("</FilterDetails>")).toUtf8());
    return FilterDetails(doc.documentElement());
}

// Leaves out CriteriaRows and CriteriaAll; a test that cares about them must compare them itself.
// Each difference is reported, since no check here ends the test.
void ExpectSame(const FilterDetails& a, const FilterDetails& b) {
    EXPECT_EQ(a.Columns, b.Columns);
    EXPECT_EQ(a.Where, b.Where);
    EXPECT_EQ(a.GroupBy, b.GroupBy);
    EXPECT_EQ(a.FIltername, b.FIltername);
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.DescriptionStyle, b.DescriptionStyle);
    EXPECT_EQ(a.ShowAllResults, b.ShowAllResults);
    EXPECT_EQ(a.ColumnWidths, b.ColumnWidths);
    EXPECT_EQ(a.ShowAsGraph, b.ShowAsGraph);
    EXPECT_EQ(a.selectedGraphKeywords, b.selectedGraphKeywords);
    EXPECT_EQ(a.GraphSearchEngineId, b.GraphSearchEngineId);
    EXPECT_EQ(a.GraphFirstDate, b.GraphFirstDate);
    EXPECT_EQ(a.GraphWebsiteIds, b.GraphWebsiteIds);
    EXPECT_EQ(a.Font, b.Font);
    EXPECT_EQ(a.FontSize, b.FontSize);
    EXPECT_EQ(a.FontColor, b.FontColor);
}

} // namespace

TEST(FilterDetails, NewFilterWritesSixteenChildrenInOrder) {
    const FilterDetails f;
    EXPECT_EQ(f.Font, QStringLiteral("Arial"));
    EXPECT_EQ(f.FontSize, 11);
    EXPECT_EQ(f.FontColor, QColor(0, 0, 0));
    EXPECT_EQ(f.GraphSearchEngineId, 0);
    EXPECT_EQ(f.Type(), 0);
    const QDomElement e = f.AsXMLElement();
    EXPECT_EQ(e.tagName(), QStringLiteral("FilterDetails"));
    QStringList names, texts;
    for (QDomNode c = e.firstChild(); !c.isNull(); c = c.nextSibling()) {
        names << c.nodeName();
        // A child with text gives that text, a child with an element gives the element's name, and
        // an empty child gives an empty string. That is why FontColor appears as "color" in the
        // expected list.
        texts << (c.firstChild().isText() ? c.firstChild().nodeValue() : c.firstChild().nodeName());
    }
    EXPECT_EQ(names,
              (QStringList{"columns", "groupby", "where", "name", "description", "descriptionstyle", "showallresults",
                           "columnwidths", "showasgraph", "selectedGraphKeywords", "GraphSearchEngineId",
                           "GraphWebsiteIds", "GraphFirstDate", "Font", "FontSize", "FontColor"}));
    EXPECT_EQ(texts,
              (QStringList{"", "", "", "", "", "", "false", "", "false", "", "0", "", "", "Arial", "11", "color"}));
    // Walks from the last child, FontColor, into its color element and on to the text: red, green
    // and blue separated by commas.
    EXPECT_EQ(e.lastChild().firstChild().firstChild().nodeValue(), QStringLiteral("0,0,0"));
}

TEST(FilterDetails, EveryPropertyRoundTrips) {
    FilterDetails f;
    f.Columns = QStringLiteral("keyword,rank,change");
    // Two blanks before the operator, a non-ASCII word and an ampersand must all survive
    // unchanged.
    f.Where = QStringLiteral("keyword LIKE '%größe%' AND rank  < 5 AND title <> 'a&b'");
    f.GroupBy = QStringLiteral("name");
    f.FIltername = QStringLiteral("Top — 日本 🙂");
    // An XML parser turns a raw CR LF into a single LF, so the line end survives only because the
    // text is stored as Base64. The 306 bytes become 408 characters, enough for several lines.
    f.Description = QString(300, QLatin1Char('w')) + QStringLiteral("\r\nende");
    f.DescriptionStyle = QByteArray("{\\rtf1\\ansi\\deff0 {\\fonttbl{\\f0 Arial;}}\\b caf\\'e9\\b0\\par}");
    f.ShowAllResults = true;
    f.ColumnWidths = QStringLiteral("50%,*,20");
    f.ShowAsGraph = true;
    f.selectedGraphKeywords = QStringLiteral("1,2,3");
    // An odd number above 2 to the power of 53 has no exact double, so a detour through floating
    // point on the way out or in would change it.
    f.GraphSearchEngineId = (int64_t(1) << 53) + 3;
    f.GraphFirstDate = QStringLiteral("2012-03-01");
    f.GraphWebsiteIds = QStringLiteral("4,5");
    f.Font = QStringLiteral("DejaVu Sans");
    // A negative size is stored and read as it stands, without being clamped.
    f.FontSize = -3;
    f.FontColor = QColor(21, 154, 241);
    ExpectSame(ReadBack(f), f);
    // Long texts are Base64 in lines of 76 characters.
    const QDomElement e = f.AsXMLElement();
    const QString description = e.elementsByTagName(QStringLiteral("description")).at(0).firstChild().nodeValue();
    // Takes the text up to the first line break; a break placed at the very start would give 0
    // here.
    EXPECT_EQ(description.section(QLatin1Char('\n'), 0, 0).size(), 76);
}

TEST(FilterDetails, ReadingIsForgiving) {
    // Names in capitals read like small ones; the later of two children wins;
    // empty and unknown children are skipped.
    const FilterDetails f =
        FromXml(QStringLiteral("<NAME>%1</NAME><name>%2</name><WHERE>%3</WHERE><Font/>"
                               "<extra>1</extra><FONTCOLOR><COLOR>1,2,3</COLOR></FONTCOLOR>"
                               "<graphsearchengineid>12</graphsearchengineid>")
                    .arg(QLatin1String(QByteArray("first").toBase64()), QLatin1String(QByteArray("second").toBase64()),
                         QLatin1String(QByteArray("rank < 3").toBase64())));
    // Both spellings lead to the same property, so the second one overwrites "first".
    EXPECT_EQ(f.FIltername, QStringLiteral("second"));
    EXPECT_EQ(f.Where, QStringLiteral("rank < 3"));
    // The empty Font child leaves the initial value in place instead of clearing it.
    EXPECT_EQ(f.Font, QStringLiteral("Arial"));
    EXPECT_EQ(f.FontSize, 11);
    EXPECT_EQ(f.FontColor, QColor(1, 2, 3));
    EXPECT_EQ(f.GraphSearchEngineId, 12);
    // No children at all gives the same filter as the default constructor.
    ExpectSame(FromXml(QString()), FilterDetails());

    struct Case {
        const char* text;
        bool expected;
    };
    // Only "1" and the word true, in any mix of case, count as true. The text is not trimmed, so a
    // leading blank makes it false.
    const Case cases[] = {{"true", true},   {"TRUE", true}, {"True", true}, {"1", true},
                          {"false", false}, {"yes", false}, {"0", false},   {" true", false}};
    for (const Case& c : cases) {
        // The same marker stands in both elements, and a single arg call fills both.
        const QString xml = QStringLiteral("<showasgraph>%1</showasgraph><ShowAllResults>%1</ShowAllResults>")
                                .arg(QLatin1String(c.text));
        EXPECT_EQ(FromXml(xml).ShowAsGraph, c.expected) << c.text;
        EXPECT_EQ(FromXml(xml).ShowAllResults, c.expected) << c.text;
    }
    // Numbers the writer never produces leave the initial values.
    const FilterDetails odd =
        FromXml(QStringLiteral("<FontSize>big</FontSize><GraphSearchEngineId>x</GraphSearchEngineId>"));
    EXPECT_EQ(odd.FontSize, 11);
    EXPECT_EQ(odd.GraphSearchEngineId, 0);
    // A color is stricter than a number: with two of its three parts it throws instead of keeping
    // the initial black.
    EXPECT_THROW(FromXml(QStringLiteral("<FontColor><color>1,2</color></FontColor>")), OutOfBoundsException);
}

TEST(FilterDetails, CopiesAreIndependent) {
    FilterDetails a;
    a.FIltername = QStringLiteral("a");
    a.FontColor = QColor(5, 6, 7);
    FilterDetails b(a);
    ExpectSame(a, b);
    // Writing to the copy must not reach the original, even where Qt shares the string data until
    // the first write.
    b.FIltername = QStringLiteral("b");
    EXPECT_EQ(a.FIltername, QStringLiteral("a"));
}

TEST(FilterDetails, FromSavedCompetitorAnalysis) {
    // The braces matter: with round brackets this line would declare a function instead of an
    // object. A dictionary without entries still gives a graph filter with its own defaults,
    // engine 1 and "0" for both lists, unlike a new filter with 0 and empty texts.
    const FilterDetails empty{TransportableDictionary()};
    EXPECT_TRUE(empty.ShowAsGraph);
    EXPECT_EQ(empty.FIltername, QStringLiteral("Competitor Analysis"));
    EXPECT_EQ(empty.GraphSearchEngineId, 1);
    EXPECT_EQ(empty.GraphWebsiteIds, QStringLiteral("0"));
    EXPECT_EQ(empty.selectedGraphKeywords, QStringLiteral("0"));

    TransportableDictionary analysis;
    analysis.SetValue(QStringLiteral("Title"), std::make_shared<TransportableString>(QStringLiteral("Us vs them")));
    analysis.SetValue(QStringLiteral("searchEngineID"), std::make_shared<TransportableInt64>(7));
    analysis.SetValue(QStringLiteral("websiteIDs"), std::make_shared<TransportableString>(QStringLiteral("3,9")));
    analysis.SetValue(QStringLiteral("keywordIDs"), std::make_shared<TransportableString>(QStringLiteral("1,2,5")));
    // A key that is a filter property but not part of a saved analysis; the check below expects
    // Where to stay empty.
    analysis.SetValue(QStringLiteral("Where"), std::make_shared<TransportableString>(QStringLiteral("ignored")));
    const FilterDetails f{analysis};
    EXPECT_EQ(f.FIltername, QStringLiteral("Us vs them"));
    EXPECT_EQ(f.GraphSearchEngineId, 7);
    EXPECT_EQ(f.GraphWebsiteIds, QStringLiteral("3,9"));
    EXPECT_EQ(f.selectedGraphKeywords, QStringLiteral("1,2,5"));
    EXPECT_TRUE(f.ShowAsGraph);
    EXPECT_TRUE(f.Where.isEmpty());
    EXPECT_TRUE(f.Columns.isEmpty());

    TransportableDictionary wrong;
    // The number is the same 7 as above but in the other integer type. The types must match
    // exactly: it is not widened but refused with an exception.
    wrong.SetValue(QStringLiteral("searchEngineID"), std::make_shared<TransportableInteger>(7));
    EXPECT_THROW(FilterDetails{wrong}, TypeMismatchException);
    TransportableDictionary wrongTitle;
    // A number under a text key is refused in the same way and is not turned into a string.
    wrongTitle.SetValue(QStringLiteral("Title"), std::make_shared<TransportableInteger>(7));
    EXPECT_THROW(FilterDetails{wrongTitle}, TypeMismatchException);
}

TEST(FilterDetails, CriteriaRowsRoundTripBesideTheText) {
    using Row = FilterDetails::CriteriaRow;
    struct Case {
        QList<Row> rows;
        bool all;
    };
    const Case cases[] = {
        {{{"rank", 2, "5"}}, true},                       // "All" of one row, which the text cannot say
        {{{"keyword", 0, ""}, {"title", 1, "a"}}, false}, // a row without a value
        {{{"keyword", 0, "O'Brien </value><op>9</op> & \"x\""}, {"name", 5, "größe 日本 🙂"}}, false},
        {{{"title", 2, QString(400, QLatin1Char('w')) + "\r\nline"}, {"foundurl", 4, "  blanks  "}}, true},
        {{{"keyword", 3, QStringLiteral("nul") + QChar(0) + QStringLiteral("inside")}}, false},
    };
    // The values include markup, quotes, a CR LF, outer blanks and a zero character, which XML
    // cannot carry as plain text. They survive because a row's value is stored as Base64.
    for (const Case& c : cases) {
        FilterDetails f;
        // The text has nothing to do with the rows, which shows that both are stored side by side
        // and that reading does not compare them.
        f.Where = QStringLiteral("whatever the editor wrote");
        f.CriteriaRows = c.rows;
        f.CriteriaAll = c.all;
        const FilterDetails back = ReadBack(f);
        ExpectSame(back, f);
        // ExpectSame does not look at the rows, so they are compared here. The message uses the
        // first row, so each case needs at least one.
        EXPECT_EQ(back.CriteriaRows, c.rows) << c.rows.first().value.toStdString();
        EXPECT_EQ(back.CriteriaAll, c.all);
        // The rows come last, after the sixteen children every reader knows.
        const QDomElement e = f.AsXMLElement();
        EXPECT_EQ(e.childNodes().size(), 17);
        EXPECT_EQ(e.lastChild().nodeName(), QStringLiteral("criteria"));
    }
    // Copies carry the rows; a filter without rows writes no "criteria".
    FilterDetails a;
    a.CriteriaRows = {{"rank", 1, "3"}};
    // The copy constructor has to carry the rows as well; ExpectSame would not notice if they were
    // lost.
    const FilterDetails b(a);
    EXPECT_EQ(b.CriteriaRows, a.CriteriaRows);
    EXPECT_TRUE(ReadBack(FilterDetails()).CriteriaRows.isEmpty());
}

// One bad row or unknown element discards the whole criteria block, including its "all" flag,
// while the where text read beside it stays as it was.
TEST(FilterDetails, DamagedCriteriaLeaveTheTextAlone) {
    const QString where = QStringLiteral("<where>%1</where>").arg(QLatin1String(QByteArray("rank  < 5").toBase64()));
    // Reads as one row: column "rank", operator 2 and the value "5", which is what NQ== decodes
    // to.
    const QString good = QStringLiteral("<criteria><all>true</all><row><column>rank</column><op>2</op>"
                                        "<value>NQ==</value></row></criteria>");
    // Each entry has one defect. The too big operator does not fit a 32-bit integer, and the last
    // entry also sets "all", so it shows that the flag is dropped together with the rows.
    const char* const damaged[] = {
        "<criteria><row><op>2</op><value>NQ==</value></row></criteria>",                    // no column
        "<criteria><row><column> </column><op>2</op></row></criteria>",                     // blank column
        "<criteria><row><column>rank</column><value>NQ==</value></row></criteria>",         // no operator
        "<criteria><row><column>rank</column><op>two</op></row></criteria>",                // not a number
        "<criteria><row><column>rank</column><op>-1</op></row></criteria>",                 // negative
        "<criteria><row><column>rank</column><op>99999999999</op></row></criteria>",        // too big
        "<criteria><all>true</all><rows><column>rank</column><op>2</op></rows></criteria>", // unknown element
    };
    for (const char* d : damaged) {
        const FilterDetails f = FromXml(where + QString::fromUtf8(d));
        EXPECT_TRUE(f.CriteriaRows.isEmpty()) << d;
        EXPECT_FALSE(f.CriteriaAll) << d;
        EXPECT_EQ(f.Where, QStringLiteral("rank  < 5")) << d;
    }
    // A damaged later copy wins over a good earlier one, as for every child.
    EXPECT_TRUE(FromXml(where + good + QString::fromUtf8(damaged[0])).CriteriaRows.isEmpty());
    const FilterDetails later = FromXml(where + QString::fromUtf8(damaged[0]) + good);
    // In the opposite order the good block comes last, so its rows and its flag both stand.
    EXPECT_EQ(later.CriteriaRows, (QList<FilterDetails::CriteriaRow>{{"rank", 2, "5"}}));
    EXPECT_TRUE(later.CriteriaAll);
    // Text where rows belong, and no rows at all, are no rows; a value that is
    // not Base64 reads as whatever it decodes to (the reader of the rows checks
    // them against the text).
    EXPECT_TRUE(FromXml(where + QStringLiteral("<criteria>rank &lt; 5</criteria>")).CriteriaRows.isEmpty());
    // The flag alone makes no criteria: without a row the list stays empty.
    EXPECT_TRUE(FromXml(where + QStringLiteral("<criteria><all>true</all></criteria>")).CriteriaRows.isEmpty());
    // A value with bad Base64 does not count as damage, unlike a missing column or operator, so
    // the row is kept.
    EXPECT_EQ(FromXml(QStringLiteral("<criteria><row><column>rank</column><op>2</op><value>*!</value></row>"
                                     "</criteria>"))
                  .CriteriaRows.size(),
              1);
    // A huge list is a damaged value, not a thousand-row sheet.
    QString rows;
    // The "<=" builds one row more than the limit. The whole list is then dropped, not cut down to
    // the permitted length.
    for (int i = 0; i <= FilterDetails::kMaxCriteriaRows; ++i) {
        rows += QStringLiteral("<row><column>rank</column><op>0</op><value>MQ==</value></row>");
    }
    EXPECT_TRUE(
        FromXml(where + QStringLiteral("<criteria>") + rows + QStringLiteral("</criteria>")).CriteriaRows.isEmpty());
    // All rows have the same text, so the length divided by their number is exactly one row.
    // Cutting that off leaves a list right at the limit, which is accepted in full.
    rows.chop(rows.size() / (FilterDetails::kMaxCriteriaRows + 1));
    EXPECT_EQ(FromXml(where + QStringLiteral("<criteria>") + rows + QStringLiteral("</criteria>")).CriteriaRows.size(),
              FilterDetails::kMaxCriteriaRows);
}

TEST(FilterDetails, OlderFilesWithoutRowsReadAsBefore) {
    // A filter as earlier versions stored it: sixteen children, no rows.
    const QByteArray older = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TransportableItem><FilterDetails>"
                             "<columns>a2V5d29yZCxyYW5r</columns><groupby>bmFtZQ==</groupby>"
                             "<where>cmFuayAgPCA1</where><name>VG9w</name><description/><descriptionstyle/>"
                             "<showallresults>false</showallresults><columnwidths/><showasgraph>false</showasgraph>"
                             "<selectedGraphKeywords/><GraphSearchEngineId>0</GraphSearchEngineId>"
                             "<GraphWebsiteIds/><GraphFirstDate/><Font>Arial</Font><FontSize>11</FontSize>"
                             "<FontColor><color>0,0,0</color></FontColor></FilterDetails></TransportableItem>";
    auto f = std::dynamic_pointer_cast<FilterDetails>(
        TransportManager::DecodeTransportableItem(TransportManager::Parse(older)));
    // The cast gives null if the root decodes to another type, and the lines below use the
    // pointer.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Where, QStringLiteral("rank  < 5"));
    EXPECT_EQ(f->Columns, QStringLiteral("keyword,rank"));
    EXPECT_EQ(f->FIltername, QStringLiteral("Top"));
    EXPECT_TRUE(f->CriteriaRows.isEmpty());
    // Saved again without rows, it is what it was.
    EXPECT_EQ(TransportManager::Save(f), TransportManager::Save(std::make_shared<FilterDetails>(*f)));
    // Loading and saving an older filter must not add an empty criteria element as a seventeenth
    // child.
    EXPECT_EQ(f->AsXMLElement().childNodes().size(), 16);
}

namespace {
// Gives null when the entry is missing or is not an array. Otherwise it is the stored object
// itself and not a copy, so tests can compare pointers to see whether the entry was replaced.
std::shared_ptr<TransportableArray> StoredFilters() {
    return std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QStringLiteral("Filters")));
}
} // namespace

TEST_F(PrefsTest, DefaultFiltersAreStoredOnceOnFirstStart) {
    EXPECT_TRUE(Preferences::Load().ok());
    DefaultFilters::CreateDefaultFilters();
    auto filters = StoredFilters();
    ASSERT_TRUE(filters);
    ASSERT_EQ(filters->Count(), 4);
    struct Row {
        const char *name, *where, *columns, *groupBy;
    };
    const Row rows[] = {
        {"My Top Ranking Keywords", "rank  < 5", "keyword,rank,change,lastrank,foundurl", "name"},
        {"Only Show US Search Engine Results", "name  LIKE '%US'", "keyword,foundurl,rank,title", "name"},
        {"Group By Keyword", "foundurl  LIKE 'http%'", "foundurl,rank,change,name", "keyword"},
        {"5 Place Improvement", "change < 6 AND change > 0", "foundurl,rank,change,lastRank,keyword", "name"},
    };
    for (int i = 0; i < 4; ++i) {
        // The array can hold any transportable item, so each member must prove to be a filter
        // before its fields are read.
        auto f = std::dynamic_pointer_cast<FilterDetails>(filters->Item(i));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->FIltername, QLatin1String(rows[i].name));
        EXPECT_EQ(f->Where, QLatin1String(rows[i].where));
        EXPECT_EQ(f->Columns, QLatin1String(rows[i].columns));
        EXPECT_EQ(f->GroupBy, QLatin1String(rows[i].groupBy));
        // Starts from a new filter and takes over just the four properties checked above. The
        // comparison then proves that the other twelve still have their initial values.
        FilterDetails expected;
        expected.FIltername = f->FIltername;
        expected.Where = f->Where;
        expected.Columns = f->Columns;
        expected.GroupBy = f->GroupBy;
        ExpectSame(*f, expected);
    }
    // Saved and read again at the next start: nothing is added.
    EXPECT_TRUE(Preferences::Save().ok());
    // Drops the stores in memory so that the next Load has to take the filters from the file, as a
    // second start would.
    prefstest::FreshStoresKeepingService(context);
    EXPECT_TRUE(Preferences::Load().ok());
    auto before = StoredFilters();
    DefaultFilters::CreateDefaultFilters();
    // Compares addresses, not contents: the call must leave the very same array in place. The
    // count below shows that nothing was appended to it either.
    EXPECT_EQ(StoredFilters(), before);
    EXPECT_EQ(StoredFilters()->Count(), 4);
}

TEST_F(PrefsTest, DefaultFiltersReplaceAnythingButAFilledArray) {
    // An empty array, an item of another type and a single filter outside an array all count as
    // having no filters.
    const TransportableItemPtr stored[] = {
        std::make_shared<TransportableArray>(),
        std::make_shared<TransportableString>(QStringLiteral("Filters")),
        std::make_shared<FilterDetails>(),
    };
    for (const auto& item : stored) {
        // Overwrites the four defaults left by the previous round, so each case starts from its
        // own entry.
        Preferences::SetObjectValue(QStringLiteral("Filters"), item);
        DefaultFilters::CreateDefaultFilters();
        // The cast succeeds only if the entry is now an array, which the string and the single
        // filter were not.
        ASSERT_TRUE(StoredFilters());
        EXPECT_EQ(StoredFilters()->Count(), 4);
    }
    // An array with any member at all is left alone.
    auto mine = std::make_shared<TransportableArray>();
    // The member is not even a filter: what counts is that the array is not empty, not what it
    // holds.
    mine->Append(std::make_shared<TransportableInteger>(1));
    Preferences::SetObjectValue(QStringLiteral("Filters"), mine);
    DefaultFilters::CreateDefaultFilters();
    // The same object must still be stored, with its single member and no defaults added.
    EXPECT_EQ(StoredFilters(), mine);
    EXPECT_EQ(mine->Count(), 1);
}
