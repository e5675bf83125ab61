#pragma once
// Font resources of a PDF write (filled in by the font classes).

#include "pdf/PDFObject.h"

#include <QByteArray>
#include <QString>

class PDFFont : public PDFNumberedObject {
public:
    // The name the page resources list the font under and text selects it by.
    QByteArray ResourceName() const { return mResourceName; }

protected:
    QByteArray mResourceName;
};

// The fonts of one write.
class PDFFontCache {};
