/*
 * Runs the expressions labelled A to K over saved pages, once through Qt and once through a Python
 * script, and compares the ordered lists of capture pairs. The manifest names each label's page
 * and pins its match count and first result, so two engines agreeing on a wrong answer still fail.
 */
#include "DbTestSupport.h"
#include "db/SeedEngines.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace {

QJsonObject Manifest() {
    QFile f(qvtest::Fixture(QStringLiteral("db/engine-pages/manifest.json")));
    // A failed open is recorded but does not stop here: the object comes back empty, and the size
    // check in the test ends the run.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Python's re on the same page and expression: the list of (group 1, group 2).
QJsonArray Oracle(const QString& expression, const QString& page) {
    QJsonObject request;
    // This is the page's path, not its text.
    request[QStringLiteral("expression")] = expression;
    request[QStringLiteral("page")] = page;
    QByteArray out, err;
    const int rc = qvtest::RunProgram(qvtest::Python(), {QStringLiteral(QV_DB_TEST_SCRIPTS "/regex_oracle.py")}, &out,
                                      &err, QJsonDocument(request).toJson());
    EXPECT_EQ(rc, 0) << err.constData();
    return QJsonDocument::fromJson(out).array();
}

} // namespace

// Each result expression compiles in QRegularExpression and finds the same
// captures as Python's re on a page of its engine's format.
TEST(SeedExpressions, MatchTheirEnginePagesLikePythonRe) {
    const QJsonObject manifest = Manifest();
    ASSERT_EQ(manifest.size(), 11);
    for (char label = 'A'; label <= 'K'; ++label) {
        SCOPED_TRACE(std::string(1, label));
        const QJsonObject entry = manifest.value(QString(QLatin1Char(label))).toObject();
        const QString page = qvtest::Fixture(QStringLiteral("db/engine-pages/") + entry.value("page").toString());
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());

        const QRegularExpression re(SeedEngines::Expression(label));
        ASSERT_TRUE(re.isValid()) << re.errorString().toStdString();
        ASSERT_EQ(re.captureCount(), 2);
        QJsonArray ours;
        for (auto it = re.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            ours.append(QJsonArray{m.captured(1), m.captured(2)});
        }
        EXPECT_EQ(ours, Oracle(SeedEngines::Expression(label), page));
        // Equal lists could both be empty or short, so the count is checked against the manifest
        // too.
        ASSERT_EQ(ours.size(), entry.value("count").toInt());
        // The expected first (link, title).
        const QJsonArray first = ours[0].toArray();
        const QJsonArray expected = entry.value("first").toArray();
        // The manifest keeps link before title, while the groups follow the expression's own
        // order: when LinkFirst is false, group 2 (index 1) is compared with the expected link and
        // group 1 with the title.
        const bool linkFirst = SeedEngines::LinkFirst(label);
        EXPECT_EQ(first[linkFirst ? 0 : 1], expected[0]);
        EXPECT_EQ(first[linkFirst ? 1 : 0], expected[1]);
    }
}
