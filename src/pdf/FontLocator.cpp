/*
 * Finds installed TrueType faces through fontconfig and answers name lookups from a list held in
 * memory. The first lookup or listing loads that list, filling one vector with all names for
 * searching and another with the bare faces for callers, both in the same order. Lookups by full
 * name also remember their answers, misses included, so a newly installed font stays unseen until
 * Reload drops the list and the answers together. Calls must not overlap, because this shared
 * state is built on demand without a lock.
 */
#include "pdf/FontLocator.h"

#include <QFileInfo>
#include <QHash>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

namespace FontLocator {
namespace {

struct Entry {
    FontFace face;
    QStringList families; // every family name the face gives, all languages
    QStringList styles;
    QStringList fullNames;
};

// Null means not loaded yet; an empty vector means a load that found nothing.
std::unique_ptr<std::vector<Entry>> g_entries;
std::unique_ptr<std::vector<FontFace>> g_faces;
// Answers already given, by lower-case name (fonts are asked for once per text).
std::unique_ptr<QHash<QString, std::optional<FontFace>>> g_found;

// Reads values by index until fontconfig reports no further match, so a property the face lacks
// gives an empty list. The returned pointer belongs to the pattern, hence the copy into a QString.
QStringList Strings(FcPattern* pattern, const char* object) {
    QStringList out;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i) {
        out << QString::fromUtf8(reinterpret_cast<const char*>(value));
    }
    return out;
}

void Load() {
    // Both vectors exist before fontconfig can fail, so after a failed load Entries() still has
    // something to return, and no new attempt is made until Reload().
    g_entries = std::make_unique<std::vector<Entry>>();
    g_faces = std::make_unique<std::vector<FontFace>>();
    // This creates a configuration of our own, read afresh, which must be destroyed below.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        return;
    }
    // A pattern without properties matches every font. Only the properties named in the object set
    // come back, so one used below must also be listed there.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_POSTSCRIPT_NAME,
                                            FC_FONTFORMAT, static_cast<char*>(nullptr));
    FcFontSet* set = FcFontList(config, pattern, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        const QStringList formats = Strings(font, FC_FONTFORMAT);
        const QStringList files = Strings(font, FC_FILE);
        if (files.isEmpty() || !formats.contains(QStringLiteral("TrueType"))) {
            continue;
        }
        const QString suffix = QFileInfo(files.first()).suffix().toLower();
        if (suffix != QLatin1String("ttf") && suffix != QLatin1String("ttc")) {
            continue;
        }
        Entry e;
        int index = 0;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        e.face.file = files.first();
        e.face.index = index & 0xFFFF; // the upper bits select named instances of variable fonts
        // For example, index 0x20001 is instance 2 of face 1; without this skip it would be
        // entered as a second copy of face 1.
        if (index >> 16) {
            continue;
        }
        e.families = Strings(font, FC_FAMILY);
        e.styles = Strings(font, FC_STYLE);
        e.fullNames = Strings(font, FC_FULLNAME);
        e.face.family = e.families.value(0);
        e.face.style = e.styles.value(0);
        e.face.fullName = e.fullNames.value(0, e.face.family);
        e.face.postScriptName = Strings(font, FC_POSTSCRIPT_NAME).value(0);
        g_entries->push_back(std::move(e));
    }
    if (set) {
        // The set owns the font patterns; every string was copied out of them above.
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    // Search returns the first match, so when two files offer the same name, the sort decides
    // which one wins.
    std::sort(g_entries->begin(), g_entries->end(), [](const Entry& a, const Entry& b) {
        return a.face.file != b.face.file ? a.face.file < b.face.file : a.face.index < b.face.index;
    });
    for (const Entry& e : *g_entries) {
        g_faces->push_back(e.face);
    }
}

const std::vector<Entry>& Entries() {
    if (!g_entries) {
        Load();
    }
    return *g_entries;
}

bool Same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Each pass covers all faces, so a full name in the last file still beats a family and style match
// in the first. The second pass tries every family name with every style name of a face.
static std::optional<FontFace> Search(const QString& fullName) {
    // An exact full name first, then family + " " + style.
    for (const Entry& e : Entries()) {
        for (const QString& name : e.fullNames) {
            if (Same(name, fullName)) {
                return e.face;
            }
        }
    }
    for (const Entry& e : Entries()) {
        for (const QString& family : e.families) {
            for (const QString& style : e.styles) {
                if (Same(family + QLatin1Char(' ') + style, fullName)) {
                    return e.face;
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<FontFace> FindByFullName(const QString& fullName) {
    if (!g_found) {
        g_found = std::make_unique<QHash<QString, std::optional<FontFace>>>();
    }
    // Lower-casing agrees with the case-blind comparison in Search, so spellings that differ in
    // case share one answer.
    const QString key = fullName.toLower();
    const auto it = g_found->constFind(key);
    if (it != g_found->constEnd()) {
        return *it;
    }
    const std::optional<FontFace> face = Search(fullName);
    g_found->insert(key, face);
    return face;
}

// Compares the whole family name, so "Arial" has aliases but "Arial Bold" gives an empty list. The
// names returned are not checked against the installed faces.
QStringList Aliases(const QString& family) {
    static const struct {
        const char* name;
        const char* aliases;
    } table[] = {
        {"Arial", "Liberation Sans|Arimo"},
        {"Helvetica", "Liberation Sans|Arimo"},
        {"Times", "Liberation Serif|Tinos"},
        {"Times New Roman", "Liberation Serif|Tinos"},
        {"Courier", "Liberation Mono|Cousine"},
        {"Courier New", "Liberation Mono|Cousine"},
        {"Verdana", "DejaVu Sans"},
        {"System", "DejaVu Sans"},
        {"Lucida Grande", "DejaVu Sans"},
    };
    for (const auto& row : table) {
        if (Same(QString::fromLatin1(row.name), family)) {
            return QString::fromLatin1(row.aliases).split(QLatin1Char('|'));
        }
    }
    return {};
}

const std::vector<FontFace>& Faces() {
    // Called only for its side effect: Load fills g_faces together with g_entries.
    Entries();
    return *g_faces;
}

// References obtained from Faces() dangle after this. The remembered answers must go too, or old
// faces would still be returned.
void Reload() {
    g_found.reset();
    g_entries.reset();
    g_faces.reset();
}

} // namespace FontLocator
