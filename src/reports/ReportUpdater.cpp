/*
 * Keeps a preview PDF in step with a changing report, and renders the same report for export,
 * print and publishing. UpdateReport numbers each request and starts a thread whose body,
 * RunPreview, takes a snapshot, renders it into a temporary file and passes that to Adopt, which
 * has it shown through a short timer. When a request interrupts a rendering, RunPreview itself
 * starts the timer that leads back to UpdateReport. The number stored with the file tells whether
 * it is still current.
 */
#include "reports/ReportUpdater.h"

#include "runtime/Localization.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {
//: Message, then its explanation after the blank line; %1: the temporary folder's path.
QV_LOCALIZED(kTheReportPreviewCouldNot, "ReportUpdater",
             "The report preview could not be made\n\nNo temporary file could be created in %1.")
} // namespace

using ReportRendering::RenderResult;

void ReportUpdater::Run() {
    if (Body) {
        Body(*this);
    }
}

ReportPreview::ReportPreview(QObject* parent) : QObject(parent) {
    // Starting a single-shot timer again restarts its countdown. Two Show calls within ShowDelayMs
    // therefore show one file, the later path in pendingShow_.
    redoScan_.setSingleShot(true);
    updateReport_.setSingleShot(true);
    connect(&redoScan_, &QTimer::timeout, this, [this] { UpdateReport(); });
    connect(&updateReport_, &QTimer::timeout, this, [this] {
        if (!closed_ && OnShowFile && !pendingShow_.isEmpty()) {
            OnShowFile(pendingShow_);
        }
    });
}

// Close has to run while the members are alive, because unwinding RunPreview still reads OnBusy
// and closed_.
ReportPreview::~ReportPreview() {
    Close();
}

bool ReportPreview::IsRendering() const {
    return thread_ && thread_->IsRunning();
}

bool ReportPreview::IsCurrent() const {
    // A file made for request 2 is out of date once requests_ is 3. A waiting redoScan_ counts as
    // well, since its edit has no number yet.
    return !lastTempFile_.isEmpty() && lastTempRequest_ == requests_ && !IsRendering() && !redoScan_.isActive() &&
           QFile::exists(lastTempFile_);
}

void ReportPreview::UpdateReport() {
    if (closed_) {
        return;
    }
    if (DontSetSaved) {
        DontSetSaved = false;
    } else if (OnSetUnsaved) {
        OnSetUnsaved();
    }
    // Counted before the check for a running rendering, so a file which that rendering still
    // manages to write carries an older number and is not current.
    ++requests_;
    if (IsRendering()) {
        thread_->StopAndReCreate = true;
        return;
    }
    thread_ = std::make_unique<ReportUpdater>();
    thread_->Body = [this](ReportUpdater& self) { RunPreview(self); };
    thread_->Start();
}

void ReportPreview::RestartLater() {
    if (!closed_) {
        redoScan_.start(RestartDelayMs);
    }
}

Result<QString> ReportPreview::NewTempPath() {
    const auto fail = [] { return Failures::FromText(kTheReportPreviewCouldNot().arg(QDir::tempPath())); };
    if (!dir_) {
        dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorvane-report-XXXXXX"));
    }
    if (!dir_->isValid()) {
        return fail();
    }
    // Opening the file reserves a unique name on disk. With auto-removal off it outlives this
    // object, so the caller has to delete it if nothing gets rendered into it.
    QTemporaryFile file(dir_->filePath(QStringLiteral("tempreportpreviewXXXXXX.pdf")));
    file.setAutoRemove(false);
    if (!file.open()) {
        return fail();
    }
    return file.fileName();
}

void ReportPreview::Show(const QString& path) {
    pendingShow_ = path;
    updateReport_.start(ShowDelayMs);
}

void ReportPreview::Adopt(const QString& path, quint64 request) {
    const QString previous = lastTempFile_;
    lastTempFile_ = path;
    lastTempRequest_ = request;
    if (!previous.isEmpty() && previous != path) {
        QFile::remove(previous);
    }
    Show(path);
}

void ReportPreview::RunPreview(ReportUpdater& self) {
    // Taken before the snapshot, so that an edit arriving later leaves this number behind.
    const quint64 request = requests_;
    ++renderCount_;
    ReportInput input = Snapshot ? Snapshot() : ReportInput{};
    if (OnBusy) {
        OnBusy(true);
    }
    // The destructor runs on every way out, including an unwinding by Close, which sets closed_
    // first and so keeps the callback quiet.
    struct BusyEnd {
        ReportPreview* preview;
        ~BusyEnd() {
            if (preview->OnBusy && !preview->closed_) {
                preview->OnBusy(false);
            }
        }
    } busyEnd{this};
    const Result<QString> temp = NewTempPath();
    const QString path = temp.valueOr({});
    ReportRendering::ReportRenderer renderer(std::move(input));
    renderer.StopRequested = [&self] { return self.StopAndReCreate; };
    renderer.WriteListener = WriteListener;
    RenderResult result;
    if (!temp) {
        result.outcome = RenderResult::Failed;
        result.message = temp.failure().Text();
    } else {
        // A stop or a failure leaves no file behind, even when the fiber is
        // unwound by Close.
        struct RemoveUnlessKept {
            QString path;
            bool keep = false;
            ~RemoveUnlessKept() {
                if (!keep) {
                    QFile::remove(path);
                }
            }
        } guard{path};
        result = renderer.RenderTo(path);
        guard.keep = result.outcome == RenderResult::Written;
    }
    if (result.outcome == RenderResult::Written) {
        Adopt(path, request);
    }
    // Tested whatever the outcome: a flag raised too late to prevent the write still calls for a
    // newer rendering, and a stopped one is not reported as a failure.
    if (self.StopAndReCreate) {
        redoScan_.start(RestartDelayMs);
    } else if (result.outcome != RenderResult::Written && OnFailure && !closed_) {
        OnFailure(Failures::Caution(result.message));
    }
}

RenderResult ReportPreview::Export(const QString& path) {
    ReportRendering::ReportRenderer renderer(Snapshot ? Snapshot() : ReportInput{});
    renderer.WriteListener = WriteListener;
    RenderResult result = renderer.RenderTo(path);
    if (result.outcome == RenderResult::Written && !closed_) {
        // Show and not Adopt: an adopted file is deleted when the next preview replaces it, which
        // must not happen to an exported one.
        Show(path);
    }
    return result;
}

RenderResult ReportPreview::Print(const QString& path, const PDFSheet& sheet) {
    ReportRendering::ReportRenderer renderer(Snapshot ? Snapshot() : ReportInput{});
    renderer.WriteListener = WriteListener;
    renderer.Sheet = sheet;
    return renderer.RenderTo(path);
}

Result<QString> ReportPreview::PublishFile() {
    if (IsCurrent() && !closed_) {
        return lastTempFile_;
    }
    Result<QString> path = closed_ ? Result<QString>(QString()) : NewTempPath();
    if (!path || path->isEmpty()) {
        return path;
    }
    const quint64 request = requests_;
    ReportRendering::ReportRenderer renderer(Snapshot ? Snapshot() : ReportInput{});
    renderer.WriteListener = WriteListener;
    const RenderResult result = renderer.RenderTo(*path);
    if (result.outcome != RenderResult::Written) {
        QFile::remove(*path);
        return Failures::FromText(result.message).Through(QStringLiteral("ReportPreview::PublishFile"));
    }
    // Adopting lets a second call without edits return the same file. The path holds only until
    // the next Adopt or Close.
    Adopt(*path, request);
    return path;
}

void ReportPreview::Close() {
    closed_ = true;
    redoScan_.stop();
    updateReport_.stop();
    // Destroying a running thread unwinds its fiber now: every object of the
    // rendering is released on the way out.
    thread_.reset();
    dir_.reset();
    lastTempFile_.clear();
    pendingShow_.clear();
}
