#pragma once
// Pixel access to a picture's colour (the mask takes no part): read and write
// single pixels, and map the red, green and blue values of every pixel through
// tables of 256 entries at once.

#include <QColor>
#include <array>

class Picture;

class RGBSurface {
public:
    explicit RGBSurface(Picture* owner) : owner_(owner) {}

    // The colour at (x, y); black outside the picture.
    QColor Pixel(int x, int y) const;
    // Sets (x, y); nothing happens outside the picture.
    void SetPixel(int x, int y, const QColor& colour);

    using Map = std::array<int, 256>;
    // Replaces every channel value v by map[v] (values clamped to 0..255).
    void Transform(const Map& map);
    // One table per channel.
    void Transform(const Map& red, const Map& green, const Map& blue);

private:
    Picture* owner_;
};
