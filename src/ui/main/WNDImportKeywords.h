#pragma once
// The keyword-import panel: a dark floating panel listing the keywords of a
// keyword list file, each with a tick box (ticked, unticked or mixed; only
// ticked rows are imported). "Import" hands the ticked keywords
// to the main window, which stores them for the website selected at that
// moment; the panel stays open when no website is selected. Its rows are rows
// of the list's model, a compact store of the file's keywords with a tick
// value each, so a file of a million keywords costs little more than its text.

#include "widgets/platform/WNDOSXFloatingWindow.h"

#include "db/KeywordImport.h"
#include "db/KeywordStore.h"

#include <QPointer>
#include <memory>
#include <vector>

class FWPushbutton;
class MixedStateListbox;
class QLabel;
class QToolButton;
class cScroller;
class WNDMain;

class WNDImportKeywords : public WNDOSXFloatingWindow {
    Q_OBJECT
public:
    WNDImportKeywords();
    // The open panel, or a new one.
    static WNDImportKeywords* Get();
    static bool Exists();

    // Reads the file's keywords into the list (ticked) and shows the panel. A
    // large file is read a part at a time with a progress window and Cancel
    // (the list is then left as it was).
    void LoadFile(const QString& path, WNDMain* owner);
    // The keywords whose box is ticked, in list order.
    QStringList TickedKeywords() const;
    // The same as indexes into Keywords().
    std::vector<quint32> TickedIndexes() const;
    std::shared_ptr<const KeywordStore> Keywords() const;
    // Imports the ticked keywords; closes the panel when they were taken.
    void FWPushbutton1_Action();

    MixedStateListbox* ListBox1 = nullptr;
    cScroller* cScroller1 = nullptr;
    QToolButton* CNVCloseWindow = nullptr;
    FWPushbutton* FWPushbutton1 = nullptr;
    QLabel* StaticText1 = nullptr;

protected:
    void Open() override;
    void CloseWindow() override;

private:
    class Rows;
    // Tells how many lines of the list read were left out or changed, and why.
    void ShowCorrections(const KeywordImport::Corrections& corrections);
    QPointer<WNDMain> myWindow;
    std::shared_ptr<Rows> rows_;
};
