"""Prints the version resource of a Windows program as KEY=VALUE lines, for the tests.

Usage: python3 version-resource.py PROGRAM.exe

The numeric versions of VS_FIXEDFILEINFO come first (FixedFileVersion, FixedProductVersion),
then every string of StringFileInfo. wrestool (icoutils) takes the resource out of the file.
"""
import struct
import subprocess
import sys

raw = subprocess.run(["wrestool", "--raw", "-x", "-t", "16", sys.argv[1]],
                     check=True, capture_output=True).stdout
if not raw:
    sys.exit(f"{sys.argv[1]} has no version resource")


def align(offset):
    return (offset + 3) & ~3


# One node of the tree: (key, value bytes, text value?, children), as Windows lays them out.
def node(data, at):
    length, value_length, text = struct.unpack_from("<HHH", data, at)
    end = data.index(b"\0\0", at + 6)
    while (end - at) % 2:
        end = data.index(b"\0\0", end + 1)
    key = data[at + 6:end].decode("utf-16-le")
    value_at = align(end + 2)
    value_size = value_length * 2 if text else value_length
    value = data[value_at:value_at + value_size]
    children, child = [], align(value_at + value_size)
    while child < at + length:
        children.append(node(data, child))
        child = align(child + struct.unpack_from("<H", data, child)[0])
    return key, value, text, children


key, fixed, _, children = node(raw, 0)
assert key == "VS_VERSION_INFO" and fixed[:4] == b"\xbd\x04\xef\xfe", "not a version resource"
ms, ls, pms, pls = struct.unpack_from("<IIII", fixed, 8)
quad = lambda high, low: f"{high >> 16}.{high & 0xffff}.{low >> 16}.{low & 0xffff}"
print(f"FixedFileVersion={quad(ms, ls)}")
print(f"FixedProductVersion={quad(pms, pls)}")
for name, _, _, tables in children:
    if name == "StringFileInfo":
        for _, _, _, strings in tables:
            for key, value, _, _ in strings:
                print(f"{key}={value.decode('utf-16-le').rstrip(chr(0))}")
