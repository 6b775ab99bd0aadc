#!/usr/bin/env python3
"""Packs the sign-in window's layout into the skin archive the program holds as
its ZIPRES resource: one deflated entry, sizes in the local header, a fixed
date so that the archive is the same on every build.
Usage: make_skin_zip.py LAYOUT.xml OUT.zip"""
import sys
import zipfile

layout, out = sys.argv[1], sys.argv[2]
with open(layout, 'rb') as f:
    data = f.read()
info = zipfile.ZipInfo('main.xml', date_time=(1980, 1, 1, 0, 0, 0))
info.compress_type = zipfile.ZIP_DEFLATED
info.create_system = 0
with zipfile.ZipFile(out, 'w') as archive:
    archive.writestr(info, data)
