#!/usr/bin/env python3
"""Gives a Windows installer's summary the package code and the times it is given, in place of
the random code and the packing time wixl writes there: its revision number (the package code),
and its creation and last-saved times when SECONDS is given. The summary is a property set in a
stream of the package's compound file, rewritten in place at the same size.

  win32_msi_summary.py MSI {PACKAGE-CODE} [SECONDS-SINCE-1970]
"""

import struct
import sys

import olefile

SUMMARY = "\x05SummaryInformation"
REVISION, CREATED, SAVED = 9, 12, 13  # the property ids
VT_LPSTR, VT_FILETIME = 0x1E, 0x40
# A FILETIME counts 100-nanosecond steps from 1601.
FILETIME_1970 = 11644473600 * 10_000_000


def properties(summary):
    """Each property's id and where its value (type, then data) begins."""
    # The stream's header (28 bytes), then the first section's format id and offset.
    (section,) = struct.unpack_from("<I", summary, 28 + 16)
    (count,) = struct.unpack_from("<I", summary, section + 4)
    for index in range(count):
        identifier, offset = struct.unpack_from("<II", summary, section + 8 + 8 * index)
        yield identifier, section + offset


def main():
    package, code = sys.argv[1], sys.argv[2].encode("ascii") + b"\0"
    seconds = int(sys.argv[3]) if len(sys.argv) > 3 else None
    values = {REVISION: (VT_LPSTR, struct.pack("<I", len(code)) + code)}
    if seconds is not None:
        filetime = struct.pack("<Q", FILETIME_1970 + seconds * 10_000_000)
        values.update({CREATED: (VT_FILETIME, filetime), SAVED: (VT_FILETIME, filetime)})
    ole = olefile.OleFileIO(package, write_mode=True)
    try:
        summary = bytearray(ole.openstream(SUMMARY).read())
        for identifier, at in properties(summary):
            if identifier not in values:
                continue
            kind, value = values.pop(identifier)
            (found,) = struct.unpack_from("<I", summary, at)
            # A string of another length would move what follows it.
            same_length = kind != VT_LPSTR or summary[at + 4 : at + 8] == value[:4]
            if found != kind or not same_length:
                sys.exit(f"{package}: its summary's property {identifier} is not as wixl writes it")
            summary[at + 4 : at + 4 + len(value)] = value
        if values:
            sys.exit(f"{package}: its summary lacks the properties {sorted(values)}")
        ole.write_stream(SUMMARY, bytes(summary))
    finally:
        ole.close()


if __name__ == "__main__":
    main()
