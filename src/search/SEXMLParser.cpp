/*
 * Reads an XML document of search engine definitions and merges the wanted ones into the
 * searchengines table. ParseXML checks the document's size and depth, builds the tree, collects
 * SEItem records and ends in UpdateDatabase, which validates the chosen records and then writes
 * them in one transaction. Reading and validating yield to other work; the writing does not.
 * Success turns true only after the commit, and a refusal leaves its reason in ErrorMessage or,
 * for malformed XML, in SyntaxFailure.
 */
#include "search/SEXMLParser.h"

#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "runtime/Failures.h"
#include "runtime/Localization.h"
#include "search/XMLUpdaterStrings.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {
//: Explanation of a message; %1: the line of the definitions file, %2: its line number.
QV_LOCALIZED(kErrorLine, "SEXMLParser", "%1\nLine: %2")
//: Why the search engine definitions were not read; %1: a number of megabytes.
QV_LOCALIZED(kDocumentTooLarge, "SEXMLParser", "The definitions document is larger than %1 MB.")
//: Why the search engine definitions were not read; %1: the deepest nesting allowed, %2: the line number.
QV_LOCALIZED(kDocumentTooDeep, "SEXMLParser",
             "The definitions document nests its elements more than %1 deep (line %2).")
QV_LOCALIZED(kItHasNoName, "SEXMLParser", "it has no name.")
QV_LOCALIZED(kItsNameCountryOrType, "SEXMLParser", "its name, country or type is too long.")
QV_LOCALIZED(kItsNameOrCountryHolds, "SEXMLParser", "its name or country holds a NUL character.")
QV_LOCALIZED(kItsCaptchaAddressIsNot, "SEXMLParser", "its CAPTCHA address is too long or holds a NUL character.")
QV_LOCALIZED(kItsAddressIsTooLong, "SEXMLParser", "its address is too long.")
QV_LOCALIZED(kItsAddressIsNotAn, "SEXMLParser", "its address is not an http or https address.")
//: End of a sentence about a search engine definition ("... is not valid: its address ..."); %1: the placeholder's
//: name.
QV_LOCALIZED(kItsAddressHoldsTheUnknown, "SEXMLParser", "its address holds the unknown placeholder [^%1].")
QV_LOCALIZED(kItsExpressionIsTooLong, "SEXMLParser", "its expression is too long.")
//: End of a sentence about a search engine definition ("... is not valid: its expression ..."); %1: the compiler's
//: error.
QV_LOCALIZED(kItsExpressionDoesNotCompile, "SEXMLParser", "its expression does not compile (%1).")
QV_LOCALIZED(kItsExpressionHasFewerThan, "SEXMLParser", "its expression has fewer than two capture groups.")
//: End of a sentence about a search engine definition ("... is not valid: its url ..."); %1: the field's name (url or
//: parsecode).
QV_LOCALIZED(kItsIsNotValidBase64, "SEXMLParser", "its %1 is not valid Base64 of UTF-8 text.")
QV_LOCALIZED(kTheDatabaseIsNotOpen, "SEXMLParser", "Error updating database. The database is not open.")
//: Status of the search engine update window; %1: the database's error text.
QV_LOCALIZED(kErrorUpdatingDatabase, "SEXMLParser", "Error updating database. %1")

bool Is(const QDomNode& node, const char* name) {
    return node.isElement() && node.toElement().tagName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The text of an element: the value of its first child ("" when it has none).
QString Text(const QDomNode& node) {
    // Only the first child counts: text that follows a comment or a nested element is not read,
    // and an element as first child gives "".
    const QDomNode first = node.firstChild();
    return first.isNull() ? QString() : first.nodeValue();
}

// Base64 (line breaks and blanks allowed) of UTF-8 text; false when either is
// broken.
bool DecodeBase64(const QString& text, QString& out) {
    // A character outside Latin-1 turns into "?" here, which is no Base64 character, so the
    // decoding below refuses it.
    QByteArray compact = text.toLatin1();
    compact.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    // Without the abort option Qt skips invalid characters and a damaged field would decode to
    // something else. Empty text is valid and decodes to "".
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return false;
    }
    // Stateless makes a sequence cut off at the end of the bytes an error; otherwise the decoder
    // would hold it back, waiting for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs in this assignment, so hasError can be asked only after it. On broken
    // UTF-8 the output is already written although the answer is false.
    out = utf8.decode(*decoded);
    return !utf8.hasError();
}

// Why the document is refused before it is built as a tree, or "": a tree
// far deeper than the definitions' three levels, or larger than any list of
// definitions, would take the cooperative thread's stack or the memory.
QString ShapeProblem(const QString& text) {
    // Length comes first, so an oversized text is not even scanned. The shift by 20 turns the
    // limit into the megabytes of the message.
    if (text.size() > SEXMLParser::kMaxDocumentLength) {
        return kDocumentTooLarge().arg(SEXMLParser::kMaxDocumentLength >> 20);
    }
    QXmlStreamReader reader(text);
    int depth = 0;
    // The reader walks the tokens without keeping a tree, and atEnd is also true after a syntax
    // error, so malformed text ends the loop.
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The depth is raised only for a start element, because the left side is tested first. The
        // root counts as 1, an item as 2 and its fields as 3; an empty element reports both a
        // start and an end, so the count stays balanced.
        if (token == QXmlStreamReader::StartElement && ++depth > SEXMLParser::kMaxDepth) {
            return kDocumentTooDeep().arg(SEXMLParser::kMaxDepth).arg(reader.lineNumber());
        }
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return QString(); // a malformed document is reported by the parser itself
}

} // namespace

// ---------------------------------------------------------------- SEItem

QString SEItem::GetInsertSQL() const {
    return QStringLiteral("INSERT into searchengines (name,country,url,parsecode,captcha) VALUES (?,?,?,?,?)");
}

// The name is the key and is never changed by an update. The order of the question marks must
// match UpdateValues, just as the insert must match InsertValues.
QString SEItem::GetUpdateSQL() const {
    return QStringLiteral("UPDATE searchengines SET country=?,url=?,parsecode=?,captcha=? WHERE name=?");
}

QVariantList SEItem::InsertValues() const {
    return {Name, Country, URL, ParseCode, Captcha};
}

// Name comes last because it fills the WHERE clause.
QVariantList SEItem::UpdateValues() const {
    return {Country, URL, ParseCode, Captcha, Name};
}

// Answers the first reason the definition is refused, or "" when it may be stored. The length
// limits come before the pattern work on the same field, so an overlong expression is never
// compiled.
QString SEItem::Problem() const {
    if (Name.trimmed().isEmpty()) {
        return kItHasNoName();
    }
    if (Name.size() > SEXMLParser::kMaxNameLength || Country.size() > SEXMLParser::kMaxNameLength ||
        Type.size() > SEXMLParser::kMaxNameLength) {
        return kItsNameCountryOrType();
    }
    if (Name.contains(QChar(0)) || Country.contains(QChar(0))) {
        return kItsNameOrCountryHolds();
    }
    if (Captcha.size() > SEXMLParser::kMaxTemplateLength || Captcha.contains(QChar(0))) {
        return kItsCaptchaAddressIsNot();
    }
    if (URL.size() > SEXMLParser::kMaxTemplateLength) {
        return kItsAddressIsTooLong();
    }
    if (!URL.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !URL.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        return kItsAddressIsNotAn();
    }
    static const QRegularExpression placeholder(QStringLiteral("\\[\\^([^\\]]*)\\]"));
    // These are the names SESocket::BuildQueryURL fills in, also with case ignored. Any other,
    // such as "[^5]", would stay in the address as literal text, so it is refused here.
    static const QStringList known = {QStringLiteral("0"),   QStringLiteral("1"),  QStringLiteral("2"),
                                      QStringLiteral("3"),   QStringLiteral("4"),  QStringLiteral("6"),
                                      QStringLiteral("7"),   QStringLiteral("8"),  QStringLiteral("9"),
                                      QStringLiteral("YID"), QStringLiteral("BID")};
    auto it = placeholder.globalMatch(URL);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        if (!known.contains(name, Qt::CaseInsensitive)) {
            return kItsAddressHoldsTheUnknown().arg(name);
        }
    }
    if (ParseCode.size() > SEXMLParser::kMaxParseCodeLength) {
        return kItsExpressionIsTooLong();
    }
    const QRegularExpression re(ParseCode);
    if (!re.isValid()) {
        return kItsExpressionDoesNotCompile().arg(re.errorString());
    }
    // Groups written as "(?:...)" do not count. An empty expression compiles but has no groups, so
    // it is refused here.
    if (re.captureCount() < 2) {
        return kItsExpressionHasFewerThan();
    }
    return QString();
}

// ---------------------------------------------------------------- SEXMLParser

SEXMLParser::SEXMLParser(QObject* parent) : Thread(parent) {}

// Without a handler the type is "", which UpdateDatabase takes as a wish for every definition.
QString SEXMLParser::GetSEType() {
    return OnGetSEType ? OnGetSEType() : QString();
}

// Clears the results of an earlier run first, so a parser can be used again. A true answer can
// come only from UpdateDatabase; every other way out is false.
bool SEXMLParser::ParseXML(const QString& text) {
    Success = false;
    SyntaxFailure.reset();
    Items.clear();
    NewSearchEngines.clear();
    progress = 0;
    Maximum = -1;

    const QString shape = ShapeProblem(text);
    if (!shape.isEmpty()) {
        ErrorMessage = shape;
        return false;
    }
    QDomDocument doc;
    QString error;
    int line = 0, column = 0;
    if (!doc.setContent(text, &error, &line, &column)) {
        SyntaxFailure =
            Failures::Failure{error, kErrorLine().arg(text.section(u'\n', line - 1, line - 1).trimmed()).arg(line)};
        return false;
    }
    const QDomElement root = doc.documentElement();
    if (Is(root, "searchengines")) {
        // The version is compared as exact text: a missing attribute or "1.10" is refused as well.
        if (root.attribute(QStringLiteral("version")) != QLatin1String("1.1")) {
            ErrorMessage = XMLUpdaterStrings::kXMLDialogVersionTooOld();
            return false;
        }
        // Collected in a local list, so Items stays empty when a later definition turns out to be
        // broken.
        QList<SEItem> items;
        QString broken;
        for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (Is(child, "item")) {
                SEItem item;
                for (QDomNode field = child.firstChild(); !field.isNull(); field = field.nextSibling()) {
                    if (Is(field, "name")) {
                        item.Name = Text(field);
                    } else if (Is(field, "country")) {
                        item.Country = Text(field);
                    } else if (Is(field, "type")) {
                        item.Type = Text(field);
                    } else if (Is(field, "captcha")) {
                        item.Captcha = Text(field).trimmed();
                    } else if (Is(field, "url") || Is(field, "parsecode")) {
                        QString decoded;
                        // Only the first broken field is remembered, and the loop goes on: the
                        // name may follow the field within the item, and the message below needs
                        // it.
                        if (!DecodeBase64(Text(field), decoded) && broken.isEmpty()) {
                            broken = field.nodeName();
                        }
                        (Is(field, "url") ? item.URL : item.ParseCode) = decoded;
                    }
                    Thread::Yield();
                }
                if (!broken.isEmpty()) {
                    // The number shown counts from 1: with one item already collected, the broken
                    // one is number 2.
                    ErrorMessage = XMLUpdaterStrings::kXMLDialogInvalidDefinition().arg(
                        QString::number(items.size() + 1), item.Name, kItsIsNotValidBase64().arg(broken));
                    return false;
                }
                items.append(item);
            }
            Thread::Yield();
        }
        Items = items;
        return UpdateDatabase();
    }
    if (Is(root, "error")) {
        // A document with this root carries a message instead of definitions; if there are
        // several, the last one is kept. The answer is false either way.
        for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (Is(child, "message")) {
                ErrorMessage = Text(child);
            }
            Thread::Yield();
        }
        return false;
    }
    return false;
}

bool SEXMLParser::UpdateDatabase() {
    Success = false;
    // Maximum is the last index, not a count: five items give 4, which progress reaches at the
    // end. An empty list gives -1, skips both loops and still succeeds if the database takes the
    // empty transaction.
    Maximum = int(Items.size()) - 1;
    progress = 0;

    // Which definitions are merged, each checked before anything is written.
    QList<bool> merged;
    for (int i = 0; i < Items.size(); ++i) {
        // The wanted type is asked again for each item, and the loop yields, so the answer may
        // change on the way. The decision is therefore kept in the list, and the write loop uses
        // exactly the items that were checked.
        const QString wanted = GetSEType();
        const bool take = wanted.isEmpty() || Items[i].Type.compare(wanted, Qt::CaseInsensitive) == 0;
        merged.append(take);
        // A definition of another type is not checked, so its faults do not stop the merge.
        if (take) {
            const QString problem = Items[i].Problem();
            if (!problem.isEmpty()) {
                ErrorMessage = XMLUpdaterStrings::kXMLDialogInvalidDefinition().arg(QString::number(i + 1),
                                                                                    Items[i].Name, problem);
                return false;
            }
        }
        Thread::Yield();
    }

    // Fetched after the last yield, so no other cooperative work can run between this test and the
    // writing.
    RankDB* db = DBGlobals::MyDB();
    if (!db || !db->DatabaseExists()) {
        ErrorMessage = kTheDatabaseIsNotOpen();
        return false;
    }
    // One transaction, written without yielding: no statement of another
    // window can fall inside it.
    db->BeginTransaction();
    // A transaction that could not begin skips the loop through this code and ends in the error
    // branch below.
    int failed = db->LastErrorCode;
    QStringList added;
    for (int i = 0; i < Items.size() && failed == 0; ++i) {
        if (merged[i]) {
            const SEItem& item = Items[i];
            if (db->HasSearchEngine(item.Name, item.Type)) {
                db->SQLExecute(item.GetUpdateSQL(), item.UpdateValues());
            } else {
                added << item.Name;
                db->SQLExecute(item.GetInsertSQL(), item.InsertValues());
            }
            failed = db->LastErrorCode;
            if (failed != 0) {
                break;
            }
        }
        progress = i;
    }
    NewSearchEngines = added;
    if (failed != 0) {
        // The error text is taken before the rollback runs another operation on the same database.
        ErrorMessage = kErrorUpdatingDatabase().arg(db->LinksDb->ErrorMessage());
        db->RollBackDB();
        return false;
    }
    if (!db->CommitDB()) {
        ErrorMessage = kErrorUpdatingDatabase().arg(db->LinksDb->ErrorMessage());
        // Nothing was committed, so no engine may be announced as new.
        NewSearchEngines.clear();
        return false;
    }
    Success = true;
    return true;
}
