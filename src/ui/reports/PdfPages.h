#pragma once
// The pages of a PDF file, read and drawn by Qt Pdf for the report preview.
//
// Qt Pdf (and the image libraries it brings) lives in the module
// quorvane-pdf.so (PdfPagesModule.cpp), which OpenPdfPages loads when the
// first preview opens: the program does not link it, so no start waits for it.
// Main thread.

#include "runtime/Result.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <memory>

class PdfPages {
public:
    virtual ~PdfPages() = default;
    // False when the file cannot be read as a PDF.
    virtual bool Load(const QString& path) = 0;
    virtual int PageCount() const = 0;
    // Page `index` (from 0) in points; invalid beyond the document.
    virtual QSizeF PagePointSize(int index) const = 0;
    // Page `index` (from 0) drawn at that size in pixels.
    virtual QImage Render(int index, QSize size) = 0;
    // The text page `index` (from 0) shows, in reading order; empty beyond
    // the document.
    virtual QString PageText(int index) = 0;
};

// A reader for one document, or, when the module cannot be loaded, the failure
// that says so in plain words, naming the module and the reason.
Result<std::unique_ptr<PdfPages>> MakePdfPages();
