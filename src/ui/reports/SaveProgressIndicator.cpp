/*
 * Turns the PDF writer's progress fractions into positions on a textless bar, and its errors into
 * message boxes.
 */
#include "ui/reports/SaveProgressIndicator.h"

#include "pdf/PDFDocumentException.h"
#include "runtime/Dialogs.h"

#include <cmath>

SaveProgressIndicator::SaveProgressIndicator(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

bool SaveProgressIndicator::UpdateProgress(double fractionDone) {
    const double v = std::trunc(fractionDone * maximum());
    // With a maximum of 100, 0.756 shows as 75; NaN or infinity shows as 0, because converting
    // either to int is undefined.
    setValue(std::isfinite(v) ? int(v) : 0);
    repaint();
    return false;
}

void SaveProgressIndicator::ErrorOccurred(const PDFDocumentException& error) {
    Dialogs::MessageRequest r;
    r.message = error.Message();
    r.parent = window();
    Dialogs::ShowMessage(r);
}
