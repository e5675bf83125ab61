#pragma once
// A forgiving scanner for the text of one HTML or XML tag: its name, four flags
// and its attributes. It never fails; what it cannot make sense of it leaves
// out. The CAPTCHA windows cut a page into tags ("<.*?>") and read the picture's
// "src", the form and its "input" fields with it.
//
// One instance serves one tag: ParseTag only ever sets the flags.

#include "runtime/Result.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

// Attribute name → value, in the order first seen; names compare without
// regard to case, and a later attribute of the same name replaces the value.
class TagAttributes {
public:
    void SetValue(const QString& key, const QString& value);
    bool HasKey(const QString& key) const;
    // The value for the key, or the default when there is none.
    QString Lookup(const QString& key, const QString& defaultValue = QString()) const;
    int Count() const { return int(entries_.size()); }
    QStringList Keys() const;
    const QList<QPair<QString, QString>>& Entries() const { return entries_; }

private:
    QList<QPair<QString, QString>> entries_;
};

class HTMLParse {
public:
    QString TagName;       // as written; an end tag keeps its "/"
    QString ActualTagName; // without the "/" of an end tag
    bool IsEndingTag = false;
    bool IsXHTMLTag = false;
    bool IsComment = false;
    bool IsXMLDeclarationTag = false;
    // Set by the owner: shows a note of the parser in a message box.
    Failures::Sink OnFailure;

    // Parses one tag and answers its attributes (never null).
    TagAttributes ParseTag(const QString& tag);
    // The dictionary's value for the key, else the default.
    static QString DictVal(const TagAttributes& dict, const QString& key, const QString& defaultValue);
    // A tag written from TagName, the attributes and the flags.
    QString RecreateTag(const TagAttributes& dict) const;
    // Not provided: answers a note that says so (no encoding), shown first
    // through OnFailure when the owner set it.
    Result<QString> GetHTMLFileEncoding() const;
    // Does nothing and answers false.
    bool ParseHTML(const QString& text) const;

    // The smallest position (counted from 1) at or after start of any character
    // of the set, ignoring case; 0 when none occurs or the set is empty. (To
    // find whichever of two texts comes first, use StringFunctions::FindEither.)
    static int FindCharInSet(int start, const QString& source, const QString& set);

    // Every tag of a page, in order (the CAPTCHA windows' cut: "<.*?>" with the
    // dot matching line ends).
    static QStringList Tags(const QString& page);
};
