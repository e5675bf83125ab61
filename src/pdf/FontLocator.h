#pragma once
// Finds installed font faces through fontconfig. Only TrueType-outline faces
// (.ttf files and faces of .ttc collections) are reported: they are the ones the
// PDF writer can measure and embed.
//
// Names compare without regard to letter case. The configuration is read once;
// Reload() reads it again (after FONTCONFIG_FILE changed, in tests).

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct FontFace {
    QString file;
    int index = 0; // face index in a collection
    QString family;
    QString style;
    QString fullName;
    QString postScriptName;

    // Identifies the face: file, index and PostScript name.
    QString Key() const {
        return file + QLatin1Char('\n') + QString::number(index) + QLatin1Char('\n') + postScriptName;
    }
};

namespace FontLocator {

// The face with this full name ("DejaVu Sans Bold"), or whose family and style
// make this name; nothing when no face has it.
std::optional<FontFace> FindByFullName(const QString& fullName);
// Families with the metrics of a family that is not installed here ("Arial",
// "Helvetica", "Times", "Courier", "Verdana", "System" …), in order of preference.
QStringList Aliases(const QString& family);
// Every usable face, sorted by file and index.
const std::vector<FontFace>& Faces();
void Reload();

} // namespace FontLocator
