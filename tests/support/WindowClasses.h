#pragma once
// The window classes a folder of C++ declares, read from the text of every
// header and source (no compiler): the table the window walks take, so that a
// window class they never opened fails them. A class is a window when the
// window base is among its bases, however far down, however its base list is
// written: through a class of the tree, a `using` or `typedef` alias, or a
// template of the tree that derives from its own parameter
// (`template <class T> class Themed : public T`, so `Themed<Window>`).

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace qvtest {

// The parts of a list separated by its top-level commas (not those inside
// template arguments or parentheses), each trimmed.
inline QStringList TopLevelParts(const QString& list) {
    QStringList parts;
    QString part;
    int depth = 0;
    for (const QChar c : list) {
        if (c == QLatin1Char('<') || c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char('>') || c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            parts << part.trimmed();
            part.clear();
            continue;
        }
        part += c;
    }
    parts << part.trimmed();
    return parts;
}

// A type's own name as a base list writes it ("virtual public ::ui::Themed<Window>"
// reads "Themed"): without its access, virtual, namespace or template arguments.
inline QString OwnName(QString type) {
    static const QRegularExpression words(QStringLiteral(R"(^(?:(?:public|protected|private|virtual|typename)\s+)*)"));
    type = type.trimmed().remove(words);
    if (type.endsWith(QLatin1String("..."))) { // a pack of bases
        type.chop(3);
    }
    type = type.left(type.indexOf(QLatin1Char('<')) < 0 ? type.size() : type.indexOf(QLatin1Char('<')));
    type = type.mid(type.lastIndexOf(QLatin1String("::")) < 0 ? 0 : type.lastIndexOf(QLatin1String("::")) + 2);
    return type.trimmed();
}

// The template arguments a type is written with ("Themed<Window, Pair<a, b>>":
// "Window" and "Pair<a, b>"), none for a type written without.
inline QStringList TemplateArguments(const QString& type) {
    const qsizetype open = type.indexOf(QLatin1Char('<'));
    const qsizetype close = type.lastIndexOf(QLatin1Char('>'));
    if (open < 0 || close <= open) {
        return {};
    }
    return TopLevelParts(type.mid(open + 1, close - open - 1));
}

// The bases a class declaration's base list names ("public QObject, protected
// ns::Window, private Mixin<int>"): each one's own name, without its access,
// virtual, namespace or template arguments.
inline QStringList BaseNames(const QString& baseList) {
    QStringList names;
    for (const QString& part : TopLevelParts(baseList)) {
        if (const QString name = OwnName(part); !name.isEmpty()) {
            names << name;
        }
    }
    return names;
}

// The window classes declared under a folder (those built on the window base,
// the bases of other windows aside), read from every C++ file, headers and
// sources alike, whatever the order of their bases.
inline QStringList WindowClasses(const QString& sourceDir) {
    // Literals and comments, blanked before the declarations are read: a
    // string such as "image/*" must not open a comment, nor a comment hide a
    // declaration.
    static const QRegularExpression literalsAndComments(QStringLiteral(
        R"re(R"([^(\s]{0,16})\((?:.|\n)*?\)\1"|"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*'|//[^\n]*|/\*(?:.|\n)*?\*/)re"));
    static const QRegularExpression declared(QStringLiteral(
        R"(\b(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*|alignas\s*\([^)]*\)\s*|\w+\s*\([^)]*\)\s*|\w+\s+)*?)"
        R"(((?:\w+\s*::\s*)*\w+)\s*(?:final\s*)?:(?!:)\s*([^{;]*)\{)"));
    // The template head just before a declaration, and an alias of a type.
    static const QRegularExpression templateHead(QStringLiteral(R"(\btemplate\s*<([^{};]*)>\s*$)"));
    static const QRegularExpression aliased(
        QStringLiteral(R"(\busing\s+(\w+)\s*=\s*([^;{}]+);|\btypedef\s+([^;{}]+?)\s*\b(\w+)\s*;)"));

    struct Declaration {
        QString name;
        QStringList bases;      // the base list's parts, as written
        QStringList parameters; // a template's parameter names
        bool variadic = false;  // whether its last parameter is a pack
        int file = 0;
    };
    std::vector<Declaration> declarations;
    std::vector<QHash<QString, QString>> aliasesOf; // each file's aliases: name -> the type it names
    QDirIterator it(sourceDir,
                    {QStringLiteral("*.h"), QStringLiteral("*.hpp"), QStringLiteral("*.hh"), QStringLiteral("*.hxx"),
                     QStringLiteral("*.inl"), QStringLiteral("*.ipp"), QStringLiteral("*.tpp"), QStringLiteral("*.tcc"),
                     QStringLiteral("*.txx"), QStringLiteral("*.cpp"), QStringLiteral("*.cc"), QStringLiteral("*.cxx")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
            continue;
        }
        QString text = QString::fromUtf8(file.readAll());
        text.replace(literalsAndComments, QStringLiteral(" "));
        const int index = static_cast<int>(aliasesOf.size());
        QHash<QString, QString>& aliases = aliasesOf.emplace_back();
        for (auto m = aliased.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch a = m.next();
            if (a.hasCaptured(1)) {
                aliases.insert(a.captured(1), a.captured(2).trimmed());
            } else {
                aliases.insert(a.captured(4), a.captured(3).trimmed());
            }
        }
        for (auto m = declared.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch d = m.next();
            Declaration declaration;
            const QString name = d.captured(1);
            declaration.name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1).trimmed();
            declaration.bases = TopLevelParts(d.captured(2));
            declaration.file = index;
            const qsizetype from = std::max<qsizetype>(0, d.capturedStart() - 1000);
            const QRegularExpressionMatch head = templateHead.match(text.mid(from, d.capturedStart() - from));
            if (head.hasMatch()) {
                for (QString parameter : TopLevelParts(head.captured(1))) {
                    parameter =
                        parameter.left(parameter.indexOf(QLatin1Char('=')) < 0 ? parameter.size()
                                                                               : parameter.indexOf(QLatin1Char('=')));
                    declaration.variadic = parameter.contains(QLatin1String("..."));
                    static const QRegularExpression lastWord(QStringLiteral(R"((\w+)\s*$)"));
                    declaration.parameters << lastWord.match(parameter.remove(QLatin1String("..."))).captured(1);
                }
            }
            declarations.push_back(std::move(declaration));
        }
    }

    // Which of its parameters each template of the tree derives from: a base
    // that is the parameter, or a template that derives from the argument the
    // parameter gives it (`template <class T> class Framed : public Themed<T>`).
    QHash<QString, QSet<int>> derivesFromParameter;
    for (bool more = true; more;) {
        more = false;
        for (const Declaration& d : declarations) {
            for (const QString& base : d.bases) {
                QStringList given{OwnName(base)};
                const QStringList arguments = TemplateArguments(base);
                for (const int at : derivesFromParameter.value(OwnName(base))) {
                    given << (at < arguments.size() ? OwnName(arguments[at]) : QString());
                }
                for (const QString& name : given) {
                    const int at = static_cast<int>(d.parameters.indexOf(name));
                    if (!name.isEmpty() && at >= 0 && !derivesFromParameter[d.name].contains(at)) {
                        derivesFromParameter[d.name].insert(at);
                        more = true;
                    }
                }
            }
        }
    }
    // The classes a type written in a file stands for: its own name, or what
    // the file's alias of that name names, and the arguments a template of the
    // tree derives from.
    std::function<QStringList(const QString&, int, int)> standsFor = [&](const QString& type, int file, int depth) {
        const QString name = OwnName(type);
        QStringList classes;
        if (aliasesOf[file].contains(name) && depth < 16) {
            classes << standsFor(aliasesOf[file].value(name), file, depth + 1);
        } else if (!name.isEmpty()) {
            classes << name;
        }
        const QStringList arguments = TemplateArguments(type);
        for (const int at : derivesFromParameter.value(name)) {
            const bool pack = std::any_of(declarations.cbegin(), declarations.cend(), [&](const Declaration& d) {
                return d.name == name && d.variadic && at == d.parameters.size() - 1;
            });
            for (int i = at; i < arguments.size() && (i == at || pack); ++i) {
                classes << standsFor(arguments[i], file, depth + 1);
            }
        }
        return classes;
    };
    QHash<QString, QStringList> basesOf;
    QSet<QString> aliasNames;
    for (const Declaration& d : declarations) {
        QStringList& bases = basesOf[d.name];
        for (const QString& base : d.bases) {
            // A template's own parameter is no class: what it stands for is read where the template is used.
            for (const QString& cls : standsFor(base, d.file, 0)) {
                if (!d.parameters.contains(cls)) {
                    bases << cls;
                }
            }
        }
    }
    // An alias another file names reads as a class built on what it names.
    for (int file = 0; file < static_cast<int>(aliasesOf.size()); ++file) {
        for (auto a = aliasesOf[file].cbegin(); a != aliasesOf[file].cend(); ++a) {
            aliasNames.insert(a.key());
            basesOf[a.key()] << standsFor(a.value(), file, 0);
        }
    }
    const auto isWindow = [&](const QString& cls) {
        QStringList todo = basesOf.value(cls);
        QSet<QString> seen;
        while (!todo.isEmpty()) {
            const QString base = todo.takeFirst();
            if (base == QLatin1String("Window")) {
                return true;
            }
            if (!seen.contains(base)) {
                seen.insert(base);
                todo << basesOf.value(base);
            }
        }
        return false;
    };
    QSet<QString> bases;
    for (auto p = basesOf.cbegin(); p != basesOf.cend(); ++p) {
        for (const QString& base : p.value()) {
            bases.insert(base);
        }
    }
    QStringList classes;
    for (auto p = basesOf.cbegin(); p != basesOf.cend(); ++p) {
        if (isWindow(p.key()) && !bases.contains(p.key()) && !aliasNames.contains(p.key())) {
            classes << p.key();
        }
    }
    classes.sort();
    return classes;
}

} // namespace qvtest
