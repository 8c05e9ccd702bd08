#!/usr/bin/env python3
"""The Windows installer as a user meets it, with Wine's own msiexec in the tests' prefix:
installed quietly over an older version, it replaces that version and puts the staged files under
Program Files\\Vellmark, a Start-menu shortcut to the window program with the program's icon and
an uninstall entry (no Modify, the folder, the size, the web site); the program starts from that
shortcut and shows its window; the older version is then refused, and a rebuilt package of the same
version replaces it; uninstalled quietly, it leaves none of these behind. Both programs carry
their version in the File table.

  msi_test.py --wine-run WINE-RUN --msiinfo MSIINFO --msi MSI --older-msi MSI --staged FOLDER
              --rebuilt-msi MSI --rebuilt-staged FOLDER --window-program NAME --start-window EXE
              --version VERSION --web-site URL
"""

import argparse
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import time

PUBLISHER = "The Vellmark developers"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
STEP_SECONDS = 60  # one Wine command (about a second); the test's limit is above all steps

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print(f"FAIL: {what}", file=sys.stderr)


def windows_path(path, drive_c):
    """The name Wine's programs know a file in the prefix by; Z: for any other file."""
    path = pathlib.Path(path)
    if path.is_relative_to(drive_c):
        return "C:\\" + "\\".join(path.relative_to(drive_c).parts)
    return "Z:" + str(path).replace("/", "\\")


def file_in_prefix(name, drive_c):
    drive, _, rest = name.partition(":\\")
    if drive.upper() != "C":
        return None
    return drive_c.joinpath(*rest.split("\\"))


def tree(folder):
    folder = pathlib.Path(folder)
    return {str(f.relative_to(folder)): f.read_bytes() for f in sorted(folder.rglob("*")) if f.is_file()}


def shortcut(data):
    """The target, working folder and icon of a shell link (.lnk), as the shell reads them."""
    (header_size,) = struct.unpack_from("<I", data, 0)
    (flags,) = struct.unpack_from("<I", data, 0x14)
    (icon_index,) = struct.unpack_from("<i", data, 0x38)
    at = header_size
    if flags & 0x01:  # an item list of the target
        (size,) = struct.unpack_from("<H", data, at)
        at += 2 + size
    target = None
    if flags & 0x02:  # where the target lies: its local path
        (size, info_header, info_flags, _, base_offset, _) = struct.unpack_from("<6I", data, at)
        if info_flags & 0x01:
            if info_header >= 0x24:
                (unicode_offset,) = struct.unpack_from("<I", data, at + 28)
                end = start = at + unicode_offset
                while data[end : end + 2] != b"\0\0":
                    end += 2
                target = data[start:end].decode("utf-16-le")
            else:
                start = at + base_offset
                target = data[start : data.index(b"\0", start)].decode("cp1252")
        at += size
    strings = {}
    unicode = flags & 0x80
    for flag, name in ((0x04, "name"), (0x08, "relative"), (0x10, "folder"), (0x20, "arguments"),
                       (0x40, "icon")):
        if flags & flag:
            (count,) = struct.unpack_from("<H", data, at)
            width = 2 if unicode else 1
            raw = data[at + 2 : at + 2 + count * width]
            # Wine counts the closing NUL in, Windows does not.
            strings[name] = raw.decode("utf-16-le" if unicode else "cp1252").rstrip("\0")
            at += 2 + count * width
    return {"target": target, "folder": strings.get("folder"), "icon": strings.get("icon"),
            "icon_index": icon_index}


def start_menu_shortcuts(drive_c):
    """Every Vellmark.lnk in the prefix's Start menus: the one of all users (where Windows puts a
    per-machine shortcut) and each user's own (where Wine's msiexec puts it)."""
    menus = [drive_c / "ProgramData/Microsoft/Windows/Start Menu/Programs"]
    menus += drive_c.glob("users/*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs")
    return sorted(link for menu in menus for link in menu.rglob("Vellmark.lnk"))


def menu_entries(home):
    """What Wine's menu builder writes for the shortcut, outside the prefix: a launcher, a menu
    and icons, in the desktop's folders of the user Wine runs as and of the environment's."""
    data = [home / ".local/share"] + [pathlib.Path(os.environ[name]) for name in ("XDG_DATA_HOME",)
                                      if os.environ.get(name)]
    config = [home / ".config"] + [pathlib.Path(os.environ[name])
                                   for name in ("XDG_CONFIG_HOME",) if os.environ.get(name)]
    found = []
    for folder in data:
        for pattern in ("applications/wine/**/*Vellmark*", "icons/hicolor/*/apps/*Vellmark*",
                        "desktop-directories/wine-*"):
            found += folder.glob(pattern)
    for folder in config:
        found += folder.glob("menus/applications-merged/wine-*")
    return sorted(str(path) for path in found)


class Wine:
    def __init__(self, wine_run):
        self.wine_run = wine_run

    def run(self, *arguments):
        """The command's result; one that does not end in time counts as failed, so that the
        steps after it (the uninstall among them) still run."""
        start = time.monotonic()
        try:
            return subprocess.run([self.wine_run, *arguments], capture_output=True, text=True,
                                  stdin=subprocess.DEVNULL, timeout=STEP_SECONDS)
        except subprocess.TimeoutExpired:
            return subprocess.CompletedProcess(arguments, None, "",
                                               f"no end within {STEP_SECONDS} seconds")
        finally:
            print(f"{time.monotonic() - start:5.1f} s  {' '.join(arguments)}")

    def uninstall_entries(self):
        """Every uninstall entry in the prefix, by its key's name, with its values: one Wine
        command, each costing a second or more while other tests keep Wine busy."""
        query = self.run("reg", "query", UNINSTALL_KEY, "/s")
        check(query.returncode == 0, f"reg query {UNINSTALL_KEY} ended with {query.returncode}")
        entries, values = {}, None
        for line in query.stdout.splitlines():
            if line.startswith("HKEY_"):
                values = entries.setdefault(line.rpartition("\\")[2], {})
                continue
            parts = line.strip().split(None, 2)
            if values is not None and len(parts) >= 2 and parts[1].startswith("REG_"):
                values[parts[0]] = parts[2] if len(parts) == 3 else ""
        return entries


def table(msiinfo, msi, name):
    """The rows of one of the package's tables, each a list of its fields, below its three lines
    of column names, types and keys."""
    exported = subprocess.run([msiinfo, "export", msi, name], capture_output=True, text=True,
                              check=True, timeout=STEP_SECONDS).stdout
    return [line.split("\t") for line in exported.splitlines()[3:]]


def product_code(msiinfo, msi):
    codes = [row[1] for row in table(msiinfo, msi, "Property") if row[0] == "ProductCode"]
    if len(codes) != 1:
        sys.exit(f"{msi} has no product code")
    return codes[0]


def check_file_versions(msiinfo, msi, programs, version):
    """Both programs' File rows carry the version their resources give: major.minor.0.0."""
    major, minor = (int(part) for part in version.split("."))
    versions = {row[2]: row[4] for row in table(msiinfo, msi, "File")}
    for program in programs:
        check(versions.get(program) == f"{major}.{minor}.0.0",
              f"{program}'s version in the File table is {versions.get(program)!r}")


def main():
    options = argparse.ArgumentParser()
    for name in ("--wine-run", "--msiinfo", "--msi", "--older-msi", "--staged", "--rebuilt-msi",
                 "--rebuilt-staged", "--window-program", "--start-window", "--version",
                 "--web-site"):
        options.add_argument(name, required=True)
    args = options.parse_args()

    home = pathlib.Path(os.environ["VELLMARK_WINE_HOME"])
    drive_c = home / "prefix/drive_c"
    folder = drive_c / "Program Files/Vellmark"
    window_program = folder / args.window_program
    code = product_code(args.msiinfo, args.msi)
    older_code = product_code(args.msiinfo, args.older_msi)
    rebuilt_code = product_code(args.msiinfo, args.rebuilt_msi)
    wine = Wine(args.wine_run)
    staged = tree(args.staged)
    check(args.window_program in staged, f"{args.window_program} is not staged")

    def nothing_installed(when):
        check(not folder.exists(), f"{when}: {folder} is there")
        check(not start_menu_shortcuts(drive_c), f"{when}: a Start-menu shortcut is there")
        entries = wine.uninstall_entries()
        for product in (older_code, code, rebuilt_code):
            check(product not in entries, f"{when}: the uninstall entry {product} is there")
        check(not (drive_c / "windows/Installer" / code).exists(),
              f"{when}: the installer's icon cache is there")

    nothing_installed("before installing")
    if failures:
        return 1
    check(rebuilt_code != code, "the rebuilt package has the product code of the first")
    programs = [name for name in staged if name.lower().endswith(".exe")]
    check(len(programs) == 2, f"the staged programs are {programs}")
    check_file_versions(args.msiinfo, args.msi, programs, args.version)

    # The prefix's owner runs msiexec: the packages go where that user can read them.
    installers = home / "installers"
    installers.mkdir(mode=0o755, exist_ok=True)

    def install(package, refused=False):
        copy = installers / pathlib.Path(package).name
        shutil.copyfile(package, copy)
        copy.chmod(0o644)
        result = wine.run("msiexec", "/i", windows_path(copy, drive_c), "/qn")
        installed = result.returncode == 0
        check(installed != refused,
              f"msiexec /i {copy.name} ended with {result.returncode} {result.stderr}")
        return installed

    try:
        # The older version first: the new one replaces it.
        if install(args.older_msi):
            older = wine.uninstall_entries().get(older_code, {})
            check(older.get("DisplayVersion") == "0.99",
                  f"the older version installed as {older.get('DisplayVersion')}")
        if install(args.msi):
            entries = wine.uninstall_entries()
            check(older_code not in entries,
                  "the older version is still installed beside the new one")
            check_installed(args, wine, drive_c, folder, window_program, staged,
                            entries.get(code, {}))
            # The Start menu's shortcut only, in the prefix: nothing on the desktop outside Wine,
            # which uninstalling would leave behind.
            check(not menu_entries(home), f"Wine's menu builder wrote {menu_entries(home)}")
            # Over the newer version, the older one is refused.
            install(args.older_msi, refused=True)
            check(older_code not in wine.uninstall_entries(),
                  "the older version was installed over the newer one")
        # A package of the same version, packed again: it replaces the installed one.
        if install(args.rebuilt_msi):
            entries = wine.uninstall_entries()
            check(code not in entries, "the first package is still installed beside its rebuild")
            check(rebuilt_code in entries, "the rebuilt package has no uninstall entry")
            # The rebuild's files, in place of the first's.
            installed = tree(folder) if folder.is_dir() else {}
            check(installed == tree(args.rebuilt_staged),
                  f"after the rebuild, Program Files\\Vellmark holds {sorted(installed)}, not"
                  " the rebuild's files")
    finally:
        entries = wine.uninstall_entries()
        removed = wine.run("msiexec", "/x", rebuilt_code if rebuilt_code in entries else code, "/qn")
        for product in (older_code, code):
            if product in entries:
                wine.run("msiexec", "/x", product, "/qn")
        shutil.rmtree(installers)
    check(removed.returncode == 0, f"msiexec /x ended with {removed.returncode} {removed.stderr}")
    nothing_installed("after uninstalling")
    print(f"install.msi: {'FAILED' if failures else 'passed'}")
    return 1 if failures else 0


def check_installed(args, wine, drive_c, folder, window_program, staged, entry):
    installed = tree(folder) if folder.is_dir() else {}
    check(installed == staged,
          f"Program Files\\Vellmark holds {sorted(installed)}, not the staged {sorted(staged)}")
    program = window_program.read_bytes() if window_program.is_file() else None

    links = start_menu_shortcuts(drive_c)
    check(len(links) == 1, f"Start-menu shortcuts: {[str(link) for link in links]}")
    if links:
        link = shortcut(links[0].read_bytes())
        check(link["target"] == windows_path(window_program, drive_c),
              f"the shortcut starts {link['target']}")
        check((link["folder"] or "").rstrip("\\") == windows_path(folder, drive_c),
              f"the shortcut starts in {link['folder']}")
        icon = file_in_prefix(link["icon"] or "", drive_c)
        check(icon is not None and icon.is_file() and icon.read_bytes() == program
              and link["icon_index"] == 0,
              f"the shortcut's icon is {link['icon']},{link['icon_index']}, not the program's")

    check(entry.get("DisplayName") == "Vellmark", f"DisplayName is {entry.get('DisplayName')}")
    check(entry.get("DisplayVersion") == args.version,
          f"DisplayVersion is {entry.get('DisplayVersion')}")
    check(entry.get("Publisher") == PUBLISHER, f"Publisher is {entry.get('Publisher')}")
    # Nothing to modify in a package without features to choose; the folder, the size and the
    # site a user looks for in the list of programs.
    check(entry.get("NoModify") == "0x1", f"NoModify is {entry.get('NoModify')}")
    check((entry.get("InstallLocation") or "").rstrip("\\") == windows_path(folder, drive_c),
          f"InstallLocation is {entry.get('InstallLocation')!r}")
    size = (sum(len(data) for data in staged.values()) + 1023) // 1024
    check(entry.get("EstimatedSize") == hex(size),
          f"EstimatedSize is {entry.get('EstimatedSize')}, not {hex(size)} (KB)")
    check(entry.get("URLInfoAbout") == args.web_site, f"URLInfoAbout is {entry.get('URLInfoAbout')}")
    icon_name, _, icon_index = entry.get("DisplayIcon", "").rpartition(",")
    icon = file_in_prefix(icon_name, drive_c)
    check(icon is not None and icon.is_file() and icon.read_bytes() == program
          and icon_index == "0",
          f"DisplayIcon is {entry.get('DisplayIcon')}, not the program's icon")

    # Started as a user starts it: from the Start menu's shortcut.
    if links:
        started = wine.run(args.start_window, windows_path(links[0], drive_c))
        check(started.returncode == 0,
              f"the program did not start from its shortcut: {started.stdout}{started.stderr}")


if __name__ == "__main__":
    sys.exit(main())
