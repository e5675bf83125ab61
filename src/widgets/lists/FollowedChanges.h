#pragma once
// A window's connections to the open rank database's website and keyword
// changes (RankDB::Changes). Follow() connects them to the database open now
// and connects them afresh only when another database was opened since; the
// window makes its connections with itself as context, so none outlives it.
// Main thread only.

#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "db/WebsiteChanges.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <functional>
#include <utility>

class FollowedChanges {
public:
    using Connect = std::function<QList<QMetaObject::Connection>(WebsiteChanges& changes)>;
    explicit FollowedChanges(Connect connect) : connect_(std::move(connect)) {}
    FollowedChanges(const FollowedChanges&) = delete;
    FollowedChanges& operator=(const FollowedChanges&) = delete;

    void Follow() {
        RankDB* db = DBGlobals::MyDB();
        WebsiteChanges* changes = db ? &db->Changes() : nullptr;
        if (changes == followed_.data() && !connections_.isEmpty()) {
            return;
        }
        for (const QMetaObject::Connection& c : connections_) {
            QObject::disconnect(c);
        }
        connections_.clear();
        followed_ = changes;
        if (changes) {
            connections_ = connect_(*changes);
        }
    }

private:
    Connect connect_;
    QPointer<WebsiteChanges> followed_;
    QList<QMetaObject::Connection> connections_;
};
