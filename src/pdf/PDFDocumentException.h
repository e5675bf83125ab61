#pragma once
// The error of the PDF classes. Codes in use:
//   1 font file not found        2 not a TrueType font program   3 font data unreadable
//   5 font lacks a table it needs / no usable character map / cannot be embedded
//   7 font not found              9 bad image format or data       10 unknown font file kind
//  11 bad image colour space
// Numbers inside messages are written as PDF numbers (PDFUtil::FStr).

#include "runtime/RuntimeException.h"

class PDFDocumentException : public RuntimeException {
public:
    PDFDocumentException(const QString& message, int code) : RuntimeException(message, code) {}
    QString ClassName() const override { return QStringLiteral("PDFDocumentException"); }
};
