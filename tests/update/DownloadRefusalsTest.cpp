// An update download whose folder refuses the file (its disk full, mounted
// read-only, the folder gone) ends with the cause and its place, not a
// network error number, and leaves nothing behind.

#include "TestSupport.h"
#include "UpdateTestSupport.h"
#include "WriteCauses.h"

#include "update/UpdateFetcher.h"

#include <QTemporaryDir>

using namespace updatetest;

TEST_F(UpdateTest, ARefusedDownloadNamesItsCauseAndPlace) {
    ASSERT_TRUE(Peer::Get().ok);
    Archive(QStringLiteral("refused.zip"), QStringLiteral("2.3.0"));
    Sign(QStringLiteral("refused.zip"));
    for (const qvtest::WriteCauseCase& c : qvtest::kWriteCauses) {
        SCOPED_TRACE(c.name);
        qvtest::FailingFolder place(c.cause, 256 << 10);
        ASSERT_TRUE(place.Prepare());
        UpdateFetcher fetcher;
        fetcher.PublicKey = Peer::Get().PublicKey();
        std::optional<QString> why;
        bool verified = false;
        fetcher.OnFailure = [&](const Failures::Failure& f) { why = f.message; };
        fetcher.OnVerified = [&](const QString&) { verified = true; };
        fetcher.Start(Peer::Get().Url(QStringLiteral("/refused.zip")), place.FilePath(QStringLiteral("update.zip")));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return why.has_value() || verified; }));
        EXPECT_FALSE(verified);
        qvtest::ExpectNamedCause(why.value_or(QString()), place.Expected());
        if (c.cause != qvtest::WriteCause::FolderGone) {
            EXPECT_TRUE(place.Files().isEmpty() || place.Files() == QStringList{QStringLiteral("filler")})
                << place.Files().join(QLatin1Char(' ')).toStdString();
        }
    }
}
