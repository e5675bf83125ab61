/*
 * Turns a font name and size as the program stores them into a QFont with a face expected on this
 * system. Family looks in a fixed table first, then among the installed families, and falls back
 * to the sans face; MakeFont joins that with EffectiveSize, which takes StandardSize when no size
 * is given.
 */
#include "runtime/FontTable.h"

#include <QFontDatabase>
#include <QHash>
#include <cmath>

namespace FontTable {

namespace {

constexpr const char* kSansFace = "DejaVu Sans";
constexpr const char* kHelveticaFace = "Liberation Sans";
constexpr const char* kSerifFace = "Liberation Serif";
constexpr const char* kWideSerifFace = "DejaVu Serif";
constexpr const char* kMonoFace = "Liberation Mono";
constexpr const char* kWideMonoFace = "DejaVu Sans Mono";

// Lower-case font name -> installed face.
const QHash<QString, QString>& Table() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        // Names must be written in lower case here, since Family looks them up by a lower-cased
        // key.
        auto add = [&t](std::initializer_list<const char*> names, const char* face) {
            for (const char* n : names) {
                t.insert(QString::fromLatin1(n), QString::fromLatin1(face));
            }
        };
        add({"system", "smallsystem", "lucida grande", "lucida sans", "lucida sans unicode", "geneva", "verdana",
             "tahoma", "trebuchet ms", "charcoal", "chicago", "dejavu sans"},
            kSansFace);
        add({"arial", "helvetica", "helvetica neue", "arial unicode ms", "sans-serif", "sans serif", "sans",
             "liberation sans"},
            kHelveticaFace);
        add({"times", "times new roman", "new york", "serif", "liberation serif"}, kSerifFace);
        add({"georgia", "palatino", "book antiqua", "dejavu serif"}, kWideSerifFace);
        add({"courier", "courier new", "monospace", "liberation mono"}, kMonoFace);
        add({"monaco", "menlo", "andale mono", "dejavu sans mono"}, kWideMonoFace);
        return t;
    }();
    return table;
}

} // namespace

QString Family(const QString& name) {
    const QString key = name.trimmed().toLower();
    auto it = Table().constFind(key);
    // The table wins over installed fonts: " Verdana " becomes "verdana" and gives DejaVu Sans
    // even where Verdana itself is installed.
    if (it != Table().constEnd()) {
        return it.value();
    }
    if (!key.isEmpty()) {
        // Remembers each answer, the fallback included, so the family list is walked once per
        // name. A font added after its name was first asked for is not noticed until the program
        // restarts.
        static QHash<QString, QString> known;
        auto k = known.constFind(key);
        if (k != known.constEnd()) {
            return k.value();
        }
        QString face = QString::fromLatin1(kSansFace);
        const QStringList families = QFontDatabase::families();
        for (const QString& f : families) {
            if (f.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
                // Takes the database's own spelling of the family, not the caller's.
                face = f;
                break;
            }
        }
        known.insert(key, face);
        return face;
    }
    return QString::fromLatin1(kSansFace);
}

int StandardSize(const QString& name) {
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("system")) {
        return 13;
    }
    if (key == QLatin1String("smallsystem")) {
        return 11;
    }
    return 12;
}

double EffectiveSize(const QString& name, double size) {
    // Zero or a negative size means the name's standard one: "system" with 0 gives 13, "Geneva"
    // with 0 gives 12.
    return size > 0 ? size : StandardSize(name);
}

QFont MakeFont(const QString& name, double size, bool bold, bool italic, bool underline) {
    QFont f(Family(name));
    // Pixels, not points, so the size does not depend on the screen's resolution. Halves round up,
    // 12.5 to 13, and the lower bound keeps 0.3 from becoming 0, which setPixelSize does not
    // accept.
    f.setPixelSize(qMax(1, int(std::lround(EffectiveSize(name, size)))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Grey antialiasing only: the same pixels whatever the screen's subpixel order.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferQuality | QFont::NoSubpixelAntialias));
    return f;
}

} // namespace FontTable
