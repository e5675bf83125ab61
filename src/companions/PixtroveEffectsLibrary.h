#pragma once
// Stateless effects on 32-bit pictures: brightness and contrast through
// per-channel tables, a blur of half-opacity shifted copies (directly or on a
// reduced copy), resizing by percentage, to a size or into a box, a
// four-sample scaler, a flattened copy and a drop shadow.
//
// A picture is a QImage in Format_ARGB32 (a null QImage is no picture); its
// alpha is the opacity its grey mask would give (mask grey g = alpha 255 - g),
// so a picture without a mask is fully opaque. New pictures start white and
// opaque. Drawing one picture onto another composites it through its alpha and
// leaves the target's alpha alone. Every read stays inside the source.
//
// Where a result is "the picture itself" the very argument is answered (same
// cacheKey()).

#include <QImage>

namespace PixtroveEffectsLibrary {

inline constexpr int kScaleMethodDraw = 0;
inline constexpr int kScaleMethodAuto = 1;
inline constexpr int kScaleMethodFourSample = 2;
inline constexpr int kScaleMethodRows = 3;
inline constexpr int kScaleMethodPixels = 4;

inline constexpr int kResizeModeExact = 0;
inline constexpr int kResizeModePercent = 1;
inline constexpr int kResizeModeRestrictToSize = 2;
inline constexpr int kResizeModeRestrictToPercent = 4;

inline constexpr int kBlurModeDirect = 0;
inline constexpr int kBlurModeHalfSize = 1;
inline constexpr int kBlurModeReduced = 2;

// A new white, opaque picture (null when it cannot be made).
QImage NewPicture(int width, int height);

void Brightness(QImage& picture, int amount);
void Contrast(QImage& picture, double amount, int middle);
QImage Blur(const QImage& picture, double radius, int mode, int alongAxes, bool blendSource, bool growCanvas = false);
QImage Resize(const QImage& picture, double percent, int method = kScaleMethodDraw);
QImage Resize(const QImage& picture, int width, int height, int mode);
QImage CopyPicture(const QImage& picture);
// The picture over a blurred, tinted silhouette of its opacity, on a larger
// canvas whose alpha holds both.
QImage Shadow(const QImage& picture, int blur, double offsetX, double offsetY, int brightness, int contrast,
              QRgb colour);
QImage ScalePicture(const QImage& picture, int width, int height);

// Draws the source onto the target at (x, y) through the source's opacity,
// clipped to the target; the target's alpha stays as it was.
void DrawPicture(QImage& target, const QImage& source, int x, int y);
// The picture's mask as an opaque grey picture (white where transparent).
QImage MaskPicture(const QImage& picture);

} // namespace PixtroveEffectsLibrary
