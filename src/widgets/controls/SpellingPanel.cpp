/*
 * Builds the one panel and passes its button presses to the static functions of CocoaSpellChecker;
 * the panel itself edits no text area. The word field is filled from outside or by the choice of a
 * guess, and is read back through WordFieldText.
 */
#include "widgets/controls/SpellingPanel.h"

#include "runtime/SpellChecker.h"
#include "widgets/base/Window.h"
#include "widgets/controls/CocoaSpellChecker.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

SpellingPanel* SpellingPanel::Shared() {
    return SingleInstance<SpellingPanel>::Instance();
}

SpellingPanel* SpellingPanel::Peek() {
    return SingleInstance<SpellingPanel>::Peek();
}

SpellingPanel::SpellingPanel() : QWidget(nullptr, Qt::Tool) {
    // Closing only hides the window, so the single instance and its child widgets stay valid for
    // the next OrderFront.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setWindowTitle(SpellingPanelStrings::kTitle());
    word_ = new QLineEdit(this);
    guesses_ = new QListWidget(this);
    correct_ = new QPushButton(SpellingPanelStrings::kCorrect(), this);
    findNext_ = new QPushButton(SpellingPanelStrings::kFindNext(), this);
    ignore_ = new QPushButton(SpellingPanelStrings::kIgnore(), this);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(correct_);
    buttons->addWidget(findNext_);
    buttons->addWidget(ignore_);
    buttons->addStretch(1);
    auto* grid = new QGridLayout(this);
    grid->addWidget(word_, 0, 0);
    grid->addWidget(guesses_, 1, 0);
    grid->addLayout(buttons, 0, 1, 2, 1);
    resize(320, 220);
    connect(correct_, &QPushButton::clicked, this, [] { CocoaSpellChecker::Correct(); });
    connect(findNext_, &QPushButton::clicked, this, [] { CocoaSpellChecker::FindNext(); });
    connect(ignore_, &QPushButton::clicked, this, [] { CocoaSpellChecker::Ignore(); });
    connect(guesses_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        // When the list loses its current item it reports an empty text, which must not wipe the
        // word field.
        if (!text.isEmpty()) {
            word_->setText(text);
        }
    });
}

void SpellingPanel::UpdateWithMisspelledWord(const QString& word) {
    // The list's signals are held back while it is refilled, so a passing change of the current
    // item cannot write into the word field.
    guesses_->blockSignals(true);
    guesses_->clear();
    // A correct or empty word leaves the list empty, yet is still shown in the field below.
    if (!word.isEmpty() && !SpellChecker::Shared().IsWordCorrect(word)) {
        guesses_->addItems(SpellChecker::Shared().Guesses(word));
    }
    guesses_->blockSignals(false);
    word_->setText(word);
}

QString SpellingPanel::WordFieldText() const {
    return word_->text();
}

void SpellingPanel::SetWordFieldText(const QString& text) {
    word_->setText(text);
}

QStringList SpellingPanel::Guesses() const {
    QStringList list;
    for (int i = 0; i < guesses_->count(); ++i) {
        list << guesses_->item(i)->text();
    }
    return list;
}

void SpellingPanel::OrderFront() {
    show();
    raise();
}
