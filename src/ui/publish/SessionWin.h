#pragma once
// SessionWin, the remote folder browser: logs in on a connection of its own,
// shows one remote folder at a time (hidden names left out, the server's
// order kept), goes into folders, up one level or to the root, and hands the
// chosen folder's full path to its opener through MessageReceiver: Select
// takes the selected folder, or the folder shown when no row is selected (so
// the root can be chosen too). Progress
// and errors show in sheets of the window (BrowserSheets.h): the progress
// sheet only for work that lasts beyond a moment, closed (never left hidden)
// as the work ends. A server gone is told as soon as the system closes the
// connection, and again at every press that needs it.

#include "ftp/FTPSocket.h"
#include "runtime/Picture.h"
#include "ui/publish/MessageReceiver.h"
#include "widgets/base/Window.h"

#include <QPointer>

#include "ui/publish/BrowserSheets.h"
class Graphics;
class MegaListbox;
class QLabel;
class QToolButton;

Q_DECLARE_METATYPE(FTPListItemPtr)

class SessionWin : public Window {
    Q_OBJECT
public:
    // The open browser, or a new one.
    static SessionWin* Get();
    static bool Exists();

    // Shows the window and logs in; the receiver (may be none) is told of the
    // chosen folder.
    void Start(const QString& server, int port, const QString& user, const QString& password, bool secure,
               MessageReceiver* receiver);
    // Called by the progress sheet's Abort before it closes.
    void AbortTransfer();
    // The progress sheet closed itself.
    void ProgressClosed(ProgressWin* sheet);

    QString SelectedPath;
    QString CurrentPath() const { return myPath; }
    ProgressWin* Progress() const { return myProgress.data(); }
    // The error sheet shown last (tests read it).
    ErrorWin* LastError() const { return lastError_.data(); }

    // How long work goes before its progress sheet shows.
    static constexpr int kProgressShowsAfterMs = 400;

    QToolButton* UpButton = nullptr;
    QToolButton* RootButton = nullptr;
    QToolButton* btnSelect = nullptr;
    MegaListbox* FileList = nullptr;
    FTPSocket* mySocket = nullptr;

    void UpButton_Action();
    void RootButton_Action();
    void btnSelect_Action();
    // Opens the first selected row (a double click, Return or Enter).
    void OpenSelectedRow();
    // The picture drawn at the start of a row: "small-folder.png" for a
    // folder or a link, "file-small.png" for anything else; none for no row.
    PicturePtr RowPicture(int row) const;
    // Where the row picture stands in the first cell, and where the name starts.
    static constexpr int kRowPictureLeft = 4;
    static constexpr int kRowPictureRoom = 24;

protected:
    void CloseWindow() override;

private:
    friend class SingleInstance<SessionWin>;
    SessionWin();
    FTPListItemPtr ItemAt(int row) const;
    void TakeAction(const FTPListItemPtr& item);
    void ShowListing(const FTPListingPtr& listing);
    // The progress of the work under way, shown once it lasts.
    void NoteProgress(const QString& task, const QString& detail);
    void NoteTransfer(double done, double total, double block);
    void ShowProgressSoon();
    void ShowProgress();
    void CloseProgress();
    // False, and the connection told lost, when there is no connection.
    bool StillConnected();
    void ShowError(const QString& title, const QString& message);
    void FileList_Change();
    void FileList_CellBackgroundPaint(Graphics& g, int row, int column);

    QPointer<ProgressWin> myProgress;
    // The progress noted before the sheet shows, and the work it is for.
    struct Noted {
        QString task, detail;
        bool transfer = false;
        double done = 0, total = 0, block = 0;
    } noted_;
    bool progressDue_ = false;
    quint64 work_ = 0;
    QString myPath;
    QString myServer;
    MessageReceiver* Receiver = nullptr;
    QPointer<QObject> receiverObject_;
    QPointer<ErrorWin> lastError_;
    PicturePtr folderPicture_;
    PicturePtr filePicture_;
};
