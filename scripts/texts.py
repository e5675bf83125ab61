#!/usr/bin/env python3
"""The program's user texts, as the translation tools see them.

Every user text is a constant declared with QV_LOCALIZED(kName, "Module",
"English") or QV_LOCALIZED_COUNT (a text that counts things with "%n"); its key
"Module.kName" is the id of Qt's id-based translations.

  texts.py source OUT.cpp [ROOT]
                              writes every constant as a qtTrId call with its
                              English text as the "//%" source and its
                              translator comment as the "//:" one, for lupdate
  texts.py check [ROOT]       fails on a constant that begins or ends with a
                              blank, counts with "(s)", or that the code glues
                              to another text; on one that holds a placeholder
                              or is a single word and has no translator comment;
                              on a "^0" placeholder, a carriage return, or a
                              developer's note (in ROOT/src; the project's own
                              by default)

A translator comment is a "//:" line (or several) right above the declaration,
the menu bar's row or the direct look-up: it says where the text is shown and
what each placeholder is filled with, and reaches the translation as the
message's comment.
  texts.py pseudo IN.ts OUT.ts
                              writes the pseudo-translation of an extracted .ts:
                              every text accented, bracketed and 30 % longer,
                              placeholders, mnemonics and tags kept
"""
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"

DECLARATION = re.compile(
    r'QV_LOCALIZED(_COUNT)?\(\s*(\w+)\s*,\s*"([^"\\]*)"\s*,\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\)', re.S)
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "\\": "\\", "'": "'", "?": "?", "a": "\a", "0": "\0"}


def unescape(text):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        e = text[i + 1]
        i += 2
        if e in ESCAPES:
            out.append(ESCAPES[e])
        elif e in "uU":
            width = 4 if e == "u" else 8
            out.append(chr(int(text[i:i + width], 16)))
            i += width
        elif e == "x":
            j = i
            while j < len(text) and text[j] in "0123456789abcdefABCDEF":
                j += 1
            out.append(chr(int(text[i:j], 16)))
            i = j
        else:
            raise ValueError(f"unknown escape \\{e} in {text!r}")
    return "".join(out)


# A translator comment: the "//:" lines right above a text's first line.
COMMENT = re.compile(r"^\s*//:\s?(.*?)\s*$")


def comment_above(path, line):
    """The translator comment above the 1-based line of the file, or ""."""
    lines = path.read_text(encoding="utf-8").splitlines()
    found = []
    i = line - 2
    while i >= 0:
        m = COMMENT.match(lines[i])
        if not m:
            break
        found.insert(0, m.group(1))
        i -= 1
    return " ".join(part for part in found if part)


def sources():
    for path in sorted(SRC.rglob("*")):
        if path.suffix in (".h", ".cpp") and path.is_file():
            yield path


def constants():
    """(path, line, key, English, counts) of every constant, in file order."""
    found = []
    for path in sources():
        text = strip_comments(path.read_text(encoding="utf-8"))
        if "QV_LOCALIZED" not in text:
            continue
        for m in DECLARATION.finditer(text):
            if text.rfind("#define", 0, m.start()) > text.rfind("\n", 0, m.start()):
                continue
            english = "".join(unescape(lit) for lit in LITERAL.findall(m.group(4)))
            line = text.count("\n", 0, m.start()) + 1
            found.append((path.relative_to(ROOT), line, f"{m.group(3)}.{m.group(2)}", english, bool(m.group(1))))
    return found


# Texts looked up by their key directly (a constant written out by hand because
# it fills in a placeholder, a menu item's changing caption).
DIRECT = re.compile(r'SystemGetLocalizedString\(\s*QStringLiteral\("([\w.]+)"\)\s*,\s*QStringLiteral\(((?:"(?:[^"\\]|\\.)*"\s*)+)\)')
# The menu bar's item table: each caption is looked up as "MenuBar1.<item name>".
MENU_TABLE = "src/widgets/shell/MenuBar1.cpp"
MENU_ROW = re.compile(r'\{\s*(?:nullptr|"\w+")\s*,\s*(?:nullptr|"\w+")\s*,\s*"(\w+)"\s*,\s*S\("((?:[^"\\]|\\.)*)"\)')


def looked_up():
    """(path, line, key, English, False) of every text looked up by its key directly."""
    found = []
    for path in sources():
        text = strip_comments(path.read_text(encoding="utf-8"))
        rel = path.relative_to(ROOT)
        for m in DIRECT.finditer(text):
            english = "".join(unescape(lit) for lit in LITERAL.findall(m.group(2)))
            found.append((rel, text.count("\n", 0, m.start()) + 1, m.group(1), english, False))
        if str(rel) == MENU_TABLE:
            for m in MENU_ROW.finditer(text):
                caption = unescape(m.group(2))
                if caption != "-":
                    found.append((rel, text.count("\n", 0, m.start()) + 1, "MenuBar1." + m.group(1), caption, False))
    return found


def declared_count():
    """How many QV_LOCALIZED declarations the sources hold, read loosely."""
    n = 0
    for path in sources():
        for line in strip_comments(path.read_text(encoding="utf-8")).splitlines():
            stripped = line.strip()
            if re.match(r"QV_LOCALIZED(_COUNT)?\(", stripped):
                n += 1
    return n


def c_string(text):
    out = []
    for c in text:
        if c == "\\":
            out.append("\\\\")
        elif c == '"':
            out.append('\\"')
        elif c == "\n":
            out.append("\\n")
        elif c == "\r":
            out.append("\\r")
        elif c == "\t":
            out.append("\\t")
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


def write_source(out_path):
    found = constants()
    if len(found) != declared_count():
        sys.exit(f"texts.py: read {len(found)} of {declared_count()} constants; "
                 "write each as QV_LOCALIZED(kName, \"Module\", \"English\" ...)")
    found += looked_up()
    keys = {}
    lines = ["// Generated by scripts/texts.py from the QV_LOCALIZED constants; not compiled.", "void texts() {"]
    for path, line, key, english, counts in found:
        if key in keys and keys[key] != english:
            sys.exit(f"texts.py: {key} has two English texts ({path}:{line})")
        if key in keys:
            continue
        keys[key] = english
        comment = comment_above(ROOT / path, line)
        if comment:
            lines.append(f"    //: {comment}")
        lines.append(f"    //~ Declared {path}")
        lines.append(f"    //% {c_string(english)}")
        lines.append(f'    qtTrId("{key}"{", 0" if counts else ""});')
    lines.append("}")
    pathlib.Path(out_path).write_text("\n".join(lines) + "\n", encoding="utf-8")


# The code glues a constant to other text when "+" or "%" joins its call to
# something other than a line break: the translator then sees a fragment.
CALL = r"(?:\w+::)*k[A-Z]\w*\((?:[^()]|\([^()]*\))*\)"
BREAK = r'(?:QStringLiteral\("(?:\\[rn])+"\)|QLatin1String\("(?:\\[rn])+"\)|QLatin1Char\(\'\\[rn]\'\)|kLineEnds|kTwoLineEnds|twoLines)'
GLUE_AFTER = re.compile(CALL + r"\s*(?:\+|%)\s*(?!\s*" + BREAK + r")\S")
# A lone blank before a caption, as the first thing of an argument, is room
# in front of it (a list heading), not text.
PADDED = re.compile(r"[(,]\s*QLatin1Char\(' '\)\s*\+\s*" + CALL)
# Units written straight after a number ("12K"): the translator's text is the
# unit alone, as in every language the number comes first.
UNITS = {("src/ftp/FTPModule.cpp", name) for name in ("kBytes", "kKilobytes", "kMegabytes", "kGigabytes")}
GLUE_BEFORE = re.compile(r"(\S+)\s*(?:\+=|\+|%)\s*" + CALL)


def strip_comments(text):
    """The text with its comments blanked (line breaks kept); string and character
    literals are left whole."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


# What a translator cannot place without a word of where it stands: a text
# with a placeholder, and a text of one word ("Open": a button? a state?).
PLACEHOLDER = re.compile(r"%L?\d|%n")
CARET_PLACEHOLDER = re.compile(r"\^\d")
# Notes a developer left for himself, which no user should be asked to
# translate: "Class.Method not implemented", TODO and the like.
DEVELOPER_NOTE = re.compile(r"(?i:not\s+implemented)|\b(?:TODO|FIXME|XXX)\b|\b[A-Z]\w*\.[A-Z]\w*\s")


def needs_comment(english, counts):
    return counts or bool(PLACEHOLDER.search(english) or CARET_PLACEHOLDER.search(english)) or \
        not re.search(r"\s", english.strip())


def check_for_translator(path, line, key, english, counts, offences):
    if CARET_PLACEHOLDER.search(english):
        offences.append(f"{path}:{line}: {key} has a \"^0\" placeholder: write %1, %2 ... and fill them with .arg")
    if "\r" in english:
        offences.append(f"{path}:{line}: {key} holds a carriage return: write \\n for a line break")
    if DEVELOPER_NOTE.search(english):
        offences.append(f"{path}:{line}: {key} is a developer's note, not a user text: {english!r}")
    if needs_comment(english, counts) and not comment_above(ROOT / path, line):
        offences.append(f"{path}:{line}: {key} has no translator comment: write a //: line above it "
                        "saying where it is shown and what fills each placeholder")


def check():
    offences = []
    names = {}
    for path, line, key, english, counts in constants() + looked_up():
        names.setdefault(key.split(".")[1], []).append(key)
        if english != english.strip():
            offences.append(f"{path}:{line}: {key} begins or ends with a blank: {english!r}")
        if "(s)" in english and not counts:
            offences.append(f"{path}:{line}: {key} counts with \"(s)\": declare it with QV_LOCALIZED_COUNT and %n")
        check_for_translator(path, line, key, english, counts, offences)
    text_names = set(names)
    for path in sources():
        text = strip_comments(path.read_text(encoding="utf-8"))
        for m in GLUE_AFTER.finditer(text):
            name = re.match(r"(?:\w+::)*(k[A-Z]\w*)", m.group(0)).group(1)
            if name in text_names:
                line = text.count("\n", 0, m.start()) + 1
                offences.append(f"{path.relative_to(ROOT)}:{line}: {name} is glued to the text after it")
        padded = {p.end() for p in PADDED.finditer(text)}
        for m in GLUE_BEFORE.finditer(text):
            if re.fullmatch(r".*" + BREAK, m.group(1)) or m.end() in padded:
                continue
            name = re.search(r"(k[A-Z]\w*)\((?:[^()]|\([^()]*\))*\)$", m.group(0)).group(1)
            if (str(path.relative_to(ROOT)), name) in UNITS:
                continue
            if name in text_names:
                line = text.count("\n", 0, m.end()) + 1
                offences.append(f"{path.relative_to(ROOT)}:{line}: {name} is glued to the text before it")
    for o in sorted(set(offences)):
        print(o)
    if offences:
        print("texts.py: write a whole sentence with %1 placeholders instead (the constant fills them in with .arg)")
        return 1
    return 0


ACCENTS = dict(zip("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
                   "àƀçđéƒĝĥîĵķļɱñöþǫŕšţûṽŵẋýžÀƁÇĐÉƑĜĤÎĴĶĻṀÑÖÞǪŔŠŢÛṼŴẊÝŽ"))
# What must reach the translation as it stands: placeholders, the count, the
# mnemonic marker with its letter, tags and entities of rich texts.
KEEP = re.compile(r"%L?\d+|%n|&&|&\w|<[^<>]*>|&[a-z]+;")


def pseudo_text(text):
    if not text:
        return text
    out = []
    last = 0
    for m in KEEP.finditer(text):
        out.append("".join(ACCENTS.get(c, c) for c in text[last:m.start()]))
        out.append(m.group(0))
        last = m.end()
    out.append("".join(ACCENTS.get(c, c) for c in text[last:]))
    body = "".join(out)
    # Each paragraph gets its brackets, so a text split at its line breaks is still whole.
    pad = max(1, (len(text) * 3 + 9) // 10 - 2)
    return "[" + body + " " + "·" * max(0, pad - 1) + "]"


def pseudo(in_path, out_path):
    tree = ET.parse(in_path)
    root = tree.getroot()
    root.set("language", "en")
    for message in root.iter("message"):
        source = message.findtext("source") or ""
        translation = message.find("translation")
        if translation is None:
            translation = ET.SubElement(message, "translation")
        translation.attrib.pop("type", None)
        translation.text = None
        for child in list(translation):
            translation.remove(child)
        if message.get("numerus") == "yes":
            for _ in range(2):
                ET.SubElement(translation, "numerusform").text = pseudo_text(source)
        else:
            translation.text = pseudo_text(source)
    tree.write(out_path, encoding="utf-8", xml_declaration=True)


def main(argv):
    global ROOT, SRC
    if len(argv) in (3, 4) and argv[1] == "source":
        if len(argv) == 4:
            ROOT = pathlib.Path(argv[3]).resolve()
            SRC = ROOT / "src"
        write_source(argv[2])
        return 0
    if len(argv) in (2, 3) and argv[1] == "check":
        if len(argv) == 3:
            ROOT = pathlib.Path(argv[2]).resolve()
            SRC = ROOT / "src"
        return check()
    if len(argv) == 4 and argv[1] == "pseudo":
        pseudo(argv[2], argv[3])
        return 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
