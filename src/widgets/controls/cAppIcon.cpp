#include "widgets/controls/cAppIcon.h"

#include "runtime/BundlePictures.h"

cAppIcon::cAppIcon(QWidget* parent) : Canvas(parent) {}

void cAppIcon::Open() {
    PicturePtr icon = AppIcon();
    PicturePtr mask = AppIconMask();
    if (icon && mask && !icon->HasMask()) {
        // The shared icon gets its mask once; a file with its own alpha keeps it.
        icon->Mask(true)->Graphics()->DrawPicture(mask, 0, 0);
    }
}

void cAppIcon::Paint(Graphics& g) {
    if (PicturePtr icon = AppIcon()) {
        g.DrawPicture(icon, 0, 0, 64, 64, 0, 0, icon->Width(), icon->Height());
    }
}
