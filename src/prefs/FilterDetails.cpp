/*
 * Writes a filter or report section as XML, reads it back, and builds a graph section from a
 * competitor analysis. The reading constructor picks each child by its lower-cased name, so the
 * mixed-case names AsXMLElement writes are found again. Texts such as the name, condition and
 * description travel as Base64, while numbers, flags, id lists and the font name are plain. A name
 * or encoding changed on one side has to change on the other, or stored filters stop reading back.
 * Unreadable numbers and criteria are dropped quietly, but a null node or a wrongly typed analysis
 * item throws.
 */
#include "prefs/FilterDetails.h"

#include "common/MGlobals.h"
#include "prefs/TransportManager.h"
#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableValues.h"
#include "runtime/Localization.h"
#include "runtime/RuntimeException.h"

#include <cmath>
#include <limits>

using TransportManager::DecodeBase64;
using TransportManager::EncodeBase64Lines;
using TransportManager::FirstChildText;
using TransportManager::NewTextElement;

namespace {

// The name of a graph section made from a competitor analysis without a title.
QV_LOCALIZED(kCompetitorAnalysis, "FilterDetails", "Competitor Analysis")

// A number the writer never produced keeps the property as it was.
template <typename T> void ReadWhole(const QString& text, T& target) {
    bool ok = false;
    // Whole numbers are parsed as integers first because a double holds them exactly only up to
    // 2^53, and a larger id could come back changed.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (ok) {
        if (v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max()) {
            target = T(v);
        }
        // A whole number outside T's range ends here and leaves the target alone: "3000000000" for
        // the 32-bit FontSize keeps 11.
        return;
    }
    const double d = text.trimmed().toDouble(&ok);
    // Text such as "12.7" or "1.2e1" gets here and gives 12. The upper limit is written as minus
    // the minimum because the largest 64-bit integer rounds up to 2^63 as a double, and a test
    // against it with <= would let 2^63 through to a cast that cannot hold it.
    if (ok && std::isfinite(d) && d >= double(std::numeric_limits<T>::min()) &&
        d < -double(std::numeric_limits<T>::min())) {
        target = T(std::trunc(d));
    }
}

// The "criteria" child: an "all" flag and "row" elements of "column", "op"
// and a Base64 "value". Anything that is not such a list leaves no rows, so
// that the condition text is read instead.
bool ReadCriteria(const QDomNode& node, QList<FilterDetails::CriteriaRow>& rows, bool& all) {
    // Rows and flag are gathered locally and handed over only at the end, so a false return leaves
    // the caller's values untouched.
    QList<FilterDetails::CriteriaRow> read;
    bool readAll = false;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement()) {
            continue;
        }
        const QString name = child.nodeName().toLower();
        if (name == QLatin1String("all")) {
            readAll = MGlobals::StringToBool(FirstChildText(child));
            continue;
        }
        // The size is tested before the append, so 1000 rows pass and one more refuses the whole
        // list, as does an element of another name.
        if (name != QLatin1String("row") || read.size() >= FilterDetails::kMaxCriteriaRows) {
            return false;
        }
        FilterDetails::CriteriaRow row;
        bool haveColumn = false, haveOp = false;
        for (QDomNode part = child.firstChild(); !part.isNull(); part = part.nextSibling()) {
            const QString partName = part.nodeName().toLower();
            const QString text = FirstChildText(part);
            if (partName == QLatin1String("column")) {
                row.column = text.trimmed();
                haveColumn = !row.column.isEmpty();
            } else if (partName == QLatin1String("op")) {
                row.op = text.trimmed().toInt(&haveOp);
                haveOp = haveOp && row.op >= 0;
            } else if (partName == QLatin1String("value")) {
                row.value = QString::fromUtf8(DecodeBase64(text));
            }
        }
        // A row needs a column and an operator; a missing "value" is accepted and leaves an empty
        // text.
        if (!haveColumn || !haveOp) {
            return false;
        }
        read.append(row);
    }
    rows = read;
    all = readAll;
    return true;
}

} // namespace

FilterDetails::FilterDetails(const QDomNode& node) {
    if (node.isNull()) {
        throw NilObjectException(QStringLiteral("FilterDetails: no element to read."));
    }
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // An element without content keeps the initial value, so an empty "font" still gives
        // Arial.
        if (!child.hasChildNodes()) {
            continue;
        }
        const QString name = child.nodeName().toLower();
        const QString text = FirstChildText(child);
        if (name == QLatin1String("columns")) {
            Columns = QString::fromUtf8(DecodeBase64(text));
        } else if (name == QLatin1String("groupby")) {
            GroupBy = QString::fromUtf8(DecodeBase64(text));
        } else if (name == QLatin1String("where")) {
            Where = QString::fromUtf8(DecodeBase64(text));
        } else if (name == QLatin1String("name")) {
            FIltername = QString::fromUtf8(DecodeBase64(text));
        } else if (name == QLatin1String("description")) {
            Description = QString::fromUtf8(DecodeBase64(text));
        } else if (name == QLatin1String("descriptionstyle")) {
            DescriptionStyle = DecodeBase64(text);
        } else if (name == QLatin1String("showallresults")) {
            ShowAllResults = MGlobals::StringToBool(text);
        } else if (name == QLatin1String("columnwidths")) {
            ColumnWidths = text;
        } else if (name == QLatin1String("showasgraph")) {
            ShowAsGraph = MGlobals::StringToBool(text);
        } else if (name == QLatin1String("selectedgraphkeywords")) {
            selectedGraphKeywords = text;
        } else if (name == QLatin1String("graphsearchengineid")) {
            ReadWhole(text, GraphSearchEngineId);
        } else if (name == QLatin1String("graphwebsiteids")) {
            GraphWebsiteIds = text;
        } else if (name == QLatin1String("graphfirstdate")) {
            GraphFirstDate = text;
        } else if (name == QLatin1String("font")) {
            Font = text;
        } else if (name == QLatin1String("fontsize")) {
            ReadWhole(text, FontSize);
        } else if (name == QLatin1String("fontcolor")) {
            // The colour is an element of its own inside "fontcolor", so the node is passed on,
            // not its text.
            FontColor = TransportableColor(child.firstChild()).Value;
        } else if (name == QLatin1String("criteria")) {
            if (!ReadCriteria(child, CriteriaRows, CriteriaAll)) {
                // ReadCriteria does not touch its outputs when it fails, so rows from an earlier
                // "criteria" would survive a damaged later one and no longer belong to it.
                CriteriaRows.clear();
                CriteriaAll = false;
            }
        }
    }
}

FilterDetails::FilterDetails(const TransportableDictionary& analysis) {
    auto text = [&analysis](const char* key, const QString& fallback) {
        // The nullptr default tells an absent key, which takes the fallback, from an item of
        // another type, which throws.
        TransportableItemPtr item = analysis.LookUp(QLatin1String(key), nullptr);
        if (!item) {
            return fallback;
        }
        auto* s = dynamic_cast<TransportableString*>(item.get());
        if (!s) {
            throw TypeMismatchException(QStringLiteral("The analysis's “%1” is not a text.").arg(QLatin1String(key)));
        }
        return s->Value;
    };
    ShowAsGraph = true;
    FIltername = text("Title", kCompetitorAnalysis());
    // Stays 1 when the analysis names no search engine, unlike the member's own initial value of
    // 0.
    GraphSearchEngineId = 1;
    if (TransportableItemPtr item = analysis.LookUp(QStringLiteral("searchEngineID"), nullptr)) {
        auto* n = dynamic_cast<TransportableInt64*>(item.get());
        if (!n) {
            throw TypeMismatchException(QStringLiteral("The analysis's “searchEngineID” is not a 64-bit integer."));
        }
        GraphSearchEngineId = n->Value;
    }
    // An analysis compares the websites and keywords it names: an empty text
    // (what an older clean-up left when every one of them was deleted) names
    // none, and reads "0", never "" (a section's own website, or every keyword).
    auto ids = [&text](const char* key) {
        const QString value = text(key, QStringLiteral("0"));
        // Trimming serves the test alone: " " becomes "0", while " 3,5" is kept with its blank.
        return value.trimmed().isEmpty() ? QStringLiteral("0") : value;
    };
    GraphWebsiteIds = ids("websiteIDs");
    selectedGraphKeywords = ids("keywordIDs");
}

// The order of the calls below is the stored order. Empty texts are added too, so the sixteen
// children are there whatever the filter holds.
QDomElement FilterDetails::AsXMLElement() const {
    QDomElement e = TransportManager::NewXMLElement(QStringLiteral("FilterDetails"));
    auto add = [&e](const char* name, const QString& text) {
        e.appendChild(NewTextElement(QLatin1String(name), text));
    };
    add("columns", EncodeBase64Lines(Columns.toUtf8()));
    add("groupby", EncodeBase64Lines(GroupBy.toUtf8()));
    add("where", EncodeBase64Lines(Where.toUtf8()));
    add("name", EncodeBase64Lines(FIltername.toUtf8()));
    add("description", EncodeBase64Lines(Description.toUtf8()));
    add("descriptionstyle", EncodeBase64Lines(DescriptionStyle));
    add("showallresults", MGlobals::BooltoString(ShowAllResults));
    add("columnwidths", ColumnWidths);
    add("showasgraph", MGlobals::BooltoString(ShowAsGraph));
    add("selectedGraphKeywords", selectedGraphKeywords);
    add("GraphSearchEngineId", QString::number(qlonglong(GraphSearchEngineId)));
    add("GraphWebsiteIds", GraphWebsiteIds);
    add("GraphFirstDate", GraphFirstDate);
    add("Font", Font);
    add("FontSize", QString::number(FontSize));
    QDomElement color = TransportManager::NewXMLElement(QStringLiteral("FontColor"));
    color.appendChild(TransportableColor(FontColor).AsXMLElement());
    e.appendChild(color);
    // Without rows no "criteria" is written, so CriteriaAll is not kept either and reads back as
    // false.
    if (!CriteriaRows.isEmpty()) {
        QDomElement criteria = TransportManager::NewXMLElement(QStringLiteral("criteria"));
        criteria.appendChild(NewTextElement(QStringLiteral("all"), MGlobals::BooltoString(CriteriaAll)));
        for (const CriteriaRow& row : CriteriaRows) {
            QDomElement r = TransportManager::NewXMLElement(QStringLiteral("row"));
            r.appendChild(NewTextElement(QStringLiteral("column"), row.column));
            r.appendChild(NewTextElement(QStringLiteral("op"), QString::number(row.op)));
            // The value is encoded because it is free text; the column goes in plain and is
            // trimmed when read, so blanks around it do not survive.
            r.appendChild(NewTextElement(QStringLiteral("value"), EncodeBase64Lines(row.value.toUtf8())));
            criteria.appendChild(r);
        }
        e.appendChild(criteria);
    }
    return e;
}
