#include "ui/main/WNDImportKeywords.h"

#include "common/FileCommands.h"
#include "common/MGlobals.h"
#include "common/Resources.h"
#include "prefs/Preferences.h"
#include "ui/controls/FWPushbutton.h"
#include "ui/controls/MixedStateListbox.h"
#include "ui/controls/cScroller.h"
#include "ui/main/KeywordImport.h"
#include "ui/main/WNDMain.h"

#include <QFile>
#include <QLabel>
#include <QToolButton>

namespace {
QPointer<WNDImportKeywords>& Single() {
    static QPointer<WNDImportKeywords> panel;
    return panel;
}
} // namespace

WNDImportKeywords* WNDImportKeywords::Get() {
    QPointer<WNDImportKeywords>& p = Single();
    if (!p || p->IsClosing()) {
        p = new WNDImportKeywords();
        p->ShowWindow();
    }
    return p.data();
}

bool WNDImportKeywords::Exists() {
    return Single() && !Single()->IsClosing();
}

WNDImportKeywords::WNDImportKeywords() {
    SetTitle(QStringLiteral("Import Keywords"));
    Frame = FrameFloating;
    SetSize(357, 300);
    MinWidth = MaxWidth = 357;
    MinHeight = MaxHeight = 300;

    ListBox1 = new MixedStateListbox(Content());
    ListBox1->SetColumnCount(1);
    ListBox1->SetDefaultRowHeight(24);
    ListBox1->SetTextFont(QStringLiteral("System"));
    ListBox1->SetScrollBarVertical(false);
    Place(ListBox1, -1, 20, 339, 233, LockLeft | LockTop | LockRight | LockBottom);

    // Stands at the list's right edge in place of a scroll bar.
    cScroller1 = new cScroller(Content());
    cScroller1->WidgetHeight = 40;
    Place(cScroller1, 337, 20, 21, 233, LockTop | LockRight | LockBottom);

    CNVCloseWindow = new QToolButton(Content());
    CNVCloseWindow->setAutoRaise(true);
    if (PicturePtr close = Resources::GetPNGPicture(QStringLiteral("close.png"))) {
        CNVCloseWindow->setIcon(QIcon(QPixmap::fromImage(close->Image())));
    }
    Place(CNVCloseWindow, 4, 4, 16, 16, LockLeft | LockTop);
    connect(CNVCloseWindow, &QToolButton::clicked, this, [this] { CloseWindowNow(); });

    FWPushbutton1 = new FWPushbutton(Content());
    FWPushbutton1->SetCaption(QStringLiteral("Import"));
    Place(FWPushbutton1, 256, 265, 80, 22, LockRight | LockBottom);
    FWPushbutton1->OnAction = [this] { FWPushbutton1_Action(); };

    StaticText1 = new QLabel(QStringLiteral("Importing keywords"), Content());
    StaticText1->setTextFormat(Qt::PlainText);
    Place(StaticText1, 19, 265, 225, 20, LockLeft | LockBottom);

    AddMenuHandler(QStringLiteral("FileClose"), [this] { return FileClose_Action(); });
    ListBox1->AddMenuHandler(QStringLiteral("EditSelectAll"), [this] {
        for (int row = 0; row < ListBox1->ListCount(); ++row) {
            ListBox1->SetSelected(row, true);
        }
        return true;
    });
}

void WNDImportKeywords::Open() {
    const int left = Preferences::IntegerValue(QStringLiteral("Keywords_left"), -10000);
    if (left != -10000) {
        SetPosition(left, Preferences::IntegerValue(QStringLiteral("Keywords_top"), 0));
    }
}

void WNDImportKeywords::CloseWindow() {
    Preferences::SetIntegerValue(QStringLiteral("Keywords_left"), Left());
    Preferences::SetIntegerValue(QStringLiteral("Keywords_top"), Top());
}

void WNDImportKeywords::LoadFile(const QString& path, WNDMain* owner) {
    myWindow = owner;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            MGlobals::ShowNotice(tr("The keyword list could not be read.\r\r%1").arg(file.errorString()), this);
        } else {
            int invalidLines = 0;
            const QStringList keywords = KeywordImport::SplitFileText(KeywordImport::DecodeText(bytes, &invalidLines));
            for (const QString& keyword : keywords) {
                ListBox1->AddRow(keyword);
                ListBox1->SetCheckboxValue(ListBox1->LastIndex(), 0, 1);
            }
            StaticText1->setText(QStringLiteral("Importing %1 keyword(s)").arg(keywords.size()));
            cScroller1->BindListbox(ListBox1);
            if (invalidLines > 0) {
                MGlobals::ShowNotice(tr("%n line(s) of the keyword list held bytes that are not UTF-8 text.\r\rEach "
                                        "such byte shows as \u201C\uFFFD\u201D; correct those keywords before "
                                        "importing them.",
                                        nullptr, invalidLines),
                                     this);
            }
        }
    } else {
        MGlobals::ShowNotice(tr("The keyword list could not be opened.\r\r%1").arg(file.errorString()), this);
    }
    ShowWindow();
    raise();
}

QStringList WNDImportKeywords::TickedKeywords() const {
    QStringList keywords;
    for (int row = 0; row < ListBox1->ListCount(); ++row) {
        if (ListBox1->CheckboxValue(row, 0) == 1) {
            keywords << ListBox1->Cell(row, 0);
        }
    }
    return keywords;
}

void WNDImportKeywords::FWPushbutton1_Action() {
    if (!myWindow) {
        CloseWindowNow();
        return;
    }
    if (myWindow->LoadKeywords(TickedKeywords(), -1)) {
        CloseWindowNow();
    }
}
