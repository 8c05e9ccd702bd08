#!/usr/bin/python3
"""Reads the resources back out of the packed Windows programs, as the system and Explorer read
them, and checks them: the manifest (the starting user's rights, themed controls, DPI
awareness also per monitor, the supported systems, long names), the icon (six sizes, the 16 x 16 image pixel for pixel the XPM picture) and the version.

    check_resources.py --version V --icon ICON.xpm --licence LICENSE PROGRAM.exe...
"""

import argparse
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
# The fixed version's system and flag mask, as the SDK's templates give them: a program for
# 32-bit and 64-bit Windows NT, and every flag the block may carry.
VOS_NT_WINDOWS32, VS_FFI_FILEFLAGSMASK = 0x40004, 0x3F
ASSEMBLY = "{urn:schemas-microsoft-com:asm.v1}"
SETTINGS = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
DPI = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
# The 2016 settings: per-monitor DPI awareness and long names.
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
WINDOWS_7_TO_11 = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # 10 and 11
}
ICON_SIZES = [16, 24, 32, 48, 64, 256]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def resource(program, kind, name=None, output=None):
    command = ["wrestool", "--extract", f"--type={kind}", "--raw"]
    if name is not None:
        command.append(f"--name={name}")
    if output:  # an icon group is written as an icon file, with its images
        command = ["wrestool", "--extract", f"--type={kind}", f"--output={output}"]
    return subprocess.run(command + [program], check=True, capture_output=True).stdout


def check_manifest(program):
    data = resource(program, RT_MANIFEST, 1)
    if not data:
        return check(False, "no manifest of id 1")
    root = ElementTree.fromstring(data)
    controls = [identity.attrib for identity in root.iter(ASSEMBLY + "assemblyIdentity")
                if identity.get("name") == "Microsoft.Windows.Common-Controls"]
    check(len(controls) == 1 and controls[0].get("version") == "6.0.0.0" and
          controls[0].get("publicKeyToken") == "6595b64144ccf1df",
          f"no dependency on the common controls 6.0.0.0: {controls}")
    dependency = root.find(f"{ASSEMBLY}dependency/{ASSEMBLY}dependentAssembly/"
                           f"{ASSEMBLY}assemblyIdentity")
    check(dependency is not None and dependency.get("name") == "Microsoft.Windows.Common-Controls",
          "the common controls are not a dependent assembly")
    levels = [level.attrib for level in root.iter(SETTINGS + "requestedExecutionLevel")]
    check(root.find(f"{SETTINGS}trustInfo/{SETTINGS}security/{SETTINGS}requestedPrivileges/"
                    f"{SETTINGS}requestedExecutionLevel") is not None and
          levels == [{"level": "asInvoker", "uiAccess": "false"}],
          f"not run with the starting user's rights: {levels}")
    settings = root.find(f"{SETTINGS}application/{SETTINGS}windowsSettings")
    value = (lambda tag: (settings.findtext(tag) or "").strip().lower()
             if settings is not None else "")
    check(value(DPI + "dpiAware") in ("true", "true/pm"),
          f"not DPI aware: {value(DPI + 'dpiAware')!r}")
    check(value(SETTINGS_2016 + "dpiAwareness") == "permonitorv2",
          f"not per-monitor (v2) DPI aware: {value(SETTINGS_2016 + 'dpiAwareness')!r}")
    check(value(SETTINGS_2016 + "longPathAware") == "true", "not long path aware")
    systems = {system.get("Id", "").lower() for system in root.iter(COMPATIBILITY + "supportedOS")}
    check(systems == WINDOWS_7_TO_11, f"supported systems: {sorted(systems)}")


def version_strings(data):
    """The StringFileInfo values of a VS_VERSIONINFO block, and the fields of its fixed part."""
    def node(offset):
        length, value_length, kind = struct.unpack_from("<HHH", data, offset)
        end_of_key = data.index(b"\0\0", offset + 6)
        while (end_of_key - offset) % 2:
            end_of_key = data.index(b"\0\0", end_of_key + 1)
        key = data[offset + 6:end_of_key].decode("utf-16-le")
        value = (end_of_key + 2 + 3) & ~3
        size = value_length * (2 if kind == 1 else 1)
        children = (value + size + 3) & ~3
        return key, data[value:value + size], kind, children, offset + length

    strings, fixed = {}, None

    def walk(offset, end):
        nonlocal fixed
        while offset < end:
            key, value, kind, children, after = node(offset)
            if key == "VS_VERSION_INFO" and len(value) >= 52:
                ms, ls, _, _, mask, flags, system = struct.unpack_from("<7I", value, 8)
                fixed = {"version": (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF),
                         "mask": mask, "flags": flags, "system": system}
            if kind == 1 and value:
                strings[key] = value.decode("utf-16-le").rstrip("\0")
            walk(children, after)
            offset = (after + 3) & ~3

    walk(0, len(data))
    return strings, fixed


def check_version(program, version, copyright_line):
    strings, fixed = version_strings(resource(program, RT_VERSION))
    wanted = {"ProductName": "Vellmark", "ProductVersion": version, "FileVersion": version,
              "OriginalFilename": os.path.basename(program)}
    for key, value in wanted.items():
        check(strings.get(key) == value, f"{key} is {strings.get(key)!r}, not {value!r}")
    check(strings.get("FileDescription", "").strip() != "", "no FileDescription")
    check(copyright_line in strings.get("LegalCopyright", ""),
          f"LegalCopyright {strings.get('LegalCopyright')!r} lacks {copyright_line!r}")
    major, minor = (int(part) for part in version.split("."))
    if fixed is None:
        return check(False, "no fixed file version")
    check(fixed["version"] == (major, minor, 0, 0), f"the fixed file version is {fixed['version']}")
    check(fixed["system"] == VOS_NT_WINDOWS32, f"dwFileOS is {fixed['system']:#x}")
    check(fixed["mask"] == VS_FFI_FILEFLAGSMASK, f"dwFileFlagsMask is {fixed['mask']:#x}")
    check(fixed["flags"] & ~fixed["mask"] == 0, f"dwFileFlags {fixed['flags']:#x} outside the mask")


def pam(path):
    """Width, height and the RGBA bytes of a netpbm PAM file."""
    data = open(path, "rb").read()
    header, pixels = data.split(b"ENDHDR\n", 1)
    fields = dict(line.split(b" ", 1) for line in header.splitlines()[1:] if b" " in line)
    return int(fields[b"WIDTH"]), int(fields[b"HEIGHT"]), int(fields[b"DEPTH"]), pixels


def check_icon(program, xpm, folder):
    ico = os.path.join(folder, "program.ico")
    resource(program, RT_GROUP_ICON, output=ico)
    listed = subprocess.run(["icotool", "--list", ico], check=True, capture_output=True,
                            text=True).stdout.split()
    widths = sorted(int(word.split("=")[1]) for word in listed if word.startswith("--width="))
    check(widths == ICON_SIZES, f"the icon's sizes are {widths}")
    if 16 not in widths:
        return
    subprocess.run(["icotool", "--extract", "--width=16", f"--output={folder}/16.png", ico],
                   check=True)
    # netpbm reads only the classic declaration of the picture's array.
    with open(xpm) as source, open(f"{folder}/icon.xpm", "w") as classic:
        classic.write(re.sub(r"static const char\*\s*const", "static char *", source.read()))
    for command in (f"pngtopam -alphapam {folder}/16.png > {folder}/icon.pam",
                    f"xpmtoppm --alphaout={folder}/alpha.pgm {folder}/icon.xpm > {folder}/xpm.ppm",
                    f"pamdepth 255 {folder}/alpha.pgm > {folder}/alpha.pam",
                    f"pamstack -tupletype=RGB_ALPHA {folder}/xpm.ppm {folder}/alpha.pam"
                    f" > {folder}/xpm.pam"):
        subprocess.run(command, shell=True, check=True, stderr=subprocess.DEVNULL)
    shown, drawn = pam(f"{folder}/icon.pam"), pam(f"{folder}/xpm.pam")
    check(shown[:3] == drawn[:3] == (16, 16, 4), f"16 x 16 RGBA images: {shown[:3]}, {drawn[:3]}")
    # Transparent pixels have no colour to compare.
    seen = [bytes(p) if p[3] else bytes(4) for p in zip(*[iter(shown[3])] * 4)]
    meant = [bytes(p) if p[3] else bytes(4) for p in zip(*[iter(drawn[3])] * 4)]
    check(seen == meant, "the 16 x 16 image is not the XPM picture")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--icon", required=True)
    parser.add_argument("--licence", required=True)
    parser.add_argument("programs", nargs="+")
    arguments = parser.parse_args()
    copyright_line = next(line.strip() for line in open(arguments.licence)
                          if line.startswith("Copyright"))
    for program in arguments.programs:
        before = len(failures)
        with tempfile.TemporaryDirectory() as folder:
            check_manifest(program)
            check_version(program, arguments.version, copyright_line)
            check_icon(program, arguments.icon, folder)
        for failure in failures[before:]:
            print(f"{os.path.basename(program)}: {failure}", file=sys.stderr)
    print("resources: " + ("FAILED" if failures else "as they should be"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
