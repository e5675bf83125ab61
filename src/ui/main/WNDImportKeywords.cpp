#include "ui/main/WNDImportKeywords.h"

#include "common/FileCommands.h"
#include "common/MGlobals.h"
#include "common/Resources.h"
#include "db/KeywordImport.h"
#include "prefs/Preferences.h"
#include "runtime/Localization.h"
#include "runtime/ReadingOrder.h"
#include "runtime/Thread.h"
#include "ui/main/ImportProgress.h"
#include "ui/main/MainStrings.h"
#include "ui/main/WNDMain.h"
#include "widgets/controls/FWPushbutton.h"
#include "widgets/controls/MixedStateListbox.h"
#include "widgets/controls/cScroller.h"

#include <QFileInfo>
#include <QLabel>
#include <QToolButton>
#include <optional>

// The file's keywords and each one's tick value (0, 1 or 2: the cell tag of
// column 0 that the list's boxes read and set).
class WNDImportKeywords::Rows : public ListBoxModel {
public:
    std::shared_ptr<KeywordStore> keywords = std::make_shared<KeywordStore>();
    std::vector<quint8> ticks;

    QString CellText(qsizetype row, int column) const override { return column == 0 ? keywords->At(row) : QString(); }
    QVariant CellTag(qsizetype row, int column) const override {
        return column == 0 ? QVariant(int(ticks[size_t(row)])) : QVariant();
    }
    bool SetCellTag(qsizetype row, int column, const QVariant& tag) override {
        bool ok = false;
        const int value = tag.toInt(&ok);
        if (column != 0 || !ok || value < 0 || value > 2) {
            return false;
        }
        ticks[size_t(row)] = quint8(value);
        return true;
    }
    std::optional<int> CompareCells(qsizetype a, qsizetype b, int column) const override {
        return column == 0 ? std::optional<int>(ReadingOrder::CompareUtf8(keywords->Utf8At(a), keywords->Utf8At(b)))
                           : std::nullopt;
    }
};

namespace {
QV_LOCALIZED(kImportingKeywords, "WNDImportKeywords", "Importing keywords")
//: Name a screen reader says for the import window's close box.
QV_LOCALIZED(kCloseImportName, "WNDImportKeywords", "Close")
//: Button of the keyword import window: imports the keywords.
QV_LOCALIZED(kImport, "WNDImportKeywords", "Import")
//: Label of the keyword import window; %n: how many keywords.
QV_LOCALIZED_COUNT(kImportingCount, "WNDImportKeywords", "Importing %n keyword(s)")

QV_LOCALIZED(kReadingTheKeywordList, "WNDImportKeywords", "Reading the keyword list")
//: Progress of the keyword import; %1: a percentage (the % after it is the sign).
QV_LOCALIZED(kReadingTheKeywordListPercent, "WNDImportKeywords", "Reading the keyword list: %1%")
//: Message, then its explanation after the blank line; %1: the system's reason.
QV_LOCALIZED(kListNotOpened, "WNDImportKeywords", "The keyword list could not be opened.\n\n%1")
//: Message, then its explanation after the blank line; %1: the system's reason.
QV_LOCALIZED(kListNotRead, "WNDImportKeywords", "The keyword list could not be read.\n\n%1")
QV_LOCALIZED(kListTooLarge, "WNDImportKeywords", "The keyword list is too large to be read (over 4 GB).")
//: Message after a keyword import; %n: how many keywords were added.
QV_LOCALIZED_COUNT(kKeywordsAdded, "WNDImportKeywords", "%n keyword(s) added to the website.")
//: Message after a keyword import; %n: how many keywords were added, %1: how many were there already.
QV_LOCALIZED_COUNT(kKeywordsAddedSomeKnown, "WNDImportKeywords",
                   "%n keyword(s) added to the website; %1 of the chosen keywords were there already.")
//: Message after reading a keyword list that had to be changed; the lines below it say how.
QV_LOCALIZED(kListCorrected, "WNDImportKeywords", "Some lines of the keyword list were not taken as they stand.")
//: Line of the message after reading a keyword list; %n: how many lines were left out.
QV_LOCALIZED_COUNT(kLinesRefusedNotUtf8, "WNDImportKeywords",
                   "%n line(s) held bytes that are not UTF-8 text and were left out: correct them in the file "
                   "and import it again.")
//: Line of the message after reading a keyword list; %n: how many lines were changed.
QV_LOCALIZED_COUNT(kLinesRepairedControls, "WNDImportKeywords",
                   "%n line(s) held tabs or other control characters inside a keyword: each run of them became "
                   "one blank.")

// A file larger than this is read with a progress window.
constexpr qint64 kReadWithProgress = 2 << 20;
// Bytes read and split between two turns of the event loop.
constexpr qint64 kReadPiece = 128 << 10;
} // namespace

WNDImportKeywords* WNDImportKeywords::Get() {
    return SingleInstance<WNDImportKeywords>::Get();
}

bool WNDImportKeywords::Exists() {
    return SingleInstance<WNDImportKeywords>::Exists();
}

WNDImportKeywords::WNDImportKeywords() : rows_(std::make_shared<Rows>()) {
    SetTitle(MainStrings::kImportKeywords());
    Frame = FrameFloating;
    SetSize(357, 300);
    MinWidth = MaxWidth = 357;
    MinHeight = MaxHeight = 300;

    ListBox1 = new MixedStateListbox(Content());
    ListBox1->SetColumnCount(1);
    ListBox1->SetDefaultRowHeight(24);
    ListBox1->SetTextFont(QStringLiteral("System"));
    ListBox1->SetScrollBarVertical(false);
    ListBox1->SetModel(rows_);
    Place(ListBox1, -1, 20, 339, 233, LockLeft | LockTop | LockRight | LockBottom);

    // Stands at the list's right edge in place of a scroll bar.
    cScroller1 = new cScroller(Content());
    cScroller1->WidgetHeight = 40;
    Place(cScroller1, 337, 20, 21, 233, LockTop | LockRight | LockBottom);

    CNVCloseWindow = new QToolButton(Content());
    CNVCloseWindow->setAccessibleName(kCloseImportName());
    CNVCloseWindow->setAutoRaise(true);
    if (PicturePtr close = Resources::GetPNGPicture(QStringLiteral("close.png"))) {
        CNVCloseWindow->setIcon(QIcon(QPixmap::fromImage(close->Image())));
    }
    Place(CNVCloseWindow, 4, 4, 16, 16, LockLeft | LockTop);
    connect(CNVCloseWindow, &QToolButton::clicked, this, [this] { CloseWindowNow(); });

    FWPushbutton1 = new FWPushbutton(Content());
    FWPushbutton1->SetCaption(kImport());
    Place(FWPushbutton1, 256, 265, 80, 22, LockRight | LockBottom);
    FWPushbutton1->OnAction = [this] { FWPushbutton1_Action(); };

    StaticText1 = new QLabel(kImportingKeywords(), Content());
    StaticText1->setTextFormat(Qt::PlainText);
    Place(StaticText1, 19, 265, 225, 20, LockLeft | LockBottom);
    StaticText1->setBuddy(ListBox1);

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
    StorePlace({QStringLiteral("Keywords_left"), QStringLiteral("Keywords_top"), {}, {}});
}

void WNDImportKeywords::LoadFile(const QString& path, WNDMain* owner) {
    myWindow = owner;
    auto read = std::make_shared<KeywordStore>(true);
    KeywordImport::FileReading reading;
    if (QFileInfo(path).size() > kReadWithProgress && Thread::InMainContext()) {
        ImportProgress progress(this);
        progress.Show(kReadingTheKeywordList(), 0, 1);
        progress.Run([&] {
            reading = KeywordImport::ReadFile(
                path, *read,
                [&](qint64 done, qint64 total) {
                    progress.Show(kReadingTheKeywordListPercent().arg(done * 100 / std::max<qint64>(total, 1)), done,
                                  total);
                    Thread::Yield();
                    return !progress.Cancelled();
                },
                kReadPiece);
        });
    } else {
        reading = KeywordImport::ReadFile(path, *read);
    }
    switch (reading.outcome) {
    case KeywordImport::FileReading::NotOpened:
        MGlobals::ShowNotice(kListNotOpened().arg(reading.error), this);
        break;
    case KeywordImport::FileReading::ReadFailed:
        MGlobals::ShowNotice(kListNotRead().arg(reading.error), this);
        break;
    case KeywordImport::FileReading::TooLarge:
        MGlobals::ShowNotice(kListTooLarge(), this);
        break;
    case KeywordImport::FileReading::Cancelled:
        break;
    case KeywordImport::FileReading::Read: {
        const qsizetype before = rows_->keywords->Count();
        if (before == 0) {
            rows_->keywords = std::move(read);
        } else {
            // A second file adds to the first's rows (repeats are left out at
            // the import). A store an import shared with the keywords list is
            // not changed: the rows get a copy.
            auto both = std::make_shared<KeywordStore>(*rows_->keywords);
            for (qsizetype i = 0; i < read->Count(); ++i) {
                both->AddUtf8(read->Utf8At(i));
            }
            rows_->keywords = std::move(both);
            read.reset();
        }
        // The rows hold no repeats now: the table that found them can go.
        rows_->keywords->ForgetRepeats();
        rows_->ticks.resize(size_t(rows_->keywords->Count()), 1);
        ListBox1->AddModelRows(before, rows_->keywords->Count());
        StaticText1->setText(kImportingCount(rows_->keywords->Count() - before));
        cScroller1->BindListbox(ListBox1);
        ShowCorrections(reading.corrections);
        break;
    }
    }
    if (reading.outcome == KeywordImport::FileReading::Cancelled && ListBox1->ListCount() == 0) {
        CloseWindowNow(); // nothing was read: no empty panel is left open
        return;
    }
    ShowWindow();
    raise();
}

void WNDImportKeywords::ShowCorrections(const KeywordImport::Corrections& c) {
    QStringList how;
    if (c.refusedLines > 0) {
        how << kLinesRefusedNotUtf8(c.refusedLines);
    }
    if (c.repairedLines > 0) {
        how << kLinesRepairedControls(c.repairedLines);
    }
    if (!how.isEmpty()) {
        MGlobals::ShowNotice(kListCorrected() + QStringLiteral("\n\n") + how.join(QLatin1Char('\n')), this);
    }
}

QStringList WNDImportKeywords::TickedKeywords() const {
    QStringList keywords;
    for (quint32 i : TickedIndexes()) {
        keywords << rows_->keywords->At(i);
    }
    return keywords;
}

std::vector<quint32> WNDImportKeywords::TickedIndexes() const {
    std::vector<quint32> indexes;
    indexes.reserve(size_t(ListBox1->ListCount()));
    for (int row = 0; row < ListBox1->ListCount(); ++row) {
        if (ListBox1->CheckboxValue(row, 0) != 1) {
            continue;
        }
        const qsizetype source = ListBox1->ModelRow(row);
        if (source >= 0) {
            indexes.push_back(quint32(source));
        }
        if ((row & 0x3FFF) == 0) {
            Thread::Yield();
        }
    }
    return indexes;
}

std::shared_ptr<const KeywordStore> WNDImportKeywords::Keywords() const {
    return rows_->keywords;
}

void WNDImportKeywords::FWPushbutton1_Action() {
    if (!myWindow) {
        CloseWindowNow();
        return;
    }
    qsizetype ticked = 0;
    qsizetype added = 0;
    const auto choose = [this, &ticked] {
        std::vector<quint32> indexes = TickedIndexes();
        ticked = qsizetype(indexes.size());
        return indexes;
    };
    if (myWindow->LoadKeywords(rows_->keywords, ListBox1->ListCount(), choose, -1, &added)) {
        const qsizetype known = ticked - added;
        MGlobals::ShowNotice(known > 0 ? kKeywordsAddedSomeKnown(added).arg(known) : kKeywordsAdded(added), myWindow);
        CloseWindowNow();
    }
}
