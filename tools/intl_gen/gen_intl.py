#!/usr/bin/env python3
"""Builds the text accessor S and the compiled catalogue tables.

Usage: gen_intl.py --out DIR CATALOGUE.json...

Each catalogue file is named after its locale name (en.json, zh_CN.json, ...)
and maps message keys to texts. A text names its arguments as {name}; "{{"
and "}}" stand for literal braces. The English file is the source of the key
set: every key it holds is a key of S, and each parametrised key declares its
arguments, in accessor order, under "@<key>":

    "focusDurationHoursMinutes": "{hours} h {minutes} min",
    "@focusDurationHoursMinutes": {"placeholders": {"hours": {"type": "int"},
                                                    "minutes": {"type": "int"}}}

Argument types are "int" and "String". Texts are copied code point for code
point; nothing is normalised.

All ten catalogues must be given, and each carries every key of the
English file. The build stops
(exit status 1, one line per fault on stderr, naming the file and the key)
when a catalogue is missing, is not UTF-8 JSON (or is nested too deeply to
read), starts with a byte-order mark, holds a
key twice, holds a key English does not know or lacks one, uses a
placeholder that is missing, repeated or not declared, has an empty text, or
holds a directional control or a byte-order mark inside a text (a text shows
as written; the display orders right-to-left runs itself).

Output: s.h and s.cpp (the accessor, the key names and the catalogue table)
and one messages_<locale>.cpp per catalogue file with that catalogue's
entries.
"""

import argparse
import json
import os
import re
import sys

# The ten catalogue names, in the order of the catalogue table.
CATALOGUE_NAMES = ["ar_SA", "de_DE", "en", "es_ES", "fr_FR", "ja_JP", "nl_NL", "pt_PT", "zh_CN", "zh_TW"]

# Characters a text may not hold: the directional controls (LRM, RLM, the
# embeddings and overrides, the isolates, the Arabic letter mark) and the
# byte-order mark / zero-width no-break space.
FORBIDDEN_CHARS = {0x200E: "LEFT-TO-RIGHT MARK", 0x200F: "RIGHT-TO-LEFT MARK",
                   0x202A: "LEFT-TO-RIGHT EMBEDDING", 0x202B: "RIGHT-TO-LEFT EMBEDDING",
                   0x202C: "POP DIRECTIONAL FORMATTING", 0x202D: "LEFT-TO-RIGHT OVERRIDE",
                   0x202E: "RIGHT-TO-LEFT OVERRIDE", 0x2066: "LEFT-TO-RIGHT ISOLATE",
                   0x2067: "RIGHT-TO-LEFT ISOLATE", 0x2068: "FIRST STRONG ISOLATE",
                   0x2069: "POP DIRECTIONAL ISOLATE", 0x061C: "ARABIC LETTER MARK",
                   0xFEFF: "BYTE ORDER MARK"}

ARG_TYPES = {"int": "int", "String": "const QString &"}

CPP_KEYWORDS = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case",
    "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval",
    "constexpr", "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype",
    "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern",
    "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new",
    "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected", "public",
    "register", "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
    "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true",
    "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile",
    "wchar_t", "while", "xor", "xor_eq",
    # Names S itself uses.
    "load", "current", "of", "maybeOf",
}

KEY_RE = re.compile(r"^[a-z][A-Za-z0-9]*$")
NAME_RE = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


class CatalogueError(Exception):
    pass


def accessor_name(key):
    """C++ name of a key's accessor: the key itself, or the key and an
    underscore where the key is a C++ keyword (delete_, and_)."""
    return key + "_" if key in CPP_KEYWORDS else key


def parse_text(text):
    """Splits a text into pieces: ("lit", str) and ("arg", name)."""
    pieces = []
    lit = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c == "{":
            if i + 1 < n and text[i + 1] == "{":
                lit.append("{")
                i += 2
                continue
            end = text.find("}", i + 1)
            if end < 0:
                raise CatalogueError("unclosed '{' at offset %d" % i)
            name = text[i + 1:end]
            if not NAME_RE.match(name):
                raise CatalogueError("bad placeholder '{%s}'" % name)
            if lit:
                pieces.append(("lit", "".join(lit)))
                lit = []
            pieces.append(("arg", name))
            i = end + 1
            continue
        if c == "}":
            if i + 1 < n and text[i + 1] == "}":
                lit.append("}")
                i += 2
                continue
            raise CatalogueError("stray '}' at offset %d (write '}}' for a brace)" % i)
        lit.append(c)
        i += 1
    if lit:
        pieces.append(("lit", "".join(lit)))
    return pieces


def load_json(path, errors):
    def no_duplicates(pairs):
        seen = {}
        for k, v in pairs:
            if k in seen:
                errors.append("%s: key '%s' appears twice" % (path, k))
            seen[k] = v
        return seen

    try:
        with open(path, "rb") as f:
            raw = f.read()
        text = raw.decode("utf-8")
    except (OSError, UnicodeDecodeError) as e:
        errors.append("%s: cannot read as UTF-8: %s" % (path, e))
        return None
    if text.startswith("\ufeff"):
        errors.append("%s: starts with a byte-order mark" % path)
        return None
    try:
        data = json.loads(text, object_pairs_hook=no_duplicates)
    except json.JSONDecodeError as e:
        errors.append("%s: not valid JSON: %s" % (path, e))
        return None
    except RecursionError:
        errors.append("%s: nested too deeply to be a catalogue" % path)
        return None
    if not isinstance(data, dict):
        errors.append("%s: the top level must be an object" % path)
        return None
    return data


def read_english(path, errors):
    data = load_json(path, errors)
    if data is None:
        return None
    keys = {}
    for key, value in data.items():
        if key.startswith("@"):
            continue
        if not KEY_RE.match(key):
            errors.append("%s: '%s' is not a lower-camel-case key" % (path, key))
            continue
        if not isinstance(value, str):
            errors.append("%s: '%s' must be a text" % (path, key))
            continue
        meta = data.get("@" + key, {})
        declared = []
        if not isinstance(meta, dict):
            errors.append("%s: '@%s' must be an object" % (path, key))
            meta = {}
        placeholders = meta.get("placeholders", {})
        if not isinstance(placeholders, dict):
            errors.append("%s: '@%s.placeholders' must be an object" % (path, key))
            placeholders = {}
        for name, decl in placeholders.items():
            t = decl.get("type") if isinstance(decl, dict) else None
            if t not in ARG_TYPES:
                errors.append("%s: '%s' declares argument '%s' with type %r (use \"int\" or \"String\")"
                              % (path, key, name, t))
                continue
            if not NAME_RE.match(name) or name in CPP_KEYWORDS:
                errors.append("%s: '%s' declares an argument named '%s', which is not usable" % (path, key, name))
                continue
            declared.append((name, t))
        keys[key] = declared
    for meta_key in data:
        if meta_key.startswith("@") and not meta_key.startswith("@@") and meta_key[1:] not in keys:
            errors.append("%s: '%s' describes a key that the file does not hold" % (path, meta_key))
    return data, keys


def check_text(path, key, text, declared, errors):
    if text == "":
        errors.append("%s: '%s': the text is empty" % (path, key))
        return None
    bad = sorted({ord(ch) for ch in text if ord(ch) in FORBIDDEN_CHARS})
    if bad:
        errors.append("%s: '%s': holds %s" % (path, key, ", ".join("U+%04X %s" % (o, FORBIDDEN_CHARS[o]) for o in bad)))
        return None
    try:
        pieces = parse_text(text)
    except CatalogueError as e:
        errors.append("%s: '%s': %s" % (path, key, e))
        return None
    names = [p[1] for p in pieces if p[0] == "arg"]
    declared_names = [d[0] for d in declared]
    ok = True
    for name in names:
        if name not in declared_names:
            errors.append("%s: '%s': placeholder {%s} is not declared (declared: %s)"
                          % (path, key, name, ", ".join(declared_names) or "none"))
            ok = False
    for name in declared_names:
        c = names.count(name)
        if c == 0:
            errors.append("%s: '%s': placeholder {%s} is missing" % (path, key, name))
            ok = False
        elif c > 1:
            errors.append("%s: '%s': placeholder {%s} is repeated %d times" % (path, key, name, c))
            ok = False
    if not ok:
        return None
    return [(p[0], p[1] if p[0] == "lit" else declared_names.index(p[1])) for p in pieces]


def read_catalogues(paths):
    errors = []
    by_locale = {}
    for path in paths:
        stem = os.path.splitext(os.path.basename(path))[0]
        if stem not in CATALOGUE_NAMES:
            errors.append("%s: '%s' is not a catalogue name (known: %s)" % (path, stem, ", ".join(CATALOGUE_NAMES)))
            continue
        if stem in by_locale:
            errors.append("%s: a second catalogue for '%s'" % (path, stem))
            continue
        by_locale[stem] = path
    missing = [name for name in CATALOGUE_NAMES if name not in by_locale]
    for name in missing:
        errors.append("no catalogue %s.json given" % name)
    if "en" not in by_locale:
        return None, errors

    english = read_english(by_locale["en"], errors)
    if english is None:
        return None, errors
    _, declared = english
    all_keys = sorted(declared)  # ascending code-unit order
    key_set = set(all_keys)

    names = {k: accessor_name(k) for k in all_keys}
    clash = {}
    for k, n in names.items():
        clash.setdefault(n, []).append(k)
    for n, ks in clash.items():
        if len(ks) > 1:
            errors.append("keys %s share the accessor name '%s'" % (", ".join(ks), n))

    tables = {}
    for locale in CATALOGUE_NAMES:
        path = by_locale.get(locale)
        if path is None:
            continue
        data = english[0] if locale == "en" else load_json(path, errors)
        if data is None:
            continue
        tag = data.get("@@locale")
        if tag is not None and tag != locale:
            errors.append("%s: '@@locale' is '%s' but the file name says '%s'" % (path, tag, locale))
        entries = {}
        for key, value in data.items():
            if key.startswith("@"):
                if locale != "en" and not key.startswith("@@"):
                    errors.append("%s: '%s': only the English catalogue describes arguments" % (path, key))
                continue
            if key not in key_set:
                errors.append("%s: unknown key '%s' (not in the English catalogue)" % (path, key))
                continue
            if not isinstance(value, str):
                errors.append("%s: '%s' must be a text" % (path, key))
                continue
            pieces = check_text(path, key, value, declared[key], errors)
            if pieces is not None:
                entries[key] = pieces
        for key in all_keys:
            if key not in data:
                errors.append("%s: missing key '%s'" % (path, key))
        tables[locale] = entries
    return (all_keys, declared, tables), errors


def cpp_u16(s):
    """A char16_t literal holding s exactly (every non-ASCII code point escaped)."""
    out = ['u"']
    for ch in s:
        o = ord(ch)
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "?":
            out.append("\\?")  # no trigraphs
        elif 0x20 <= o < 0x7F:
            out.append(ch)
        elif o <= 0xFFFF:
            if 0xD800 <= o <= 0xDFFF:
                raise CatalogueError("lone surrogate U+%04X" % o)
            out.append("\\u%04X" % o)
        else:
            out.append("\\U%08X" % o)
    out.append('"')
    return "".join(out)


def u16len(s):
    return sum(2 if ord(c) > 0xFFFF else 1 for c in s)


def write_if_changed(path, text):
    try:
        with open(path, "r", encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(tmp, path)


HEADER_NOTE = "// Generated by tools/intl_gen/gen_intl.py from app/generated/intl/catalogues. Do not edit.\n"


def params(decl):
    return ", ".join(("%s%s" if ARG_TYPES[t].endswith("&") else "%s %s") % (ARG_TYPES[t], n) for n, t in decl)


def emit(out_dir, model):
    all_keys, declared, tables = model
    os.makedirs(out_dir, exist_ok=True)

    # s.h
    h = [HEADER_NOTE, "#pragma once\n\n#include \"generated/intl/locale_code.h\"\n\n#include <QString>\n\nclass QLocale;\nclass QObject;\n\n"]
    h.append("namespace intl {\n\n// Message keys, in ascending code-unit order.\nenum class Key : int {\n")
    for i, k in enumerate(all_keys):
        h.append("    %s = %d,\n" % (accessor_name(k), i))
    h.append("};\n\ninline constexpr int kKeyCount = %d;\n\n}  // namespace intl\n\n" % len(all_keys))
    h.append("// The text accessor: one accessor per message key, named like the key\n"
             "// (a key that is a C++ keyword gets a trailing underscore: delete_, and_).\n"
             "// S holds no state: every S returns the same texts, which depend only on\n"
             "// the default locale name that the latest load set.\n"
             "class S {\npublic:\n"
             "    // Loads the catalogue of the locale and makes it the default; complete on return.\n"
             "    static S load(const intl::LocaleCode &locale);\n"
             "    static S load(const QLocale &locale);\n"
             "    // The S of the latest load.\n"
             "    static const S &current();\n"
             "    // The S of the localization scope of the root that holds the object, if any.\n"
             "    static const S *maybeOf(const QObject *context);\n"
             "    static const S &of(const QObject *context);\n\n")
    for k in all_keys:
        h.append("    QString %s(%s) const;\n" % (accessor_name(k), params(declared[k])))
    h.append("};\n")
    write_if_changed(os.path.join(out_dir, "s.h"), "".join(h))

    # s.cpp: the accessors, the key names and the catalogue table.
    c = [HEADER_NOTE, "#include \"generated/intl/s.h\"\n\n#include \"generated/intl/catalogue_data.h\"\n"
         "#include \"generated/intl/message_lookup.h\"\n\n"]
    for k in all_keys:
        d = declared[k]
        c.append("QString S::%s(%s) const\n{\n" % (accessor_name(k), params(d)))
        if not d:
            c.append("    return intl::lookupMessage(intl::Key::%s, {});\n}\n\n" % accessor_name(k))
        else:
            conv = ", ".join("QString::number(%s)" % n if t == "int" else n for n, t in d)
            c.append("    const QString args[] = {%s};\n" % conv)
            c.append("    return intl::lookupMessage(intl::Key::%s, args);\n}\n\n" % accessor_name(k))
    c.append("namespace intl::data {\n\n")
    for locale in CATALOGUE_NAMES:
        c.append("extern const Entry kEntries_%s[];\n" % locale)
    c.append("\nconst char16_t *const kKeyNames[] = {\n")
    for k in all_keys:
        c.append("    %s,\n" % cpp_u16(k))
    c.append("};\n\nconst int kArgCounts[] = {\n")
    for k in all_keys:
        c.append("    %d,\n" % len(declared[k]))
    c.append("};\n\nconst CatalogueTable kCatalogueTables[] = {\n")
    for locale in CATALOGUE_NAMES:
        c.append("    {%s, kEntries_%s},\n" % (cpp_u16(locale), locale))
    c.append("};\n\nconst int kCatalogueTableCount = %d;\n\n}  // namespace intl::data\n" % len(CATALOGUE_NAMES))
    write_if_changed(os.path.join(out_dir, "s.cpp"), "".join(c))

    # messages_<locale>.cpp: one catalogue's entries, indexed by intl::Key.
    for locale in CATALOGUE_NAMES:
        entries = tables[locale]
        t = [HEADER_NOTE, "#include \"generated/intl/catalogue_data.h\"\n\nnamespace intl::data {\n\nnamespace {\n"]
        for k in all_keys:
            pieces = entries[k]
            t.append("const Piece p_%s[] = {" % k)
            t.append(", ".join("{%s, %d, -1}" % (cpp_u16(v), u16len(v)) if kind == "lit" else "{nullptr, 0, %d}" % v
                               for kind, v in pieces))
            t.append("};\n")
        t.append("}  // namespace\n\nextern const Entry kEntries_%s[];\nconst Entry kEntries_%s[] = {\n"
                 % (locale, locale))
        for k in all_keys:
            t.append("    {true, p_%s, %d},\n" % (k, len(entries[k])))
        t.append("};\n\n}  // namespace intl::data\n")
        write_if_changed(os.path.join(out_dir, "messages_%s.cpp" % locale), "".join(t))


def main(argv):
    ap = argparse.ArgumentParser(description="Generate the text accessor S and the catalogue tables.")
    ap.add_argument("--out", help="output folder (omit to check the catalogues only)")
    ap.add_argument("catalogues", nargs="+")
    a = ap.parse_args(argv)
    model, errors = read_catalogues(a.catalogues)
    if not errors and a.out:
        try:
            emit(a.out, model)
        except CatalogueError as e:
            errors.append(str(e))
    if errors:
        for e in errors:
            sys.stderr.write("gen_intl: error: %s\n" % e)
        sys.stderr.write("gen_intl: %d error(s); the text accessor was not generated\n" % len(errors))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
