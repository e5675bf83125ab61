#pragma once
// A website deleted or added in the main window as the user does it, a check
// removed in its History panel, old results removed with Optimize Database,
// for the tests of the windows beside it. The fixture answers the delete's
// question with OK.

#include "TestSupport.h"

#include "ui/main/WNDMain.h"
#include "ui/windows/DRWHistory.h"
#include "ui/windows/WNDOptimizeDatabase.h"
#include "widgets/base/ListBox.h"
#include "widgets/controls/FWListbox.h"
#include "widgets/lists/cLSTKeywords.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace qvtest {

// Selects the website in the main window; whether it is listed.
inline bool SelectInMainWindow(qint64 urlId) {
    WNDMain* w = WNDMain::Get();
    if (w->LSTWebSites->ListCount() == 0) {
        w->LSTWebSites->LoadURLSFromDB();
    }
    const int row = w->LSTWebSites->GetWebsiteRowByID(urlId);
    if (row < 0) {
        return false;
    }
    w->LSTWebSites->SetListIndex(row);
    return true;
}

// Selects the website in the main window and deletes it (Delete, confirmed);
// whether its row went.
inline bool DeleteInMainWindow(qint64 urlId) {
    WNDMain* w = WNDMain::Get();
    if (!SelectInMainWindow(urlId)) {
        return false;
    }
    w->DeleteWebSite();
    Pump(5);
    return w->LSTWebSites->GetWebsiteRowByID(urlId) < 0;
}

// Selects the website in the main window, then its keyword in the keywords
// list, and deletes it (Delete, confirmed); whether its row went.
inline bool DeleteKeywordInMainWindow(qint64 urlId, qint64 keywordId) {
    WNDMain* w = WNDMain::Get();
    if (!SelectInMainWindow(urlId)) {
        return false;
    }
    auto rowOf = [w, keywordId] {
        for (int at = 0; at < w->LSTKeyWORDS->ListCount(); ++at) {
            if (w->LSTKeyWORDS->GetKeywordID(at) == keywordId) {
                return at;
            }
        }
        return -1;
    };
    // The keywords are listed in turns.
    if (!WaitUntil([&] { return rowOf() >= 0; })) {
        return false;
    }
    const int target = rowOf();
    for (int at = 0; at < w->LSTKeyWORDS->ListCount(); ++at) {
        w->LSTKeyWORDS->SetSelected(at, at == target);
    }
    w->DeleteKeyWord();
    Pump(5);
    return rowOf() < 0;
}

// New Website in the main window with the address typed; the new row's id
// (-1 when none was stored).
inline qint64 AddInMainWindow(const QString& url) {
    WNDMain* w = WNDMain::Get();
    w->AddNewWebsite();
    ListBoxEditField* field = w->LSTWebSites->ActiveCell();
    if (!field) {
        return -1;
    }
    field->SetText(url);
    w->LSTWebSites->EndEditing(true);
    Pump(5);
    const int row = w->LSTWebSites->LastIndex();
    return row >= 0 && w->LSTWebSites->Cell(row, 0) == url ? w->LSTWebSites->GetIDForRow(row) : -1;
}

// The check moments the History panel lists, newest first.
inline QStringList HistoryMoments() {
    DRWHistory* history = DRWHistory::Get();
    QStringList tags;
    for (int row = 0; row < history->LSTHistory->ListCount(); ++row) {
        tags << history->LSTHistory->CellTag(row, 0).toString();
    }
    return tags;
}

// Removes the check of the moment in the History panel (Remove, confirmed);
// whether the panel listed it.
inline bool RemoveInHistory(const QString& moment) {
    DRWHistory* history = DRWHistory::Get();
    for (int row = 0; row < history->LSTHistory->ListCount(); ++row) {
        if (history->LSTHistory->CellTag(row, 0).toString() == moment) {
            history->LSTHistory->SetListIndex(row);
            history->FWPRemove_Action();
            Pump(5);
            return true;
        }
    }
    return false;
}

// File > Optimize Database with the website chosen in its menu and the count
// of results to keep typed, then OK; whether the window ran its work and
// closed (the menu command returns once it has).
inline bool OptimizeInWindow(const QString& website, const QString& keep) {
    bool ran = false;
    QTimer::singleShot(0, WNDMain::Get(), [&] {
        if (!WaitUntil([] { return WNDOptimizeDatabase::Exists(); })) {
            return;
        }
        WNDOptimizeDatabase* d = WNDOptimizeDatabase::Get();
        if (!WaitUntil([d] { return d->isVisible(); })) {
            return;
        }
        d->PopupMenu1->setCurrentIndex(d->PopupMenu1->findText(website));
        d->EditField1->setText(keep);
        d->PushButton1->click(); // returns once the work is done
        ran = true;
    });
    const bool handled = WNDMain::Get()->HandleMenuCommand(QStringLiteral("FileOptimizeDatabase"));
    return handled && ran && !WNDOptimizeDatabase::Exists();
}

} // namespace qvtest
