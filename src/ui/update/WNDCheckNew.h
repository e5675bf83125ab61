#pragma once
// The window that announces a newer version: the application's icon, who is
// new and what the user has, the release notes, and three buttons. Install
// Update hands the download to WNDDownloadUpdate when this copy may replace
// itself (its own folder outside /usr, a download folder and the Trash to
// work with), and otherwise offers the product page; Remind Me Later only
// closes; Skip This Version records "SkipVersion-<version>" and closes.

#include "update/UpdateSource.h"
#include "widgets/shell/WindowMenu.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class cAppIcon;

class WNDCheckNew : public WindowMenuWindow {
    Q_OBJECT
public:
    WNDCheckNew();

    // The one window, created and shown when there is none.
    static WNDCheckNew* Get();
    static WNDCheckNew* Peek();

    // The name the application goes by in texts.
    static QString ApplicationName();
    // The folder downloads go into, made private (0700) when missing; empty when
    // it cannot be made.
    static QString DownloadFolder();
    // The user's Trash, made when missing; empty when it cannot be made.
    static QString TrashFolder();

    // The version announced; Get Update checks it against `source` and
    // installs it from there.
    void NewVersion(const QString& version, const QString& releaseNotes, const QString& productPage,
                    const QString& downloadUrl, const UpdateSource& source = UpdateSource::Program());

    void PBGetUpdate_Action();
    void PBRemindMeLater_Action();
    void PBSkipThisVersion_Action();

    cAppIcon* Canvas1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* TxtINfo = nullptr;
    QLabel* s1 = nullptr;
    QPlainTextEdit* EditField1 = nullptr;
    QPushButton* PBSkipThisVersion = nullptr;
    QPushButton* PBRemindMeLater = nullptr;
    QPushButton* PBGetUpdate = nullptr;

    QString AnnouncedVersion() const { return pNewVersion; }
    QString DownloadUrl() const { return pDownloadURL; }

protected:
    void Open() override;

private:
    // Tells why this copy cannot replace itself and offers the product page.
    void OfferProductPage(const QString& why);
    QString pNewVersion;
    QString pMoreInfo;
    QString pDownloadURL;
    UpdateSource source_;
};
