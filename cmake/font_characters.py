"""Writes the characters the default font must keep, each once and in code point order: printable
ASCII and every character of the sources and of the host page, line endings left out; with
"all-hangul", every Hangul syllable too, for the names players type.

Usage: python3 font_characters.py SOURCE_DIR OUTPUT [all-hangul]

The file is rewritten only when the set changed, so that an edit that brings no new character
leaves the font's subset and the compiled font as they are.
"""

import pathlib
import sys

root, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
sources = [*root.glob("src/**/*.h"), *root.glob("src/**/*.cpp"),
           *(path for path in (root / "web").iterdir() if path.is_file())]
characters = {chr(code) for code in range(32, 127)}
if sys.argv[3:] == ["all-hangul"]:
    characters.update(chr(code) for code in range(0xAC00, 0xD7A4))
for source in sources:
    characters.update(source.read_text(encoding="utf-8"))
text = "".join(sorted(characters - {"\n", "\r"})) + "\n"
if not output.exists() or output.read_text(encoding="utf-8") != text:
    output.write_text(text, encoding="utf-8")
