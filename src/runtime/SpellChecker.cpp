/*
 * Checks words against the language's dictionary and the user's personal word list, both reached
 * through enchant. Calls that need a dictionary go through Ready, which loads the library and
 * opens both lists on first use and keeps the outcome, failed or not, in engine_. CheckSpelling
 * cuts the text up with Words and asks IsWordCorrect about the pieces, which also looks at the
 * words ignored under the caller's tag. Tags come from one counter shared by all checkers, while
 * the ignored words stay with the checker that opened the document.
 */
#include "runtime/SpellChecker.h"

#include "runtime/LateLibrary.h"
#include "runtime/Localization.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextBoundaryFinder>
#include <enchant.h>
#include <limits>

namespace {

//: What is lost when the spelling library cannot be loaded.
QV_LOCALIZED(kSpelling, "SpellChecker", "Spelling")

// enchant, loaded when the first word is checked (the program does not link
// it, so no start waits for it and its plug-in loader).
struct Enchant {
    decltype(&enchant_broker_init) brokerInit = nullptr;
    decltype(&enchant_broker_free) brokerFree = nullptr;
    decltype(&enchant_broker_free_dict) freeDict = nullptr;
    decltype(&enchant_broker_set_ordering) setOrdering = nullptr;
    decltype(&enchant_broker_dict_exists) dictExists = nullptr;
    decltype(&enchant_broker_request_dict) requestDict = nullptr;
    decltype(&enchant_broker_request_pwl_dict) requestPersonal = nullptr;
    decltype(&enchant_dict_check) check = nullptr;
    decltype(&enchant_dict_suggest) suggest = nullptr;
    decltype(&enchant_dict_free_string_list) freeList = nullptr;
    decltype(&enchant_dict_add) add = nullptr;
};

// The functions, or nullptr when the library cannot be loaded (said once in
// the log: nothing is misspelt then, as without a dictionary).
const Enchant* LoadEnchant() {
    static Enchant api;
    static LateLibrary library(QStringLiteral(QV_ENCHANT_LIBRARY), kSpelling());
    // A failed load leaves its message in Failure(), so later calls skip this block: the library
    // is tried once and the warning is logged once.
    if (!library.IsLoaded() && library.Failure().isEmpty()) {
        if (!library.Load({{"enchant_broker_init", api.brokerInit},
                           {"enchant_broker_free", api.brokerFree},
                           {"enchant_broker_free_dict", api.freeDict},
                           {"enchant_broker_set_ordering", api.setOrdering},
                           {"enchant_broker_dict_exists", api.dictExists},
                           {"enchant_broker_request_dict", api.requestDict},
                           {"enchant_broker_request_pwl_dict", api.requestPersonal},
                           {"enchant_dict_check", api.check},
                           {"enchant_dict_suggest", api.suggest},
                           {"enchant_dict_free_string_list", api.freeList},
                           {"enchant_dict_add", api.add}})) {
            qWarning("%s", qUtf8Printable(library.Failure()));
        }
    }
    return library.IsLoaded() ? &api : nullptr;
}

} // namespace

// Holds the enchant handles of one checker and frees them with it. A null member means that step
// of Ready failed or was never reached, so users test dict or personal before calling through api.
struct SpellChecker::Engine {
    const Enchant* api = nullptr;
    EnchantBroker* broker = nullptr;
    EnchantDict* dict = nullptr;     // the language's dictionary
    EnchantDict* personal = nullptr; // the personal word list

    ~Engine() {
        // The dictionaries belong to the broker and have to be given back before it is freed.
        // Without the library broker is null too, so api is not touched here.
        if (broker) {
            if (dict) {
                api->freeDict(broker, dict);
            }
            if (personal) {
                api->freeDict(broker, personal);
            }
            api->brokerFree(broker);
        }
    }
};

namespace {

int g_nextTag = 0;

// Whether a word of the text gets checked at all.
bool IsCheckedWord(const QString& word) {
    bool letter = false;
    for (QChar c : word) {
        if (c.isDigit()) {
            return false;
        }
        letter = letter || c.isLetter();
    }
    return letter;
}

// enchant_dict_check answers 0 for a word it knows, a positive number for an unknown one and a
// negative one for an error, so an error counts as not found. A missing dictionary knows no words.
bool InDictionary(const Enchant* api, EnchantDict* dict, const QByteArray& utf8) {
    return dict && api->check(dict, utf8.constData(), utf8.size()) == 0;
}

} // namespace

SpellChecker::SpellChecker(const QString& language, const QString& personalDictionary)
    : language_(language),
      personalPath_(personalDictionary.isEmpty() ? DefaultPersonalDictionary(language) : personalDictionary) {}

const SpellChecker::Engine& SpellChecker::Ready() const {
    if (engine_) {
        return *engine_;
    }
    // Stored before anything can fail, so each early return below leaves a half-filled engine that
    // later calls get back at once, without a new attempt.
    engine_ = std::make_unique<Engine>();
    engine_->api = LoadEnchant();
    if (!engine_->api) {
        return *engine_;
    }
    const Enchant& api = *engine_->api;
    engine_->broker = api.brokerInit();
    if (!engine_->broker) {
        return *engine_;
    }
    // For every language ("*") hunspell is asked first and aspell after it.
    api.setOrdering(engine_->broker, "*", "hunspell,aspell");
    const QByteArray tag = language_.toUtf8();
    if (api.dictExists(engine_->broker, tag.constData())) {
        engine_->dict = api.requestDict(engine_->broker, tag.constData());
    }
    // The word list must exist before enchant opens it, or words added later
    // would only live in memory.
    QDir().mkpath(QFileInfo(personalPath_).absolutePath());
    // Only a missing file is opened: WriteOnly would empty an existing list and lose the words
    // learned so far.
    QFile file(personalPath_);
    if (!file.exists() && file.open(QIODevice::WriteOnly)) {
        file.close();
    }
    engine_->personal = api.requestPersonal(engine_->broker, QFile::encodeName(personalPath_).constData());
    return *engine_;
}

SpellChecker::~SpellChecker() = default;

QString SpellChecker::DefaultPersonalDictionary(const QString& language) {
    QString folder = qEnvironmentVariable("ENCHANT_CONFIG_DIR");
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/enchant");
    }
    return folder + QLatin1Char('/') + language + QStringLiteral(".dic");
}

SpellChecker& SpellChecker::Shared() {
    static std::unique_ptr<SpellChecker> shared;
    const QString path = DefaultPersonalDictionary(QStringLiteral("en_US"));
    // A changed path replaces the checker, and its ignored words go with it. The returned
    // reference is therefore good only until a call that finds another path; call Shared() again
    // instead of keeping it.
    if (!shared || shared->personalPath_ != path) {
        shared = std::make_unique<SpellChecker>(QStringLiteral("en_US"), path);
    }
    return *shared;
}

bool SpellChecker::IsAvailable() const {
    return Ready().dict != nullptr;
}

// After the largest int the counter goes on at 1, which keeps 0 free for "no document".
int SpellChecker::OpenDocument() {
    // Tags are unique for the whole run, whichever checker hands them out.
    g_nextTag = g_nextTag == std::numeric_limits<int>::max() ? 1 : g_nextTag + 1;
    ignored_.insert(g_nextTag, {});
    return g_nextTag;
}

void SpellChecker::CloseDocument(int tag) {
    ignored_.remove(tag);
}

void SpellChecker::IgnoreWord(const QString& word, int tag) {
    if (tag == 0 || word.isEmpty()) {
        return;
    }
    QStringList& words = ignored_[tag];
    if (!words.contains(word)) {
        words.append(word);
    }
}

QStringList SpellChecker::IgnoredWords(int tag) const {
    return ignored_.value(tag);
}

bool SpellChecker::IsWordCorrect(const QString& word, int tag) const {
    // Tested before Ready, so text made of numbers or punctuation does not load the library.
    if (!IsCheckedWord(word)) {
        return true;
    }
    const Engine& engine = Ready();
    // Without the language's dictionary the personal list is not asked either, or every word
    // outside it would be misspelt. Ignored words match exactly, upper and lower case included.
    if (!engine.dict || (tag != 0 && ignored_.value(tag).contains(word))) {
        return true;
    }
    const QByteArray utf8 = word.toUtf8();
    return InDictionary(engine.api, engine.dict, utf8) || InDictionary(engine.api, engine.personal, utf8);
}

SpellChecker::Range SpellChecker::CheckSpelling(const QString& text, int start, bool wrap, int tag) const {
    const QList<Range> words = Words(text);
    // First the words after the start, then (wrapping) those before it.
    for (const Range& w : words) {
        // The end of the word is compared, so a word that start falls inside is still checked. In
        // "teh cat" a start of 2 finds "teh" (0 + 3 > 2), while a start of 3 goes on to "cat".
        if (w.start + w.length > start && !IsWordCorrect(text.mid(w.start, w.length), tag)) {
            return w;
        }
    }
    if (wrap) {
        for (const Range& w : words) {
            // The words are in text order, so the first one that ends after start was already
            // checked above, and so were those behind it.
            if (w.start + w.length > start) {
                break;
            }
            if (!IsWordCorrect(text.mid(w.start, w.length), tag)) {
                return w;
            }
        }
    }
    return {};
}

QStringList SpellChecker::Guesses(const QString& word) const {
    QStringList guesses;
    if (word.isEmpty()) {
        return guesses;
    }
    const Engine& engine = Ready();
    if (!engine.dict) {
        return guesses;
    }
    const QByteArray utf8 = word.toUtf8();
    size_t count = 0;
    // The list and its strings are enchant's: they are copied into QStrings and then given back
    // through the same dictionary. It may be null when there are no suggestions.
    char** list = engine.api->suggest(engine.dict, utf8.constData(), utf8.size(), &count);
    for (size_t i = 0; list && i < count; ++i) {
        guesses << QString::fromUtf8(list[i]);
    }
    if (list) {
        engine.api->freeList(engine.dict, list);
    }
    return guesses;
}

bool SpellChecker::Learn(const QString& word) {
    const QString w = word.trimmed();
    // The word list holds one word per line, so a line break inside would make two entries.
    if (w.isEmpty() || w.contains(QLatin1Char('\n'))) {
        return false;
    }
    const Engine& engine = Ready();
    if (!engine.personal) {
        return false;
    }
    const QByteArray utf8 = w.toUtf8();
    engine.api->add(engine.personal, utf8.constData(), utf8.size());
    // enchant_dict_add returns nothing, so success is read back by looking the word up.
    return InDictionary(engine.api, engine.personal, utf8);
}

QList<SpellChecker::Range> SpellChecker::Words(const QString& text) {
    QList<Range> words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    int from = 0;
    // The finder also stops around spaces and punctuation, and pieces without a letter or digit
    // are dropped. "Hi, you" is cut at 2, 3, 4 and 7 and gives the ranges {0, 2} and {4, 3}.
    while (finder.toNextBoundary() != -1) {
        const int to = finder.position();
        const QString piece = text.mid(from, to - from);
        bool isWord = false;
        for (QChar c : piece) {
            if (c.isLetterOrNumber()) {
                isWord = true;
                break;
            }
        }
        if (isWord) {
            words.append({from, to - from});
        }
        from = to;
    }
    return words;
}

// Numbers count here although they are never spell-checked: "3 cats" has two words.
int SpellChecker::CountWords(const QString& text) {
    return static_cast<int>(Words(text).size());
}
