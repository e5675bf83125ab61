#pragma once
// The list of the dark floating panels: light text with a black shadow on a
// near-black background, a blue gradient behind selected rows, a thin line
// under every row (also the empty positions below the last row), and an edit
// field in the same dark colours. Backspace removes the single selected row.
//
// The window (or a subclass, through the FW... virtuals) gets the painting
// events after the list has painted: CellBackgroundPaint over the dark
// background (its answer changes nothing: the dark background stays the cell's
// background), CellTextPaint before the text (true: the window drew it). Keys
// and the edit field's focus are the list's own and do not reach the window.

#include "widgets/lists/MegaListbox.h"

class FWListbox : public MegaListbox {
    Q_OBJECT
public:
    explicit FWListbox(QWidget* parent = nullptr);
    ~FWListbox() override;

    static constexpr quint32 kBackground = 0x2B2B2B;
    static constexpr quint32 kRowLine = 0x535353;
    static constexpr quint32 kSelectionStart = 0x1A527F;
    static constexpr quint32 kSelectionEnd = 0x194673;
    static constexpr quint32 kSelectionLine = 0x1C6DBA;
    static constexpr quint32 kEditBackground = 0x2B2B2B;
    static constexpr quint32 kEditText = 0xEFEFEF;

protected:
    bool CellBackgroundPaint(Graphics& g, int row, int column) override;
    bool CellTextPaint(Graphics& g, int row, int column, int x, int y) override;
    bool KeyDown(const QString& key) override;
    void CellGotFocus(int row, int column) override;

    // The list's own painting events, raised to the window by default.
    virtual bool FWCellBackgroundPaint(Graphics& g, int row, int column);
    virtual bool FWCellTextPaint(Graphics& g, int row, int column, int x, int y);
};
