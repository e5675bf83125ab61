#include "ui/companions/CNVNamescoutDetails.h"

#include "common/LocalizedStrings.h"
#include "common/Maker.h"
#include "common/StringFunctions.h"
#include "common/mURLs.h"
#include "companions/NamescoutDB.h"
#include "companions/NamescoutRequest.h"
#include "companions/PixtroveEffectsLibrary.h"
#include "runtime/Dialogs.h"
#include "runtime/FontTable.h"
#include "runtime/Graphics.h"
#include "runtime/mGraphics.h"
#include "ui/companions/CompanionPages.h"
#include "widgets/base/MenuItem.h"
#include "widgets/shell/MenuAccessors.h"

#include <QBuffer>
#include <QDebug>
#include <QImageReader>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {
QV_LOCALIZED(kNoDescription, "CNVNamescoutDetails", "No Description")
//: Line of Namescout's domain details; %1: a date.
QV_LOCALIZED(kCreated, "CNVNamescoutDetails", "Created: %1")
//: Stands for a date that is not known, in "Created: Unknown".
QV_LOCALIZED(kUnknown, "CNVNamescoutDetails", "Unknown")
//: Line of Namescout's domain details; %1: the domain's description.
QV_LOCALIZED(kDescription, "CNVNamescoutDetails", "Description: %1")
//: Line of Namescout's domain details; %1: a number (a product's ranking, keep its name).
QV_LOCALIZED(kPageRank, "CNVNamescoutDetails", "PageRank: %1")
//: Line of Namescout's domain details; %1: a number (a product's ranking, keep its name).
QV_LOCALIZED(kAlexaRank, "CNVNamescoutDetails", "Alexa Rank: %1")
//: Line of Namescout's domain details; %1: a number of links.
QV_LOCALIZED(kTotalLinks, "CNVNamescoutDetails", "Total Links: %1")
//: Line of Namescout's domain details; %1: a number of bookmark tags (a product's name).
QV_LOCALIZED(kDeliciousTags, "CNVNamescoutDetails", "Delicious Tags: %1")

QV_LOCALIZED(kDownloadNamescout, "CNVNamescoutDetails", "Download Namescout")
QV_LOCALIZED(kAddToNamescout, "CNVNamescoutDetails", "Add to Namescout")
QV_LOCALIZED(kSampleDescription, "CNVNamescoutDetails",
             "This is where the website description would go if it was in Namescout.")
QV_LOCALIZED(kNotInstalledMessage, "CNVNamescoutDetails",
             "Namescout will retrieve important popularity and search engine statistics to help understand why "
             "a website ranks high in search engines and display them here.")
QV_LOCALIZED(kSelectResult, "CNVNamescoutDetails", "Select a Search Result")
QV_LOCALIZED(kNoDetails, "CNVNamescoutDetails", "No Details Available")
//: Name a screen reader says for the main window's pane of a domain's details.
QV_LOCALIZED(kDomainDetailsName, "CNVNamescoutDetails", "Domain Details")
QV_LOCALIZED(kDownloadQuestion, "CNVNamescoutDetails",
             "Download Tellmoor Namescout and add your domains. Then restart Quorvane to see website details.")
QV_LOCALIZED(kDetailsNotRead, "CNVNamescoutDetails",
             "The website details could not be read from Namescout's library; none are shown until the next start.")
QV_LOCALIZED(kNotAdded, "CNVNamescoutDetails", "Your domain could not be added to Tellmoor Namescout.")
QV_LOCALIZED(kNotAddedExpl, "CNVNamescoutDetails",
             "You must have version 1.6 of Tellmoor Namescout or later to add your "
             "domain automatically. You can add your domain manually.")

constexpr quint32 Rgb(int r, int g, int b) {
    return (quint32(r) << 16) | (quint32(g) << 8) | quint32(b);
}

// Where the figures stand: x from the left (or the right with fromRight),
// baseline y and wrap width (W minus the value; 0: none).
struct FigurePlace {
    int x;
    bool fromRight;
    int y;
    int wrapLess; // -1: no wrap
};

} // namespace

// ----------------------------------------------------------------- CanvasItem

void CanvasItem::Paint(Graphics& g) const {
    const PicturePtr pic = Picture::Create(Width, Height, 32);
    if (!pic) {
        return;
    }
    Graphics& p = *pic->Graphics();
    mGraphics::gradient(p, 0, Height, Rgb(146, 156, 170), Rgb(106, 118, 136));
    p.SetForeColor(Rgb(184, 187, 193));
    p.SetPenWidth(2);
    p.DrawRoundRect(0, 0, Width, Height, Height, Height);
    Graphics& m = *pic->Mask(true)->Graphics();
    m.SetForeColor(Rgb(255, 255, 255));
    m.FillRect(0, 0, Width, Height);
    m.SetForeColor(Rgb(17, 17, 17));
    m.FillRoundRect(0, 0, Width, Height, Height, Height);

    p.SetForeColor(Rgb(255, 255, 255));
    p.SetTextFont(QStringLiteral("SmallSystem"));
    p.SetBold(true);
    const QString caption = StringFunctions::TruncString(Caption, Width - 8, true, p.TextFont(), int(p.TextSize()));
    const int w = int(p.StringWidth(caption));
    p.DrawString(caption, (Width - w) / 2, (Height - p.TextHeight()) / 2 + p.TextAscent());
    g.DrawPicture(pic, x, y);
}

// ----------------------------------------------------------------- the pane

CNVNamescoutDetails::CNVNamescoutDetails(QWidget* parent) : DoubleBufferedCanvas(parent) {
    setMouseTracking(true);
    setAccessibleName(kDomainDetailsName());
}

QList<DrawnPart> CNVNamescoutDetails::PaintedParts() const {
    QList<DrawnPart> parts;
    DrawnPart text;
    text.role = QAccessible::StaticText;
    text.enabled = isEnabled();
    if (messageBox_.isEmpty()) {
        // The figures: every text drawn but the buttons' captions.
        QStringList figures = drawnTexts_;
        for (const CanvasItem& b : Buttons) {
            figures.removeAll(b.Caption);
        }
        text.name = figures.join(QLatin1Char('\n'));
        text.rect = rect();
    } else {
        text.name = drawnTexts_.value(0);
        text.rect = messageBox_;
    }
    if (!text.name.isEmpty()) {
        parts << text;
    }
    for (const CanvasItem& b : Buttons) {
        DrawnPart button;
        button.name = b.Caption;
        button.rect = QRect(b.x, b.y, b.Width + 1, b.Height + 1);
        button.enabled = isEnabled();
        parts << button;
    }
    return parts;
}

CNVNamescoutDetails::~CNVNamescoutDetails() = default;

void CNVNamescoutDetails::Open() {
    const QString file = CompanionPages::FindNamescoutDatabase(window());
    if (file.isEmpty()) {
        ShowNotInstalledMessage();
        return;
    }
    // Kept also when opening failed: every look-up then finds nothing.
    DBNamescout = std::make_unique<NamescoutDB>();
    DBNamescout->OnFailure = [this](const Failures::Failure& failure) { Dialogs::ShowFailureOver(failure, window()); };
    DBNamescout->Open(file);
    DBNamescout->inHibitMsgBox = true; // a failed look-up is said once, in GetInfo
}

void CNVNamescoutDetails::ShowNotInstalledMessage() {
    NotInstalled = true;
    Redraw();
}

void CNVNamescoutDetails::GetInfo(const QString& url) {
    const QString domain = mURLs::GetDomainNoSubDomain(url.trimmed());
    if (domain.compare(MyDomain, Qt::CaseInsensitive) == 0) {
        return;
    }
    MyDomain = domain;
    rs.reset();
    thumbnailDecoded_ = false;
    thumbnail_ = QImage();
    shadowed_ = QImage();
    thumbnailHeight_ = -1;
    if (DBNamescout && DBNamescout->IsOpen()) {
        std::unique_ptr<RecordSet> found = DBNamescout->GetDetailsForDomain(MyDomain);
        if (!found && DBNamescout->LastErrorCode != 0) {
            // Said once; the file is then left alone, so a file that cannot
            // answer costs no more time on the next selection.
            Dialogs::MessageRequest r;
            r.message = kDetailsNotRead();
            r.explanation = DBNamescout->ErrorMessage();
            r.icon = Dialogs::Icon::Caution;
            r.parent = window();
            DBNamescout.reset();
            Dialogs::ShowMessage(r);
        } else if (found && !found->EndOfFile()) {
            Details d;
            const DatabaseField created = found->Field(QStringLiteral("Created"));
            Date date;
            if (created.DateValue(date)) {
                d.createdDate = date;
            }
            d.pageRank = found->Field(QStringLiteral("currentPageRank")).StringValue();
            d.alexaRank = found->Field(QStringLiteral("currentAlexaRank")).Int64Value();
            d.totalTags = found->Field(QStringLiteral("totalTags")).Int64Value();
            d.totalLinks = found->Field(QStringLiteral("totalLinks")).Int64Value();
            d.thumbnail = found->Field(QStringLiteral("thumbnail")).StringValue().toLatin1();
            d.description = found->Field(QStringLiteral("pageDescription")).StringValue();
            rs = std::move(d);
        }
    }
    Redraw();
}

void CNVNamescoutDetails::Clear() {
    MyDomain.clear();
    rs.reset();
    thumbnailDecoded_ = false;
    thumbnail_ = QImage();
    shadowed_ = QImage();
    thumbnailHeight_ = -1;
    Redraw();
}

CNVNamescoutDetails::View CNVNamescoutDetails::CurrentView() const {
    if (rs) {
        return View::Details;
    }
    if (NotInstalled) {
        return View::NotInstalled;
    }
    return MyDomain.isEmpty() ? View::SelectResult : View::NoDetails;
}

QString CNVNamescoutDetails::FormatFigure(qint64 value) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

QString CNVNamescoutDetails::CutDescription(const QString& text, const std::function<bool(const QString&)>& fits) {
    if (fits(text)) {
        return text;
    }
    const QString mark = QStringLiteral("...");
    const int n = int(text.size());
    int start = 0;
    while (start < n && text.at(start).isSpace()) {
        ++start;
    }
    auto trimEnd = [&](int end) {
        while (end > start && text.at(end - 1).isSpace()) {
            --end;
        }
        return end < start ? start : end;
    };
    // The ends of the successive steps: the first drops the last four
    // characters, each further one the last character left; blanks are
    // trimmed each time. The last step is "..." alone.
    QList<int> ends;
    for (int end = trimEnd(qMax(0, n - 4));; end = trimEnd(end - 1)) {
        ends << end;
        if (end <= start) {
            break;
        }
    }
    auto step = [&](int k) { return text.mid(start, ends.at(k) - start) + mark; };
    int low = 0;
    int high = int(ends.size()) - 1; // "..." alone ends the shortening in any case
    while (low < high) {
        const int mid = (low + high) / 2;
        if (fits(step(mid))) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return step(low);
}

void CNVNamescoutDetails::Paint(::Graphics& g) {
    const int H = Height();
    drawnTexts_.clear();
    messageBox_ = QRect();
    mGraphics::gradient(g, 0, H / 2, Rgb(93, 102, 120), Rgb(104, 115, 133));
    mGraphics::gradient(g, H / 2, H, Rgb(104, 115, 133), Rgb(121, 133, 151));
    mGraphics::gradient(g, 0, 6, Rgb(58, 65, 77), Rgb(87, 97, 112));
    if (!rs) {
        ShowNoInformation(&g);
        return;
    }
    Buttons.clear();
    PaintDetails(g);
}

void CNVNamescoutDetails::PrepareThumbnail(int height) {
    if (!thumbnailDecoded_) {
        thumbnailDecoded_ = true;
        QByteArray bytes = QByteArray::fromBase64(rs->thumbnail);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        reader.setAllocationLimit(int(kMaxThumbnailPixels * 4 / (1024 * 1024)) + 1);
        const QSize size = reader.size();
        if (size.isValid() && qint64(size.width()) * size.height() <= kMaxThumbnailPixels) {
            thumbnail_ = reader.read();
        }
    }
    if (thumbnailHeight_ == height) {
        return;
    }
    thumbnailHeight_ = height;
    shadowed_ = QImage();
    if (thumbnail_.isNull()) {
        return;
    }
    // Reduced to fit 150 x (H - 20), never enlarged, at least 1 pixel a side.
    const int maxW = 150;
    const int maxH = height - 20;
    const double factor =
        std::min(double(maxW) / thumbnail_.width(), maxH > 0 ? double(maxH) / thumbnail_.height() : 1.0);
    QImage scaled = thumbnail_.convertToFormat(QImage::Format_ARGB32);
    const int w = qMax(1, int(thumbnail_.width() * factor));
    const int h = qMax(1, int(thumbnail_.height() * factor));
    if (w < thumbnail_.width() || h < thumbnail_.height()) {
        scaled = scaled.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    shadowed_ = PixtroveEffectsLibrary::Shadow(scaled, 2, 1.0, 2.0, 0, 0, qRgb(0, 0, 0));
}

void CNVNamescoutDetails::PaintDetails(::Graphics& g) {
    const int W = Width();
    const int H = Height();
    PrepareThumbnail(H);
    if (!shadowed_.isNull()) {
        g.DrawImage(shadowed_, 5, 2, shadowed_.width(), shadowed_.height(), 0, 0, shadowed_.width(),
                    shadowed_.height());
    }
    QString description = rs->description;
    if (description.isEmpty()) {
        description = kNoDescription();
    } else {
        description =
            CutDescription(description, [&](const QString& t) { return g.StringHeight(t, W - 350) <= H - 41; });
    }
    const QString created = rs->createdDate ? rs->createdDate->AbbreviatedDate() : kUnknown();
    const QString texts[6] = {
        kCreated().arg(created),
        kDescription().arg(description),
        kPageRank().arg(rs->pageRank),
        kAlexaRank().arg(FormatFigure(rs->alexaRank)),
        kTotalLinks().arg(FormatFigure(rs->totalLinks)),
        kDeliciousTags().arg(FormatFigure(rs->totalTags)),
    };
    const FigurePlace places[6] = {{160, false, 20, -1}, {160, false, 40, 350}, {185, true, 20, 25},
                                   {185, true, 40, 25},  {185, true, 60, 25},   {185, true, 80, 25}};
    for (const quint32 colour : {Rgb(0, 0, 0), Rgb(255, 255, 255)}) {
        g.SetForeColor(colour);
        const int lift = colour == 0 ? 1 : 0;
        for (int i = 0; i < 6; ++i) {
            const FigurePlace& p = places[i];
            g.DrawString(texts[i], p.fromRight ? W - p.x : p.x, p.y + lift, p.wrapLess < 0 ? 0 : W - p.wrapLess);
        }
    }
    for (const QString& t : texts) {
        drawnTexts_ << t;
    }
}

void CNVNamescoutDetails::ShowNoInformation(::Graphics* gp) {
    if (gp == nullptr) {
        return;
    }
    ::Graphics& g = *gp;
    const int W = Width();
    const int H = Height();
    const double defaultSize = g.TextSize();

    // The message and its button are laid out first: the dimmed sample is
    // drawn only where it leaves them, and each of its lines the others,
    // clear (in a narrow pane its lines would run into each other and show
    // through the message).
    QString title;
    CanvasItem button;
    const View view = CurrentView();
    // The not-installed message is a sentence in the default size; the two
    // short titles are written large.
    const double titleSize = view == View::NotInstalled ? defaultSize : 36;
    if (view == View::NotInstalled) {
        title = kNotInstalledMessage();
        button.Caption = kDownloadNamescout();
        button.Tag = QStringLiteral("Download");
    } else if (view == View::SelectResult) {
        title = kSelectResult();
    } else {
        title = kNoDetails();
        button.Caption = kAddToNamescout();
        button.Tag = QStringLiteral("Add");
    }
    const bool hasButton = !button.Tag.isEmpty();
    button.Width = 150;
    button.Height = 20;
    // The title and its button are one block, the button kGap below the
    // title's last line, centred in the pane as a whole. Where the title
    // wraps to more lines than the pane holds, a large title is written
    // smaller, down to the default size, so that the block fits.
    constexpr int kGap = 5;
    constexpr int kTopEdge = 6;                                   // the dark band Paint draws first
    const int below = 1 + (hasButton ? kGap + button.Height : 0); // the shadow row, the button
    QStringList titleLines;
    double h = 0;
    const double smallest = FontTable::EffectiveSize(g.TextFont(), defaultSize);
    for (double size = titleSize;; size = std::max(smallest, size - 2)) {
        g.SetTextSize(size);
        titleLines = g.WrapLines(title, W - 10);
        h = double(titleLines.size()) * g.TextHeight();
        if (h + below <= H - kTopEdge || FontTable::EffectiveSize(g.TextFont(), size) <= smallest) {
            break;
        }
    }
    const double shownSize = g.TextSize();
    double widest = 0;
    for (const QString& line : std::as_const(titleLines)) {
        widest = std::max(widest, g.StringWidth(line));
    }
    const int x = view == View::NotInstalled ? 5 : int((W - widest) / 2);
    // Centred, yet clear of the dark top edge wherever the pane leaves room.
    const double top = std::max(std::min(double(kTopEdge), H - h - below), (H - h - below) / 2);
    const int y = int(top + g.TextAscent());
    QList<QRect> taken;
    // Lines of text as DrawString lays them out, each as wide as its words;
    // `shadow` adds the row of the copy drawn one pixel lower.
    const auto lineBoxes = [&g](const QStringList& lines, int left, int baseline, int shadow) {
        QList<QRect> boxes;
        for (int i = 0; i < lines.size(); ++i) {
            const int lineTop = baseline - g.TextAscent() + i * g.TextHeight();
            boxes << QRect(left, lineTop, int(std::ceil(g.StringWidth(lines.at(i)))), g.TextHeight() + shadow);
        }
        return boxes;
    };
    const auto overlaps = [&taken](const QRect& box) {
        return std::any_of(taken.begin(), taken.end(), [&](const QRect& t) { return t.intersects(box); });
    };
    taken << lineBoxes(titleLines, x, y, 1);
    messageBox_ = QRect();
    for (const QRect& box : std::as_const(taken)) {
        messageBox_ = messageBox_.united(box);
    }
    if (hasButton) {
        button.x = (W - button.Width) / 2;
        button.y = int(std::ceil(top + h)) + 1 + kGap;
        taken << QRect(button.x, button.y, button.Width, button.Height);
    }
    g.SetTextSize(defaultSize);

    // The sample layout, in the default font and size. Most of its lines are
    // left out in the main window's pane: a line whose first letter already
    // falls on the message or its button is left out without laying out its
    // text (its box starts there, at least a pixel wide).
    g.SetForeColor(Rgb(106, 116, 134));
    struct SampleLine {
        std::function<QString()> text;
        QString pattern; // what the text starts with
        int x;
        int y;
        double wrap;
    };
    const auto description = [&] {
        return kDescription().arg(CutDescription(
            kSampleDescription(), [&](const QString& t) { return g.StringHeight(t, W - 350) <= H - 41; }));
    };
    const SampleLine sample[6] = {
        {[] { return kCreated().arg(Clock::Now().AbbreviatedDate()); }, kCreated(), 160, 21, 0},
        {description, kDescription(), 160, 41, double(W - 350)},
        {[] { return kPageRank().arg(QStringLiteral("5")); }, kPageRank(), W - 185, 21, double(W - 25)},
        {[] { return kAlexaRank().arg(QStringLiteral("2,234")); }, kAlexaRank(), W - 185, 41, double(W - 25)},
        {[] { return kTotalLinks().arg(QStringLiteral("2,353")); }, kTotalLinks(), W - 185, 61, double(W - 25)},
        {[] { return kDeliciousTags().arg(QStringLiteral("433")); }, kDeliciousTags(), W - 185, 81, double(W - 25)}};
    for (const SampleLine& line : sample) {
        if (!line.pattern.isEmpty() && line.pattern.at(0).isLetterOrNumber() &&
            overlaps(QRect(line.x, line.y - g.TextAscent(), 1, g.TextHeight()))) {
            continue;
        }
        const QString text = line.text();
        const QStringList lines = g.WrapLines(text, line.wrap);
        const QList<QRect> boxes = lineBoxes(lines, line.x, line.y, 0);
        if (std::none_of(boxes.begin(), boxes.end(), overlaps)) {
            g.DrawLines(lines, line.x, line.y);
            taken << boxes;
        }
    }

    g.SetForeColor(Rgb(75, 85, 100));
    g.SetTextSize(shownSize);
    g.DrawLines(titleLines, x, y);
    g.SetForeColor(Rgb(238, 238, 238));
    g.DrawLines(titleLines, x, y + 1);
    g.SetTextSize(defaultSize);
    drawnTexts_ << title;

    // Only a button drawn now answers the mouse.
    Buttons.clear();
    if (hasButton) {
        Buttons.append(button);
        for (const CanvasItem& b : Buttons) {
            b.Paint(g);
            drawnTexts_ << b.Caption;
        }
    }
}

const CanvasItem* CNVNamescoutDetails::OverButton(int x, int y) const {
    for (const CanvasItem& b : Buttons) {
        if (x >= b.x && x <= b.x + b.Width && y >= b.y && y <= b.y + b.Height) {
            return &b;
        }
    }
    return nullptr;
}

void CNVNamescoutDetails::MouseMove(int x, int y) {
    if (OverButton(x, y)) {
        setCursor(Qt::PointingHandCursor);
    } else if (cursor().shape() == Qt::PointingHandCursor) {
        setCursor(Qt::ArrowCursor);
    }
}

bool CNVNamescoutDetails::MouseDown(int x, int y) {
    if (IsContextualClick()) {
        ConstructContextualMenu(x, y);
        return true;
    }
    const CanvasItem* b = OverButton(x, y);
    if (b == nullptr) {
        return false;
    }
    const QString tag = b->Tag;
    if (tag == QLatin1String("Add")) {
        AddToNamescout();
    } else if (tag == QLatin1String("Download")) {
        OfferDownload();
    }
    return true;
}

void CNVNamescoutDetails::AddToNamescout() {
    QPointer<CNVNamescoutDetails> self(this);
    NamescoutRequest::AddDomain(
        MyDomain,
        [self](NamescoutRequest::Outcome outcome, const QString& error) {
            if (outcome != NamescoutRequest::Outcome::Failed) {
                return; // added, or Namescout not found: nothing to say
            }
            qWarning().noquote() << "Namescout did not take the domain:" << error;
            Dialogs::MessageRequest r;
            r.message = kNotAdded();
            r.explanation = kNotAddedExpl();
            r.icon = Dialogs::Icon::Caution;
            r.parent = self ? self->window() : nullptr;
            Dialogs::ShowMessage(r);
        },
        namescoutRoute_);
}

void CNVNamescoutDetails::OfferDownload() {
    CompanionPages::ShowInWeb(CompanionPages::NamescoutPage(), kDownloadQuestion(), window());
}

void CNVNamescoutDetails::ConstructContextualMenu(int x, int y) {
    MenuItem* item = ::ViewShowDomainDetails();
    if (item == nullptr) {
        return;
    }
    QMenu menu(this);
    menu.addAction(item->Action());
    const QPoint at = mapToGlobal(QPoint(x, y));
    if (contextMenuPopUp_) {
        contextMenuPopUp_(&menu, at);
    } else {
        menu.exec(at);
    }
}
