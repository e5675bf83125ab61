/*
 * Turns the composed picture into the drag's pixmap, with both checks made before the drag is
 * touched.
 */
#include "widgets/controls/DragImage.h"

#include <QDrag>
#include <QPixmap>

namespace DragImage {

bool SetDragImage(QDrag* drag, int x, int y, const PicturePtr& picture) {
    if (!drag || !picture) {
        return false;
    }
    const QPixmap pixmap = QPixmap::fromImage(picture->ComposedImage());
    if (pixmap.isNull()) {
        return false;
    }
    drag->setPixmap(pixmap);
    drag->setHotSpot(QPoint(x, y));
    return true;
}

} // namespace DragImage
