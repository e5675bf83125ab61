#pragma once
// Brings an update archive and its signature from the maker's server: first
// "<archive address>.sig" (at most 4 KiB), then the archive itself into a file
// (at most 512 MiB), each over verified TLS with redirects followed by hand
// (at most five, https only) and an inactivity time-out. The archive is kept
// only when its signature verifies; on any failure nothing is left behind.
//
// One fetch per object; each outcome is reported once, from the event loop:
// OnVerified with the file, or OnFailure with the reason.

#include "runtime/Failures.h"
#include "update/UpdateSignature.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class InternetHeaders;
class TimeOutSocket;

class UpdateFetcher : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxArchiveBytes = qint64(512) * 1024 * 1024;
    static constexpr int kTimeOutMs = 5000;

    explicit UpdateFetcher(QObject* parent = nullptr);
    ~UpdateFetcher() override;

    // Milliseconds without progress after which the fetch fails (timedOut).
    int TimeOutMs = kTimeOutMs;
    // The key the archive's signature must verify with (UpdateSource::publicKey).
    QByteArray PublicKey = UpdateSignature::kUpdatePublicKey;

    void Start(const QString& archiveUrl, const QString& filePath);
    // Abandons the fetch and removes what was written; nothing is reported.
    void Cancel();
    bool IsBusy() const { return stage_ != Stage::Idle; }

    std::function<void(qint64 received, qint64 total)> OnProgress;
    // Why the fetch failed (its words as the failure's message); TimedOut()
    // tells whether it was for want of progress.
    Failures::Sink OnFailure;
    bool TimedOut() const { return timedOut_; }
    std::function<void(const QString& file)> OnVerified;

private:
    enum class Stage { Idle, Signature, Archive };
    void Request(const QString& url);
    void Answered(const QString& url, int status, const InternetHeaders& headers, const QByteArray& content);
    void Fail(const QString& why, bool timedOut = false);
    TimeOutSocket* socket_ = nullptr;
    Stage stage_ = Stage::Idle;
    bool timedOut_ = false;
    QString archiveUrl_;
    QString file_;
    QByteArray signature_;
    int redirects_ = 0;
};
