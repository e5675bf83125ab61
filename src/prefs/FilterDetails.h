#pragma once
// One saved filter of the results: a name, an SQL condition, the result columns
// to show and the column to group by. The same object is one section of a
// report and then also carries the section's settings. Stored as the element
// "FilterDetails" with sixteen children in a fixed order; type code 0. A filter
// made in the filter editor also has a seventeenth, "criteria": the rows the
// condition was written from, so that they read back exactly as entered.
// Readers that do not know it skip it; filters stored without it have no rows
// and are read from their condition text.

#include "prefs/TransportableItem.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <cstdint>

class TransportableDictionary;

class FilterDetails : public TransportableItem {
public:
    FilterDetails() = default;
    // Reads a "FilterDetails" element over the initial values. Child names are
    // matched without regard to letter case; unknown and empty children are
    // skipped; a later child of the same name wins. A "FontColor" whose colour
    // has fewer than three parts raises OutOfBoundsException.
    explicit FilterDetails(const QDomNode& node);
    FilterDetails(const FilterDetails& other) = default;
    FilterDetails& operator=(const FilterDetails& other) = default;
    // A graph section for a saved competitor analysis ("Title", "websiteIDs",
    // "keywordIDs" as texts, "searchEngineID" as a 64-bit integer). A key that
    // holds another kind of item raises TypeMismatchException.
    explicit FilterDetails(const TransportableDictionary& analysis);

    int Type() const override { return TransportableType::StoredObject; }
    QDomElement AsXMLElement() const override;

    QString Columns;               // result columns joined by ","
    QString Where;                 // SQL condition over the results
    QString GroupBy;               // column the rows are grouped by
    QString FIltername;            // the name shown in lists and as section title
    QString Description;           // the section's description, plain text
    QByteArray DescriptionStyle;   // the same as RTF, empty without styling
    bool ShowAllResults = false;   // every result, not only the website's own
    QString ColumnWidths;          // widths of the section's table columns
    bool ShowAsGraph = false;      // drawn as a graph instead of a table
    QString selectedGraphKeywords; // keyword ids joined by ","
    int64_t GraphSearchEngineId = 0;
    QString GraphFirstDate;
    QString GraphWebsiteIds; // website ids joined by ","
    QString Font = QStringLiteral("Arial");
    int32_t FontSize = 11;
    QColor FontColor = QColor(0, 0, 0);

    // One criteria row of the filter editor: a result column, the index of its
    // operator in the editor's operator list and the value as typed.
    struct CriteriaRow {
        QString column;
        int op = 0;
        QString value;
        bool operator==(const CriteriaRow&) const = default;
    };
    // The rows Where was written from, in the editor's order, and whether they
    // are joined by AND (CriteriaAll) or OR. Empty when the filter has none
    // stored. The rows say nothing the text does not: whoever reads them back
    // checks that they give Where exactly, and reads Where otherwise.
    QList<CriteriaRow> CriteriaRows;
    bool CriteriaAll = false;
    // More rows than this in a stored "criteria" mean a damaged value.
    static constexpr int kMaxCriteriaRows = 1000;
};

using FilterDetailsPtr = std::shared_ptr<FilterDetails>;
