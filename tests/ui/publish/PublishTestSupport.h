#pragma once
// Set-up of the publishing tests: a fresh preferences store, and secrets filed
// under a keyring service name of the test's own (the private D-Bus session's
// gnome-keyring), so that tests never see each other's entries.

#include "Context.h"
#include "WindowsFixture.h"

#include "prefs/Preferences.h"
#include "runtime/CredentialStore.h"
#include "runtime/Dialogs.h"
#include "ui/publish/SessionWin.h"
#include "ui/publish/WNDFTPUpload.h"

#include <QUuid>
#include <gtest/gtest.h>

namespace publishtest {

// A new run of the program under the test's context, with an empty store and
// a keyring service name of its own.
inline void FreshStores(qvtest::Context& run) {
    run.NewRun();
    Preferences::TestSetup();
    CredentialStore::SetServiceName(QStringLiteral("quorvane-test-") +
                                    QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// A new session of the program: the store and the credential cache are
// forgotten, the keyring entries stay.
inline void NextSession(qvtest::Context& run) {
    CredentialStore::Flush();
    run.NewRun();
}

class PublishTest : public qvtest::WindowsFixture {
protected:
    void SetUp() override { FreshStores(context); }
    void TearDown() override {
        WindowsFixture::TearDown();
        CredentialStore::Flush();
    }

    qvtest::Context context;
};

} // namespace publishtest
