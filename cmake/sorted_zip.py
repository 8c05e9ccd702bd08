#!/usr/bin/env python3
"""Writes a zip again as two builds of one commit must both write it: its entries sorted by
name, each dated SOURCE_DATE_EPOCH in UTC (a zip's own dates are local times), and without the
extra fields that carry the builder's user and group. Names, modes and contents stay.

  sorted_zip.py ZIP
"""

import os
import sys
import time
import zipfile

# The earliest date a zip's entry can carry.
ZIP_EPOCH = (1980, 1, 1, 0, 0, 0)


def main():
    path = sys.argv[1]
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    date = max(ZIP_EPOCH, tuple(time.gmtime(int(epoch))[:6])) if epoch else None
    written = path + ".sorted"
    try:
        with zipfile.ZipFile(path) as old, zipfile.ZipFile(written, "w") as new:
            for entry in sorted(old.infolist(), key=lambda entry: entry.filename):
                copy = zipfile.ZipInfo(entry.filename, date or entry.date_time)
                copy.create_system = entry.create_system
                copy.external_attr = entry.external_attr
                copy.compress_type = zipfile.ZIP_STORED if entry.is_dir() else zipfile.ZIP_DEFLATED
                new.writestr(copy, old.read(entry), compresslevel=9)
        os.replace(written, path)
    finally:
        if os.path.exists(written):
            os.remove(written)


if __name__ == "__main__":
    main()
