#pragma once
// The report window's progress bar while a report file is written: the PDF
// writer's listener. UpdateProgress sets the value to the fraction of the
// maximum (truncated), repaints at once and never stops the write; with a
// maximum of 0 the bar is indeterminate and stays so. ErrorOccurred shows the
// error's message in a plain message box; the bar's value does not change.
// Called on the thread that writes (the main thread, or the preview's
// cooperative thread, whose message box the dialog service shows).

#include "pdf/PDFObject.h"

#include <QProgressBar>

class SaveProgressIndicator : public QProgressBar, public PDFWriteEventListener {
    Q_OBJECT
public:
    explicit SaveProgressIndicator(QWidget* parent = nullptr);

    bool UpdateProgress(double fractionDone) override;
    void ErrorOccurred(const PDFDocumentException& error) override;

    // The program's names of the bar's range.
    int Value() const { return value(); }
    void SetValue(int v) { setValue(v); }
    int Maximum() const { return maximum(); }
    void SetMaximum(int m) { setRange(0, m); }
};
