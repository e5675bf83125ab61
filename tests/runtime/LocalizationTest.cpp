#include "TestSupport.h"

#include "runtime/Dialogs.h"
#include "runtime/Localization.h"

#include <gtest/gtest.h>

namespace {

// The run-time's own dialog captions go through the program's lookup, so an
// installed translation reaches them as it reaches every other window.
TEST(Localization, DialogCaptionsFollowTheInstalledTranslation) {
    QStringList captions;
    Dialogs::SetMessageResponder([&captions](const Dialogs::MessageRequest& request) {
        captions << request.actionCaption + QLatin1Char('/') + request.cancelCaption;
        return Dialogs::Button::Action;
    });
    Localization::InstallTranslations(QString(), {{QStringLiteral("Dialogs.kYes"), QStringLiteral("Ja")},
                                                  {QStringLiteral("Dialogs.kNo"), QStringLiteral("Nein")}});
    EXPECT_EQ(Dialogs::AskYesNo(QStringLiteral("Delete?"), QString()), 6);
    Localization::ClearTranslations();
    EXPECT_EQ(Dialogs::AskYesNo(QStringLiteral("Delete?"), QString()), 6);
    Dialogs::SetMessageResponder(nullptr);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Ja/Nein"), QStringLiteral("Yes/No")}));
}

TEST(Localization, WithCountFillsEveryCountPlace) {
    struct Case {
        const char* text;
        qint64 count;
        const char* expected;
    };
    for (const Case& c :
         {Case{"%n line(s) skipped", 0, "0 line(s) skipped"}, Case{"%n line(s) skipped", 1, "1 line(s) skipped"},
          Case{"Visits of %n keyword(s) of %1", 5000000000LL, "Visits of 5000000000 keyword(s) of %1"},
          Case{"%n of %n", 3, "3 of 3"}, Case{"no count", 7, "no count"}}) {
        EXPECT_EQ(Localization::WithCount(QString::fromUtf8(c.text), c.count), QString::fromUtf8(c.expected)) << c.text;
    }
}

} // namespace
