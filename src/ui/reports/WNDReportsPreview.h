#pragma once
// The report window's link to the preview rendering: it hands the rendering
// a snapshot of the window, starts or restarts it, shows what it wrote, and
// renders exports into a chosen file.

#include "reports/ReportUpdater.h"
#include "ui/reports/WNDReports.h"

struct WNDReports::Preview {
    explicit Preview(WNDReports* window);
    ~Preview();
    // A rendering now, or, while one runs, a stop and a new one later.
    void Request();
    // Stops a running rendering and removes the temporary files; nothing is
    // shown afterwards.
    void Stop();
    // Renders into the chosen file on the main thread; a failure keeps its
    // message for the window to show.
    ReportRendering::RenderResult Export(const QString& path);
    // Renders the report fitted to the sheet into the file (not shown).
    ReportRendering::RenderResult Print(const QString& path, const PDFSheet& sheet);
    // The latest written preview file ("" before the first).
    QString LastTempFile() const;
    // A rendering of the report as it stands, for publishing, or why none
    // could be made.
    Result<QString> PublishFile();

    WNDReports* window;
    ReportPreview preview;
};
