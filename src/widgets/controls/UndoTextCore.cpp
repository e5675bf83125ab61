/*
 * Gives a text control its undo history and its editing, speech and menu commands, reaching the
 * text through the Access interface alone. Tick is the usual source of snapshots: it compares the
 * text with the one seen at the previous tick and stores a change through Append, which trims the
 * list straight away. UndoAction and RedoAction move whole texts between the two lists and the
 * control. Menu bar commands arrive by item name and context-menu choices by entry text, and both
 * end in the same actions. Those actions test read-only, password and history conditions
 * themselves, so a stale menu does no harm.
 */
#include "widgets/controls/UndoTextCore.h"

#include "runtime/SpellChecker.h"
#include "runtime/Thread.h"
#include "widgets/base/Application.h"
#include "widgets/controls/EditContextMenu.h"
#include "widgets/controls/SpeechOutput.h"
#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/shell/MenuAccessors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScopeGuard>

UndoTextCore::UndoTextCore(Access& access, bool keepsRedo) : access_(access), keepsRedo_(keepsRedo) {}

// The seeded snapshot stands for the present state, so after a reset CanUndo stays false until a
// second snapshot arrives.
void UndoTextCore::ResetHistory() {
    undoString.clear();
    redoString.clear();
    if (!access_.IsSecret()) {
        undoString.append(access_.CurrentText());
    }
}

void UndoTextCore::ClearHistory() {
    undoString.clear();
    redoString.clear();
    // With the remembered text emptied too, a control that stops being secret gets its first
    // snapshot at the next tick, provided it holds some text.
    sLastText.clear();
}

void UndoTextCore::Tick() {
    // Tested at each tick, so a control that turns secret between ticks loses its stored texts at
    // the next one.
    if (access_.IsSecret()) {
        ClearHistory();
        return;
    }
    const QString text = access_.CurrentText();
    // However many edits fall between two ticks, they become one snapshot and so one undo step.
    if (text != sLastText) {
        if (keepsRedo_) {
            AddUndoAction();
        } else {
            Append(undoString, text);
        }
    }
    sLastText = text;
}

void UndoTextCore::AddUndoAction() {
    if (access_.IsSecret()) {
        return;
    }
    // The redo entries lead on from the state before this one, so a newly recorded state makes
    // them meaningless.
    redoString.clear();
    Append(undoString, access_.CurrentText());
}

void UndoTextCore::Append(QStringList& list, const QString& text) {
    list.append(text);
    Trim(list);
}

// Drops the oldest snapshots until both limits hold. A QChar takes two bytes, so two snapshots of
// 300,000 characters count 1,200,000 bytes, over the 1,048,576 allowed, and the older one goes.
// The last snapshot stays even when it alone is over the limit, because it stands for the current
// state.
void UndoTextCore::Trim(QStringList& list) {
    qint64 bytes = 0;
    for (const QString& s : list) {
        bytes += s.size() * qint64(sizeof(QChar));
    }
    while (list.size() > 1 && (list.size() > kMaxSnapshots || bytes > kMaxBytes)) {
        // The size has to be subtracted while the entry is still in the list.
        bytes -= list.first().size() * qint64(sizeof(QChar));
        list.removeFirst();
    }
}

bool UndoTextCore::CanUndo() const {
    // The last entry is the present state and the one before it is the target, hence two.
    return !access_.IsReadOnly() && undoString.size() >= 2;
}

bool UndoTextCore::CanRedo() const {
    return keepsRedo_ && !access_.IsReadOnly() && !redoString.isEmpty();
}

void UndoTextCore::PutCursorAtEnd() {
    access_.SetSelection(int(access_.CurrentText().size()), 0);
}

// Steps back one snapshot. With A, B, C in the history and C in the control, a control that keeps
// redo first saves C to the redo list; then B is assigned and C is removed, which leaves A, B with
// B as the present state again.
void UndoTextCore::UndoAction() {
    if (!CanUndo()) {
        return;
    }
    // Undoing() answers true while the text is being assigned, so code reached from that
    // assignment can tell it from typing. The guard resets the flag on every way out.
    undoing_ = true;
    const auto reset = qScopeGuard([this] { undoing_ = false; });
    if (keepsRedo_) {
        Append(redoString, access_.CurrentText());
    }
    access_.AssignText(undoString.at(undoString.size() - 2));
    undoString.removeLast();
    PutCursorAtEnd();
}

void UndoTextCore::RedoAction() {
    if (!CanRedo()) {
        return;
    }
    undoing_ = true;
    const auto reset = qScopeGuard([this] { undoing_ = false; });
    access_.AssignText(redoString.last());
    // Stores the text as the control now reports it, not the redo entry, so the snapshot matches
    // even if the control altered the text on assignment.
    Append(undoString, access_.CurrentText());
    // The entry is removed only after it has been assigned, since last() refers into the list.
    redoString.removeLast();
    PutCursorAtEnd();
}

// Works backwards from the end of the text. CR LF is tested before the single characters so that a
// pair counts once: "a\r\n\n" loses the LF, then the pair, leaving "a" and the answer 2. Text
// without a trailing line end, or empty text, gives 0.
int UndoTextCore::StripTrailingLineEnds(QString& text) {
    int removed = 0;
    for (;;) {
        if (text.endsWith(QLatin1String("\r\n"))) {
            text.chop(2);
        } else if (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n'))) {
            text.chop(1);
        } else {
            return removed;
        }
        ++removed;
    }
}

// Replaces the first occurrence only, matching letter case. It leaves the selection alone when
// nothing is found.
void UndoTextCore::StyleReplace(const QString& search, const QString& replacement) {
    if (access_.IsReadOnly() || search.isEmpty()) {
        return;
    }
    const int p = int(access_.CurrentText().indexOf(search));
    if (p >= 0) {
        access_.SetSelection(p, int(search.size()));
        access_.ReplaceSelection(replacement);
    }
}

void UndoTextCore::StyleReplaceAll(const QString& search, const QString& replacement) {
    // An empty search text would match everywhere without end.
    if (access_.IsReadOnly() || search.isEmpty()) {
        return;
    }
    int from = 0;
    for (;;) {
        // The text is fetched again in each round, because the replacement has changed it and
        // other code may run during the yield.
        const int p = int(access_.CurrentText().indexOf(search, from));
        if (p < 0) {
            return;
        }
        access_.SetSelection(p, int(search.size()));
        access_.ReplaceSelection(replacement);
        Thread::Yield();
        // The search goes on behind the inserted text, so a replacement that contains the search
        // text is not found again. Replacing "a" with "aa" in "aba" hits positions 0 and 3 and
        // ends with "aabaa".
        from = p + int(replacement.size());
    }
}

void UndoTextCore::SelectAll() {
    access_.SetSelection(0, int(access_.CurrentText().size()));
}

// Says which commands this control takes, not whether they can act right now: EditUndo is claimed
// even with nothing to undo. HandleMenuCommand uses this as its gate, so a name added here needs a
// branch there as well.
bool UndoTextCore::HasMenuHandler(const QString& name) const {
    if (name == QLatin1String("EditUndo") || name == QLatin1String("EditSelectAll")) {
        return true;
    }
    if (name == QLatin1String("EditRedo")) {
        return keepsRedo_;
    }
    if (name == QLatin1String("SpeechStartSpeaking")) {
        return SpeechOutput::Available() && !access_.IsSecret();
    }
    if (name == QLatin1String("SpeechStopSpeaking")) {
        return SpeechOutput::Available();
    }
    return false;
}

bool UndoTextCore::HandleMenuCommand(const QString& name) {
    if (!HasMenuHandler(name)) {
        return false;
    }
    if (name == QLatin1String("EditUndo")) {
        UndoAction();
    } else if (name == QLatin1String("EditRedo")) {
        RedoAction();
    } else if (name == QLatin1String("EditSelectAll")) {
        SelectAll();
    } else if (name == QLatin1String("SpeechStartSpeaking")) {
        SpeakText();
    } else if (name == QLatin1String("SpeechStopSpeaking")) {
        // Stopping is done by speaking a single blank in place of the text.
        SpeechOutput::Speak(QStringLiteral(" "), true);
    }
    return true;
}

// Speaks the selection, or the whole text when nothing is selected. The password test belongs here
// because RunContextEntry checks only that speech is available before calling.
void UndoTextCore::SpeakText() {
    if (access_.IsSecret()) {
        return;
    }
    const int length = access_.SelectionLength();
    const QString text = access_.CurrentText();
    SpeechOutput::Speak(length > 0 ? text.mid(access_.SelectionStart(), length) : text, true);
}

void UndoTextCore::EnableMenuItems() {
    Application* app = Application::Instance();
    if (app == nullptr || app->GetMenuBar() == nullptr) {
        return;
    }
    const QString text = access_.CurrentText();
    if (MenuItem* undo = EditUndo()) {
        undo->SetEnabled(CanUndo());
    }
    if (MenuItem* all = EditSelectAll()) {
        // Off when there is no text and also when all of it is already selected.
        all->SetEnabled(!text.isEmpty() && access_.SelectionLength() != text.size());
    }
    const bool speech = SpeechOutput::Available();
    if (MenuItem* start = SpeechStartSpeaking()) {
        start->SetEnabled(speech && !access_.IsSecret() && !text.isEmpty());
    }
    if (MenuItem* stop = SpeechStopSpeaking()) {
        stop->SetEnabled(speech);
    }
}

void UndoTextCore::ShowPopup() {
    EditContextMenu::State state;
    const QString text = access_.CurrentText();
    // Only the control without redo shows Undo here; RunContextEntry applies the same condition.
    state.withUndo = !keepsRedo_;
    state.canUndo = CanUndo();
    state.readOnly = access_.IsReadOnly();
    state.password = access_.IsSecret();
    state.hasSelection = access_.SelectionLength() > 0;
    state.hasText = !text.isEmpty();
    state.allSelected = access_.SelectionLength() == text.size();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    state.clipboardHasText = data != nullptr && data->hasText();
    state.speechAvailable = SpeechOutput::Available();
    const QString word = text.mid(access_.SelectionStart(), access_.SelectionLength()).trimmed();
    // The password test comes before CountWords, so a password's text does not reach the spell
    // checker. A selection of several words, or of none, brings no spelling entries.
    if (spellTag_ != 0 && !state.password && SpellChecker::CountWords(word) == 1) {
        SpellChecker& checker = SpellChecker::Shared();
        state.misspelt = !checker.IsWordCorrect(word, spellTag_);
        if (state.misspelt) {
            state.guesses = checker.Guesses(word);
        }
    }
    std::unique_ptr<MenuItem> root = EditContextMenu::Build(state);
    MenuItem* chosen = EditContextMenu::ChooseItem(*root);
    if (chosen == nullptr) {
        return;
    }
    using namespace SpellCheckEditFieldStrings;
    const QString entry = chosen->Text();
    // Guesses are recognised by tag and tested first, because their text can be any word: the
    // guess "Copy" must replace the selection, not run the Copy command.
    if (state.misspelt && EditContextMenu::EntryTag(chosen) == EditContextMenu::GuessTag()) {
        access_.ReplaceSelection(entry);
    } else if (state.misspelt && entry == kIgnoreSpelling()) {
        SpellChecker::Shared().IgnoreWord(word, spellTag_);
        access_.SpellingChanged();
    } else if (state.misspelt && entry == kLearnSpelling()) {
        SpellChecker::Shared().Learn(word);
        access_.SpellingChanged();
    } else {
        RunContextEntry(entry);
    }
}

// Finds the action by the entry's text, ignoring letter case; an unknown text does nothing. The
// conditions are tested again here because this can be called without the menu having been built.
void UndoTextCore::RunContextEntry(const QString& entry) {
    using namespace EditContextMenuStrings;
    const bool readOnly = access_.IsReadOnly();
    const bool secret = access_.IsSecret();
    const QString selection = access_.CurrentText().mid(access_.SelectionStart(), access_.SelectionLength());
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto is = [&](const QString& text) { return entry.compare(text, Qt::CaseInsensitive) == 0; };
    if (is(kUndo())) {
        if (!keepsRedo_) {
            UndoAction();
        }
    } else if (is(kCut())) {
        // A password's text stays off the clipboard, and an empty selection leaves the clipboard's
        // present content alone.
        if (!readOnly && !secret && !selection.isEmpty()) {
            clipboard->setText(selection);
            access_.ReplaceSelection(QString());
        }
    } else if (is(kCopy())) {
        if (!secret && !selection.isEmpty()) {
            clipboard->setText(selection);
        }
    } else if (is(kPaste())) {
        if (!readOnly) {
            access_.ReplaceSelection(clipboard->text());
        }
    } else if (is(kDelete())) {
        if (!readOnly) {
            access_.ReplaceSelection(QString());
        }
    } else if (is(kSelectAll())) {
        SelectAll();
    } else if (is(kStartSpeaking())) {
        if (SpeechOutput::Available()) {
            SpeakText();
        }
    } else if (is(kStopSpeaking())) {
        SpeechOutput::Speak(QStringLiteral(" "), true);
    }
}
