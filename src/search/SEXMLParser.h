#pragma once
// The search-engine definitions document and its merge into table
// searchengines.
//
// The document: root "searchengines" with version="1.1" and one "item" per
// engine (name, country, type as text; url and parsecode in Base64; captcha,
// optional, as text: the marks of the engine's CAPTCHA page address, see
// SESocket::IsCaptchaPage), or root "error" with the server's "message".
// Element names ignore case. A definition without "captcha" has no CAPTCHA
// page: merged, it clears what the stored engine had.
//
// SEXMLParser parses a document on its cooperative thread (the owner's Run
// handler calls ParseXML), checks every definition it would merge (template
// http or https with known placeholders, an expression that compiles with at
// least two capture groups, sane lengths) and merges them by name in one
// transaction: a stored engine of the same name is updated, a new name
// inserted and listed in NewSearchEngines. One invalid definition rejects the
// whole document and leaves the table as it was. Each run starts from empty
// lists. The transaction never stays open across a yield, so nothing that other
// windows write meanwhile can be rolled back with it.

#include "runtime/Failures.h"
#include "runtime/Thread.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

struct SEItem {
    QString Name;
    QString URL;       // the URL template, decoded
    QString ParseCode; // the regular expression, decoded
    QString Country;
    QString Type;
    QString Captcha; // the marks of the CAPTCHA page address ("" for none)

    // The statements with their bound values.
    QString GetInsertSQL() const;
    QString GetUpdateSQL() const;
    QVariantList InsertValues() const;
    QVariantList UpdateValues() const;
    // "" when the definition may be merged, else why not.
    QString Problem() const;
};

class SEXMLParser : public Thread {
    Q_OBJECT
public:
    explicit SEXMLParser(QObject* parent = nullptr);

    static constexpr int kMaxNameLength = 200;
    static constexpr int kMaxTemplateLength = 4096;
    static constexpr int kMaxParseCodeLength = 16384;
    // Limits of the document itself.
    static constexpr int kMaxDepth = 32;
    static constexpr qsizetype kMaxDocumentLength = qsizetype(16) << 20;

    // Parses the answer and, for a definitions list of version 1.1, merges it.
    // Answers whether a merge was committed.
    virtual bool ParseXML(const QString& text);
    // Merges the definitions of Items whose type GetSEType names.
    virtual bool UpdateDatabase();

    QList<SEItem> Items;
    QStringList NewSearchEngines;
    QString ErrorMessage;
    // A document that is not well-formed XML: the XML reader's words and
    // where (the node's text, "Line: " and its number), for the owner to show
    // in a message box; ErrorMessage is then left as it was. Cleared by each
    // run.
    std::optional<Failures::Failure> SyntaxFailure;
    int progress = 0;
    int Maximum = -1;
    bool Success = false;

    // The kind of engine to merge ("" merges all); OnGetSEType answers it.
    std::function<QString()> OnGetSEType;

protected:
    virtual QString GetSEType();
};
