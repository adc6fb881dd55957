"""Gives the cut-down default font a family name of its own, in place.

Usage: python3 rename_font.py FONT.ttf

"Nanum" is a Reserved Font Name under the SIL Open Font License, which a modified copy such as
this subset may not carry: every name record that names the family is rewritten, and the copyright
notice and the licence's name stay.
"""
import sys

from fontTools.ttLib import TTFont

FAMILY = "Ramondi Gothic"
FAMILY_KO = "라몬디 고딕"
POSTSCRIPT_FAMILY = "RamondiGothic"
LICENCE = ("This Font Software is licensed under the SIL Open Font License, Version 1.1. "
           "This copy is cut down from the original and renamed, as that licence asks.")
WINDOWS, UNICODE_BMP, ENGLISH, KOREAN = 3, 1, 0x409, 0x412

path = sys.argv[1]
font = TTFont(path)
names = font["name"]
style = names.getName(2, WINDOWS, UNICODE_BMP, ENGLISH).toUnicode()
version = names.getName(5, WINDOWS, UNICODE_BMP, ENGLISH).toUnicode().split(";")[0]
copyright_notice = names.getName(0, WINDOWS, UNICODE_BMP, ENGLISH).toUnicode()
postscript = f"{POSTSCRIPT_FAMILY}-{style.replace(' ', '')}"
records = {
    0: copyright_notice,
    1: FAMILY,
    2: style,
    3: f"{version.removeprefix('Version ')};RAMONDI;{postscript}",
    4: f"{FAMILY} {style}",
    5: version,
    6: postscript,
    13: LICENCE,
}
names.names = []
for name_id, text in records.items():
    names.setName(text, name_id, WINDOWS, UNICODE_BMP, ENGLISH)
for name_id, text in {1: FAMILY_KO, 2: style, 4: f"{FAMILY_KO} {style}"}.items():
    names.setName(text, name_id, WINDOWS, UNICODE_BMP, KOREAN)
font.save(path)
