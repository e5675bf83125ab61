#pragma once
// WebsiteChanges: what the rank database tells the open windows about its
// websites, keywords and checks, so that every window that lists them follows a
// change at once (the row goes, or shows the new address) instead of holding a
// website that is gone or renamed. The saved result filters live in the
// preferences but are offered beside them: whoever stores them raises
// FiltersChanged here, so that a window offering filters follows as well.
//
// RankDB raises these on the thread that made the change, after the change has
// committed (ResultsRemoved: the Optimize Database window, once its work is in
// place); a failed change raises nothing. A change made inside a caller's
// operation (several keywords deleted together) is raised as that operation's
// commit writes it, and not at all when the commit is refused (a busy file, a
// full disk) or the operation undone: a listener never forgets a keyword or
// website the file still holds. KeywordsChanged is raised once per commit
// for a website however many of its keywords changed. A window connects with itself as
// the receiver's context, so no connection outlives it. An id is reused once
// the newest website is deleted: a holder that writes later still checks, in
// its write's transaction, that the id names what it took
// (RankDB::WebsiteStillIs, RankDB::KeywordStillIs).

#include <QObject>
#include <QString>

class WebsiteChanges : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void WebsiteAdded(qint64 urlId, const QString& url);
    void WebsiteEdited(qint64 urlId, const QString& url);
    // The website with its keywords and checks is gone.
    void WebsiteDeleted(qint64 urlId);
    // The website's keywords were added to, edited or deleted from.
    void KeywordsChanged(qint64 urlId);
    // The keyword with its checks is gone.
    void KeywordDeleted(qint64 keywordId, qint64 urlId);
    // The website's check of the moment (its "dateChecked" text) is gone.
    void CheckDeleted(qint64 urlId, const QString& date);
    // Some of the website's results were removed (urlId < 0: of every
    // website), and with them any moment none of whose results was left
    // (Optimize Database).
    void ResultsRemoved(qint64 urlId);
    // The saved result filters (preference "Filters") were stored anew: one
    // was added, edited or deleted.
    void FiltersChanged();
};
