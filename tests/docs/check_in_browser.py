"""Opens every page of the built manual in headless Chromium and checks
that its screenshot is not blank (the page drew text and pictures, not one
flat colour). The screenshots stay in SCREENS for a look.

    check_in_browser.py BUILT SCREENS
"""
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib


def browser():
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    raise SystemExit("chromium is missing; scripts/install-deps.sh installs it")


def png_rows(path):
    """The rows of an 8-bit RGB or RGBA PNG as bytes, filters undone."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    width, height, depth, colour = header[:4]
    if depth != 8 or colour not in (2, 6):
        raise ValueError(f"unexpected PNG format (depth {depth}, colour type {colour})")
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(row))
        previous = row
    return width, channels, rows


def colours(path):
    width, channels, rows = png_rows(path)
    seen = set()
    for row in rows[::4]:
        for x in range(0, width * channels, channels * 4):
            seen.add(row[x:x + 3])
    return seen


def main(built, screens):
    chromium = browser()
    screens.mkdir(parents=True, exist_ok=True)
    pages = sorted(built.glob("*.html"))
    if not pages:
        raise SystemExit(f"no pages in {built}")
    problems = []
    for page in pages:
        shot = screens / (page.stem + ".png")
        shot.unlink(missing_ok=True)
        with tempfile.TemporaryDirectory() as profile:
            command = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                       "--disable-background-networking", "--disable-component-update", "--disable-sync",
                       f"--user-data-dir={profile}", "--hide-scrollbars", "--window-size=1000,1400",
                       f"--screenshot={shot}", page.resolve().as_uri()]
            # Chromium refuses to start as root inside its sandbox.
            if hasattr(os, "geteuid") and os.geteuid() == 0:
                command.insert(1, "--no-sandbox")
            result = subprocess.run(command, capture_output=True, text=True, timeout=120)
        if not shot.is_file():
            problems.append(f"{page.name}: no screenshot (exit {result.returncode}): {result.stderr[-400:]}")
            continue
        count = len(colours(shot))
        # A blank page is one colour; text alone gives a few dozen shades.
        if count < 16:
            problems.append(f"{page.name}: the screenshot is blank ({count} colours)")
        print(f"{page.name}: {shot} ({count} colours)")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])))
