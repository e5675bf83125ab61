/*
 * Joins a plain text area to the shared spell checker, the spelling panel and the menu commands.
 * The first show opens a spell document and raises Open; focus makes the area the panel's target;
 * the deferred deletion of the area or its window raises Close and gives the document back.
 * Spelling commands from the menus and the context menu work on the current selection, so most
 * steps read it or move it. Line numbers count wrapped lines in the same way in the three methods
 * that use them, so their results can be passed to one another.
 */
#include "widgets/controls/SpellCheckEditField.h"

#include "common/Launcher.h"
#include "runtime/SpellChecker.h"
#include "widgets/controls/CocoaSpellChecker.h"
#include "widgets/controls/SpellingPanel.h"
#include "widgets/platform/WindowSupport.h"
#include "widgets/shell/ShellMenuItems.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>

namespace {

using WindowSupport::Guarded;

// Marks context menu entries whose text is a replacement word rather than a command.
const QString kGuessTag = QStringLiteral("guess");

} // namespace

SpellCheckEditField::SpellCheckEditField(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    connect(this, &QTextEdit::textChanged, this, [this] { Guarded([this] { OnTextChanged(); }); });
}

SpellCheckEditField::~SpellCheckEditField() {
    // An area destroyed without its window closing first: its siblings may be
    // gone already, so no event is raised; the spell document still closes.
    if (!closed_) {
        closed_ = true;
        CocoaSpellChecker::ClearTarget(this);
        if (spellDocTag_ != 0) {
            SpellChecker::Shared().CloseDocument(spellDocTag_);
        }
    }
}

// Percent-encoding keeps characters with a meaning in a query from splitting it: "a b&c" becomes
// "a%20b%26c".
QString SpellCheckEditField::GoogleSearchURL(const QString& text) {
    return QStringLiteral("https://www.google.com/search?q=") + QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// ---- Text and selection --------------------------------------------------------

QString SpellCheckEditField::Text() const {
    return toPlainText();
}

void SpellCheckEditField::SetText(const QString& text) {
    setPlainText(text);
}

void SpellCheckEditField::SetTextNoTextChange(const QString& text) {
    // Qt emits textChanged while the text is being set, so the flag has to be up during the call.
    // The guard lowers it on every way out, an exception included.
    PreventTextChange = true;
    const auto reset = qScopeGuard([this] { PreventTextChange = false; });
    SetText(text);
}

int SpellCheckEditField::SelStart() const {
    return textCursor().selectionStart();
}

// This collapses the selection to a caret, so to select a range call SetSelStart first and
// SetSelLength after it. Positions are held within the text: 9 in a text of 5 characters becomes
// 5.
void SpellCheckEditField::SetSelStart(int position) {
    QTextCursor c = textCursor();
    c.setPosition(qBound(0, position, static_cast<int>(Text().size())));
    setTextCursor(c);
}

int SpellCheckEditField::SelLength() const {
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void SpellCheckEditField::SetSelLength(int length) {
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    // The start stays the anchor and the end is held between the start and the end of the text.
    // With the start at 3 in a text of 8 characters, a length of 10 selects 5, and a negative
    // length selects nothing.
    c.setPosition(qBound(start, start + length, static_cast<int>(Text().size())), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString SpellCheckEditField::SelText() const {
    const QTextCursor c = textCursor();
    // Cut from Text() because QTextCursor::selectedText gives paragraph breaks as U+2029, while
    // the plain text has newlines. Both have one character per break, so the cursor's positions
    // fit.
    return Text().mid(c.selectionStart(), c.selectionEnd() - c.selectionStart());
}

void SpellCheckEditField::SetSelText(const QString& text) {
    QTextCursor c = textCursor();
    // insertText removes the selection first, so an empty text simply deletes it; Cut relies on
    // this. The caret ends up behind the inserted text.
    c.insertText(text);
    setTextCursor(c);
}

// Adds up the wrapped lines of the blocks before the position, then the line within its own block.
// If the first three blocks wrap to 2, 1 and 3 lines, a position on the second line of the third
// gives 2 + 1 + 1 = 4, counted from 0.
int SpellCheckEditField::LineNumAtCharPos(int position) const {
    QTextDocument* doc = document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const QTextBlock target = doc->findBlock(qBound(0, position, qMax(0, doc->characterCount() - 1)));
    int line = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        layout->blockBoundingRect(b); // lays the block out
        const int count = b.layout() ? b.layout()->lineCount() : 0;
        if (b == target) {
            if (count > 0) {
                line += b.layout()->lineForTextPosition(position - b.position()).lineNumber();
            }
            break;
        }
        // A block without laid-out lines still counts as one. SetScrollPosition and ScrollPosition
        // count the same way, and the three must stay in step.
        line += qMax(1, count);
    }
    return line;
}

void SpellCheckEditField::SetScrollPosition(int line) {
    QTextDocument* doc = document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    int first = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QRectF rect = layout->blockBoundingRect(b);
        const int count = qMax(1, b.layout() ? b.layout()->lineCount() : 0);
        // first is the number of this block's first line. The last block also takes any line
        // beyond the end, and the bound below then picks its last line; a negative line lands on
        // the first.
        if (line < first + count || !b.next().isValid()) {
            double y = rect.top();
            if (b.layout() && b.layout()->lineCount() > 0) {
                y += b.layout()->lineAt(qBound(0, line - first, b.layout()->lineCount() - 1)).y();
            }
            // The scroll bar limits the value to its own range, so a line near the end of the text
            // may not reach the top of the view.
            verticalScrollBar()->setValue(static_cast<int>(y));
            return;
        }
        first += count;
    }
}

int SpellCheckEditField::ScrollPosition() const {
    // The first line whose bottom lies below the top of the view.
    QTextDocument* doc = document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const double top = verticalScrollBar()->value();
    int line = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QRectF rect = layout->blockBoundingRect(b);
        const int count = b.layout() ? b.layout()->lineCount() : 0;
        for (int i = 0; i < count; ++i) {
            const QTextLine l = b.layout()->lineAt(i);
            // The half pixel allows for fractional line heights: with the bar at 33, a line ending
            // at 33.4 counts as scrolled away.
            if (rect.top() + l.y() + l.height() > top + 0.5) {
                return line + i;
            }
        }
        line += qMax(1, count);
    }
    // With the view below every line, the answer is the last line.
    return qMax(0, line - 1);
}

// ---- Spelling ------------------------------------------------------------------

int SpellCheckEditField::DocTag() {
    // The document is opened on first need. Once the area is closed no new one is opened, since
    // nothing would be left to close it; callers then get 0.
    if (spellDocTag_ == 0 && !closed_) {
        spellDocTag_ = SpellChecker::Shared().OpenDocument();
    }
    return spellDocTag_;
}

void SpellCheckEditField::FindNextMisspelling() {
    const SpellChecker::Range r =
        SpellChecker::Shared().CheckSpelling(Text(), SelStart() + SelLength(), true, DocTag());
    if (r.length <= 0) {
        return;
    }
    QTextCursor c = textCursor();
    c.setPosition(r.start);
    c.setPosition(r.start + r.length, QTextCursor::KeepAnchor);
    setTextCursor(c);
    // Scrolling comes last because setTextCursor may itself scroll to bring the caret into view.
    SetScrollPosition(LineNumAtCharPos(r.start));
}

void SpellCheckEditField::ShowPanel() {
    SpellingPanel::Shared()->OrderFront();
}

void SpellCheckEditField::UpdatePanel(const QString& word) {
    SpellingPanel::Shared()->UpdateWithMisspelledWord(word);
}

void SpellCheckEditField::Ignore(const QString& word) {
    // The tag ties the ignored word to this area's document. Learn passes no tag, because a
    // learned word isn't bound to one area.
    SpellChecker::Shared().IgnoreWord(word.trimmed(), DocTag());
}

void SpellCheckEditField::Learn(const QString& word) {
    SpellChecker::Shared().Learn(word.trimmed());
}

QStringList SpellCheckEditField::IgnoreList() {
    return SpellChecker::Shared().IgnoredWords(DocTag());
}

QStringList SpellCheckEditField::guessesForWord(const QString& word) {
    return SpellChecker::Shared().Guesses(word.trimmed());
}

bool SpellCheckEditField::isSpeltCorrectly(const QString& word) {
    // The text passes only if no misspelling is found anywhere in it. Passing the tag makes words
    // ignored in this area count as correct.
    return SpellChecker::Shared().CheckSpelling(word, 0, true, DocTag()).length < 1;
}

int SpellCheckEditField::CountWordsInString(const QString& text) {
    return SpellChecker::CountWords(text);
}

// ---- Context menu --------------------------------------------------------------

QList<SpellCheckEditField::MenuEntry> SpellCheckEditField::ContextMenuEntries() {
    using namespace SpellCheckEditFieldStrings;
    const QString selection = SelText();
    const bool hasSelection = SelLength() > 0;
    QList<MenuEntry> entries;
    auto separator = [&entries] { entries.append({QStringLiteral("-"), {}, true, {}}); };
    // The spelling part appears only for a selection of exactly one misspelt word; a phrase or an
    // empty selection goes straight to the entries below.
    if (CountWordsInString(selection) == 1 && !isSpeltCorrectly(selection)) {
        const QStringList guesses = guessesForWord(selection);
        for (const QString& g : guesses) {
            entries.append({g, kGuessTag, true, {}});
        }
        if (guesses.isEmpty()) {
            // A disabled entry takes the place of the guesses, so the user sees that the word was
            // looked up.
            entries.append({kNoGuessesFound(), {}, false, {}});
        }
        separator();
        entries.append({kIgnoreSpelling(), {}, true, {}});
        entries.append({kLearnSpelling(), {}, true, {}});
        separator();
    }
    if (hasSelection) {
        entries.append({kSearchInGoogle(), {}, true, {}});
        separator();
    }
    entries.append({kCut(), {}, hasSelection, {}});
    entries.append({kCopy(), {}, hasSelection, {}});
    entries.append({kPaste(), {}, true, {}});
    separator();
    // The Spelling submenu holds the Edit menu's Spelling items and runs their
    // commands on this area.
    MenuEntry spelling{kSpelling(), {}, true, {}};
    SpellingMenuItem items;
    for (int i = 0; i < items.Count(); ++i) {
        // The item's name goes into the tag, which ChooseContextMenuEntry passes to
        // HandleMenuCommand.
        spelling.children.append({items.Item(i)->Text(), items.Item(i)->Name(), true, {}});
    }
    entries.append(spelling);
    return entries;
}

void SpellCheckEditField::ChooseContextMenuEntry(const MenuEntry& entry) {
    using namespace SpellCheckEditFieldStrings;
    // Guesses are tested before any label, because a guess may read like a command: "Copy" offered
    // for "Copi" must replace the word, not copy it.
    if (entry.tag == kGuessTag) {
        SetSelText(entry.text);
        return;
    }
    if (!entry.tag.isEmpty()) {
        HandleMenuCommand(entry.tag);
        return;
    }
    const QString selection = SelText();
    // Untagged entries are recognised by their localized label, taken from the same functions that
    // built the menu. Labels must therefore differ from one another, and one that matches nothing
    // here, such as the line for no guesses, does nothing.
    auto is = [&entry](const QString& text) { return entry.text.compare(text, Qt::CaseInsensitive) == 0; };
    if (is(kIgnoreSpelling())) {
        Ignore(selection);
    } else if (is(kLearnSpelling())) {
        Learn(selection);
    } else if (is(kCopy())) {
        copy();
    } else if (is(kCut())) {
        // Copy first: the next step deletes the selection.
        copy();
        SetSelText(QString());
    } else if (is(kPaste())) {
        paste();
    } else if (is(kSearchInGoogle())) {
        Launcher::OpenURL(GoogleSearchURL(selection));
    }
}

void SpellCheckEditField::ShowCMM() {
    ShowCMMAt(QCursor::pos());
}

void SpellCheckEditField::ShowCMMAt(const QPoint& globalPos) {
    // Only one context menu stays up at a time. The menus delete themselves on closing, and menu_
    // is a QPointer, so it turns null instead of dangling.
    if (menu_) {
        menu_->close();
    }
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose, true);
    // A std::function, because the lambda has to call itself for submenus. It captures by
    // reference, which holds because it is used only before this method returns.
    std::function<void(QMenu*, const QList<MenuEntry>&)> fill = [&](QMenu* into, const QList<MenuEntry>& entries) {
        for (const MenuEntry& entry : entries) {
            if (entry.IsSeparator()) {
                into->addSeparator();
            } else if (!entry.children.isEmpty()) {
                fill(into->addMenu(entry.text), entry.children);
            } else {
                QAction* action = into->addAction(entry.text);
                action->setEnabled(entry.enabled);
                connect(action, &QAction::triggered, this,
                        [this, entry] { Guarded([this, &entry] { ChooseContextMenuEntry(entry); }); });
            }
        }
    };
    fill(menu, ContextMenuEntries());
    menu_ = menu;
    menu->popup(globalPos);
}

// ---- Events --------------------------------------------------------------------

void SpellCheckEditField::RaiseOpen() {
    if (opened_) {
        return;
    }
    // Set before Open runs, so a handler that leads back here doesn't raise it again. The spell
    // document is taken first, so the handler can already check spelling.
    opened_ = true;
    DocTag();
    Open();
}

void SpellCheckEditField::RaiseClose() {
    if (closed_) {
        return;
    }
    // Close runs while closed_ is still false, so its handler can still use the spell document;
    // DocTag would open none afterwards. The document is released only after that.
    Close();
    closed_ = true;
    CocoaSpellChecker::ClearTarget(this);
    if (spellDocTag_ != 0) {
        SpellChecker::Shared().CloseDocument(spellDocTag_);
        spellDocTag_ = 0;
    }
}

void SpellCheckEditField::Open() {
    if (OnOpen) {
        OnOpen();
    }
}

void SpellCheckEditField::Close() {
    if (OnClose) {
        OnClose();
    }
}

void SpellCheckEditField::GotFocus() {
    if (OnGotFocus) {
        OnGotFocus();
    }
}

bool SpellCheckEditField::MouseDown(int x, int y) {
    // Without a handler the answer is false and the click goes on to the text.
    return OnMouseDown && OnMouseDown(x, y);
}

void SpellCheckEditField::UpdateTextCount(int characters, int words) {
    if (OnUpdateTextCount) {
        OnUpdateTextCount(characters, words);
    }
}

void SpellCheckEditField::TextChange() {
    if (OnTextChange) {
        OnTextChange();
    }
}

void SpellCheckEditField::OnTextChanged() {
    // Counting walks the whole text on each change, so it is done only when someone takes the
    // result. PreventTextChange holds back only the event below, not the counts.
    if (HandlesUpdateTextCount()) {
        const QString text = Text();
        UpdateTextCount(static_cast<int>(text.size()), CountWordsInString(text));
    }
    if (!PreventTextChange) {
        TextChange();
    }
}

void SpellCheckEditField::WatchWindow() {
    QWidget* w = window();
    // An area that is its own window needs no filter, since event() sees its deletion. When the
    // area has moved to another window, the filter moves with it.
    if (w == watchedWindow_ || w == this) {
        return;
    }
    if (watchedWindow_) {
        watchedWindow_->removeEventFilter(this);
    }
    watchedWindow_ = w;
    w->installEventFilter(this);
}

bool SpellCheckEditField::event(QEvent* e) {
    if (e->type() == QEvent::DeferredDelete) {
        // Raised before the base class handles the event, because that deletes the object; here
        // virtual calls still reach a subclass's Close.
        Guarded([this] { RaiseClose(); });
    }
    return QTextEdit::event(e);
}

bool SpellCheckEditField::eventFilter(QObject* watched, QEvent* e) {
    // A window that closes is deleted later: the area closes with it while the
    // whole object still exists.
    if (watched == watchedWindow_ && e->type() == QEvent::DeferredDelete) {
        Guarded([this] { RaiseClose(); });
    }
    return QTextEdit::eventFilter(watched, e);
}

void SpellCheckEditField::showEvent(QShowEvent* e) {
    QTextEdit::showEvent(e);
    // Repeated at each show, because the area may have a new parent by then. RaiseOpen does its
    // work only the first time.
    WatchWindow();
    Guarded([this] { RaiseOpen(); });
}

void SpellCheckEditField::focusInEvent(QFocusEvent* e) {
    QTextEdit::focusInEvent(e);
    // Losing the focus doesn't clear the target here, so the area can stay the target while the
    // user works in the panel. Closing or destroying the area clears it.
    CocoaSpellChecker::SetTarget(this);
    Guarded([this] { GotFocus(); });
}

void SpellCheckEditField::mousePressEvent(QMouseEvent* e) {
    // Right presses reach neither MouseDown nor the text, so the selection from which the menu is
    // built stays as it was.
    if (e->button() == Qt::RightButton) {
        // The context menu event that follows shows the menu.
        e->accept();
        return;
    }
    const QPoint at = e->position().toPoint();
    // Starts as false, so a guarded call that ends early leaves the click to the text.
    bool handled = false;
    Guarded([&] { handled = MouseDown(at.x(), at.y()); });
    if (handled) {
        e->accept();
        return;
    }
    QTextEdit::mousePressEvent(e);
}

void SpellCheckEditField::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
    Guarded([this, e] { ShowCMMAt(e->globalPos()); });
}

// ---- Menu commands ---------------------------------------------------------------

bool SpellCheckEditField::HasMenuHandler(const QString& name) const {
    // These names must match the ones HandleMenuCommand accepts.
    return name == QLatin1String("EditSpelling") || name == QLatin1String("SpellingCheckSpelling") ||
           name == QLatin1String("SpellingSpelling");
}

bool SpellCheckEditField::HandleMenuCommand(const QString& name) {
    // Answered as handled although there is nothing to do.
    if (name == QLatin1String("EditSpelling")) {
        return true;
    }
    if (name == QLatin1String("SpellingCheckSpelling")) {
        FindNextMisspelling();
        return true;
    }
    if (name == QLatin1String("SpellingSpelling")) {
        // The search comes first so that the panel gets the word just selected. When nothing is
        // found, the selection is unchanged and the panel gets that instead, which may be empty.
        FindNextMisspelling();
        UpdatePanel(SelText());
        ShowPanel();
        return true;
    }
    return false;
}
