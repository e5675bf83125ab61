#pragma once
// The preview pipeline of the report window: every edit asks for a new
// rendering; the rendering runs on a cooperative thread (ReportUpdater) into a
// temporary PDF, and the finished file is handed to the window shortly after
// on the main context.
//
// An edit that arrives while a rendering runs does not wait and does not start
// a second one: it raises the running thread's StopAndReCreate, the rendering
// gives up at its next section (or record) boundary without writing, and a new
// rendering starts RestartDelayMs later with the window's state of that moment.
//
// Each rendering is a job of its own: its own snapshot of the report, its own
// stop flag and its own drawing objects, so an export (which renders on the
// main thread and never obeys the preview's flag) and the preview share
// nothing and need no lock. Temporary files live in a private folder that goes
// away with this object; a new preview file replaces the previous one only
// after it is written.
//
// Main thread; the rendering itself runs on the ReportUpdater thread.

#include "reports/ReportRender.h"
#include "runtime/Result.h"
#include "runtime/Thread.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class QTemporaryDir;

class ReportUpdater : public Thread {
    Q_OBJECT
public:
    using Thread::Thread;
    // Raised by the main thread to ask this rendering to stop and start again.
    // Never cleared: a new request makes a new thread.
    bool StopAndReCreate = false;
    std::function<void(ReportUpdater&)> Body;

protected:
    void Run() override;
};

class ReportPreview : public QObject {
    Q_OBJECT
public:
    explicit ReportPreview(QObject* parent = nullptr);
    ~ReportPreview() override;

    // --- set by the window ---
    // The report as the window shows it now; called when a rendering starts.
    std::function<ReportInput()> Snapshot;
    // A rendering has been written: show this file (called ShowDelayMs after
    // the write, on the main context).
    std::function<void(const QString& path)> OnShowFile;
    // A request marked the report changed (every request but the one after
    // DontSetSaved was set).
    std::function<void()> OnSetUnsaved;
    // A rendering started (true) or ended (false): the window's progress bar.
    std::function<void(bool busy)> OnBusy;
    // A preview rendering ended without a file (not stopped for a newer
    // request): nothing new will show until the next request. The message
    // says why (a message, a blank line, the explanation: the failure's
    // message, whole); the window shows it.
    Failures::Sink OnFailure;
    // Progress of the file writes (the window's progress bar); may be null.
    PDFWriteEventListener* WriteListener = nullptr;

    // The next request leaves the saved state alone (then clears itself).
    bool DontSetSaved = false;
    int RestartDelayMs = 1000;
    int ShowDelayMs = 20;

    // --- requests ---
    // A new preview now, or, while one renders, a stop and a new one later.
    void UpdateReport();
    // A request RestartDelayMs after the last call (a burst of edits gives one).
    void RestartLater();
    // Renders the report into the file on the main thread; the preview's stop
    // flag does not apply. A failure comes back in the result, for the window
    // to show. The preview then shows the exported file.
    ReportRendering::RenderResult Export(const QString& path);
    // The same pages fitted to the sheet (a printer's paper) and written into
    // the file, which the preview does not show.
    ReportRendering::RenderResult Print(const QString& path, const PDFSheet& sheet);
    // A rendering of the report as it stands: the preview file when it is
    // current, else a new one made now; or why none could be made.
    Result<QString> PublishFile();
    // Stops a running rendering (its objects are released) and removes every
    // temporary file; nothing is shown afterwards. Safe to call twice.
    void Close();

    // --- state ---
    ReportUpdater* ThreadUpdater() const { return thread_.get(); }
    bool IsRendering() const;
    // The latest written preview file; "" before the first.
    QString LastTempFile() const { return lastTempFile_; }
    // The preview file shows the report as of the latest request.
    bool IsCurrent() const;
    // Renderings started so far (each takes one snapshot).
    int RenderCount() const { return renderCount_; }
    bool RestartPending() const { return redoScan_.isActive(); }

private:
    void RunPreview(ReportUpdater& self);
    // A new temporary file's path, or the message that says none could be made.
    Result<QString> NewTempPath();
    void Show(const QString& path);
    // A written preview file becomes the current one; the previous one goes.
    void Adopt(const QString& path, quint64 request);

    QTimer redoScan_;
    QTimer updateReport_;
    std::unique_ptr<ReportUpdater> thread_;
    std::unique_ptr<QTemporaryDir> dir_;
    QString lastTempFile_;
    QString pendingShow_;
    quint64 requests_ = 0;
    quint64 lastTempRequest_ = 0;
    int renderCount_ = 0;
    bool closed_ = false;
};
