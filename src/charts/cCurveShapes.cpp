// The column, pie and polar renderers of a series.

#include "charts/cCurve.h"

void cCurve::DrawColumn2D(Graphics&) {}

void cCurve::DrawColumn2DHorizontal(Graphics&) {}

void cCurve::DrawPie(Graphics&) {}

void cCurve::DrawPolar(Graphics&) {}
