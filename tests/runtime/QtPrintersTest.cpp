// A failing comparison of Qt's texts and bytes shows the values themselves.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// The quotes tell an empty text from a null one, inside a list too. The byte arrays are given
// their lengths because a zero byte would otherwise end the second one at once; unprintable bytes
// come out in hexadecimal, while a line feed is written \n.
TEST(QtPrinters, TextsAndBytesPrintAsTheyRead) {
    const struct {
        std::string printed;
        const char* expected;
    } cases[] = {
        {testing::PrintToString(QStringLiteral("two")), "\"two\""},
        {testing::PrintToString(QString::fromUtf8("Zürich ✓")), "\"Zürich ✓\""},
        {testing::PrintToString(QString()), "(null QString)"},
        {testing::PrintToString(QStringLiteral("")), "\"\""},
        {testing::PrintToString(QStringList{QStringLiteral("a"), QString()}), "{\"a\", (null QString)}"},
        {testing::PrintToString(QByteArray("GET /\r\n\"x\"\\", 11)), "\"GET /\\x0d\\n\\\"x\\\"\\\\\""},
        {testing::PrintToString(QByteArray("\x00\xff", 2)), "\"\\x00\\xff\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.printed, c.expected);
    }
}

TEST(QtPrinters, AFailingComparisonNamesBothTexts) {
    // The macro catches the failure and passes only if there is exactly one and its message
    // contains the given piece.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringLiteral("one"), QStringLiteral("two")), "\"two\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QByteArray("one"), QByteArray("two")), "\"one\"");
}

} // namespace
