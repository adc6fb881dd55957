"""Packs the folder $1 into the zip file $3, under a folder named $2.

Python's zipfile marks the names as UTF-8, which Windows' own unpacker honours (Info-ZIP's extra
field for them it does not read); the files go in sorted, folders first, without entries of
their own for the folders.
"""
import os
import sys
import zipfile

folder, name, out = sys.argv[1], sys.argv[2], sys.argv[3]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    for parent, dirs, files in os.walk(folder):
        dirs.sort()
        for file in sorted(files):
            path = os.path.join(parent, file)
            archive.write(path, os.path.join(name, os.path.relpath(path, folder)))
