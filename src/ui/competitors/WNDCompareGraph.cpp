#include "ui/competitors/WNDCompareGraph.h"

#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "common/Resources.h"
#include "db/DBGlobals.h"
#include "db/KeywordOrder.h"
#include "db/RankDB.h"
#include "db/ResultsStream.h"
#include "graphs/SEStatsGraph.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableDictionary.h"
#include "runtime/Dialogs.h"
#include "runtime/ReadingOrder.h"
#include "ui/competitors/CompetitorAnalyses.h"
#include "ui/competitors/ListedKeywords.h"
#include "ui/competitors/WNDAdvancedCompare.h"
#include "ui/windows/WNDAskWindow.h"
#include "ui/windows/WNDLegend.h"
#include "widgets/base/MenuItem.h"
#include "widgets/charts/PlotmarkCanvas.h"
#include "widgets/controls/ActionBar.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/controls/cListHeaders.h"
#include "widgets/lists/cLSTWebSites.h"
#include "widgets/platform/MacMenu.h"
#include "widgets/shell/MenuAccessors.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <iterator>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {
//: Heading of the competitor window's list of websites.
QV_LOCALIZED(kWebsites, "WNDCompareGraph", "Websites")
//: Heading of the competitor window's keyword list.
QV_LOCALIZED(kKeywords, "WNDCompareGraph", "Keywords")
QV_LOCALIZED(kSearchEngines, "WNDCompareGraph", "Search Engines")
//: Caption of the competitor chart's rank menu: the range follows the data.
QV_LOCALIZED(kAuto, "WNDCompareGraph", "Auto")
QV_LOCALIZED(kSelectAnalysis, "WNDCompareGraph", "Select Analysis")
QV_LOCALIZED(kDeleteAnalysisName, "WNDCompareGraph", "Delete Analysis")
QV_LOCALIZED(kSaveAnalysis, "WNDCompareGraph", "Save Analysis...")
//: Caption of a small button that deletes: a cross, keep it one character.
QV_LOCALIZED(kX, "WNDCompareGraph", "X")
QV_LOCALIZED(kMaxRanking, "WNDCompareGraph", "Max Ranking")
QV_LOCALIZED(kCustomAnalysis, "WNDCompareGraph", "Custom Analysis")

QV_LOCALIZED(kCompetitorAnalysis, "WNDCompareGraph", "Competitor Analysis")
QV_LOCALIZED(kShowRank, "WNDCompareGraph", "Show Rank:")
QV_LOCALIZED(kSearchEngine, "WNDCompareGraph", "Search Engine:")
//: Button of the competitor window: opens the advanced comparison.
QV_LOCALIZED(kAdvanced, "WNDCompareGraph", "Advanced...")
QV_LOCALIZED(
    kCompareHowYourWebsiteHas, "WNDCompareGraph",
    "Compare how your website has performed relative to your competitors. Select your competitor's websites and "
    "the keywords you would like to compare. Save your analysis to add these graphs to an SEO report.")
QV_LOCALIZED(kSavingAnAnalysisAllowsYou, "WNDCompareGraph",
             "Saving an analysis allows you to add it to your SEO Reports")
//: Label of the chart title's field in the competitor window's options.
QV_LOCALIZED(kTitleLabel, "WNDCompareGraph", "Title:")
QV_LOCALIZED(kAnalysisNeedsATitle, "WNDCompareGraph",
             "The analysis needs a title.\n\nType the name under which the analysis is kept in the list.")
QV_LOCALIZED(kAnalysisNotSaved, "WNDCompareGraph",
             "The analysis could not be saved.\n\nThe list of saved analyses cannot take it.")
//: Message, then its explanation after the blank line; %1: the websites' addresses.
QV_LOCALIZED(kSavedWithoutDeleted, "WNDCompareGraph",
             "The analysis was saved without %1.\n\nThe website was deleted in the meantime; neither it nor its "
             "keywords are part of the analysis.")
//: Message over the reason the preferences file could not be written; %1: the analysis' name.
QV_LOCALIZED(kAnalysisNotWritten, "WNDCompareGraph", "The analysis “%1” was not saved.")
//: Message over the reason the preferences file could not be written; %1: the analysis' name.
QV_LOCALIZED(kAnalysisNotDeleted, "WNDCompareGraph", "The analysis “%1” was not deleted.")
//: Follows the reason a save of the preferences failed.
QV_LOCALIZED(kSaveAgain, "WNDCompareGraph",
             "The window keeps your choices: choose Save Analysis… again once the file can be written.")
//: Follows the reason a save of the preferences failed.
QV_LOCALIZED(kStillListed, "WNDCompareGraph", "The analysis is still listed and kept in the file.")
//: Message, then the reason after the blank line; %1: a website's address, %2: why (one sentence).
QV_LOCALIZED(kKeywordsNotListed, "WNDCompareGraph", "The keywords of %1 could not all be listed.\n\n%2")
QV_LOCALIZED(kStillListing, "WNDCompareGraph",
             "The keywords are still being listed.\n\nSave the analysis once every keyword of the ticked websites "
             "is in the list.")
//: A website's heading in the keyword list while its keywords are read; %1: the website's address.
QV_LOCALIZED(kKeywordsComingHeader, "WNDCompareGraph", "%1 (listing keywords…)")
QV_LOCALIZED(kTemplateTitle, "WNDCompareGraph", "Template Title")
QV_LOCALIZED(kEnterADescriptiveTitle, "WNDCompareGraph",
             "Enter a descriptive title to be used for this competitors analysis graph.")

QV_LOCALIZED(kEngineNotFound, "WNDCompareGraph", "Error loading template. Could not find search engine.")
QV_LOCALIZED(kConfirmDeleteAnalysis, "WNDCompareGraph",
             "Are you sure you want to delete this custom competitors "
             "analysis?\n\nThis action can not be undone.")

constexpr int kNoBounds = -10000;
// A slice of a website's keywords coming in turns: rows per take, and the
// time after which the event loop has its turn.
constexpr size_t kFillRows = 1024;
constexpr qint64 kFillSliceMs = 8;
const char* const kRankRows[] = {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "500", "1000"};
const char* const kHeaderTag = "header";

// Both bars' gear buttons are "Action" to the window; a screen reader hears
// which list each acts on.
QV_LOCALIZED(kWebsiteActionsButtonName, "WNDCompareGraph", "Website Actions")
QV_LOCALIZED(kKeywordActionsButtonName, "WNDCompareGraph", "Keyword Actions")

std::shared_ptr<ActionButton> MakeActionButton(const QString& spoken) {
    auto button = std::make_shared<ActionButton>();
    button->SetPicture(Resources::GetPicture(QStringLiteral("Action.tiff")),
                       Resources::GetPicture(QStringLiteral("ActionPressed.tiff")), nullptr);
    button->Identifier = QStringLiteral("Action");
    button->AccessibleName = spoken;
    return button;
}

QString PrefKey(const char* name) {
    return QString::fromLatin1(name);
}

} // namespace

void RoundRectangle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen{QColor::fromRgb(BorderColor)};
    pen.setWidth(BorderWidth);
    p.setPen(pen);
    p.setBrush(QColor::fromRgb(FillColor));
    const qreal half = BorderWidth / 2.0;
    p.drawRoundedRect(QRectF(half, half, width() - BorderWidth, height() - BorderWidth), CornerWidth / 2.0,
                      CornerHeight / 2.0);
}

// ---------------------------------------------------------------- accessor

WNDCompareGraph* WNDCompareGraph::Get() {
    return SingleInstance<WNDCompareGraph>::Get();
}

WNDCompareGraph* WNDCompareGraph::Peek() {
    return SingleInstance<WNDCompareGraph>::Peek();
}

bool WNDCompareGraph::Exists() {
    return SingleInstance<WNDCompareGraph>::Exists();
}

// ---------------------------------------------------------------- creation

WNDCompareGraph::WNDCompareGraph() {
    setAttribute(Qt::WA_DeleteOnClose, true);
    SetTitle(kCompetitorAnalysis());
    MinWidth = kWidth;
    MinHeight = 400;
    MaxWidth = MaxHeight = 32000;
    SetSize(kWidth, kHeight);
    ApplySizeLimits();
    Content()->setAutoFillBackground(true);
    QPalette pal = Content()->palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(0xDCDCDC));
    Content()->setPalette(pal);
    CreateControls();
    AddMenuHandlers();
}

WNDCompareGraph::~WNDCompareGraph() = default;

// The keywords of the ticked websites of few keywords as the database holds
// them: their texts one after another in UTF-8, their ids and reading-order
// sort keys beside them. Rows of removed blocks stay until the list is filled
// afresh; a website ticked again takes the keys of its keywords' rows kept
// there (and, while the list is filled afresh, of the rows it held before),
// so only a text not seen before, or changed since, has a key made for it.
class WNDCompareGraph::KeywordRows {
public:
    qsizetype Count() const { return qsizetype(now_.ids.size()); }
    void Append(qint64 id, std::string_view utf8) {
        now_.texts.append(utf8);
        now_.ends.push_back(now_.texts.size());
        now_.ids.push_back(id);
    }
    qint64 Id(qsizetype row) const { return now_.ids[size_t(row)]; }
    // The latest sorted row of the keyword; -1 for none.
    qsizetype RowOfId(qint64 id) const {
        const auto found = now_.rowOf.find(id);
        return found == now_.rowOf.end() ? -1 : qsizetype(found->second);
    }
    QString Text(qsizetype row) const {
        const std::string_view text = now_.Utf8(size_t(row));
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    // Puts the rows from `first` on in reading order (a stable sort: equal
    // texts keep the order they were read in).
    void SortFrom(qsizetype first) {
        const size_t from = size_t(first);
        Q_ASSERT(now_.keys.size() == from);
        if (const QLocale locale; locale != keysLocale_) {
            // Keys of another language sort otherwise: none is taken again.
            now_.rowOf.clear();
            earlier_ = Store();
            keysLocale_ = locale;
        }
        const QCollator& collator = ReadingOrder::Collator();
        std::vector<QCollatorSortKey> keys;
        keys.reserve(now_.ids.size() - from);
        // Where each row's key was kept (rows of earlier_ after those of now_).
        std::vector<size_t> keptAt;
        keptAt.reserve(now_.ids.size() - from);
        for (size_t row = from; row < now_.ids.size(); ++row) {
            const std::string_view text = now_.Utf8(row);
            size_t at = now_.RowOf(now_.ids[row], text);
            if (at != kNone) {
                keys.push_back(now_.keys[at]);
            } else if (at = earlier_.RowOf(now_.ids[row], text); at != kNone) {
                keys.push_back(earlier_.keys[at]);
                at += now_.ids.size();
            } else {
                keys.push_back(collator.sortKey(QString::fromUtf8(text.data(), qsizetype(text.size()))));
            }
            keptAt.push_back(at);
        }
        auto less = [&keys, from](size_t a, size_t b) { return keys[a - from].compare(keys[b - from]) < 0; };
        std::vector<size_t> order(now_.ids.size() - from);
        std::iota(order.begin(), order.end(), from);
        // Every key kept (the website ticked again): the rows in the order
        // their keys were kept in are most likely in order already. They are
        // taken so when each follows the one before as the stable sort would
        // put it (by key, equal keys in the order read); else they are sorted.
        const bool allKept = std::find(keptAt.begin(), keptAt.end(), kNone) == keptAt.end();
        if (allKept) {
            std::sort(order.begin(), order.end(),
                      [&keptAt, from](size_t a, size_t b) { return keptAt[a - from] < keptAt[b - from]; });
        }
        const bool inOrder = allKept && std::adjacent_find(order.begin(), order.end(), [&less](size_t a, size_t b) {
                                            return less(b, a) || (!less(a, b) && b < a);
                                        }) == order.end();
        if (!inOrder) {
            std::iota(order.begin(), order.end(), from);
            std::stable_sort(order.begin(), order.end(), less);
        }
        const size_t base = from == 0 ? 0 : now_.ends[from - 1];
        std::string texts;
        texts.reserve(now_.texts.size() - base);
        std::vector<size_t> ends;
        std::vector<qint64> ids;
        ends.reserve(order.size());
        ids.reserve(order.size());
        now_.keys.reserve(now_.ids.size());
        for (const size_t row : order) {
            texts.append(now_.Utf8(row));
            ends.push_back(base + texts.size());
            ids.push_back(now_.ids[row]);
            now_.keys.push_back(std::move(keys[row - from]));
        }
        now_.texts.replace(base, std::string::npos, texts);
        std::copy(ends.begin(), ends.end(), now_.ends.begin() + qsizetype(from));
        std::copy(ids.begin(), ids.end(), now_.ids.begin() + qsizetype(from));
        for (size_t row = from; row < now_.ids.size(); ++row) {
            now_.rowOf[now_.ids[row]] = row;
        }
    }
    // Empties the store for a fill afresh; its keys serve that fill.
    void StartAfresh() {
        earlier_ = std::move(now_);
        now_ = Store();
    }
    // The fill afresh is done: the rows it started from go.
    void EndAfresh() { earlier_ = Store(); }

private:
    static constexpr size_t kNone = std::numeric_limits<size_t>::max();
    struct Store {
        std::string texts;
        std::vector<size_t> ends;
        std::vector<qint64> ids;
        // The sort keys of the sorted rows (the first keys.size() rows).
        std::vector<QCollatorSortKey> keys;
        // The latest sorted row of each keyword.
        std::unordered_map<qint64, size_t> rowOf;

        std::string_view Utf8(size_t row) const {
            const size_t start = row == 0 ? 0 : ends[row - 1];
            return std::string_view(texts.data() + start, ends[row] - start);
        }
        // The keyword's sorted row when its text is `text`, else kNone.
        size_t RowOf(qint64 id, std::string_view text) const {
            const auto found = rowOf.find(id);
            return found != rowOf.end() && Utf8(found->second) == text ? found->second : kNone;
        }
    };
    Store now_;
    Store earlier_;
    QLocale keysLocale_;
};

void WNDCompareGraph::CreateControls() {
    const int L = LockLeft, T = LockTop, R = LockRight, B = LockBottom;
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);

    graph = std::make_shared<SEStatsGraph>();
    graph->ShowNodeInfo = false;
    graph->AllowNodeDoubleClick = false;
    graph->ShowHorizontalGrid = false;
    graph->ShowVerticalGrid = false;
    graph->DrawOutline = false;
    graph->TitleKeepCentred = false;
    cGraphCompare = new PlotmarkCanvas(nullptr, graph);
    cGraphCompare->setObjectName(QStringLiteral("cGraphCompare"));
    cGraphCompare->OnFailure = [this](const Failures::Failure& failure) {
        MGlobals::ShowNotice(failure.message, this);
    };
    Place(cGraphCompare, 379, 71, 521, 276, L | T | R | B);

    LSTWebsites = new cLSTWebSites();
    LSTWebsites->setObjectName(QStringLiteral("LSTWebsites"));
    LSTWebsites->HideIconAndKeywordNumber = true;
    LSTWebsites->SetColumnCount(1);
    LSTWebsites->SetDefaultRowHeight(24);
    LSTWebsites->UseAlternateRows = true;
    LSTWebsites->EvenColor = 0xEDF3FE;
    LSTWebsites->OddColor = 0xFFFFFF;
    LSTWebsites->UseGradient = true;
    LSTWebsites->SelectionGradientStart = 0x50ABE9;
    LSTWebsites->SelectionGradientEnd = 0x0276D7;
    LSTWebsites->SelectionGradientTop = 0x0F91E0;
    LSTWebsites->SetSelectionType(ListBox::SelectionSingle);
    LSTWebsites->setFont(small);
    LSTWebsites->setFrameShape(QFrame::NoFrame);
    Place(LSTWebsites, 0, 71, 189, 340, L | T | B);
    // The window follows every change of the websites and their keywords at
    // once: a deleted website's row and keywords go, an edited one shows its
    // new address, keywords added, renamed or deleted are listed anew.
    LSTWebsites->FollowChanges();
    LSTWebsites->OnWebsitesFollowed = [this](qint64 urlId) { FollowWebsite(urlId); };
    LSTWebsites->OnKeywordsFollowed = [this](qint64 urlId) {
        if (std::any_of(blocks_.begin(), blocks_.end(), [urlId](const Block& b) { return b.urlId == urlId; })) {
            GetKeywordsForSelectedWebsites();
            RestartUpdater();
        }
    };
    LSTWebsites->OnKeywordDeleted = [this](qint64 keywordId, qint64) {
        CheckedKeywords.remove(keywordId);
        for (Block& b : blocks_) {
            b.ticks.own.remove(keywordId);
        }
    };

    LSTKeywords = new CompareKeywordList();
    LSTKeywords->setObjectName(QStringLiteral("LSTKeywords"));
    LSTKeywords->SetColumnCount(1);
    LSTKeywords->SetDefaultRowHeight(24);
    LSTKeywords->setFont(small);
    LSTKeywords->setFrameShape(QFrame::NoFrame);
    LSTKeywords->SetColumnType(0, ListBox::TypeCheckBox);
    keywordRows_ = std::make_shared<KeywordRows>();
    LSTKeywords->OnCount = [this] { return RowCount(); };
    LSTKeywords->OnRead = [this](qsizetype first, qsizetype count, std::vector<CompareKeywordList::Line>& out) {
        ReadRows(first, count, out);
    };
    LSTKeywords->OnText = [this](qsizetype row) { return TextOfRow(row); };
    Place(LSTKeywords, 189, 71, 190, 340, L | T | B);

    cListHeaders1 = new cListHeaders();
    Place(cListHeaders1, -1, 51, 190, 20, L | T);
    cListHeaders2 = new cListHeaders();
    Place(cListHeaders2, 189, 51, 190, 20, L | T);
    for (cListHeaders* header : {cListHeaders1, cListHeaders2}) {
        header->AllowSort = false;
        header->AllowColumnReorder = false;
    }
    cListHeaders1->SetList(LSTWebsites);
    LSTWebsites->SetHeading(0, kWebsites());
    cListHeaders2->SetList(LSTKeywords);
    LSTKeywords->SetHeading(0, kKeywords());
    LSTKeywords->SetHeading(1, QStringLiteral(" "));

    PopSearchEngines = new TigerButton();
    PopSearchEngines->HasMenu = true;
    PopSearchEngines->SetCaption(kSearchEngines());
    Place(PopSearchEngines, 481, 359, 137, 18, L | B);
    txtShowRank = new QLabel(kShowRank());
    txtShowRank->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtShowRank->setFont(small);
    Place(txtShowRank, 392, 382, 81, 20, L | B);
    popRank = new TigerButton();
    popRank->HasMenu = true;
    popRank->SetCaption(kAuto());
    Place(popRank, 481, 383, 137, 18, L | B);

    ActionBar1 = new ActionBar();
    Place(ActionBar1, 0, 410, 189, 24, L | B);
    ABAddKeyword = new ActionBar();
    Place(ABAddKeyword, 189, 410, 190, 24, L | B);
    for (ActionBar* bar : {ActionBar1, ABAddKeyword}) {
        bar->IncludeResizer = true;
        bar->Minimum = 150;
        bar->Maximum = 300;
        bar->SetResizerPic(Resources::GetPicture(QStringLiteral("SplitterHandle.tiff")));
    }
    ActionBar1->AddButton(MakeActionButton(kWebsiteActionsButtonName()));
    ABAddKeyword->AddButton(MakeActionButton(kKeywordActionsButtonName()));

    txtSearchEngine = new QLabel(kSearchEngine());
    txtSearchEngine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtSearchEngine->setFont(small);
    Place(txtSearchEngine, 391, 358, 82, 20, L | B);
    PushButton1 = new QPushButton(kAdvanced());
    Place(PushButton1, 780, 359, 100, 20, R | B);

    RoundRectangle1 = new RoundRectangle();
    Place(RoundRectangle1, 20, 6, 860, 38, L | T | R);
    StaticText1 = new QLabel(kCompareHowYourWebsiteHas());
    StaticText1->setWordWrap(true);
    StaticText1->setAttribute(Qt::WA_TranslucentBackground, true);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StaticText1->setFont(small);
    Place(StaticText1, 30, 10, 838, 32, L | T | R);
    StaticText1->raise();

    popTemplates = new TigerButton();
    popTemplates->HasMenu = true;
    popTemplates->SetCaption(kSelectAnalysis());
    // The analysis row stays where it is when the window grows (without
    // anchors a control would keep to the middle and drift over the graph).
    Place(popTemplates, 391, 51, 153, 20, L | T);
    TBSaveAnalysis = new TigerButton();
    TBSaveAnalysis->SetCaption(kSaveAnalysis());
    TBSaveAnalysis->setToolTip(kSavingAnAnalysisAllowsYou());
    Place(TBSaveAnalysis, 595, 51, 109, 20, L | T);
    TBDeleteAnalysis = new TigerButton();
    TBDeleteAnalysis->SetCaption(kX());
    TBDeleteAnalysis->setAccessibleName(kDeleteAnalysisName());
    TBDeleteAnalysis->setEnabled(false);
    Place(TBDeleteAnalysis, 554, 51, 31, 20, L | T);
    // Tab reads the two lists' columns, then the graph's column, top to bottom.
    SetTabOrder({cListHeaders1, LSTWebsites, ActionBar1, cListHeaders2, LSTKeywords, ABAddKeyword, popTemplates,
                 TBDeleteAnalysis, TBSaveAnalysis, cGraphCompare, PopSearchEngines, PushButton1, popRank});

    Updater = new QTimer(this);
    Updater->setSingleShot(true);
    Updater->setInterval(500);
    connect(Updater, &QTimer::timeout, this, [this] { UPDATEGraph(); });
    fillTurn_ = new QTimer(this);
    fillTurn_->setSingleShot(true);
    fillTurn_->setInterval(0);
    connect(fillTurn_, &QTimer::timeout, this, [this] { FillSlice(); });

    // The controls' own set-up.
    if (RankDB* db = DBGlobals::MyDB()) {
        QStringList names;
        QList<qint64> ids;
        db->GetSearchEngines(names, ids, QString(), QStringLiteral("name"));
        // By name as the user reads them.
        QList<qsizetype> order;
        for (qsizetype i = 0; i < names.size() && i < ids.size(); ++i) {
            order << i;
        }
        ReadingOrder::SortBy(order.begin(), order.end(), [&names](qsizetype i) { return names.at(i); });
        for (qsizetype i : order) {
            PopSearchEngines->AddRow(names.at(i), QVariant::fromValue(ids.at(i)));
        }
    }
    if (PopSearchEngines->ListCount() > 0) {
        PopSearchEngines->SetListIndex(0);
    }
    popRank->AddRow(kMaxRanking());
    popRank->AddSeparator();
    for (const char* row : kRankRows) {
        popRank->AddRow(QString::fromLatin1(row));
    }
    popRank->SetListIndex(0);
    popTemplates->AddRow(kCustomAnalysis());
    popTemplates->AddSeparator();

    // ActionBar1 moves everything right of the websites; ABAddKeyword
    // everything right of the keywords. The graph narrows as it moves.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ABAddKeyword, LSTKeywords, cListHeaders2, cListHeaders1, LSTWebsites}) {
        ActionBar1->AddControl(w, false, false);
    }
    ActionBar1->AddControl(cGraphCompare, true, false);
    for (QWidget* w : std::initializer_list<QWidget*>{PopSearchEngines, txtShowRank, popRank, txtSearchEngine,
                                                      popTemplates, TBDeleteAnalysis, TBSaveAnalysis}) {
        ActionBar1->AddControl(w, false, false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{LSTKeywords, cListHeaders2}) {
        ABAddKeyword->AddControl(w, false, false);
    }
    ABAddKeyword->AddControl(cGraphCompare, true, false);
    for (QWidget* w : std::initializer_list<QWidget*>{PopSearchEngines, txtShowRank, txtSearchEngine, popRank,
                                                      popTemplates, TBDeleteAnalysis, TBSaveAnalysis}) {
        ABAddKeyword->AddControl(w, false, false);
    }

    // Handlers.
    LSTWebsites->OnCellAction = [this](int row, int column) { LSTWebsites_CellAction(row, column); };
    LSTWebsites->OnDoubleClick = [this](int row) { LSTWebsites_DoubleClick(row); };
    LSTKeywords->OnCellAction = [this](int row, int column) { LSTKeywords_CellAction(row, column); };
    LSTKeywords->OnItemDoubleClicked = [this](int row) { LSTKeywords_ItemDoubleClicked(row); };
    PopSearchEngines->OnUserChange = [this] { PopSearchEngines_UserChange(); };
    popRank->OnUserChange = [this] { popRank_UserChange(); };
    ActionBar1->OnButtonAction = [this](ActionButton* b) { ActionBar1_ButtonAction(b); };
    ABAddKeyword->OnButtonAction = [this](ActionButton* b) { ABAddKeyword_ButtonAction(b); };
    ActionBar1->OnControlsResized = [this](int) { ResizeGraph(); };
    ABAddKeyword->OnControlsResized = [this](int) { ResizeGraph(); };
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    popTemplates->OnChange = [this] { popTemplates_Change(); };
    popTemplates->OnUserChange = [this] { popTemplates_UserChange(); };
    TBSaveAnalysis->OnAction = [this] { TBSaveAnalysis_Action(); };
    TBDeleteAnalysis->OnAction = [this] { TBDeleteAnalysis_Action(); };
    LSTWebsites->AddMenuHandler(QStringLiteral("EditSelectAll"), [this] { return LSTWebsites->EditSelectAllAction(); });
    LSTKeywords->AddMenuHandler(QStringLiteral("EditSelectAll"), [this] { return LSTKeywords->EditSelectAllAction(); });
}

void WNDCompareGraph::AddMenuHandlers() {
    AddMenuHandler(QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
    AddMenuHandler(QStringLiteral("ViewShowLegend"), [this] { return _ViewShowLegend_Action(); });
    // Minimise and zoom come with WindowMenuWindow.
}

// ---------------------------------------------------------------- events

void WNDCompareGraph::Open() {
    RestoreBounds();
    TransportableArrayPtr stored = mCompetitorAnalysis::LoadTemplates();
    for (int i = 0; i < stored->Count(); ++i) {
        AddTemplate(std::dynamic_pointer_cast<TransportableDictionary>(stored->Item(i)));
    }
}

void WNDCompareGraph::RestoreBounds() {
    const int left = Preferences::IntegerValue(PrefKey("Compare_Left"), kNoBounds);
    if (left == kNoBounds) {
        return;
    }
    int top = Preferences::IntegerValue(PrefKey("Compare_Top"), kNoBounds);
    int width = Preferences::IntegerValue(PrefKey("Compare_Width"), kWidth);
    int height = Preferences::IntegerValue(PrefKey("Compare_Height"), kHeight);
    // Stored bounds from another screen arrangement (or a damaged file) are
    // brought inside the available area of the screen they are nearest to.
    width = std::clamp(width, MinWidth, MaxWidth);
    height = std::clamp(height, MinHeight, MaxHeight);
    int x = left;
    const QList<WindowMenuManager::ScreenInfo> screens = WindowMenuManager::Screens();
    if (!screens.isEmpty()) {
        QRect area = screens.first().available;
        const QPoint corner(left, top);
        for (const WindowMenuManager::ScreenInfo& s : screens) {
            if (s.bounds.contains(corner)) {
                area = s.available;
                break;
            }
        }
        width = std::min(width, std::max(MinWidth, area.width()));
        height = std::min(height, std::max(MinHeight, area.height()));
        x = std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - width));
        top = std::clamp(top, area.top(), std::max(area.top(), area.bottom() + 1 - height));
    }
    SetBounds(x, top, width, height);
}

void WNDCompareGraph::CloseWindow() {
    Updater->stop();
    // The readers stop; their rows are not wanted any more.
    fillTurn_->stop();
    for (Block& b : blocks_) {
        b.stream.reset();
    }
    StorePlace(PlaceKeys::Of(QStringLiteral("Compare")));
    mCompetitorAnalysis::CompetitorWindowOpened.Get() = false;
    WindowMenuWindow::CloseWindow();
}

void WNDCompareGraph::Activate() {
    if (MGlobals::LegendWindowVisible && WNDLegend::Exists()) {
        RefreshLegend();
    }
}

void WNDCompareGraph::Resized() {
    ResizeGraph();
}

void WNDCompareGraph::ResizeGraph() {
    // The bars lay out their controls while the window is built, before the
    // graph has opened; it lays itself out when it opens.
    if (graph->IsOpen()) {
        // What the chart reports is shown through OnFailure; nothing more to do.
        (void)cGraphCompare->Run([this] { graph->ChartResized(); });
    }
}

void WNDCompareGraph::EnableMenuItems() {
    if (MenuItem* item = MenuAccess::Find(QStringLiteral("ViewShowLegend"))) {
        item->SetEnabled(true);
        item->SetChecked(MGlobals::LegendWindowVisible);
    }
}

bool WNDCompareGraph::_FileClose_Action() {
    CloseWindowNow();
    return true;
}

bool WNDCompareGraph::_ViewShowLegend_Action() {
    if (MGlobals::LegendWindowVisible && WNDLegend::Exists()) {
        WNDLegend::Get()->CloseWindowNow();
    } else {
        SingleInstance<WNDLegend>::Reach([this](WNDLegend*) { RefreshLegend(); });
    }
    if (Application* app = Application::Instance()) {
        app->InvalidateMenus();
    }
    return true;
}

void WNDCompareGraph::RefreshLegend() {
    WNDLegend::Get()->AddCurves(graph.get());
}

// ---------------------------------------------------------------- showing

void WNDCompareGraph::Showme(qint64 urlId) {
    ShowWindow();
    raise();
    activateWindow();
    if (!mCompetitorAnalysis::CompetitorWindowOpened.Get()) {
        CheckedKeywords.clear();
        LSTWebsites->SetColumnType(0, ListBox::TypeCheckBox);
        LSTWebsites->LoadURLSFromDB();
        if (urlId >= 0) {
            for (int row = 0; row < LSTWebsites->ListCount(); ++row) {
                if (LSTWebsites->GetIDForRow(row) == urlId) {
                    LSTWebsites->SetCellCheck(row, 0, true);
                    DoCellActionForWebsites();
                    break;
                }
            }
        }
        LSTWebsites->update();
    }
    mCompetitorAnalysis::CompetitorWindowOpened.Get() = true;
}

// ---------------------------------------------------------------- selection

void WNDCompareGraph::LSTWebsites_CellAction(int, int) {
    DoCellActionForWebsites();
}

void WNDCompareGraph::LSTWebsites_DoubleClick(int) {
    const int row = LSTWebsites->ListIndex();
    if (row < 0 || row >= LSTWebsites->ListCount()) {
        return;
    }
    LSTWebsites->SetCellCheck(row, 0, !LSTWebsites->CellCheck(row, 0));
    DoCellActionForWebsites();
}

void WNDCompareGraph::LSTKeywords_CellAction(int row, int column) {
    DoCellActionForKeywords(row, column);
}

void WNDCompareGraph::LSTKeywords_ItemDoubleClicked(int row) {
    if (row < 0 || row >= LSTKeywords->ListCount()) {
        return;
    }
    LSTKeywords->SetCellCheck(row, 0, !LSTKeywords->CellCheck(row, 0));
    DoCellActionForKeywords(row, 0);
}

void WNDCompareGraph::FollowWebsite(qint64 urlId) {
    if (LSTWebsites->GetWebsiteRowByID(urlId) < 0) {
        // Deleted with its keywords: no tick stays for an id a new keyword may take.
        RankDB* db = DBGlobals::MyDB();
        for (auto k = CheckedKeywords.begin(); k != CheckedKeywords.end();) {
            k = db && db->GetKeywordForId(k.key()).isEmpty() ? CheckedKeywords.erase(k) : std::next(k);
        }
    }
    GetKeywordsForSelectedWebsites();
    RestartUpdater();
}

void WNDCompareGraph::DoCellActionForWebsites() {
    ResetTemplatesPopup();
    GetKeywordsForSelectedWebsites();
    if (!engineChosen_) {
        ChooseEngineWithChecks();
    }
    RestartUpdater();
}

void WNDCompareGraph::ChecksChanged() {
    if (!engineChosen_) {
        ChooseEngineWithChecks();
    }
    Updater->stop();
    UPDATEGraph();
}

void WNDCompareGraph::ChooseEngineWithChecks() {
    RankDB* db = DBGlobals::MyDB();
    if (!db) {
        return;
    }
    QSet<qint64> checked;
    for (int row = 0; row < LSTWebsites->ListCount(); ++row) {
        if (LSTWebsites->CellCheck(row, 0)) {
            QStringList names;
            QList<qint64> ids;
            db->GetSearchEnginesForSite(LSTWebsites->GetIDForRow(row), names, ids);
            checked.unite(QSet<qint64>(ids.begin(), ids.end()));
        }
    }
    for (int row = 0; row < PopSearchEngines->ListCount(); ++row) {
        if (checked.contains(PopSearchEngines->RowTag(row).toLongLong())) {
            PopSearchEngines->SetListIndex(row);
            return;
        }
    }
}

void WNDCompareGraph::DoCellActionForKeywords(int row, int column) {
    // The row is one the list holds; its tick is kept for its keyword.
    if (row >= 0 && row < LSTKeywords->ListCount() && IsKeywordRow(row)) {
        const qint64 id = LSTKeywords->CellTag(row, column).toLongLong();
        const bool on = LSTKeywords->CellCheck(row, column);
        CheckedKeywords.insert(id, on);
        if (Block* b = BlockOfRow(LSTKeywords->ListRowOf(row))) {
            b->ticks.own.insert(id, on);
        }
    }
    ResetTemplatesPopup();
    RestartUpdater();
}

void WNDCompareGraph::RestartUpdater() {
    Updater->stop();
    Updater->start();
}

void WNDCompareGraph::ResetTemplatesPopup() {
    popTemplates->SetListIndex(0);
}

void WNDCompareGraph::PopSearchEngines_UserChange() {
    engineChosen_ = true;
    UPDATEGraph();
    ResetTemplatesPopup();
}

void WNDCompareGraph::popRank_UserChange() {
    UPDATEGraph();
    ResetTemplatesPopup();
}

void WNDCompareGraph::ActionBar1_ButtonAction(ActionButton*) {
    if (SelectionMenu(ActionBar1, LSTWebsites, false)) {
        DoCellActionForWebsites();
    }
}

void WNDCompareGraph::ABAddKeyword_ButtonAction(ActionButton*) {
    if (SelectionMenu(ABAddKeyword, LSTKeywords, true)) {
        UPDATEGraph();
    }
}

bool WNDCompareGraph::SelectionMenu(ActionBar* bar, MegaListbox* list, bool keywordList) {
    QMenu menu;
    QAction* selectAll = menu.addAction(kCommonStrings::kSelectAll());
    menu.addSeparator();
    QAction* deselectAll = menu.addAction(kCommonStrings::kDeselectAll());
    const QPoint at = bar->mapToGlobal(QPoint(0, bar->height() + 5));
    QAction* chosen = MacMenu::PopUp(&menu, at);
    if (chosen != selectAll && chosen != deselectAll) {
        return false;
    }
    const bool on = chosen == selectAll;
    if (keywordList) {
        // Every keyword of every block, however many: the blocks' ticks say so.
        for (Block& b : blocks_) {
            b.ticks = Ticks{on ? Ticks::Base::All : Ticks::Base::None, nullptr, {}};
        }
        LSTKeywords->RowsChanged();
        return true;
    }
    for (int row = 0; row < list->ListCount(); ++row) {
        // Header rows of the keyword list have no check box and stay as they
        // are; a row already as chosen is left alone (an untick of an
        // unticked row would give it cells of its own).
        if (list->CellCheck(row, 0) != on && (!keywordList || IsKeywordRow(row))) {
            list->SetCellCheck(row, 0, on);
        }
    }
    list->update();
    return true;
}

void WNDCompareGraph::PushButton1_Action() {
    const QString current = graph->title ? graph->title->Text : QString();
    const QVariant answer = Dialogs::RunModal(
        QStringLiteral("competitor-graph-title"), QVariantMap{{QStringLiteral("title"), current}}, [this, current] {
            auto* dialog = new WNDAdvancedCompare();
            dialog->SetGraphTitle(current);
            dialog->RunWithin(this);
            const QVariant result = dialog->OK ? QVariant(dialog->GraphTitle()) : QVariant();
            dialog->CloseWindowNow();
            return result;
        });
    if (!answer.isValid()) {
        return;
    }
    // What the chart reports is shown through OnFailure; nothing more to do.
    (void)cGraphCompare->Run([this, &answer] { graph->TitleChange(answer.toString()); });
    cGraphCompare->update();
    ResetTemplatesPopup();
}

QString WNDCompareGraph::GetSelectedKeywordsAsString() const {
    QStringList ids;
    ForEachTicked([&ids](const Block&, qsizetype, qint64 id) {
        ids << QString::number(id);
        return true;
    });
    return ids.join(QLatin1Char(','));
}

int WNDCompareGraph::GetKeywordForID(qint64 id) const {
    if (id <= 0) {
        return -1;
    }
    qsizetype at = 0;
    for (const Block& b : blocks_) {
        if (const qsizetype index = IndexIn(b, id); index >= 0) {
            return int(at + 1 + index);
        }
        at += 1 + KeywordsOf(b);
    }
    return -1;
}

bool WNDCompareGraph::IsKeywordRow(int row) const {
    const QVariant tag = LSTKeywords->CellTag(row, 0);
    return !LSTKeywords->IsHeader(row) && tag.isValid() && tag.typeId() != QMetaType::QString;
}

// ---------------------------------------------------------------- graph

qsizetype WNDCompareGraph::KeywordsOf(const Block& b) {
    return b.listed ? b.listed->Count() : b.few;
}

qsizetype WNDCompareGraph::RowCount() const {
    qsizetype rows = 0;
    for (const Block& b : blocks_) {
        rows += 1 + KeywordsOf(b);
    }
    return rows;
}

WNDCompareGraph::Block* WNDCompareGraph::BlockOfRow(qsizetype row) {
    qsizetype at = 0;
    for (Block& b : blocks_) {
        const qsizetype end = at + 1 + KeywordsOf(b);
        if (row >= at && row < end) {
            return &b;
        }
        at = end;
    }
    return nullptr;
}

bool WNDCompareGraph::Ticked(const Block& b, qint64 id) const {
    if (const auto own = b.ticks.own.constFind(id); own != b.ticks.own.constEnd()) {
        return own.value();
    }
    switch (b.ticks.base) {
    case Ticks::Base::Checked:
        return CheckedKeywords.value(id, false);
    case Ticks::Base::Analysis:
        return b.ticks.analysis && b.ticks.analysis->contains(id);
    case Ticks::Base::All:
        return true;
    case Ticks::Base::None:
        return false;
    }
    return false;
}

QString WNDCompareGraph::TextOfRow(qsizetype row) const {
    qsizetype at = 0;
    for (const Block& b : blocks_) {
        const qsizetype end = at + 1 + KeywordsOf(b);
        if (row > at && row < end) {
            return KeywordText(b, row - at - 1);
        }
        at = end;
    }
    return QString();
}

qsizetype WNDCompareGraph::PlaceIn(const Block& b, qint64 id) const {
    RankDB* db = DBGlobals::MyDB();
    if (!b.listed || !db || !db->LinksDb) {
        return -1;
    }
    // A place once found stays the keyword's: rows only come after the
    // others. The lookups are as many as the ticks, not as the rows.
    if (const auto known = b.places->constFind(id); known != b.places->constEnd()) {
        return known.value();
    }
    // Found by its text as the file holds it; a keyword of another website,
    // or none, is in no place of this block.
    const BoundSQL query = KeywordOrder::TextInWebsite(id, b.urlId);
    QString text;
    db->LinksDb->ForEachRow(query.sql, query.params, [&text](const RowReader& r) { text = r.TextAt(1); });
    const qsizetype place = text.isNull() ? -1 : b.listed->PlaceOf(id, text);
    if (place >= 0 || !b.stream) {
        b.places->insert(id, place);
    }
    return place;
}

QString WNDCompareGraph::KeywordText(const Block& b, qsizetype index) const {
    if (!b.listed) {
        return index >= 0 && index < b.few ? keywordRows_->Text(b.first + index) : QString();
    }
    std::vector<ListedKeywords::Row> row;
    b.listed->Read(index, 1, row);
    return row.empty() ? QString() : row.front().text;
}

void WNDCompareGraph::ReadRows(qsizetype first, qsizetype count, std::vector<CompareKeywordList::Line>& out) const {
    const qsizetype end = first + count;
    qsizetype at = 0;
    std::vector<ListedKeywords::Row> part;
    for (const Block& b : blocks_) {
        const qsizetype keywords = KeywordsOf(b);
        const qsizetype blockEnd = at + 1 + keywords;
        if (blockEnd > first && at < end) {
            if (at >= first) {
                // The header says where keywords are still coming.
                CompareKeywordList::Line header;
                header.text = (b.stream ? kKeywordsComingHeader().arg(b.title) : b.title).toUpper();
                header.header = true;
                out.push_back(std::move(header));
            }
            const qsizetype from = std::max<qsizetype>(first, at + 1) - (at + 1);
            const qsizetype to = std::min(end, blockEnd) - (at + 1);
            if (b.listed) {
                part.clear();
                b.listed->Read(from, to - from, part);
                for (ListedKeywords::Row& r : part) {
                    const bool ticked = Ticked(b, r.id);
                    out.push_back(CompareKeywordList::Line{std::move(r.text), r.id, false, ticked});
                }
            } else {
                for (qsizetype k = from; k < to; ++k) {
                    const qint64 id = keywordRows_->Id(b.first + k);
                    // Its text is made only when it is shown (TextOfRow).
                    out.push_back(CompareKeywordList::Line{QString(), id, false, Ticked(b, id)});
                }
            }
        }
        at = blockEnd;
        if (at >= end) {
            break;
        }
    }
}

qsizetype WNDCompareGraph::IndexIn(const Block& b, qint64 id) const {
    if (b.listed) {
        return PlaceIn(b, id);
    }
    const qsizetype row = keywordRows_->RowOfId(id);
    return row >= b.first && row < b.first + b.few && keywordRows_->Id(row) == id ? row - b.first : -1;
}

bool WNDCompareGraph::ForEachTicked(const Block& b, const std::function<bool(qsizetype, qint64)>& each) const {
    if (b.ticks.base == Ticks::Base::All) {
        bool more = true;
        const auto one = [&](qsizetype index, qint64 id) {
            more = !Ticked(b, id) || each(index, id);
            return more;
        };
        if (b.listed) {
            b.listed->Walk(0, one);
        } else {
            for (qsizetype k = 0; k < b.few && more; ++k) {
                one(k, keywordRows_->Id(b.first + k));
            }
        }
        return more;
    }
    // The ticked keywords are few beside the website's: each is looked up by
    // its id, then they are taken in their places' order.
    QSet<qint64> candidates;
    if (b.ticks.base == Ticks::Base::Checked) {
        for (auto k = CheckedKeywords.constBegin(); k != CheckedKeywords.constEnd(); ++k) {
            if (k.value()) {
                candidates.insert(k.key());
            }
        }
    } else if (b.ticks.base == Ticks::Base::Analysis && b.ticks.analysis) {
        candidates = *b.ticks.analysis;
    }
    for (auto k = b.ticks.own.constBegin(); k != b.ticks.own.constEnd(); ++k) {
        if (k.value()) {
            candidates.insert(k.key());
        }
    }
    std::vector<std::pair<qsizetype, qint64>> places;
    for (const qint64 id : std::as_const(candidates)) {
        if (Ticked(b, id)) {
            if (const qsizetype place = IndexIn(b, id); place >= 0) {
                places.emplace_back(place, id);
            }
        }
    }
    std::sort(places.begin(), places.end());
    for (const auto& [place, id] : places) {
        if (!each(place, id)) {
            return false;
        }
    }
    return true;
}

void WNDCompareGraph::ForEachTicked(const std::function<bool(const Block&, qsizetype, qint64)>& each) const {
    for (const Block& b : blocks_) {
        if (!ForEachTicked(b, [&](qsizetype index, qint64 id) { return each(b, index, id); })) {
            return;
        }
    }
}

WNDCompareGraph::Block WNDCompareGraph::MakeBlock(qint64 urlId, const QString& title) {
    Block block;
    block.urlId = urlId;
    block.title = title;
    RankDB* db = DBGlobals::MyDB();
    if (!db) {
        return block;
    }
    // Many keywords are read by a reader of their own. Writes not committed
    // yet are seen by the database's own connection only: then, as for a few,
    // the keywords are read there at once.
    const std::optional<int> few = db->KeywordsCountForURLIfFew(urlId);
    if (!(few && *few < RankDB::kFewToCount) && db->LinksDb && !db->LinksDb->InTransaction()) {
        auto stream = std::make_shared<ResultsStream>(db->DataBaseFile, KeywordOrder::OfWebsite(urlId));
        if (stream->IsValid()) {
            block.listed = std::make_shared<ListedKeywords>();
            if (!block.listed->IsValid()) {
                // Told at the next slice; the header stays alone.
                block.failure = kKeywordsNotListed().arg(title, block.listed->Error());
                QueueFill();
                return block;
            }
            // The reader's call comes on its thread; the slice runs on this
            // one. The window's streams go before the window: no call after.
            stream->Start([this] {
                QMetaObject::invokeMethod(
                    this, [this] { QueueFill(); }, Qt::QueuedConnection);
            });
            block.stream = std::move(stream);
            QueueFill();
            return block;
        }
    }
    block.first = keywordRows_->Count();
    db->ReadKeywordTextsForURL(urlId, [this](qint64 id, std::string_view utf8) { keywordRows_->Append(id, utf8); });
    // A website's keywords as people read them.
    keywordRows_->SortFrom(block.first);
    block.few = keywordRows_->Count() - block.first;
    return block;
}

qsizetype WNDCompareGraph::KeywordRowsKept() const {
    return keywordRows_->Count();
}

bool WNDCompareGraph::KeywordsComing() const {
    return std::any_of(blocks_.begin(), blocks_.end(), [](const Block& b) { return b.stream != nullptr; });
}

void WNDCompareGraph::QueueFill() {
    if (!fillTurn_->isActive()) {
        fillTurn_->start();
    }
}

void WNDCompareGraph::FillSlice() {
    QElapsedTimer clock;
    clock.start();
    std::vector<ResultsStream::Row> batch;
    bool more = false;
    QStringList failed;
    // The first list row that changed (rows came, a header's text changed).
    qsizetype changedFrom = -1;
    qsizetype at = 0;
    for (Block& b : blocks_) {
        if (!b.failure.isEmpty()) {
            failed << std::exchange(b.failure, QString());
        }
        // The rows of the slice go into the block's file in one transaction,
        // ended before the event loop has its turn.
        bool open = false;
        bool stored = true;
        const qsizetype before = b.listed ? b.listed->Count() : 0;
        const bool coming = b.stream != nullptr;
        while (b.stream && stored) {
            if (clock.elapsed() >= kFillSliceMs) {
                more = true;
                break;
            }
            batch.clear();
            const ResultsStream::State state = b.stream->Take(batch, kFillRows);
            if (!batch.empty()) {
                // Rows come ticked only where a tick may name them.
                const bool mayTick = b.ticks.base == Ticks::Base::All || b.ticks.base == Ticks::Base::Analysis ||
                                     !b.ticks.own.isEmpty() || !CheckedKeywords.isEmpty();
                open = open || (stored = b.listed->Begin());
                for (size_t k = 0; k < batch.size() && stored; ++k) {
                    stored = b.listed->Append(batch[k].checkId, batch[k].group);
                    tickedInFill_ = tickedInFill_ || (mayTick && Ticked(b, batch[k].checkId));
                }
            }
            if (stored && state == ResultsStream::State::Failed) {
                // A reading stopped by the end of the session has no reason.
                if (const QString why = b.stream->Error(); !why.isEmpty()) {
                    failed << kKeywordsNotListed().arg(b.title, why);
                }
            }
            if (state != ResultsStream::State::More) {
                b.stream.reset();
            } else if (batch.size() < kFillRows) {
                break; // the reader calls when more rows wait
            }
        }
        stored = stored && (!open || b.listed->Commit());
        if (!stored) {
            failed << kKeywordsNotListed().arg(b.title, b.listed->Error());
            b.stream.reset();
        }
        if (b.listed && b.listed->Count() != before) {
            changedFrom = changedFrom < 0 ? at + 1 + before : std::min(changedFrom, at + 1 + before);
        }
        if (coming && !b.stream) {
            // The header no longer says the keywords are coming.
            changedFrom = changedFrom < 0 ? at : std::min(changedFrom, at);
        }
        at += 1 + KeywordsOf(b);
    }
    if (changedFrom >= 0) {
        LSTKeywords->RowsAppended(changedFrom);
    }
    if (more) {
        QueueFill();
    }
    if (!KeywordsComing() && tickedInFill_) {
        tickedInFill_ = false;
        RestartUpdater();
    }
    for (const QString& text : failed) {
        MGlobals::ShowNotice(text, this);
    }
}

void WNDCompareGraph::GetKeywordsForSelectedWebsites() {
    // The list ends as a fresh fill gives it (each ticked website's header
    // and keywords in reading order, ticked as CheckedKeywords says), with
    // only the blocks of websites ticked or unticked since read.
    // The ticked websites, in the list's order.
    std::vector<Block> wanted;
    for (int row = 0; row < LSTWebsites->ListCount(); ++row) {
        if (LSTWebsites->CellCheck(row, 0)) {
            Block w;
            w.urlId = LSTWebsites->GetIDForRow(row);
            w.title = LSTWebsites->Cell(row, 0);
            wanted.push_back(std::move(w));
        }
    }
    // The blocks that stay must be the wanted ones' in the same order, and
    // the file must be as when they were read (keywords added, removed or
    // renamed since); otherwise every block is read afresh. Rows of removed
    // blocks left in the store are dropped then too.
    RankDB* db = DBGlobals::MyDB();
    const KeywordCounts::Stamp now = db && db->LinksDb ? KeywordCounts::Now(*db->LinksDb) : KeywordCounts::Stamp();
    auto same = [](const Block& a, const Block& b) { return a.urlId == b.urlId && a.title == b.title; };
    auto among = [&same](const std::vector<Block>& list, const Block& b) {
        return std::any_of(list.begin(), list.end(), [&](const Block& x) { return same(x, b); });
    };
    qsizetype stayingFew = 0;
    for (const Block& b : blocks_) {
        stayingFew += among(wanted, b) ? b.few : 0;
    }
    // Rows of removed blocks are dropped once they outweigh what stays listed.
    bool afresh = !now.IsValid() || now != stamp_ || keywordRows_->Count() > 4 * stayingFew + 4096;
    if (!afresh) {
        // The blocks that stay, in the order they are and in the order wanted.
        std::vector<Block> staying;
        std::vector<Block> wantedStaying;
        std::copy_if(blocks_.begin(), blocks_.end(), std::back_inserter(staying),
                     [&](const Block& b) { return among(wanted, b); });
        std::copy_if(wanted.begin(), wanted.end(), std::back_inserter(wantedStaying),
                     [&](const Block& w) { return among(blocks_, w); });
        afresh = !std::equal(staying.begin(), staying.end(), wantedStaying.begin(), wantedStaying.end(), same);
    }
    if (afresh) {
        keywordRows_->StartAfresh();
        blocks_.clear();
    }
    std::vector<Block> blocks;
    blocks.reserve(wanted.size());
    for (const Block& w : wanted) {
        const auto kept = std::find_if(blocks_.begin(), blocks_.end(), [&](const Block& b) { return same(b, w); });
        if (kept != blocks_.end()) {
            // Ticked as a fresh block would be: as the user ticked them one by one.
            kept->ticks = Ticks();
            blocks.push_back(std::move(*kept));
            continue;
        }
        blocks.push_back(MakeBlock(w.urlId, w.title));
    }
    // The blocks no longer wanted go, their readers and files with them.
    blocks_ = std::move(blocks);
    // With no website ticked the store stays (bounded as above): a website
    // ticked again takes its keys from there.
    keywordRows_->EndAfresh();
    LSTKeywords->RowsChanged();
    // Read and kept while nothing was written: the next change can trust them.
    stamp_ = db && db->LinksDb && now == KeywordCounts::Now(*db->LinksDb) ? now : KeywordCounts::Stamp();
}

void WNDCompareGraph::UPDATEGraph() {
    QList<qint64> ids;
    ForEachTicked([&ids](const Block&, qsizetype, qint64 id) {
        ids << id;
        return ids.size() < kMaxGraphKeywords;
    });
    const QString clause = SEStatsGraph::KeywordClause(ids, kMaxGraphKeywords);
    const int engineRow = PopSearchEngines->ListIndex();
    const qint64 engineId = engineRow < 0 ? 0 : PopSearchEngines->RowTag(engineRow).toLongLong();
    renderGraph(engineId, clause);
}

int WNDCompareGraph::MaxRank() const {
    return int(std::clamp<qint64>(mCompetitorAnalysis::LeadingNumber(popRank->text), 0, INT32_MAX));
}

void WNDCompareGraph::renderGraph(qint64 engineId, const QString& keywordClause) {
    ++rebuilds_;
    // What the chart reports while it draws anew is shown over this window
    // (through OnFailure); nothing more to do with it here.
    (void)cGraphCompare->Run([&] { graph->renderCompetitorsGraph(engineId, keywordClause, MaxRank()); });
    cGraphCompare->update();
    if (MGlobals::LegendWindowVisible && WNDLegend::Exists()) {
        RefreshLegend();
    }
}

// ---------------------------------------------------------------- analyses

void WNDCompareGraph::AddTemplate(const std::shared_ptr<TransportableDictionary>& analysis) {
    if (!analysis) {
        return;
    }
    const std::optional<mCompetitorAnalysis::Analysis> a = mCompetitorAnalysis::Read(*analysis);
    if (!a) {
        return;
    }
    popTemplates->AddRow(a->name);
    popTemplates->SetRowTag(popTemplates->ListCount() - 1,
                            QVariant::fromValue(std::static_pointer_cast<TransportableItem>(analysis)));
}

void WNDCompareGraph::popTemplates_Change() {
    TBDeleteAnalysis->setEnabled(popTemplates->ListIndex() > 0);
}

namespace {
TransportableDictionaryPtr AnalysisOfRow(TigerButton* popup, int row) {
    if (row < 0 || row >= popup->ListCount()) {
        return nullptr;
    }
    const QVariant tag = popup->RowTag(row);
    if (!tag.canConvert<TransportableItemPtr>()) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<TransportableDictionary>(tag.value<TransportableItemPtr>());
}
} // namespace

void WNDCompareGraph::popTemplates_UserChange() {
    TransportableDictionaryPtr stored = AnalysisOfRow(popTemplates, popTemplates->ListIndex());
    const std::optional<mCompetitorAnalysis::Analysis> a = stored ? mCompetitorAnalysis::Read(*stored) : std::nullopt;
    if (!a) {
        TBDeleteAnalysis->setEnabled(false);
        return;
    }
    TBDeleteAnalysis->setEnabled(true);
    // What the chart reports is shown through OnFailure; nothing more to do.
    (void)cGraphCompare->Run([this, &a] { graph->TitleChange(a->title); });
    if (!a->searchEngineID) {
        MGlobals::ShowNotice(kEngineNotFound(), this);
        return;
    }
    const int engineRow = PopSearchEngines->GetRowByRowTag(QVariant::fromValue(*a->searchEngineID));
    if (PopSearchEngines->ListCount() > 0) {
        PopSearchEngines->SetListIndex(std::max(0, engineRow));
        engineChosen_ = true;
    }
    if (a->maxRank) {
        if (*a->maxRank == 0) {
            popRank->SetListIndex(0);
        } else {
            popRank->SetTo(QString::number(*a->maxRank));
        }
    }
    // Ids that no row holds any more (a deleted website or keyword) tick nothing.
    LSTWebsites->DeselectAllCheckedItems(0);
    for (qint64 id : mCompetitorAnalysis::ParseIds(a->websiteIDs)) {
        for (int row = 0; row < LSTWebsites->ListCount(); ++row) {
            if (LSTWebsites->GetIDForRow(row) == id) {
                LSTWebsites->SetCellCheck(row, 0, true);
                break;
            }
        }
    }
    GetKeywordsForSelectedWebsites();
    // The analysis' keywords ticked and every other unticked, rows still to
    // come included: the blocks' ticks say so.
    const QList<qint64> parsed = mCompetitorAnalysis::ParseIds(a->keywordIDs);
    const auto ticks = std::make_shared<const QSet<qint64>>(parsed.begin(), parsed.end());
    for (Block& b : blocks_) {
        b.ticks = Ticks{Ticks::Base::Analysis, ticks, {}};
    }
    LSTKeywords->RowsChanged();
    LSTWebsites->update();
    LSTKeywords->update();
    UPDATEGraph();
}

void WNDCompareGraph::TBSaveAnalysis_Action() {
    // Rows still to come may be ticked (an analysis applied meanwhile): what
    // is saved is what the list shows once it is whole.
    if (KeywordsComing()) {
        MGlobals::ShowNotice(kStillListing(), this);
        return;
    }
    const QVariant answer = Dialogs::RunModal(QStringLiteral("competitor-analysis-name"), QVariantMap(), [this] {
        auto* ask = new WNDAskWindow(this);
        auto option = std::make_shared<cAskOption>();
        option->ObjectType = cAskOption::kTextField;
        option->Label = kTitleLabel();
        option->Name = QStringLiteral("Template Title"); // the answer's key, never shown
        option->Value = unsavedName_;                    // a save that failed is offered again
        ask->CheckAnswers = [ask] {
            return ask->GetNamedValue(QStringLiteral("Template Title")).trimmed().isEmpty() ? kAnalysisNeedsATitle()
                                                                                            : QString();
        };
        ask->ShowMe({option}, kTemplateTitle(), kEnterADescriptiveTitle());
        const QVariant result = ask->OK ? QVariant(ask->GetNamedValue(QStringLiteral("Template Title"))) : QVariant();
        ask->CloseWindowNow();
        return result;
    });
    const QString name = answer.toString();
    if (!answer.isValid() || name.isEmpty()) {
        return;
    }
    const int engineRow = PopSearchEngines->ListIndex();
    const qint64 engineId = engineRow < 0 ? 0 : PopSearchEngines->RowTag(engineRow).toLongLong();
    QStringList websiteIds;
    QStringList keywordIds;
    QStringList gone;
    if (!ConfirmTicked(&websiteIds, &keywordIds, &gone)) {
        MGlobals::ShowNotice(kAnalysisNotSaved(), this);
        return;
    }
    if (!gone.isEmpty()) {
        MGlobals::ShowNotice(kSavedWithoutDeleted().arg(gone.join(QStringLiteral(", "))), this);
        // The lists show what the file holds now, the websites kept still ticked.
        LSTWebsites->LoadURLSFromDB();
        for (const QString& id : websiteIds) {
            LSTWebsites->CheckURLbyURLId(id.toLongLong());
        }
        GetKeywordsForSelectedWebsites();
        RestartUpdater();
    }
    TransportableDictionaryPtr analysis =
        mCompetitorAnalysis::Make(name, engineId, keywordIds.join(QLatin1Char(',')), websiteIds.join(QLatin1Char(',')),
                                  graph->title ? graph->title->Text : QString(), MaxRank());
    const int rowsBefore = popTemplates->ListCount();
    if (!mCompetitorAnalysis::AddTemplate(analysis)) {
        MGlobals::ShowNotice(kAnalysisNotSaved(), this);
        return;
    }
    // Written at once, as the quit writes: an end of any kind keeps it.
    if (const Result<void> written = Preferences::Save(); !written) {
        // Not in the file, so not listed either: the store and the menu are
        // as before, and the window keeps the choices and the name for a save
        // that can be written.
        mCompetitorAnalysis::TakeBack(analysis.get());
        for (int row = popTemplates->ListCount() - 1; row >= rowsBefore; --row) {
            popTemplates->RemoveRow(row);
        }
        unsavedName_ = name;
        Failures::Failure failure = written.failure();
        failure.message = kAnalysisNotWritten().arg(name);
        failure.explanation += QStringLiteral("\n\n") + kSaveAgain();
        Dialogs::ShowFailureOver(failure, this);
        return;
    }
    unsavedName_.clear();
    if (popTemplates->ListCount() == rowsBefore) {
        AddTemplate(analysis); // the store lists it only in the open window
    }
    popTemplates->SetListIndex(popTemplates->ListCount() - 1);
}

bool WNDCompareGraph::ConfirmTicked(QStringList* websiteIds, QStringList* keywordIds, QStringList* gone) {
    RankDB* db = DBGlobals::MyDB();
    if (!db) {
        return false;
    }
    // Each ticked website and keyword by what its row shows: an id that names
    // another website or keyword now (deleted meanwhile, the id perhaps taken)
    // is left out of the analysis. Plain reads: nothing here writes, so no
    // write lock is taken and no transaction stays open after them (another
    // program may write the file as soon as the save returns). A read that
    // failed would answer "gone": nothing is saved, nor unticked, on its word.
    bool failed = false;
    auto still = [db, &failed](bool is) {
        failed = failed || db->LastErrorCode != 0;
        return is;
    };
    // Nothing written since the keywords were listed (no row of the file
    // changed, nothing committed by another connection): each listed keyword
    // is still what its row shows, and is not asked one by one.
    const bool unchanged = stamp_.IsValid() && db->LinksDb && stamp_ == KeywordCounts::Now(*db->LinksDb);
    QSet<qint64> kept;
    std::vector<int> goneRows;
    for (int row = 0; row < LSTWebsites->ListCount() && !failed; ++row) {
        if (!LSTWebsites->CellCheck(row, 0)) {
            continue;
        }
        const qint64 urlId = LSTWebsites->GetIDForRow(row);
        if (still(db->WebsiteStillIs(urlId, LSTWebsites->GetURLForRow(row)))) {
            kept.insert(urlId);
            *websiteIds << QString::number(urlId);
        } else {
            goneRows.push_back(row);
        }
    }
    std::vector<std::pair<Block*, qint64>> goneKeywords;
    for (Block& b : blocks_) {
        ForEachTicked(b, [&](qsizetype index, qint64 keywordId) {
            if (kept.contains(b.urlId) &&
                (unchanged || still(db->KeywordStillIs(keywordId, b.urlId, KeywordText(b, index))))) {
                *keywordIds << QString::number(keywordId);
            } else {
                goneKeywords.emplace_back(&b, keywordId);
            }
            return !failed;
        });
        if (failed) {
            break;
        }
    }
    if (failed) {
        return false;
    }
    for (const int row : goneRows) {
        *gone << LSTWebsites->GetURLForRow(row);
        LSTWebsites->SetCellCheck(row, 0, false);
    }
    for (const auto& [b, id] : goneKeywords) {
        CheckedKeywords.remove(id);
        b->ticks.own.insert(id, true); // its row stays ticked
    }
    return true;
}

void WNDCompareGraph::TBDeleteAnalysis_Action() {
    const int row = popTemplates->ListIndex();
    TransportableDictionaryPtr analysis = AnalysisOfRow(popTemplates, row);
    if (!analysis) {
        return;
    }
    const int answer = MGlobals::MsgBox(kConfirmDeleteAnalysis(), 1, this);
    if (answer != 6) {
        return;
    }
    const int index = mCompetitorAnalysis::IndexOfTemplate(analysis.get());
    if (!mCompetitorAnalysis::RemoveTemplate(index)) {
        return;
    }
    // Written at once: a kill after the delete cannot bring it back.
    if (const Result<void> written = Preferences::Save(); !written) {
        // The file still holds it: so do the store and the menu.
        mCompetitorAnalysis::PutBack(index, analysis);
        const std::optional<mCompetitorAnalysis::Analysis> a = mCompetitorAnalysis::Read(*analysis);
        Failures::Failure failure = written.failure();
        failure.message = kAnalysisNotDeleted().arg(a ? a->name : QString());
        failure.explanation += QStringLiteral("\n\n") + kStillListed();
        Dialogs::ShowFailureOver(failure, this);
        return;
    }
    popTemplates->RemoveRow(row);
    popTemplates->SetListIndex(0);
}
