#pragma once
// The main window's domain details pane: what the Namescout program knows of
// the domain of the selected website or search result (thumbnail with a drop
// shadow, creation date, description, PageRank, Alexa rank, links, tags), read
// from Namescout's database. Without Namescout, with nothing selected, or for
// a domain Namescout does not know, it shows a dimmed sample under a message,
// with a drawn button that offers the download page or hands the domain to
// Namescout (NamescoutRequest). The message wraps to the pane's width and its
// button stands under its last line, the two centred as one block; a large
// title that would not leave its button room in the pane is written smaller.
// A line of the sample is drawn only where it leaves the message, the button
// and the sample's other lines clear.
//
// The figures are looked up only when the selected domain changes; each paint
// reuses them. The thumbnail is decoded once per domain (pictures declaring
// more than kMaxThumbnailPixels are not decoded) and its shadowed picture is
// kept. Only a button drawn by the last paint answers the mouse. A look-up
// that fails (the file cannot answer within its bounds, see CompanionDB) is
// reported once; the pane then leaves the file alone until it opens again.

#include "companions/NamescoutRequest.h"
#include "runtime/Date.h"
#include "widgets/accessibility/DrawnParts.h"
#include "widgets/controls/DoubleBufferedCanvas.h"

#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Graphics;
class NamescoutDB;
class QMenu;

// A drawn button of the pane, in pane coordinates.
struct CanvasItem {
    int x = 0;
    int y = 0;
    int Width = 0;
    int Height = 0;
    QString Caption;
    QString Tag; // "Add" or "Download"

    void Paint(Graphics& g) const;
};

class CNVNamescoutDetails : public DoubleBufferedCanvas, public DrawnPartsSource {
    Q_OBJECT
    Q_INTERFACES(DrawnPartsSource)
public:
    explicit CNVNamescoutDetails(QWidget* parent = nullptr);
    ~CNVNamescoutDetails() override;

    static constexpr qint64 kMaxThumbnailPixels = 4096 * 4096;

    // Shows the figures of the website's domain (its first sub-domain
    // dropped); nothing happens when that domain is the one shown.
    void GetInfo(const QString& url);
    // Forgets the domain: the pane asks for a selection.
    void Clear();
    // Namescout is not installed: from the next paint on the pane says so.
    void ShowNotInstalledMessage();
    // The sample layout and the message of the state (g may be nullptr).
    void ShowNoInformation(::Graphics* g);
    // The drawn button under the point (edges included), or nullptr.
    const CanvasItem* OverButton(int x, int y) const;

    // The buttons the last paint drew.
    QList<CanvasItem> Buttons;

    enum class View { Details, NotInstalled, SelectResult, NoDetails };
    View CurrentView() const;
    QString Domain() const { return MyDomain; }
    bool IsNotInstalled() const { return NotInstalled; }
    // The texts the last paint drew, in drawing order, each once.
    const QStringList& DrawnTexts() const { return drawnTexts_; }
    // What a screen reader reads of the last paint: the message (or the
    // domain's figures) as text, then each button; Tab reaches the pane and
    // Space presses its button.
    QList<DrawnPart> PaintedParts() const override;
    // The shadowed thumbnail the details view draws (null when none).
    QImage Thumbnail() const { return shadowed_; }

    // The description shortened until fits() holds: four characters dropped,
    // blanks trimmed and "..." added per step, down to "..." alone. The steps
    // are searched by halving, so fits() is asked a few times only; it must
    // hold for every shorter step once it holds for one.
    static QString CutDescription(const QString& text, const std::function<bool(const QString&)>& fits);
    // The whole-number figure as the pane writes it (thousands grouped).
    static QString FormatFigure(qint64 value);

    // Shows the pane's contextual menu (QMenu::exec unless set otherwise: a
    // test reads the menu instead).
    void SetContextMenuPopUp(std::function<void(QMenu* menu, const QPoint& global)> popUp) {
        contextMenuPopUp_ = std::move(popUp);
    }
    // Where the domains handed to Namescout go (the session bus by default).
    void SetNamescoutRoute(const NamescoutRequest::Route& route) { namescoutRoute_ = route; }

protected:
    void Open() override;
    void Paint(::Graphics& g) override;
    bool MouseDown(int x, int y) override;
    void MouseMove(int x, int y) override;

private:
    // The statistics row of MyDomain, copied out of the record set.
    struct Details {
        QString created;
        std::optional<Date> createdDate;
        QString pageRank;
        qint64 alexaRank = 0;
        qint64 totalTags = 0;
        qint64 totalLinks = 0;
        QByteArray thumbnail; // Base64 text
        QString description;
    };

    void PaintDetails(::Graphics& g);
    void PrepareThumbnail(int height);
    void AddToNamescout();
    void OfferDownload();
    void ConstructContextualMenu(int x, int y);

    QString MyDomain;
    std::unique_ptr<NamescoutDB> DBNamescout;
    std::optional<Details> rs;
    bool NotInstalled = false;

    QStringList drawnTexts_;
    // Where the last paint drew the message (empty for the figures).
    QRect messageBox_;
    std::function<void(QMenu* menu, const QPoint& global)> contextMenuPopUp_;
    NamescoutRequest::Route namescoutRoute_;
    bool thumbnailDecoded_ = false;
    QImage thumbnail_; // decoded, full size
    QImage shadowed_;  // scaled and shadowed for thumbnailHeight_
    int thumbnailHeight_ = -1;
};
