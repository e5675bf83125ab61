#pragma once
// The window that brings the search-engine definitions up to date: on Update it
// fetches the definitions document from the maker's server over HTTPS, merges
// it on its parser thread, shows progress and status, reports the engines that
// were added, records the time in "ses_updated" and closes itself.
//
// One instance at a time: WNDUpdateSearchEngines::Show() answers the open
// window, creating it when there is none. Opening it starts nothing.
//
// When the server cannot be reached (a connection error or the time-out), the
// window offers the definitions document that ships with the program
// (ShippedDefinitionsFile) and, when the user accepts, merges that instead,
// saying where the definitions came from.
//
// While a request or a merge runs, Update is disabled. Cancel abandons a
// request; a merge that runs is let finish (it never yields inside its
// transaction) before the window closes.

#include "widgets/base/Window.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class SEXMLParser;
class TimeOutSocket;

class WNDUpdateSearchEngines : public Window {
    Q_OBJECT
public:
    WNDUpdateSearchEngines();
    ~WNDUpdateSearchEngines() override;

    // The open window, created and shown first when there is none.
    static WNDUpdateSearchEngines* Show();
    // The open window or nullptr.
    static WNDUpdateSearchEngines* Peek();

    // "https://<maker host>/quorvane_searchengines.php"
    static QString DefinitionsUrl();
    static constexpr int kTimeOutMs = 5000;
    // The time-out of the request (tests shorten it).
    int TimeOutMs = kTimeOutMs;

    // The definitions document that ships with the program.
    static QString ShippedDefinitionsFile();

    // The success message for the names added (at most six listed, then "N more").
    static QString SuccessMessage(const QStringList& added);

    QLabel* cAppIcon1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QPushButton* PushButton2 = nullptr; // Cancel
    QPushButton* PushButton1 = nullptr; // Update
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* LBLStatus = nullptr;
    TimeOutSocket* HTTPSocket1 = nullptr;
    SEXMLParser* Parser = nullptr;
    QTimer* Timer1 = nullptr;

    void PushButton1_Action();
    void PushButton2_Action();

protected:
    bool CancelClose(bool appQuitting) override;
    void CloseWindow() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void HTTPSocket1_PageReceived(int status, const QByteArray& content);
    void Parser_Run();
    void Timer1_Action();
    void SetStatus(const QString& text);
    void SetBusy(bool busy);
    // The server could not be reached: offer the shipped document.
    void ServerUnreachable(const QString& status);

    QString MyContent;
    bool fromShippedFile_ = false;
    bool busy_ = false;
    bool closeWhenDone_ = false;
};
