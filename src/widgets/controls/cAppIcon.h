#pragma once
// The application's icon in the top-left corner of dialogs (placed 64 x 64),
// drawn scaled from the shared AppIcon picture through its mask. Without the
// picture it draws nothing. It raises no events of its own.

#include "widgets/base/Canvas.h"

class cAppIcon : public Canvas {
    Q_OBJECT
public:
    explicit cAppIcon(QWidget* parent = nullptr);

protected:
    void Open() override;
    void Paint(Graphics& g) override;
};
