/*
 * Takes the active highlight colour from the application's palette, or from a default palette
 * while no application exists, and forces it opaque.
 */
#include "runtime/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace SystemColors {

QColor SelectedBackground() {
    const QPalette palette = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
    QColor colour = palette.color(QPalette::Active, QPalette::Highlight);
    colour.setAlpha(255);
    return colour;
}

} // namespace SystemColors
