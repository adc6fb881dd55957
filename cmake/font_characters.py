"""Writes the characters the default font must keep, each once and in code point order: printable
ASCII and every character of the sources and of the host page, line endings left out; with
"all-hangul", every Hangul syllable too, for the names players type. Without it (the browser),
a source whose first line says "font: desktop only" or "font: system fonts only" is left out (the
players' texts and the printable summary's, which are set in the system's fonts), and so are the
lines that are comments from their start.

Usage: python3 font_characters.py SOURCE_DIR OUTPUT [all-hangul]

The file is rewritten only when the set changed, so that an edit that brings no new character
leaves the font's subset and the compiled font as they are.
"""

import pathlib
import re
import sys

root, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
sources = [*root.glob("src/**/*.h"), *root.glob("src/**/*.cpp"),
           *(path for path in (root / "web").iterdir() if path.is_file())]
characters = {chr(code) for code in range(32, 127)}
all_hangul = sys.argv[3:] == ["all-hangul"]
if all_hangul:
    characters.update(chr(code) for code in range(0xAC00, 0xD7A4))


# A source whose first line says one of these holds no character the browser's font must show:
# the desktop's alone, or set in the system's fonts wherever it shows (the printable summary,
# the console).
UNSHOWN_MARKS = ("font: desktop only", "font: system fonts only")


def shown_part(source, text):
    """The text without the comments that no screen shows: the lines of C++ and JavaScript that
    are a comment from their start, and the comments of a style sheet."""
    if source.suffix == ".css":
        return re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    if source.suffix in (".cpp", ".h", ".js"):
        return "\n".join(line for line in text.split("\n")
                         if not line.lstrip().startswith("//"))
    return text


for source in sources:
    text = source.read_text(encoding="utf-8")
    if all_hangul:
        characters.update(text)
    elif not any(mark in text.split("\n", 1)[0] for mark in UNSHOWN_MARKS):
        characters.update(shown_part(source, text))
text = "".join(sorted(characters - {"\n", "\r"})) + "\n"
if not output.exists() or output.read_text(encoding="utf-8") != text:
    output.write_text(text, encoding="utf-8")
