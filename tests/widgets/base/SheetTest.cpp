// A sheet run modally stays readable until its caller has taken its answer,
// however it was closed while it ran: by its own button, by the window
// manager's close button, or not at all.

#include "TestSupport.h"

#include "widgets/base/DialogSupport.h"
#include "widgets/base/Window.h"

#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class AnswerSheet : public Window {
public:
    QString answer;
};

TEST(Sheet, ItsAnswerIsReadableAfterItRanHoweverItWasClosed) {
    struct Case {
        const char* name;
        std::function<void(AnswerSheet*)> close;
    };
    const Case cases[] = {
        {"hidden by its own button", [](AnswerSheet* s) { s->hide(); }},
        {"closed by the window manager's button", [](AnswerSheet* s) { s->close(); }},
        {"closed at once by its own code", [](AnswerSheet* s) { s->CloseWindowNow(); }},
    };
    Window owner;
    owner.SetSize(400, 300);
    owner.ShowWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<AnswerSheet> sheet = new AnswerSheet();
        sheet->SetSize(200, 100);
        QTimer::singleShot(0, sheet, [s = sheet.data(), &c] {
            s->answer = QStringLiteral("OK");
            c.close(s);
            // Whatever else the loop does before it ends.
            qvtest::Pump(5);
        });
        DialogSupport::RunSheet(sheet, &owner);
        ASSERT_FALSE(sheet.isNull()) << "the sheet was deleted while its caller still needs it";
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_EQ(sheet->answer, QStringLiteral("OK"));
        sheet->CloseWindowNow();
        qvtest::Pump(5);
        EXPECT_TRUE(sheet.isNull()) << "the sheet is deleted once its caller closed it";
    }
}

} // namespace
