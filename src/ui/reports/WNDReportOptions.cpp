/*
 * Edits the colours, title, recipient and logo of a report template in a sheet. ShowMe copies the
 * template's values into the controls, and until OK the edits live only there and in MyLogo and
 * LogoFile. OK writes them into the template's properties, tells the owner through OnUpdateReport,
 * saves the preferences and closes; Cancel just closes. Colours travel through a shared key list
 * and a key-to-swatch table that must agree. MyLogo is the picture shown, while LogoFile is the
 * path stored, and the two can differ on purpose when the company's logo stands in.
 */
#include "ui/reports/WNDReportOptions.h"

#include "common/Documents.h"
#include "common/FileCommands.h"
#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableValues.h"
#include "runtime/AppRegistry.h"
#include "runtime/Dialogs.h"
#include "runtime/Graphics.h"
#include "runtime/mGraphics.h"
#include "ui/reports/WNDAddressBook.h"
#include "widgets/base/Canvas.h"
#include "widgets/base/DialogSupport.h"
#include "widgets/base/StandardDialogs.h"
#include "widgets/controls/SelectColorBevel.h"
#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/controls/cAppIcon.h"

#include <QApplication>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>

namespace {

// The preferences window's Company Details pane.
constexpr int kCompanyDetailsPane = 3;

QV_LOCALIZED(kAdjustTheAppearanceSettingsFor, "WNDReportOptions",
             "Adjust the appearance settings for your report template below. You can "
             "customize the header text color and the table colors as well as create a "
             "customized title page using your companies branding.\n\nYou can edit your "
             "default company details in the Preferencs.")
QV_LOCALIZED(kAppearanceNotSaved, "WNDReportOptions", "The report appearance could not be saved.")
QV_LOCALIZED(kHeaderTextColor, "WNDReportOptions", "Header Text Color:")
QV_LOCALIZED(kTableHeaderColor, "WNDReportOptions", "Table Header Color:")
QV_LOCALIZED(kTableHeaderTextColor, "WNDReportOptions", "Table Header Text Color:")
QV_LOCALIZED(kTableSubHeaderColor, "WNDReportOptions", "Table Sub Header Color:")
QV_LOCALIZED(kSubHeaderTextColor, "WNDReportOptions", "Sub Header Text Color:")
QV_LOCALIZED(kOddRowColor, "WNDReportOptions", "Odd Row Color:")
QV_LOCALIZED(kEvenRowColor, "WNDReportOptions", "Even Row Color:")
QV_LOCALIZED(kRowTextColor, "WNDReportOptions", "Row Text Color:")
QV_LOCALIZED(kReportTitle, "WNDReportOptions", "Report Title:")
QV_LOCALIZED(kIfYouDeleteYourOriginal, "WNDReportOptions",
             "If you delete your original logo file it can no longer be used in future "
             "reports.")
QV_LOCALIZED(kReportRecipient, "WNDReportOptions", "Report Recipient:")
QV_LOCALIZED(kSelectALogoToAdd, "WNDReportOptions", "Select a logo to add to your reports")

QV_LOCALIZED(kReportAppearance, "WNDReportOptions", "Report Appearance")
QV_LOCALIZED(kSelectLogo, "WNDReportOptions", "Select Logo...")
QV_LOCALIZED(kEditCompanyDetails, "WNDReportOptions", "Edit Company Details...")
//: Button beside "Report Recipient:"; opens the "Addresses" window (the address book).
QV_LOCALIZED(kAddressesButton, "WNDReportOptions", "Addresses...")
QV_LOCALIZED(kCanNotOpenImageFile, "WNDReportOptions",
             "Can not open image file\n\nThe selected file could not be opened. It may not "
             "be in the right format. Please select a JPEG or PNG file.")
} // namespace

namespace RA = ReportAppearance;

WNDReportOptions* WNDReportOptions::Get() {
    return SingleInstance<WNDReportOptions>::Instance();
}

WNDReportOptions::WNDReportOptions() : WindowMenuWindow(nullptr, Qt::Dialog) {
    SetTitle(kReportAppearance());
    Frame = FrameSheet;
    MinimizeButton = false;
    ZoomIcon = false;
    SetSize(730, 403);
    // Equal minimum and maximum sizes keep the sheet at one size, which the fixed positions below
    // rely on.
    MinWidth = MaxWidth = 730;
    MinHeight = MaxHeight = 403;
    ApplySizeLimits();

    // A colour swatch shows no text: a screen reader names it by the label before it.
    QLabel* lastLabel = nullptr;
    // Each call leaves its label in lastLabel, and the swatch helper reads it, so a label has to
    // be created before its swatch. Both helpers hold lastLabel by reference and must not be kept
    // beyond the constructor.
    auto label = [this, &lastLabel](const QString& text, int l, int t, int w, int h, Qt::Alignment align) {
        auto* lbl = lastLabel = new QLabel(text, Content());
        // Without this QLabel guesses the format and could take a text with tags in it for rich
        // text.
        lbl->setTextFormat(Qt::PlainText);
        lbl->setAlignment(align | Qt::AlignVCenter);
        Place(lbl, l, t, w, h);
        return lbl;
    };
    auto swatch = [this, &lastLabel](int l, int t) {
        auto* b = new SelectColorBevel(Content());
        b->setAccessibleName(lastLabel->text());
        Place(b, l, t, 60, 22);
        return b;
    };

    cAppIcon1 = new cAppIcon(Content());
    Place(cAppIcon1, 20, 14, 64, 64);
    StaticText1 = label(kAdjustTheAppearanceSettingsFor(), 96, 14, 614, 64, Qt::AlignLeft);
    StaticText1->setWordWrap(true);
    // The helper centres text vertically; a wrapped paragraph has to start at the top of its box
    // instead.
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = StaticText1->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    StaticText1->setFont(small);

    label(kHeaderTextColor(), 46, 90, 160, 20, Qt::AlignRight);
    CLBHeaderText = swatch(219, 90);
    auto* separator = new QFrame(Content());
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    Place(separator, 20, 122, 259, 7);
    label(kTableHeaderColor(), 46, 142, 160, 20, Qt::AlignRight);
    CLBTableHeader = swatch(219, 141);
    label(kTableHeaderTextColor(), 46, 173, 160, 20, Qt::AlignRight);
    CLBTableHeaderText = swatch(219, 171);
    label(kTableSubHeaderColor(), 46, 203, 160, 20, Qt::AlignRight);
    CLBLeftBufferColor = swatch(219, 203);
    label(kSubHeaderTextColor(), 46, 237, 160, 20, Qt::AlignRight);
    CLBSubHeaderText = swatch(219, 235);
    label(kOddRowColor(), 46, 269, 160, 20, Qt::AlignRight);
    CLBRowColor = swatch(219, 267);
    label(kEvenRowColor(), 46, 300, 160, 20, Qt::AlignRight);
    CLBRowColorEven = swatch(219, 298);
    label(kRowTextColor(), 46, 331, 160, 20, Qt::AlignRight);
    CLBRowTextColor = swatch(219, 329);

    QLabel* titleLabel = label(kReportTitle(), 315, 90, 82, 20, Qt::AlignLeft);
    txtReportTitle = new SpellCheckEditField(Content());
    titleLabel->setBuddy(txtReportTitle);
    Place(txtReportTitle, 401, 89, 309, 22);
    DialogSupport::LimitText(txtReportTitle, kTitleLimit, false, false);
    CVLogo = new Canvas(Content());
    Place(CVLogo, 314, 125, 255, 84);
    // The paint handler reads MyLogo each time it runs, so showing another logo takes only a new
    // MyLogo and a Refresh.
    CVLogo->OnPaint = [this](Graphics& g) { CVLogo_Paint(g); };
    PBSelectLogo = new QPushButton(kSelectLogo(), Content());
    Place(PBSelectLogo, 581, 125, 128, 20);
    // The note ends above the recipient's caption, which spans its field: a
    // note grown by a larger font moves caption and field down together.
    QLabel* note = label(kIfYouDeleteYourOriginal(), 587, 155, 122, 62, Qt::AlignLeft);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setFont(small);
    // The caption reaches under the note's left edge, so that it moves down
    // with the note and the Addresses button when a larger font grows them.
    QLabel* recipientLabel = label(kReportRecipient(), 315, 219, 274, 20, Qt::AlignLeft);
    PBAddresses = new QPushButton(kAddressesButton(), Content());
    Place(PBAddresses, 590, 219, 120, 20);
    txtReportDescription = new SpellCheckEditField(Content());
    recipientLabel->setBuddy(txtReportDescription);
    Place(txtReportDescription, 314, 244, 396, 107);
    txtReportDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DialogSupport::LimitText(txtReportDescription, kRecipientLimit, true, false);
    PBCompanyDetails = new QPushButton(kEditCompanyDetails(), Content());
    Place(PBCompanyDetails, 20, 363, 186, 20);
    PushButton2 = new QPushButton(kCommonStrings::kCancel(QString()), Content());
    Place(PushButton2, 538, 363, 80, 20);
    PushButton1 = new QPushButton(kCommonStrings::kOK(QString()), Content());
    Place(PushButton1, 630, 363, 80, 20);
    // The logo and address buttons are created between these two fields. This call makes Tab go
    // from the title straight to the recipient instead of through those buttons.
    setTabOrder(txtReportTitle, txtReportDescription);

    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    connect(PBSelectLogo, &QPushButton::clicked, this, [this] { PBSelectLogo_Action(); });
    connect(PBCompanyDetails, &QPushButton::clicked, this, [this] { PBCompanyDetails_Action(); });
    connect(PBAddresses, &QPushButton::clicked, this, [this] { PBAddresses_Action(); });
    auto* keys = new DialogKeys(this);
    keys->Watch(txtReportTitle);
    keys->Watch(txtReportDescription);
    // Return and Escape click the buttons rather than call the handlers, so keyboard and mouse
    // take the same path.
    keys->OnReturn = [this] {
        PushButton1->click();
        return true;
    };
    keys->OnEscape = [this] {
        PushButton2->click();
        return true;
    };
    WindowMenuManager::AddWindowMenuHandlers(this);
}

void WNDReportOptions::Open() {
    // The button is of use only when a function that shows the preferences is registered, so it is
    // disabled otherwise.
    PBCompanyDetails->setEnabled(bool(AppRegistry::Get().showPreferences));
}

// Finds the swatch that edits a colour key, or null for a key not in the table. Some member names
// differ from their keys: the sub header colour is edited by CLBLeftBufferColor, and CLBRowColor
// holds the odd rows' colour.
SelectColorBevel* WNDReportOptions::SwatchFor(const QString& key) const {
    const QList<QPair<QString, SelectColorBevel*>> table = {
        {RA::kHeaderText, CLBHeaderText},
        {RA::kTableHeader, CLBTableHeader},
        {RA::kTableRow, CLBRowColor},
        {RA::kTableRowEven, CLBRowColorEven},
        {RA::kSubHeader, CLBLeftBufferColor},
        {RA::kSubHeaderText, CLBSubHeaderText},
        {RA::kTableHeaderText, CLBTableHeaderText},
        {RA::kRowText, CLBRowTextColor},
    };
    for (const auto& [k, b] : table) {
        if (k == key) {
            return b;
        }
    }
    return nullptr;
}

// The order in which the colours are loaded and stored.
static const QStringList& ColourOrder() {
    // ShowMe and PushButton1_Action both walk this list, so a colour that is loaded is also
    // stored. Both use the result of SwatchFor without a null check: a key added here needs an
    // entry in that table too.
    static const QStringList order = {RA::kHeaderText, RA::kTableHeader,   RA::kTableRow,        RA::kTableRowEven,
                                      RA::kSubHeader,  RA::kSubHeaderText, RA::kTableHeaderText, RA::kRowText};
    return order;
}

// Keeps a shared pointer to the caller's template, so OK changes that very object and the caller
// sees the new values without a copy back. The controls are filled before the sheet is run.
void WNDReportOptions::ShowMe(QWidget* parent, const ReportTemplatePtr& reportTemplate) {
    // A null template is replaced by a new one, so the code below and the OK handler have an
    // object to work on.
    MyReportTemplate = reportTemplate ? reportTemplate : std::make_shared<ReportTemplate>();
    const ReportTemplate& t = *MyReportTemplate;
    for (const QString& key : ColourOrder()) {
        SwatchFor(key)->SetColor(RA::Color(t, key));
    }
    txtReportTitle->SetText(RA::Title(t));
    txtReportDescription->SetText(RA::Recipient(t));
    const QString own = RA::OwnLogoFile(t);
    if (!own.isEmpty()) {
        // The path is kept even when the picture can't be read: the canvas then has no logo, but
        // OK stores the same path again instead of dropping it.
        LogoFile = own;
        MyLogo = OpenLogo(own);
    } else {
        // The company's logo is only a preview. LogoFile is not set here, so OK does not write the
        // company's file into the template as its own logo.
        const QString company = Preferences::FolderItemValue(QStringLiteral("Company_Logo"), QString());
        if (FileCommands::FileIsOK(company)) {
            MyLogo = OpenLogo(company);
        }
    }
    CVLogo->Refresh();
    txtReportTitle->setFocus();
    DialogSupport::RunSheet(this, parent);
}

// Stores all eight colours, changed or not, along with title, recipient and logo path. It relies
// on ShowMe having set MyReportTemplate.
void WNDReportOptions::PushButton1_Action() {
    TransportableDictionary& p = *MyReportTemplate->Properties;
    for (const QString& key : ColourOrder()) {
        p.SetValue(key, std::make_shared<TransportableColor>(SwatchFor(key)->GetColor()));
    }
    p.SetValue(RA::kTitle, std::make_shared<TransportableString>(txtReportTitle->Text()));
    p.SetValue(RA::kRecipient, std::make_shared<TransportableString>(txtReportDescription->Text()));
    p.SetValue(RA::kLogo, std::make_shared<TransportableFolderItem>(LogoFile));
    // Called after the last property is set, so the owner's handler finds the complete new
    // appearance in the template. The handler is optional.
    if (OnUpdateReport) {
        OnUpdateReport();
    }
    // A stored template's appearance is in the preferences: written now.
    Preferences::SaveNow(kAppearanceNotSaved(), Dialogs::ShowFailure, this);
    CloseWindowNow();
}

void WNDReportOptions::PushButton2_Action() {
    // Nothing has to be undone, because the template is not written before OK.
    CloseWindowNow();
}

// Reads an image file into a picture and returns null when it can't be decoded or needs more
// memory than the limit allows. The reader's options have to be set before read(), where they take
// effect.
PicturePtr WNDReportOptions::OpenLogo(const QString& path) {
    QImageReader reader(path);
    // Applies the orientation stored in the file, so a photo saved sideways with a rotation mark
    // is shown upright.
    reader.setAutoTransform(true);
    // This is a static setting in Qt: it stays in force after this call and for image readers
    // elsewhere in the program.
    reader.setAllocationLimit(kLogoAllocationLimitMB);
    const QImage image = reader.read();
    return image.isNull() ? nullptr : Picture::FromImage(image);
}

// Asks for a logo file and returns its path together with the decoded picture. A cancelled dialog
// gives an empty result silently; an unreadable file gives one after a beep and a message. A
// caller that gets a value can therefore count on a picture that isn't null.
std::optional<WNDReportOptions::ChosenLogo> WNDReportOptions::ChooseLogo(QWidget* parent) {
    Dialogs::FileRequest request;
    request.kind = QStringLiteral("open");
    request.prompt = kSelectALogoToAdd();
    request.filters = {Documents::image().Filter()};
    request.parent = parent;
    const std::optional<QString> chosen = Dialogs::ChooseFile(request);
    if (!chosen || chosen->isEmpty()) {
        return std::nullopt;
    }
    // Decoded before it is accepted, since the dialog's filter says nothing about whether the
    // content can be read.
    PicturePtr picture = OpenLogo(*chosen);
    if (!picture) {
        QApplication::beep();
        MGlobals::MsgBox(kCanNotOpenImageFile(), 0, parent);
        return std::nullopt;
    }
    return ChosenLogo{*chosen, picture};
}

void WNDReportOptions::PBSelectLogo_Action() {
    const std::optional<ChosenLogo> chosen = ChooseLogo(this);
    if (!chosen) {
        return;
    }
    // Picture and path are replaced together, so the canvas shows the file that OK will store. A
    // cancelled or failed choice leaves the previous logo in both.
    MyLogo = chosen->picture;
    LogoFile = chosen->file;
    CVLogo->Refresh();
}

void WNDReportOptions::PBCompanyDetails_Action() {
    // Tested here as well as in Open, since calling an empty function object would throw.
    if (const auto& show = AppRegistry::Get().showPreferences) {
        show(kCompanyDetailsPane);
    }
}

void WNDReportOptions::PBAddresses_Action() {
    // The sheet's own: in front of it, with the keyboard, which comes back
    // to the sheet as the book closes.
    WNDAddressBook::Get()->ShowOver(this);
}

// Returns where a logo lies when scaled into the canvas and centred, or an empty rectangle when
// scaling gives no picture. In a canvas of 255 by 84, a logo scaled to 168 by 84 starts at x =
// (255 - 168) / 2 = 43 and y = 0; the odd pixel goes to the right.
QRect WNDReportOptions::FitLogo(const PicturePtr& logo, int canvasWidth, int canvasHeight) {
    const PicturePtr fitted = mGraphics::ScaleAspectRatio(logo, canvasWidth, canvasHeight);
    if (!fitted) {
        return QRect();
    }
    return QRect((canvasWidth - fitted->Width()) / 2, (canvasHeight - fitted->Height()) / 2, fitted->Width(),
                 fitted->Height());
}

void WNDReportOptions::CVLogo_Paint(Graphics& g) {
    // Uses the same centring as FitLogo but scales here itself, because drawing needs the scaled
    // picture and not just its rectangle. The two calculations have to stay alike.
    const PicturePtr fitted = mGraphics::ScaleAspectRatio(MyLogo, CVLogo->Width(), CVLogo->Height());
    if (fitted) {
        g.DrawPicture(fitted, (CVLogo->Width() - fitted->Width()) / 2, (CVLogo->Height() - fitted->Height()) / 2);
    }
}
