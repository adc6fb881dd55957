"""Prints what a Windows shortcut (.lnk) starts, as KEY=VALUE lines, for the tests.

Usage: python3 lnk-target.py SHORTCUT.lnk

LocalBasePath is the target's plain path in the system's code page, as Explorer falls back to it
(shown byte for byte as Latin-1, so a character that code page lacks shows as "?");
LocalBasePathUnicode the same in UTF-16 when the shortcut has it; then the shortcut's strings
(WorkingDir, Arguments, IconLocation, ...).
"""
import struct
import sys

data = open(sys.argv[1], "rb").read()
assert struct.unpack_from("<I", data, 0)[0] == 0x4C, "not a shortcut"
flags = struct.unpack_from("<I", data, 0x14)[0]
HAS_ID_LIST, HAS_LINK_INFO, UNICODE = 0x1, 0x2, 0x80
at = 0x4C
if flags & HAS_ID_LIST:
    at += 2 + struct.unpack_from("<H", data, at)[0]


def c_string(offset, wide):
    if wide:
        end = offset
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[offset:end].decode("utf-16-le")
    return data[offset:data.index(b"\0", offset)].decode("latin-1")


if flags & HAS_LINK_INFO:
    size, header_size, info_flags, _, base, _, _ = struct.unpack_from("<7I", data, at)
    if info_flags & 1:
        print(f"LocalBasePath={c_string(at + base, False)}")
        if header_size >= 0x24:
            wide = struct.unpack_from("<I", data, at + 0x1C)[0]
            print(f"LocalBasePathUnicode={c_string(at + wide, True)}")
    at += size
for bit, name in [(0x4, "Name"), (0x8, "RelativePath"), (0x10, "WorkingDir"),
                  (0x20, "Arguments"), (0x40, "IconLocation")]:
    if flags & bit:
        count = struct.unpack_from("<H", data, at)[0]
        width = 2 if flags & UNICODE else 1
        raw = data[at + 2:at + 2 + count * width]
        # Some writers (wine) count a closing NUL that the format does not ask for.
        text = raw.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
        print(f"{name}={text}")
        at += 2 + count * width
