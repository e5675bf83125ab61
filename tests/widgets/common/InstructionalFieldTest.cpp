#include "QtPrinters.h"
#include "TestSupport.h"

#include "widgets/common/HelpTags.h"
#include "widgets/common/InstructionalSingleLineEditField.h"

#include <QApplication>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {
const QColor kGrey(192, 192, 192);
const QColor kBlack(0, 0, 0);

// A window with the field and a second field to move the focus to.
class InstructionalField : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        field_ = new InstructionalSingleLineEditField;
        other_ = new QLineEdit;
        // The other field comes first, so it takes the focus when the window opens.
        layout->addWidget(other_);
        layout->addWidget(field_);
        field_->OnTextChanged = [this] { ++changes_; };
    }
    void Show() {
        window_->show();
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), qvtest::kHangMs));
    }
    void FocusField() {
        field_->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(qvtest::WaitUntil([this] { return field_->hasFocus(); }));
    }
    void FocusOther() {
        other_->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(qvtest::WaitUntil([this] { return other_->hasFocus(); }));
    }
    bool ShowsInstruction() const {
        return field_->text() == field_->InstructionalText && field_->TextColor() == kGrey;
    }

    std::unique_ptr<QWidget> window_;
    InstructionalSingleLineEditField* field_ = nullptr;
    QLineEdit* other_ = nullptr;
    int changes_ = 0;
};
} // namespace

TEST_F(InstructionalField, OpensEmptyWithTheInstructionAndFocusRemovesIt) {
    Show();
    EXPECT_TRUE(ShowsInstruction());
    EXPECT_EQ(field_->text(), QStringLiteral("Enter Data Here..."));
    EXPECT_EQ(field_->GetText(), QString());
    EXPECT_EQ(changes_, 1); // the instruction set on open

    changes_ = 0;
    FocusField();
    EXPECT_TRUE(field_->HasFocus);
    EXPECT_EQ(field_->text(), QString());
    EXPECT_EQ(field_->TextColor(), kBlack);
    EXPECT_EQ(changes_, 0);

    // Leaving it empty brings the instruction back and tells the owner.
    FocusOther();
    EXPECT_FALSE(field_->HasFocus);
    EXPECT_TRUE(ShowsInstruction());
    EXPECT_EQ(changes_, 1);
}

TEST_F(InstructionalField, TypedTextIsBlackAndEveryKeyRaisesTextChanged) {
    Show();
    FocusField();
    changes_ = 0;
    QTest::keyClicks(field_, QStringLiteral("seo"));
    EXPECT_EQ(changes_, 3);
    EXPECT_EQ(field_->GetText(), QStringLiteral("seo"));
    EXPECT_EQ(field_->TextColor(), kBlack);
    FocusOther();
    EXPECT_EQ(field_->text(), QStringLiteral("seo"));
    EXPECT_EQ(changes_, 3);
    // Focusing a field with user text changes nothing.
    FocusField();
    EXPECT_EQ(field_->text(), QStringLiteral("seo"));
    QTest::keyClick(field_, Qt::Key_Backspace);
    EXPECT_EQ(changes_, 4);
    EXPECT_EQ(field_->text(), QStringLiteral("se"));
}

TEST_F(InstructionalField, TypingTheInstructionItselfTurnsItGrey) {
    Show();
    FocusField();
    changes_ = 0;
    QTest::keyClicks(field_, QStringLiteral("enter data here..."));
    EXPECT_EQ(changes_, 18);
    EXPECT_EQ(field_->TextColor(), kGrey);
    EXPECT_EQ(field_->GetText(), QString());
    // One more letter is user text again.
    QTest::keyClicks(field_, QStringLiteral("x"));
    EXPECT_EQ(field_->TextColor(), kBlack);
    QTest::keyClick(field_, Qt::Key_Backspace);
    EXPECT_EQ(field_->TextColor(), kGrey);
    // The next focus empties the field.
    FocusOther();
    FocusField();
    EXPECT_EQ(field_->text(), QString());
    EXPECT_EQ(field_->TextColor(), kBlack);
}

TEST_F(InstructionalField, EmptyingFromCode) {
    Show();
    // While focused: stays empty and black until the focus goes.
    FocusField();
    QTest::keyClicks(field_, QStringLiteral("abc"));
    changes_ = 0;
    field_->setText(QString());
    EXPECT_EQ(field_->text(), QString());
    EXPECT_EQ(field_->TextColor(), kBlack);
    EXPECT_EQ(changes_, 1);
    FocusOther();
    EXPECT_TRUE(ShowsInstruction());

    // Without focus: the instruction shows, and the owner hears of the
    // instruction and of the emptying.
    field_->setText(QStringLiteral("typed"));
    EXPECT_EQ(field_->TextColor(), kBlack);
    changes_ = 0;
    field_->setText(QString());
    EXPECT_TRUE(ShowsInstruction());
    EXPECT_EQ(changes_, 2);
}

TEST_F(InstructionalField, AFieldOpenedWithTextKeepsIt) {
    field_->setText(QStringLiteral("http://www.example.com"));
    field_->InstructionalText = QStringLiteral("Website address");
    Show();
    EXPECT_EQ(field_->text(), QStringLiteral("http://www.example.com"));
    EXPECT_EQ(field_->TextColor(), kBlack);
    FocusField();
    EXPECT_EQ(field_->text(), QStringLiteral("http://www.example.com"));
    EXPECT_EQ(field_->GetText(), QStringLiteral("http://www.example.com"));
}

TEST(HelpTags, ShowReplaceAndHide) {
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, qvtest::kHangMs));
    HelpTags::HideTag(); // nothing showing: nothing happens

    HelpTags::ShowTag(40, 40, QStringLiteral("First tag"));
    ASSERT_TRUE(qvtest::WaitUntil([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("First tag"));
    HelpTags::ShowTag(60, 40, QStringLiteral("Second tag"));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Second tag"));

    // Text that looks like markup is shown as it stands.
    const QString markup = QStringLiteral("<b>Title</b> & <i>more</i>");
    HelpTags::ShowTag(60, 40, markup);
    EXPECT_TRUE(QToolTip::text().contains(markup.toHtmlEscaped()));
    EXPECT_FALSE(QToolTip::text().contains(QStringLiteral("<b>")));

    HelpTags::HideTag();
    EXPECT_TRUE(qvtest::WaitUntil([] { return !QToolTip::isVisible(); }));
}
