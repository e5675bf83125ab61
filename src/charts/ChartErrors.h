#pragma once
// Where the chart library's failures go, and its one real-to-pixel conversion.
//
// Chart code runs inside paint, mouse and report-rendering paths, so it never
// shows a message box itself: a failure is reported here with its fixed text,
// written to the log the first time that text is seen, and kept. The chart goes
// on drawing its other objects. The box the chart library shows for it comes
// from the chart's owner: the control on screen (PlotmarkCanvas) reads the
// reports made while it handled a paint or the pointer, or while its window's
// own calls to the chart ran (Count, Since), and gives them to the sink its
// window installed, once that handling is over.
//
// toPixel is the only way a real value becomes a pixel coordinate or size:
// the fraction is dropped toward zero, NaN gives 0 and values beyond ±2^24 are
// clamped, so no NaN, infinity or huge value ever reaches an integer cast.

#include "runtime/Thread.h"

#include <QString>
#include <QStringList>

// Chart code catches its own failures; a fiber being killed must still unwind,
// so every catch-all of the chart library goes through this: it rethrows
// ThreadKilled and reports anything else with the given text.
#define QV_CHART_CATCH(text)                                                                                           \
    catch (const ThreadKilled&) {                                                                                      \
        throw;                                                                                                         \
    }                                                                                                                  \
    catch (...) {                                                                                                      \
        ChartErrors::Report(text);                                                                                     \
    }

namespace ChartErrors {

// Records a failure with its fixed text; logs it once per distinct text.
void Report(const QString& text);
// Every report since the last Clear (repeated texts included), oldest first.
QStringList Reports();
void Clear();
// How many reports were made so far (Clear does not lower it).
qsizetype Count();
// The reports made after the count was `count`, oldest first (of the most
// recent thousand).
QStringList Since(qsizetype count);

} // namespace ChartErrors

namespace Charts {

constexpr double kPixelLimit = 16777216.0; // 2^24

inline int toPixel(double v) {
    if (!(v == v)) {
        return 0;
    }
    if (v >= kPixelLimit) {
        return int(kPixelLimit);
    }
    if (v <= -kPixelLimit) {
        return -int(kPixelLimit);
    }
    return int(v);
}

// An opaque 24-bit colour, 0xRRGGBB.
using Color = quint32;

// A number written through a format mask: '#' an optional digit, '0' a
// required digit, ',' among them groups thousands, '.' starts the decimals,
// '-' (or '+') marks where the sign goes; a mask without one writes no sign.
// Other characters are written as they stand. Halves round away from zero.
// An empty mask writes the number's default text.
QString FormatNumber(double value, const QString& mask);

// The number's default text (as the run time's Str: up to 7 significant
// digits, no exponent for ordinary magnitudes).
QString Str(double value);

} // namespace Charts
