#pragma once
// Fetches the maker's application description (a property list), reads the
// newest version, the release notes, the product page and the download
// addresses out of it, compares the version with the running one and reports
// the outcome once through Finished with a result code:
//
//   0  not newer ("No new version")
//   1  not started: no address, an address that is not https, or no version
//   2  the request failed or timed out ("Socket error N")
//   3  no usable answer: a status other than 200, or no property list in it
//   4  the version entry is missing or not a string
//   5  newer ("New version found")
//
// The description is read from "<?xml" on as a property list (a document that
// is not one is code 3); its keys match in any letter case. The request goes
// over verified TLS, follows at most five redirects (https only), and keeps at
// most 1 MiB.

#include "search/TimeOutSocket.h"

#include <QStringList>

class MacPADVersionCheckSocket : public TimeOutSocket {
    Q_OBJECT
public:
    static constexpr qint64 kMaxDescriptionBytes = 1024 * 1024;
    static constexpr int kTimeOutMs = 3000;

    explicit MacPADVersionCheckSocket(QObject* parent = nullptr);

    // Milliseconds without progress after which the check ends with code 2.
    int TimeOutMs = kTimeOutMs;

    void CheckVersion(const QString& url, const QString& currentVersion);

    QString ErrorMessage() const { return pErrorMessage; }
    QString ReleaseNotes() const { return pReleaseNotes; }
    QString NewVersion() const { return pNewVersion; }
    QString ProductPageURL() const { return pProductPageURL; }
    QString DownloadURL(int index) const;
    int DownloadURLCount() const { return int(pDownloadURLs.size()); }
    // What a description says: the outcome's code (0, 3, 4 or 5, as above) and
    // its message, and for 0 and 5 the version (in lower case), the release
    // notes, the product page and the download addresses.
    struct Description {
        int code = 3;
        QString message;
        QString version;
        QString releaseNotes;
        QString productPage;
        QStringList downloads;
    };
    // Reads the body of a 200 answer (from its "<?xml" on) against the running
    // version (in lower case).
    static Description ReadDescription(const QByteArray& content, const QString& currentVersion);
    // The download address offered for a newer version: the first ending in
    // ".zip", else the first ending in ".dmg", else none.
    static QString ChooseDownload(const QStringList& urls);

    // The parts of a version: runs of digits, runs of other characters, and
    // each period on its own ("1.10b2" → 1 . 10 b 2).
    static void splitVersion(const QString& version, QStringList& parts);
    // 1 number, 2 text, 3 period. A run of two or more zeros ("00") is text.
    static int getCharType(const QString& part);
    // True when newVersion is newer than current. Numbers compare by value, of
    // any length.
    static bool compareVersion(const QString& newVersion, const QString& current);
    static QString translateEntities(const QString& text);

    // The owner's handler of Finished.
    std::function<void(int)> OnFinished;

protected:
    virtual void Finished(int code);
    void returnError(int code, const QString& message);

    void PageReceived(const QString& url, int status, const InternetHeaders& headers,
                      const QByteArray& content) override;
    void Error(int code) override;
    void TimedOut() override;
    bool SendProgress(qint64, qint64) override { return false; }
    void DownloadComplete(const QString&, int, const InternetHeaders&, const QString&) override {}

    QString pNewVersion;
    QString pCurrentVersion;
    QString pReleaseNotes;
    QString pErrorMessage;
    QString pProductPageURL;
    QStringList pDownloadURLs;

private:
    int redirects_ = 0;
    bool finished_ = true;
};
