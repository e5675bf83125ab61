#pragma once
// WNDFTPUpload, the "FTP Accounts" window: the saved FTP accounts in a list,
// the selected account's settings in fields, and the upload of one report file
// to the account shown.
//
// The rows hold working copies of the stored accounts (made through their XML
// form when the window opens); a field's value reaches the selected account
// when the field loses the keyboard focus. Every close stores the rows'
// accounts under "FTP_Accounts" (passwords into the credential store) and
// saves the preferences file; a failed save is reported by the preferences.
//
// An upload takes the server, login, password, directory and file name as
// they stand when Upload is pressed; the list and its add/remove bar stay
// disabled until the run ends. The file always travels in binary mode, to the
// directory and file name joined by exactly one "/". A failure ends the
// connection and hands the fields back for editing at once, its text kept in
// the status line. A finished upload closes the window, and the window it was
// opened from says where the file now is. The file name field starts with
// the name last given ("FTP_File_Name", else "report.pdf").

#include "ftp/FTPSocket.h"
#include "prefs/FTPAccounts.h"
#include "ui/publish/MessageReceiver.h"
#include "widgets/controls/WindowTransition.h"

#include <QPointer>

class AddRemoveButtons;
class MegaListbox;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

Q_DECLARE_METATYPE(FTPAccountItemPtr)

class WNDFTPUpload : public SmoothWindow, public MessageReceiver {
    Q_OBJECT
public:
    // The open window, or a new one (which loads the stored accounts).
    static WNDFTPUpload* Get();
    static bool Exists();

    // Sets the report file and shows the window modal to the parent.
    void ShowMe(const QString& file, QWidget* parent);
    void ShowStatus(const QString& text);
    QVariant ReceiveMessage(const QString& name, const QVariant& value) override;

    // The remote path of a file name under a directory, joined by one "/".
    static QString RemotePath(const QString& directory, const QString& fileName);
    // The port uploads and the folder browser connect to when the server field
    // names none (21; a test points it at its own server's).
    static constexpr int kDefaultPort = 21;
    int DefaultPort() const { return defaultPort_; }
    void SetDefaultPort(int port) { defaultPort_ = port; }

    QString SiteFile;
    int Count = 0;

    QFrame* Separator1 = nullptr;
    MegaListbox* LSTAccounts = nullptr;
    QLabel* StaticText8 = nullptr;
    AddRemoveButtons* AddRemoveButtons1 = nullptr;
    QLineEdit* TXTServer = nullptr;
    QLineEdit* TXTName = nullptr;
    QLineEdit* TXTPass = nullptr;
    QLineEdit* TXTDir = nullptr;
    QProgressBar* PBBytesSent = nullptr;
    QLineEdit* txtfileName = nullptr;
    QCheckBox* chkSecure = nullptr;
    QLabel* TXTResponse = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* BTNUpload = nullptr;
    QPushButton* BTNStop = nullptr;
    QToolButton* BBFTPDir = nullptr;
    FTPSocket* FTPupload = nullptr;

    // The handlers, public so that the commands can be driven as the user would.
    void BTNUpload_Action();
    void BTNStop_Action();
    void PushButton2_Action();
    void BBFTPDir_Action();
    void AddRemoveButtons1_Add();
    void AddRemoveButtons1_Remove();

protected:
    // Escape is the Cancel button's.
    bool EscapeCloses() const override { return true; }
    void CloseWindow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void EnableControls(bool enabled);

private:
    friend class SingleInstance<WNDFTPUpload>;
    WNDFTPUpload();
    int defaultPort_ = kDefaultPort;
    void LoadAccounts();
    void UpdateFTPItem();
    FTPAccountItemPtr AccountAt(int row) const;
    void LSTAccounts_Change();
    void LSTAccounts_CellLostFocus(int row, int column);
    void UpdateButtons();
    // The upload ended with the connection closed: editing comes back.
    void EndedWithError(const QString& text, bool beep);

    void FTPupload_LoggedIn();
    void FTPupload_TransferProgress(double done, double total, double step);
    void FTPupload_FileComplete();

    // The settings of the running upload, taken when it started.
    struct Run {
        QString server, login, password, directory, fileName;
    } run_;
    qint64 fileLength_ = 0;
    // The credential names of the passwords the stored accounts had at opening.
    QStringList loadedKeys_;
};
