#pragma once
// A drag's picture: shown under the pointer while the drag lasts, the pointer
// x pixels from the picture's left and y pixels from its top, so the picture's
// top-left corner lies x pixels left of and y pixels above the pointer. The
// picture's mask gives its transparency.

#include "runtime/Picture.h"

class QDrag;

namespace DragImage {

// Gives the drag the picture with the pointer at (x, y) of it. A missing
// picture, or one that cannot be shown, leaves the drag without a picture and
// answers false; the drag goes on either way.
bool SetDragImage(QDrag* drag, int x, int y, const PicturePtr& picture);

} // namespace DragImage
