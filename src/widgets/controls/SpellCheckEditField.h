#pragma once
// A text area whose text the spell checker examines. Each area keeps a spell
// document of its own, so a word ignored in one area stays misspelt in the
// others. It finds the next misspelt word (from the end of the selection,
// wrapping to the start), shows it in the spelling panel and answers the
// panel's buttons (CocoaSpellChecker); its context menu offers guesses, ignore
// and learn for a misspelt word, a web search for the selection and the editing
// commands; it answers the Spelling menu commands while it has the focus; it
// reports its character and word counts to its owner.
//
// Events, each a virtual member whose default body calls the owner's handler:
// Open (once, before the area first shows), Close (when its window closes, or
// RaiseClose; an area deleted on its own closes its spell document silently),
// GotFocus, MouseDown (x, y; answer true to keep the click
// from the text), UpdateTextCount (characters, words) and TextChange. Words are
// counted only when UpdateTextCount is handled (HandlesUpdateTextCount).
//
// Positions (SelStart, LineNumAtCharPos...) count QString positions from 0.

#include "runtime/Localization.h"
#include "widgets/base/Application.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTextEdit>
#include <functional>

namespace SpellCheckEditFieldStrings {
//: Item of a spell-checked field's context menu.
QV_LOCALIZED(kCopy, "SpellCheckEditField", "Copy")
//: Item of a spell-checked field's context menu.
QV_LOCALIZED(kCut, "SpellCheckEditField", "Cut")
//: Item of a spell-checked field's context menu.
QV_LOCALIZED(kPaste, "SpellCheckEditField", "Paste")
//: Submenu of a spell-checked field's context menu.
QV_LOCALIZED(kSpelling, "SpellCheckEditField", "Spelling")
QV_LOCALIZED(kIgnoreSpelling, "SpellCheckEditField", "Ignore Spelling")
QV_LOCALIZED(kLearnSpelling, "SpellCheckEditField", "Learn Spelling")
QV_LOCALIZED(kNoGuessesFound, "SpellCheckEditField", "No Guesses Found")
QV_LOCALIZED(kSearchInGoogle, "SpellCheckEditField", "Search in Google")
} // namespace SpellCheckEditFieldStrings

class SpellCheckEditField : public QTextEdit, public MenuCommandTarget {
    Q_OBJECT
public:
    explicit SpellCheckEditField(QWidget* parent = nullptr);
    ~SpellCheckEditField() override;

    // One entry of the context menu: a separator has the text "-"; guesses
    // have the tag "guess"; the Spelling submenu's items carry the menu
    // command they run as their tag.
    struct MenuEntry {
        QString text;
        QString tag;
        bool enabled = true;
        QList<MenuEntry> children;
        bool IsSeparator() const { return text == QLatin1String("-"); }
    };
    // The web search address for a text (the text percent-encoded).
    static QString GoogleSearchURL(const QString& text);

    // Owner handlers.
    std::function<void()> OnOpen;
    std::function<void()> OnClose;
    std::function<void()> OnGotFocus;
    std::function<bool(int x, int y)> OnMouseDown;
    std::function<void(int characters, int words)> OnUpdateTextCount;
    std::function<void()> OnTextChange;

    // While true, TextChange is not raised (UpdateTextCount still is).
    bool PreventTextChange = false;

    // Text and selection.
    QString Text() const;
    void SetText(const QString& text);
    // Sets the text without raising TextChange.
    void SetTextNoTextChange(const QString& text);
    int SelStart() const;
    void SetSelStart(int position);
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const;
    // Replaces the selection (the text before and after it stays).
    void SetSelText(const QString& text);
    // The first visible line and the line of a position (wrapped lines count).
    int ScrollPosition() const;
    void SetScrollPosition(int line);
    int LineNumAtCharPos(int position) const;

    // The area's spell document (taken when the area opens or is first checked;
    // 0 before that and after Close).
    int SpellDocTag() const { return spellDocTag_; }

    // Spelling.
    // Selects the next misspelt word after the selection, wrapping to the start,
    // and scrolls its line to the top; nothing found leaves everything as it was.
    virtual void FindNextMisspelling();
    virtual void ShowPanel();
    virtual void UpdatePanel(const QString& word);
    virtual void Ignore(const QString& word);
    // Adds the word to the personal dictionary.
    virtual void Learn(const QString& word);
    virtual QStringList IgnoreList();
    virtual QStringList guessesForWord(const QString& word);
    virtual bool isSpeltCorrectly(const QString& word);
    virtual int CountWordsInString(const QString& text);

    // The context menu for the current selection, and carrying out a choice.
    QList<MenuEntry> ContextMenuEntries();
    void ChooseContextMenuEntry(const MenuEntry& entry);
    // Pops the context menu up at the global point (the mouse by default).
    virtual void ShowCMM();
    void ShowCMMAt(const QPoint& globalPos);
    // The menu ShowCMM popped up last (while it lives).
    QMenu* ContextMenu() const { return menu_.data(); }

    // Raises Open now unless it was raised; raises Close (once).
    void RaiseOpen();
    void RaiseClose();

    // MenuCommandTarget: EditSpelling, SpellingCheckSpelling, SpellingSpelling.
    bool HandleMenuCommand(const QString& name) override;
    bool HasMenuHandler(const QString& name) const override;

protected:
    virtual void Open();
    virtual void Close();
    virtual void GotFocus();
    virtual bool MouseDown(int x, int y);
    virtual void UpdateTextCount(int characters, int words);
    virtual bool HandlesUpdateTextCount() const { return static_cast<bool>(OnUpdateTextCount); }
    virtual void TextChange();

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    int DocTag();
    void OnTextChanged();
    void WatchWindow();

    int spellDocTag_ = 0;
    bool opened_ = false;
    bool closed_ = false;
    QPointer<QWidget> watchedWindow_;
    QPointer<QMenu> menu_;
};
