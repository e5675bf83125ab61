/*
 * Turns a report definition into XML and back, and answers typed questions about its settings and
 * graph keywords. Reading begins with empty containers and fills the fields child by child,
 * through helpers that drop damaged entries; writing produces the element names the reader looks
 * for, and the copy constructor chains the two. The ReportAppearance look-ups work on the
 * template's Properties and check a value's type before casting it. ResolveGraphKeywords stands
 * apart: it rewrites one section's id list with the help of the database.
 */
#include "reports/ReportTemplate.h"

#include "common/StringFunctions.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "prefs/TransportManager.h"
#include "prefs/TransportableValues.h"
#include "runtime/RuntimeException.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtDebug>

using TransportManager::SameName;

namespace {

// A section list read entry by entry: an entry that cannot be read is left
// out instead of taking the whole list with it.
TransportableArrayPtr ReadSections(const QDomNode& arrayNode) {
    auto list = std::make_shared<TransportableArray>();
    for (QDomNode child = arrayNode.firstChild(); !child.isNull(); child = child.nextSibling()) {
        try {
            TransportableItemPtr item = TransportManager::DecodeTransportableItem(child);
            // A decoder may answer null, as the one registered below does, and such an entry is
            // dropped too. The later sections then move up: with the second of three damaged, the
            // third is found at index 1.
            if (item) {
                list->Append(std::move(item));
            }
        } catch (const RuntimeException& e) {
            qWarning() << "A damaged report section was skipped:" << e.Message();
        }
    }
    return list;
}

// The settings dictionary; when it cannot be read whole, its entries are read
// one by one and the damaged ones are left out.
TransportableDictionaryPtr ReadProperties(const QDomNode& dictNode) {
    try {
        return std::make_shared<TransportableDictionary>(dictNode);
    } catch (const RuntimeException& e) {
        qWarning() << "Damaged report settings, reading them one by one:" << e.Message();
    }
    auto dict = std::make_shared<TransportableDictionary>();
    for (QDomNode item = dictNode.firstChild(); !item.isNull(); item = item.nextSibling()) {
        QString key;
        QDomNode valueNode;
        // The key and value elements may come in either order. If there are several of one kind,
        // the last one counts.
        for (QDomNode part = item.firstChild(); !part.isNull(); part = part.nextSibling()) {
            if (!part.isElement()) {
                continue;
            }
            if (SameName(part.nodeName(), QStringLiteral("key"))) {
                key = TransportManager::FirstChildText(part);
            } else {
                valueNode = part;
            }
        }
        // Text or comments between the entries have no key child either, so they end here as well.
        if (key.isEmpty()) {
            continue;
        }
        try {
            dict->SetValue(key, TransportManager::DecodeTransportableItem(valueNode));
        } catch (const RuntimeException&) {
            // this one setting takes its default
        }
    }
    return dict;
}

std::shared_ptr<StyledText> ReadStyledText(const QDomNode& element) {
    const QByteArray data = TransportManager::DecodeBase64(TransportManager::FirstChildText(element));
    auto text = std::make_shared<StyledText>();
    if (!text->SetRTFData(data)) {
        // Not RTF: keep the words rather than lose them.
        text->SetText(QString::fromUtf8(data));
    }
    return text;
}

// Empty bytes give an element without a child, which Read passes over. An empty report name
// therefore comes back as the empty default, and a footer whose RTF is empty comes back as none.
QDomElement Base64Element(const QString& name, const QByteArray& bytes) {
    QDomElement e = TransportManager::NewXMLElement(name);
    if (!bytes.isEmpty()) {
        e.appendChild(TransportManager::NewXMLText(TransportManager::EncodeBase64Lines(bytes)));
    }
    return e;
}

} // namespace

// Filters is non-null from here on, since ReadSections and ClearFilters also put a real array
// there. AddFilter, GetFilter, filterCount and AsXMLElement use it unchecked and depend on this.
ReportTemplate::ReportTemplate()
    : Properties(std::make_shared<TransportableDictionary>()), Filters(std::make_shared<TransportableArray>()) {}

ReportTemplate::ReportTemplate(const QDomNode& node) : ReportTemplate() {
    Read(node);
}

// Only what AsXMLElement writes reaches the copy, so a new field has to be added there and in
// Read, or copies lose it along with stored templates.
ReportTemplate::ReportTemplate(const ReportTemplate& source) : ReportTemplate() {
    Read(source.AsXMLElement());
}

void ReportTemplate::Read(const QDomNode& node) {
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // Skipping childless elements keeps the constructor's values and makes sure that the
        // branches below have a first child to work on.
        if (!child.isElement() || child.firstChild().isNull()) {
            continue;
        }
        const QString name = child.nodeName();
        if (SameName(name, QStringLiteral("TemplateFilters"))) {
            Filters = ReadSections(child.firstChild());
        } else if (SameName(name, QStringLiteral("Header"))) {
            Header = ReadStyledText(child);
        } else if (SameName(name, QStringLiteral("Footer"))) {
            Footer = ReadStyledText(child);
        } else if (SameName(name, QStringLiteral("ReportName"))) {
            ReportName = QString::fromUtf8(TransportManager::DecodeBase64(TransportManager::FirstChildText(child)));
        } else if (SameName(name, QStringLiteral("Properties"))) {
            Properties = ReadProperties(child.firstChild());
        }
    }
}

QDomElement ReportTemplate::AsXMLElement() const {
    QDomElement e = TransportManager::NewXMLElement(QStringLiteral("ReportTemplate"));
    QDomElement filters = TransportManager::NewXMLElement(QStringLiteral("TemplateFilters"));
    filters.appendChild(Filters->AsXMLElement());
    e.appendChild(filters);
    if (Footer) {
        e.appendChild(Base64Element(QStringLiteral("Footer"), Footer->RTFData()));
    }
    if (Header) {
        e.appendChild(Base64Element(QStringLiteral("Header"), Header->RTFData()));
    }
    e.appendChild(Base64Element(QStringLiteral("ReportName"), ReportName.toUtf8()));
    if (Properties) {
        QDomElement props = TransportManager::NewXMLElement(QStringLiteral("Properties"));
        props.appendChild(Properties->AsXMLElement());
        e.appendChild(props);
    }
    return e;
}

void ReportTemplate::AddFilter(TransportableItemPtr item) {
    Filters->Append(std::move(item));
}

// The cast turns an entry of another type into null, so a loop up to filterCount() has to check
// each answer.
FilterDetailsPtr ReportTemplate::GetFilter(int index) const {
    return std::dynamic_pointer_cast<FilterDetails>(Filters->Item(index));
}

void ReportTemplate::ClearFilters() {
    Filters = std::make_shared<TransportableArray>();
}

int ReportTemplate::filterCount() const {
    return Filters->Count();
}

void ReportTemplate::RegisterDecoder() {
    TransportManager::RegisterDecoder(QStringLiteral("ReportTemplate"),
                                      [](const QDomNode& node) -> TransportableItemPtr {
                                          // Damaged sections and settings are absorbed further
                                          // down. A RuntimeException that still gets out costs
                                          // this one template, which is logged and answered as
                                          // null.
                                          try {
                                              return std::make_shared<ReportTemplate>(node);
                                          } catch (const RuntimeException& e) {
                                              qWarning() << "A damaged report template was skipped:" << e.Message();
                                              return nullptr;
                                          }
                                      });
}

namespace ReportAppearance {

QString DefaultTitle() {
    return QStringLiteral("Quorvane Search Engine Rank Report");
}

// The %URL% mark is returned as it stands; neither this function nor Recipient puts anything in
// its place.
QString DefaultRecipient() {
    return QStringLiteral("Prepared for (%URL%)");
}

const QStringList& ColorKeys() {
    static const QStringList keys = {kHeaderText,    kTableHeader, kTableHeaderText, kSubHeader,
                                     kSubHeaderText, kTableRow,    kTableRowEven,    kRowText};
    return keys;
}

QColor DefaultColor(const QString& key) {
    if (SameName(key, kTableHeader)) {
        return QColor(21, 154, 241);
    }
    if (SameName(key, kTableHeaderText)) {
        return QColor(255, 255, 255);
    }
    if (SameName(key, kSubHeader)) {
        return QColor(205, 220, 243);
    }
    if (SameName(key, kTableRow) || SameName(key, kTableRowEven)) {
        return QColor(232, 239, 250);
    }
    // The header, sub-header and row text keys have no branch of their own and take this black, as
    // an unknown key does.
    return QColor(0, 0, 0);
}

namespace {
QString TextOf(const ReportTemplate& t, const QString& key, const QString& fallback) {
    const TransportableItemPtr item = t.Properties ? t.Properties->Value(key) : nullptr;
    // The type check is what makes the static_cast valid. A stored empty string counts as a value
    // and is returned, not replaced by the fallback.
    if (item && item->Type() == TransportableType::String) {
        return static_cast<const TransportableString*>(item.get())->Value;
    }
    return fallback;
}
} // namespace

QString Title(const ReportTemplate& t) {
    return TextOf(t, kTitle, DefaultTitle());
}

QString Recipient(const ReportTemplate& t) {
    return TextOf(t, kRecipient, DefaultRecipient());
}

QColor Color(const ReportTemplate& t, const QString& key) {
    const TransportableItemPtr item = t.Properties ? t.Properties->Value(key) : nullptr;
    if (item && item->Type() == TransportableType::Color) {
        return static_cast<const TransportableColor*>(item.get())->Value;
    }
    return DefaultColor(key);
}

QString OwnLogoFile(const ReportTemplate& t) {
    const TransportableItemPtr item = t.Properties ? t.Properties->Value(kLogo) : nullptr;
    if (item && item->Type() == TransportableType::FolderItem) {
        const QString path = static_cast<const TransportableFolderItem*>(item.get())->Value;
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            return path;
        }
    }
    return QString();
}

QString LogoFile(const ReportTemplate& t) {
    const QString own = OwnLogoFile(t);
    if (!own.isEmpty()) {
        return own;
    }
    // Also reached when the template names a logo file that has since gone.
    const QString company = Preferences::FolderItemValue(QStringLiteral("Company_Logo"), QString());
    return (!company.isEmpty() && QFileInfo(company).isFile()) ? company : QString();
}

} // namespace ReportAppearance

// Take "5,9,12" on a website whose keywords are 5 "shoes" and 7 "Boots": 5 stays, 9 with the text
// "boots" finds 7 through the folded table, and 12 without a text counts as deleted. The section
// then reads "5,7", with deleted at 1 and missing empty.
GraphKeywordResolution ResolveGraphKeywords(FilterDetails& section, qint64 urlId, RankDB& db) {
    GraphKeywordResolution result;
    if (!section.ShowAsGraph || !section.GraphWebsiteIds.isEmpty() || section.selectedGraphKeywords.isEmpty()) {
        return result;
    }
    QStringList texts;
    QList<qint64> ids;
    db.GetkeywordsForURL(urlId, texts, ids);
    QHash<QString, qint64> exact;
    QHash<QString, qint64> folded;
    for (qsizetype i = 0; i < texts.size() && i < ids.size(); ++i) {
        // Keywords that differ only in letter case share one folded entry, where the later one
        // wins; the exact table keeps them apart.
        exact.insert(texts[i], ids[i]);
        folded.insert(texts[i].toCaseFolded(), ids[i]);
    }
    const QSet<qint64> own(ids.cbegin(), ids.cend());
    QList<qint64> resolved;
    for (const qint64 id : StringFunctions::SplitInt64(section.selectedGraphKeywords, QStringLiteral(","))) {
        // "0" (what a delete's clean-up leaves) names no keyword: none deleted, none missing.
        if (id <= 0) {
            continue;
        }
        qint64 found = own.contains(id) ? id : 0;
        if (found == 0) {
            const QString text = db.GetKeywordForId(id);
            if (text.isEmpty()) {
                // Counted per id, so an id listed twice counts twice, while missing holds each
                // text once.
                ++result.deleted;
                continue;
            }
            // 0 stands for not found, which is free for that use because ids of 0 and below were
            // skipped above.
            found = exact.value(text, folded.value(text.toCaseFolded(), 0));
            if (found == 0) {
                if (!result.missing.contains(text)) {
                    result.missing << text;
                }
                continue;
            }
        }
        // Two foreign ids can lead to the same keyword, for example through "Shoes" and "shoes";
        // it is kept once, at its first position.
        if (!resolved.contains(found)) {
            resolved << found;
        }
    }
    // With none left the ids stay: they match nothing of this website, where an
    // empty choice would draw every keyword.
    if (resolved.isEmpty()) {
        return result;
    }
    QStringList joined;
    for (const qint64 id : resolved) {
        joined << QString::number(id);
    }
    section.selectedGraphKeywords = joined.join(QLatin1Char(','));
    return result;
}
