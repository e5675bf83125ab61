/*
 * Links the report window's widgets to the rendering in ReportPreview. The constructor sets
 * callbacks that take a snapshot from the window and bring back the written file, a failure or the
 * busy state. Export and Print use the same rendering object but return their result straight to
 * the caller.
 */
#include "ui/reports/WNDReportsPreview.h"

#include "common/MGlobals.h"
#include "ui/reports/SaveProgressIndicator.h"
#include "ui/reports/cPDFViewers.h"

WNDReports::Preview::Preview(WNDReports* w) : window(w) {
    preview.Snapshot = [w] { return w->Snapshot(); };
    // The path is read back through preview_, so the window must already hold this object there
    // when a file is shown.
    preview.OnShowFile = [w](const QString& path) {
        w->f = path;
        w->LastTempFile = w->preview_->LastTempFile();
        w->TMRUpdateReport_Action();
    };
    // The widgets are tested at each call because they may not exist. An empty failure text ends
    // the rendering state without a message.
    preview.OnFailure = [w](const Failures::Failure& failure) {
        if (w->PDFViewer1) {
            w->PDFViewer1->SetRendering(false);
        }
        if (!failure.Text().isEmpty()) {
            MGlobals::MsgBox(failure.Text(), 0, w);
        }
    };
    preview.OnBusy = [w](bool busy) {
        if (w->SaveProgressIndicator1) {
            w->SaveProgressIndicator1->SetValue(0);
            w->SaveProgressIndicator1->setVisible(busy);
        }
    };
}

WNDReports::Preview::~Preview() {
    preview.Close();
}

void WNDReports::Preview::Request() {
    if (!preview.WriteListener) {
        preview.WriteListener = window->SaveProgressIndicator1;
    }
    // Until the file shows or the rendering fails, the preview says it works.
    if (window->PDFViewer1) {
        window->PDFViewer1->SetRendering(true);
    }
    preview.UpdateReport();
}

void WNDReports::Preview::Stop() {
    preview.Close();
}

ReportRendering::RenderResult WNDReports::Preview::Export(const QString& path) {
    preview.WriteListener = window->SaveProgressIndicator1;
    return preview.Export(path);
}

ReportRendering::RenderResult WNDReports::Preview::Print(const QString& path, const PDFSheet& sheet) {
    preview.WriteListener = window->SaveProgressIndicator1;
    return preview.Print(path, sheet);
}

QString WNDReports::Preview::LastTempFile() const {
    return preview.LastTempFile();
}

Result<QString> WNDReports::Preview::PublishFile() {
    return preview.PublishFile();
}
