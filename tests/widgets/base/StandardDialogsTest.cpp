// The real message box behind the dialog service: texts that came from a
// server or a file are shown as they stand, never read as markup.

#include "Session.h"
#include "TestSupport.h"

#include "runtime/Dialogs.h"
#include "widgets/base/StandardDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(StandardDialogs, MessageBoxShowsBothTextsAsPlainText) {
    qvtest::Session session;
    const QString message = QStringLiteral("<b>Server said</b> <a href=\"http://127.0.0.1:9/\">click</a>");
    const QString explanation =
        QStringLiteral("<html><img src=\"/etc/hostname\"><h1>Login failed</h1><a href=\"file:///\">here</a></html>");
    Dialogs::InstallWidgetPresenter(); // as the application has it
    session.AnswerMessages(nullptr);
    QStringList shown;
    QList<Qt::TextFormat> formats;
    bool sawBox = false;
    // Reads the box once it is up, then closes it with its default button.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        poll.stop();
        sawBox = true;
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                shown << label->text();
                formats << label->textFormat();
            }
        }
        box->defaultButton()->click();
    });
    poll.start();
    Dialogs::MessageRequest request;
    request.message = message;
    request.explanation = explanation;
    request.icon = Dialogs::Icon::Caution;
    const Dialogs::Button answer = Dialogs::ShowMessage(request);
    ASSERT_TRUE(sawBox);
    EXPECT_EQ(answer, Dialogs::Button::Action);
    EXPECT_TRUE(shown.contains(message)) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(explanation)) << shown.join('|').toStdString();
    for (const Qt::TextFormat format : formats) {
        EXPECT_EQ(format, Qt::PlainText);
    }
}
