#pragma once
// "Preferences": the one settings window. A toolbar of five toggle items
// switches between the panes General (0), Connections (1), Colors (2), Company
// Details (3) and Google Analytics (4); the window takes each pane's height.
//
// The window reads the stored settings once, when it is created (Open), and
// writes every one of them back into the in-memory preferences (UpdatePrefs,
// "the save") whenever it closes and after the user's own choices in the
// popups, the three match boxes and the time-out field; the preferences file
// itself is written at quit. The save keeps every field within its bounds,
// stores the graph colours, the per-website Analytics profiles (in one
// savepoint, only for the rows the user chose or the account answer matched,
// each only while its id still names the website it was chosen for; refused,
// none is, and the rows show the profiles the file holds)
// and makes an idle rank-check window re-read its limits with its own speed.
// The Analytics password goes to the credential store, never to the file.
//
// Other windows reach it through Get() and Show(pane); -1 keeps the pane shown.
// Main thread only.

#include "analytics/AnalyticsFeeds.h"
#include "runtime/Picture.h"
#include "widgets/shell/WindowMenu.h"

#include <QHash>
#include <QToolBar>
#include <functional>
#include <memory>

class AddRemoveButtons;
class AquaButton;
class Canvas;
class EnhancedCheckbox;
class EnhancedPopup;
class Graphics;
class MegaListbox;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class SpellCheckEditField;
class TextFieldUndo;
class cLSTWebSites;
class DigitField;
class TrafficProgress;
class socketGoogleAPI;

// The preferences toolbar: five toggle items, one pushed at a time; the item
// index is the pane number.
class TBPrefs : public QToolBar {
    Q_OBJECT
public:
    explicit TBPrefs(QWidget* parent = nullptr);

    QAction* TBGeneral = nullptr;
    QAction* TBConnections = nullptr;
    QAction* TBColors = nullptr;
    QAction* TBCompanyDetails = nullptr;
    QAction* TBAnalytics = nullptr;

    // The item at an index (0 to 4), or nullptr.
    QAction* Item(int index) const;
    int Count() const { return 5; }
    // Presses an item as the user does.
    void Click(int index);

    std::function<void(QAction* item)> OnAction;
};

class WNDPreferences : public WindowMenuWindow {
    Q_OBJECT
public:
    // The one window, created (invisible) on first use.
    static WNDPreferences* Get();
    static bool Exists();

    // Makes the window visible on a pane (0 to 4), or on the pane it shows (-1).
    void Show(int pane);
    // The pane shown (0 to 4; 5 while the height changes).
    int CurrentPanel() const;

    bool _FileClose_Action();

    // The content width at the platform font, and the one the window has:
    // wider where a larger font's captions need it.
    static constexpr int kWidth = 536;
    int PaneWidth() const { return paneWidth_; }
    // The content height of each pane, grown like the width.
    int PaneHeight(int pane) const;

    // Toolbar and page panel.
    TBPrefs* TBPrefs1 = nullptr;
    QStackedWidget* PagePanel1 = nullptr;

    // General.
    QLabel* StaticText4 = nullptr;
    EnhancedCheckbox* chkWWWUrls = nullptr;
    EnhancedCheckbox* chkExactMatches = nullptr;
    QLabel* StaticText5 = nullptr;
    EnhancedPopup* popMaxResults = nullptr;
    DigitField* txtStoreResults = nullptr;
    EnhancedCheckbox* chkOneResult = nullptr;
    EnhancedCheckbox* chkCheckUpdate = nullptr;
    QCheckBox* chk100Results = nullptr;

    // Connections.
    EnhancedPopup* popMaxConnections = nullptr;
    DigitField* txtDelay = nullptr;
    DigitField* txtURLMinDelay = nullptr;
    DigitField* txtURLDelay = nullptr;
    DigitField* txtRandomDelay = nullptr;
    DigitField* txtRandomDelayKeywords = nullptr;
    DigitField* txtTimeout = nullptr;

    // Colors.
    QLabel* StaticText10 = nullptr;
    MegaListbox* LSTColors = nullptr;
    AquaButton* ABSelectColor = nullptr;
    AddRemoveButtons* AddRemoveButtons1 = nullptr;

    // Company Details.
    SpellCheckEditField* txtCompanyDetails = nullptr;
    Canvas* CVLogo = nullptr;
    QPushButton* PushButton1 = nullptr;
    static constexpr int kCompanyDetailsLimit = 500;

    // Google Analytics.
    QLabel* Label4 = nullptr;
    TextFieldUndo* txtGoogleUsername = nullptr;
    TextFieldUndo* txtGooglePassword = nullptr;
    QLabel* lblGoogleStatus = nullptr;
    QPushButton* PBGoogleAuthenticate1 = nullptr; // "Log out"
    QPushButton* PBGoogleAuthenticate = nullptr;  // "Authenticate"
    cLSTWebSites* LSTWebSites = nullptr;
    EnhancedPopup* popGoogleDate = nullptr;
    socketGoogleAPI* sockGaAPI = nullptr;
    TrafficProgress* gaProgress = nullptr; // the socket's progress window
    // The profiles of the account answer read last; none before the first.
    std::unique_ptr<googleAccounts> account;

    // The logo shown on the Company Details pane and its file ("" for none).
    PicturePtr MyLogo;
    QString LogoFile;

    // Handlers, public so tests drive them as the user does.
    void TBPrefs1_Action(QAction* item);
    void LSTColors_Change();
    void AddRemoveButtons1_Add();
    void AddRemoveButtons1_Remove();
    void ABSelectColor_Action();
    bool LSTColors_CellBackgroundPaint(Graphics& g, int row, int column);
    void PushButton1_Action();
    void CVLogo_Paint(Graphics& g);
    void PBGoogleAuthenticate_Action();
    void PBGoogleAuthenticate1_Action();
    void sockGaAPI_AuthenticationSuccess();
    void sockGaAPI_AuthenticationError();
    void sockGaAPI_ParseAccountDetails(const QString& answer);
    void LSTWebSites_CellOptionChange(int row, int column, const QString& text, int index);
    bool LSTWebSites_CellBackgroundPaint(Graphics& g, int row, int column);

    // Where the logo box draws a logo of that size (fitted, never enlarged,
    // centred).
    static QRect LogoPlace(int logoWidth, int logoHeight);

    WNDPreferences();
    ~WNDPreferences() override;

protected:
    void Open() override;
    void CloseWindow() override;
    // Escape closes the window as its close box does (the settings are kept).
    bool EscapeCloses() const override { return true; }

private:
    int paneWidth_ = kWidth;
    int paneHeights_[5] = {};
    int panelRequest_ = 0; // the latest pane switch
    int focusRequest_ = 0; // the switch that takes the keyboard into its pane
    void BuildGeneral(QWidget* page);
    void BuildConnections(QWidget* page);
    void BuildColors(QWidget* page);
    void BuildCompanyDetails(QWidget* page);
    void BuildAnalytics(QWidget* page);
    void AddMenuHandlers();

    void UpdatePrefs();
    void ChangeToPanel(int pane);
    // Shows the pane once the window has its height (or has given up on it);
    // nothing when a later switch (request) took its place.
    void ShowPanelOnceResized(int pane, int height, int request, int triesLeft);
    // Gives the keyboard to the first control of the page.
    void FocusPane(QWidget* page);
    void StoreProfiles();
    void ReinitializeRankCheck();
    void WebsiteDelayLeft(bool minimum);
    void SetSignInEnabled(bool enabled);
    // Any other end of an exchange: the progress window closes, the reason is
    // shown (unless the socket showed it already) and signing in is possible again.
    void SignInFailed(const QString& reason, bool alreadyShown);

    // The websites whose profile the user chose or the account answer matched:
    // id → the address the choice was made for. The websites list follows the
    // database's changes; a deleted website's choice goes with its row.
    QHash<qint64, QString> profileChoices_;
    void ChooseProfileOfRow(int row);
    // Shows each listed website's stored profile of the account answer.
    void ShowStoredProfiles();
};
