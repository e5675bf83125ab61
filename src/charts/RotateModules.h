#pragma once
// Pictures of text and turned, scaled pictures for the chart library. Angles
// are degrees and turn clockwise on the screen, so 270 makes horizontal text
// read from bottom to top. Nothing here keeps state; every routine answers a
// new picture (or the one it was given, where said) and reports its failures
// to the chart error sink.

#include "charts/ChartErrors.h"
#include "runtime/Picture.h"

#include <QImage>
#include <QString>

namespace RotateModules {

// The string drawn in colour on background, magnified by scale and turned by
// angle. 270 gives a picture scale x text height wide and scale x text width
// tall; other angles give the turned text's bounding box. With transparent the
// picture's white pixels are see-through. g is used for measuring (its font
// and size are set to font and size and left so). nullptr when a picture
// cannot be made.
PicturePtr RotateString(const QString& s, int scale, int angle, Charts::Color colour, const QString& font, int size,
                        Graphics* g, bool transparent, Charts::Color background);

// p turned by angle: 0 answers p itself; quarter turns move every pixel
// exactly (90 then 270 gives p back pixel for pixel, square or not); a half
// turn keeps p's size and every pixel; other angles give the turned picture's
// bounding box, the corners white. Only colours are copied, and the result
// shows its white pixels as see-through. nullptr for nullptr; p when the
// result cannot be made.
PicturePtr RotatePicture(const PicturePtr& p, int angle);

// The mantissa, and with a non-empty exponent " x 10" and the exponent one
// text line higher, in g's colour, font and size; white is see-through.
// nullptr when the picture cannot be made (an empty mantissa among others).
PicturePtr ReturnPictFromScientificNotation(const QString& mantissa, const QString& exponent, Graphics* g);

// Nearest-neighbour scaling by factor (sizes rounded to the nearest whole
// number); white is see-through in the result. nullptr for nullptr; p when
// the result cannot be made.
PicturePtr ScalePicture(const PicturePtr& p, double factor);

// The image turned by angle and magnified by scale, in a new picture of the
// turned image's bounding box over background; nullptr when it cannot be made.
PicturePtr TurnImage(const QImage& image, int angle, double scale, Charts::Color background);

// The index of the screen that holds the point (0 is the main screen; both
// edges inclusive); 0 when no screen holds it.
int ScreenNumberAt(int left, int top);

} // namespace RotateModules
