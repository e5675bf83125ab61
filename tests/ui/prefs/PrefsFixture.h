#pragma once
// The preferences window over a fresh rank database and empty preferences,
// with the application object, its menu bar and answered dialogs.

#include "../main/MainFixture.h"

#include "prefs/GraphColors.h"
#include "runtime/CredentialStore.h"
#include "ui/prefs/DigitField.h"
#include "ui/prefs/WNDPreferences.h"

#include <QAction>
#include <QTest>
#include <QUuid>

class PrefsFixture : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        // Secrets under a service name of this test's own (the test's run of
        // the program starts with nothing cached).
        CredentialStore::SetServiceName(QStringLiteral("quorvane-test-") +
                                        QUuid::createUuid().toString(QUuid::WithoutBraces));
        MGlobals::GraphColors.clear();
        MGlobals::LoadGraphColors();
    }
    void TearDown() override {
        // A case's own answers may hold what went with it.
        session.AnswerModals(nullptr);
        MainFixture::TearDown();
        CredentialStore::Flush();
        MGlobals::GraphColors.clear();
    }

    // Types a text into a digit field as the user does and ends the edit.
    static void Type(DigitField* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // The toolbar items that show pushed.
    static QStringList Pushed(WNDPreferences* w) {
        QStringList out;
        for (int i = 0; i < w->TBPrefs1->Count(); ++i) {
            if (w->TBPrefs1->Item(i)->isChecked()) {
                out << w->TBPrefs1->Item(i)->objectName();
            }
        }
        return out;
    }
    // Closes the window (which saves) and writes the preferences file.
    static void CloseAndSave(WNDPreferences* w) {
        ASSERT_TRUE(w->CloseWindowNow());
        qvtest::Pump(5);
        EXPECT_TRUE(Preferences::Save().ok());
        ASSERT_EQ(Preferences::LastError(), 0);
    }
};
