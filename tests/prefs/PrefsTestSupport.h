#pragma once
// Shared set-up of the preferences tests: a fresh store, and secrets filed
// under a service name of the test's own, so tests never see each other's
// (or the user's) keyring entries.

#include "Context.h"
#include "Session.h"
#include "prefs/Preferences.h"
#include "runtime/CredentialStore.h"
#include "runtime/Dialogs.h"

#include <QCoreApplication>
#include <QString>
#include <QUuid>
#include <gtest/gtest.h>

namespace prefstest {

// What the start-up and the quit do with the store's answer: the store shows
// nothing itself, its caller shows the failure.
inline void ShowIfFailed(const Result<void>& answer) {
    if (!answer) {
        Dialogs::ShowFailure(answer.failure());
    }
}

// A new run of the program under the test's context, with a keyring service
// name of its own.
inline void FreshStores(qvtest::Context& run) {
    run.NewRun();
    CredentialStore::SetServiceName(QStringLiteral("quorvane-test-") +
                                    QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// A new session of the program: the store and the credential cache are
// forgotten, the keyring entries stay.
inline void FreshStoresKeepingService(qvtest::Context& run) {
    CredentialStore::Flush();
    run.NewRun();
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { FreshStores(context); }
    void TearDown() override {
        session.End();
        CredentialStore::Flush();
        context.Reset();
    }
    // A keyring of the test's own, and how long the store waits for it.
    qvtest::Context context;
    qvtest::Session session;
};

} // namespace prefstest
