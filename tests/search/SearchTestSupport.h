#pragma once
// Shared pieces of the search tests: a temporary rank database with test
// engines, and a recorder of a search socket's events in the order raised.

#include "Session.h"

#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "search/CaptchaService.h"
#include "search/SESocket.h"

#include "TestSupport.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace searchtest {

// An empty preferences store: each test is a run of the program of its own,
// which starts with nothing loaded.
inline void ResetPreferences() {
    Preferences::TestSetup();
}

// A fresh rank database in the test's HOME, installed as DBGlobals::MyDB for
// the session, which closes it at its end.
inline RankDB* OpenDatabase(qvtest::Session& session) {
    ResetPreferences();
    RankDB* raw = session.UseRankDB(std::make_unique<RankDB>());
    const QString folder = qvtest::Home() + QStringLiteral("/db");
    QDir().mkpath(folder);
    raw->NewDB(QStringLiteral("Ostrelle"), folder);
    raw->CommitDB();
    return raw;
}

// An engine definition; `captcha` the marks of its CAPTCHA page address ("" for none).
inline qint64 AddEngine(const QString& name, const QString& urlTemplate, const QString& captcha = QString()) {
    RankDB* db = DBGlobals::MyDB();
    db->SQLExecute(QStringLiteral("INSERT INTO searchengines (name,country,url,parsecode,captcha) VALUES (?,?,?,?,?)"),
                   {name, QStringLiteral("Test"), urlTemplate, QStringLiteral("<a href=\"(.*?)\">(.*?)</a>"), captcha});
    db->CommitDB();
    return db->GetSearchEngineIDForName(name);
}

inline int EngineCount() {
    std::unique_ptr<RecordSet> rs = DBGlobals::MyDB()->SQLSelect(QStringLiteral("SELECT COUNT(*) FROM searchengines"));
    return rs ? rs->IdxField(1).IntegerValue() : -1;
}

inline QKeywordsPtr Query(qint64 seId, const QString& keyword, const QString& urlTemplate, int position = 0) {
    auto q = std::make_shared<QKeywords>();
    q->seId = seId;
    q->keywordId = 7;
    q->urlId = 3;
    q->Keyword = keyword;
    q->SearchEngineURL = urlTemplate;
    q->URL = QStringLiteral("http://www.example.com/");
    q->Position = position;
    return q;
}

// Records the events a socket raises, each with whether the socket was in use
// at that moment. With closeOn set, the handler of the first event that begins
// with it closes the socket, as an owner stopping its check does.
struct Recorder {
    QStringList events;
    QList<SearchPage> finished;
    int done = 0; // FinishedScan or Error seen
    QString closeOn;
    explicit Recorder(SESocket& s) {
        s.OnUpdateStatus = [this, &s](const QString& line) { Add(s, QStringLiteral("status:") + line); };
        s.OnFinishedScan = [this, &s](const SearchPage& page) {
            finished << page;
            Add(s, QStringLiteral("finished"));
            ++done;
        };
        s.OnError = [this, &s](int code) {
            Add(s, QStringLiteral("error:") + QString::number(code));
            ++done;
        };
        s.OnOveruseError = [this, &s](const QKeywordsPtr&) { Add(s, QStringLiteral("overuse")); };
        s.OnNextItem = [this, &s] { Add(s, QStringLiteral("next")); };
    }
    void Add(SESocket& s, const QString& e) {
        events << e + (s.InUse ? QStringLiteral(" [busy]") : QString());
        if (!closeOn.isEmpty() && e.startsWith(closeOn)) {
            closeOn.clear();
            s.ClosePlix();
        }
    }
};

// A fixture with a fresh database whose CAPTCHA requests reach the presenter
// the test installs (other modal requests are answered as cancelled).
class SearchSocketFixture : public ::testing::Test {
protected:
    void SetUp() override {
        qunsetenv("http_proxy");
        qunsetenv("HTTP_PROXY");
        OpenDatabase(session);
        session.AnswerModals([](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
            if (kind.startsWith(QLatin1String("captcha"))) {
                return std::nullopt;
            }
            return QVariant();
        });
    }
    void TearDown() override { session.End(); }
    qvtest::Session session;
};

} // namespace searchtest
