#pragma once
// "Report Appearance": the sheet over the report window that edits the
// appearance settings of a report template (title, recipient, logo and eight
// colours). Opening writes nothing; OK writes all eleven settings into the
// template's Properties and asks for a new preview (OnUpdateReport); Cancel
// leaves the template as it was, a newly chosen logo included.
//
// The logo preview shows the template's own logo, or else the company logo of
// the preferences. Logo files are read with an allocation limit; a file that
// is no picture (or too large) keeps the previous logo and is reported.
// The company-details button opens the preferences window on its company pane
// through the registry's showPreferences; while nobody provides that, the
// button is disabled. The Addresses button beside the recipient's caption
// shows the address book window (not modal: the sheet stays open and the
// address book stays usable beside it). Main thread.

#include "reports/ReportTemplate.h"
#include "runtime/Event.h"
#include "runtime/Picture.h"
#include "widgets/shell/WindowMenu.h"

#include <QRect>
#include <functional>
#include <optional>

class Canvas;
class QLabel;
class QPushButton;
class SelectColorBevel;
class SpellCheckEditField;
class cAppIcon;

class WNDReportOptions : public WindowMenuWindow {
    Q_OBJECT
public:
    static constexpr int kTitleLimit = 250;
    static constexpr int kRecipientLimit = 700;
    // The most memory a logo file may take when decoded.
    static constexpr int kLogoAllocationLimitMB = 64;

    // The one dialog, created on first use (not shown); every ShowMe after a
    // close works on a fresh window.
    static WNDReportOptions* Get();

    // Fills the controls from the template and shows the dialog as a sheet
    // over the parent; returns once OK or Cancel has closed it.
    void ShowMe(QWidget* parent, const ReportTemplatePtr& reportTemplate);

    // A new preview after OK; the report window connects with itself as the
    // receiver.
    Event<void()> OnUpdateReport;

    // A logo file opened as a picture, decoded within the allocation limit;
    // nullptr when it is no picture the limit allows.
    static PicturePtr OpenLogo(const QString& path);
    // Lets the user choose a logo file (open dialog over the parent, "IMAGE"
    // files). Nothing when cancelled, or when the file is no picture the
    // limit allows (after a beep and a message).
    struct ChosenLogo {
        QString file;
        PicturePtr picture;
    };
    static std::optional<ChosenLogo> ChooseLogo(QWidget* parent);
    // Where the preview draws a logo in a canvas of that size (fitted, never
    // enlarged, centred); empty for no logo.
    static QRect FitLogo(const PicturePtr& logo, int canvasWidth, int canvasHeight);

    // Controls.
    cAppIcon* cAppIcon1 = nullptr;
    QLabel* StaticText1 = nullptr;
    SelectColorBevel* CLBHeaderText = nullptr;
    SelectColorBevel* CLBTableHeader = nullptr;
    SelectColorBevel* CLBTableHeaderText = nullptr;
    SelectColorBevel* CLBLeftBufferColor = nullptr;
    SelectColorBevel* CLBSubHeaderText = nullptr;
    SelectColorBevel* CLBRowColor = nullptr;
    SelectColorBevel* CLBRowColorEven = nullptr;
    SelectColorBevel* CLBRowTextColor = nullptr;
    SpellCheckEditField* txtReportTitle = nullptr;
    Canvas* CVLogo = nullptr;
    QPushButton* PBSelectLogo = nullptr;
    SpellCheckEditField* txtReportDescription = nullptr;
    QPushButton* PBCompanyDetails = nullptr;
    // Beside the recipient's caption: opens the Addresses window, from which
    // the user reads a recipient's name and company.
    QPushButton* PBAddresses = nullptr;
    QPushButton* PushButton2 = nullptr; // Cancel
    QPushButton* PushButton1 = nullptr; // OK

    void PushButton1_Action();
    void PushButton2_Action();
    void PBSelectLogo_Action();
    void PBCompanyDetails_Action();
    void PBAddresses_Action();

    PicturePtr Logo() const { return MyLogo; }
    QString Logofile() const { return LogoFile; }

    WNDReportOptions();

protected:
    void Open() override;
    ReportTemplatePtr MyReportTemplate;
    PicturePtr MyLogo;
    QString LogoFile;

private:
    void CVLogo_Paint(Graphics& g);
    SelectColorBevel* SwatchFor(const QString& key) const;
};
