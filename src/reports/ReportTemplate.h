#pragma once
// A saved report definition: the report's sections (FilterDetails, in report
// order), an optional page header and footer in styled text, the name under
// which it is listed, and its appearance settings (title, recipient, logo and
// eight colours) in a dictionary.
//
// Stored as the element "ReportTemplate" inside the preferences list
// "ReportTemplates": children "TemplateFilters" (the section array), "Footer"
// and "Header" (Base64 of their RTF), "ReportName" (Base64 of its UTF-8) and
// "Properties" (the settings dictionary), written in that order without
// whitespace between elements. The reader takes children in any order and
// letter case; a later child of a name replaces an earlier one; missing or
// empty children leave the field empty. One child that cannot be read (a
// damaged section or setting) leaves only that field empty, so one damaged
// template loses as little as possible and never takes its neighbours along.
//
// The template holds shared objects: AddFilter keeps the very section it is
// given, Header and Footer are the caller's styled texts. Only the copy
// constructor makes an independent template (through the XML form).
// Main thread, and the report rendering's cooperative thread for reading.

#include "prefs/FilterDetails.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableItem.h"
#include "runtime/StyledText.h"

#include <QColor>
#include <QString>
#include <memory>

class ReportTemplate : public TransportableItem {
public:
    ReportTemplate();
    // Reads a "ReportTemplate" element (the node is the element itself).
    explicit ReportTemplate(const QDomNode& node);
    // A deep copy through the XML form.
    ReportTemplate(const ReportTemplate& source);
    ReportTemplate& operator=(const ReportTemplate&) = delete;

    int Type() const override { return TransportableType::StoredObject; }
    QDomElement AsXMLElement() const override;

    void AddFilter(TransportableItemPtr item);
    // The section at index, or none outside 0 … filterCount() - 1 or for an
    // entry that is not a section.
    FilterDetailsPtr GetFilter(int index) const;
    void ClearFilters();
    int filterCount() const;

    std::shared_ptr<StyledText> Header; // none: the report has no header
    std::shared_ptr<StyledText> Footer; // none: the report has no footer
    QString ReportName;
    TransportableDictionaryPtr Properties;

    // Registers the "ReportTemplate" decoder with the preferences store. Called
    // at start-up before the preferences are loaded; calling again is harmless.
    static void RegisterDecoder();

private:
    void Read(const QDomNode& node);
    TransportableArrayPtr Filters;
};

using ReportTemplatePtr = std::shared_ptr<ReportTemplate>;

class RankDB;

// A rank-graph section names its keywords by id, and ids belong to one
// website. ResolveGraphKeywords points such a section at the keywords of
// another website: an id of the website stays, another id is replaced by the
// website's keyword of the same text (exact text first, then letter case
// ignored). Keywords the website lacks are left out of the section and
// answered: their texts in `missing`, and in `deleted` the count of ids that
// no keyword carries any more. Competitor graphs (which name their websites)
// and sections without chosen keywords are left alone; a section left with
// no keyword keeps its ids, which match nothing of the website.
struct GraphKeywordResolution {
    QStringList missing;
    int deleted = 0;
    bool Complete() const { return missing.isEmpty() && deleted == 0; }
};
GraphKeywordResolution ResolveGraphKeywords(FilterDetails& section, qint64 urlId, RankDB& db);

// The appearance settings of a template: keys, defaults and typed look-ups. A
// key that is absent, holds nothing or holds a value of another kind reads as
// its default.
namespace ReportAppearance {

inline const QString kTitle = QStringLiteral("report-title");
inline const QString kRecipient = QStringLiteral("report-recipient");
inline const QString kLogo = QStringLiteral("report-logo");
inline const QString kHeaderText = QStringLiteral("color-headertext");
inline const QString kTableHeader = QStringLiteral("color-tableheader");
inline const QString kTableHeaderText = QStringLiteral("color-tableheadertext");
inline const QString kSubHeader = QStringLiteral("color-subheader");
inline const QString kSubHeaderText = QStringLiteral("color-subheadertext");
inline const QString kTableRow = QStringLiteral("color-tablerow");
inline const QString kTableRowEven = QStringLiteral("color-tablerow-even");
inline const QString kRowText = QStringLiteral("color-rowcolortext");

// "Quorvane Search Engine Rank Report"
QString DefaultTitle();
// The recipient text of a template that has none of its own.
QString DefaultRecipient();
// The default of a colour key (black for a key that is no colour key).
QColor DefaultColor(const QString& key);
// The eight colour keys.
const QStringList& ColorKeys();

QString Title(const ReportTemplate& t);
QString Recipient(const ReportTemplate& t);
QColor Color(const ReportTemplate& t, const QString& key);
// The template's own logo file when it exists, else the company logo of the
// preferences ("Company_Logo") when that exists, else "".
QString LogoFile(const ReportTemplate& t);
// The template's own logo file when it exists, else "".
QString OwnLogoFile(const ReportTemplate& t);

} // namespace ReportAppearance
