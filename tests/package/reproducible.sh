#!/usr/bin/env bash
# Makes the packages twice from the same commit (scripts/package.sh) and
# checks that the second run gives the same bytes as the first: the Debian
# package, the portable archive and, when the Windows build is there, the
# Windows zip. Prints their checksums.
#
# Usage: tests/package/reproducible.sh [scripts/package.sh's arguments]
set -euo pipefail
cd "$(dirname "$0")/../.."
first=$(mktemp)
trap 'rm -f "$first"' EXIT

checksums () { (cd dist && sha256sum pondwalker_*.deb pondwalker-*.tar.gz pondwalker-*.zip 2>/dev/null || true); }

bash scripts/package.sh "$@" >/dev/null
checksums >"$first"
[ -s "$first" ] || { echo "reproducible packages: package.sh made no packages" >&2; exit 1; }
bash scripts/package.sh "$@" >/dev/null
if ! checksums | diff -u "$first" - >&2; then
    echo "reproducible packages: a second run from the same commit made other bytes" >&2
    exit 1
fi
cat "$first"
echo "reproducible packages: two runs gave the same $(wc -l <"$first") packages"
