#!/usr/bin/python3
"""Reads the version resource back from a built Windows file and checks it
names the maker, the product and the given version, in both the fixed part
hosts read as numbers and the strings Explorer shows.

Usage: windows_version.py <file.vst3> <version>
"""
import sys

import pefile


def main(path, version):
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    if not hasattr(pe, "VS_FIXEDFILEINFO"):
        return [f"{path} has no version resource"]

    problems = []
    fixed = pe.VS_FIXEDFILEINFO[0]
    parts = [int(p) for p in version.split(".")] + [0]
    expected = ((parts[0] << 16) | parts[1], (parts[2] << 16) | parts[3])
    for name in ("File", "Product"):
        found = (getattr(fixed, name + "VersionMS"), getattr(fixed, name + "VersionLS"))
        if found != expected:
            problems.append(f"fixed {name.lower()} version is {found}, expected {expected}")

    strings = {}
    for info in getattr(pe, "FileInfo", [[]])[0]:
        for table in getattr(info, "StringTable", []):
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    wanted = {"CompanyName": "Brindlewick", "ProductName": "Pondwalker",
              "FileVersion": version, "ProductVersion": version}
    for key, value in wanted.items():
        if strings.get(key) != value:
            problems.append(f"{key} is {strings.get(key)!r}, expected {value!r}")
    return problems


if __name__ == "__main__":
    problems = main(sys.argv[1], sys.argv[2])
    for problem in problems:
        print("version resource:", problem, file=sys.stderr)
    if not problems:
        print(f"version resource: {sys.argv[1]} is Pondwalker {sys.argv[2]} by Brindlewick")
    sys.exit(1 if problems else 0)
