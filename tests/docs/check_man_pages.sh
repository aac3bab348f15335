#!/bin/sh
# Renders each man page as man shows it and checks that man had nothing to
# complain about and that the page names its program, its options and
# its version.
#   check_man_pages.sh PAGE.1.gz...
set -eu
status=0
for page in "$@"; do
    program=$(basename "$page" .1.gz)
    warnings=$(mktemp)
    text=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>"$warnings") || { echo "$page: man failed"; status=1; }
    if [ -s "$warnings" ]; then
        echo "$page: man warns:"; cat "$warnings"; status=1
    fi
    rm -f "$warnings"
    for expected in "NAME" "$program -" "--help" "--version" "SYNOPSIS\|Usage"; do
        printf '%s\n' "$text" | grep -q -- "$expected" || { echo "$page: the page lacks \"$expected\""; status=1; }
    done
    printf '%s\n' "$text" | grep -q -e "$HOME/" -e nonexistent && { echo "$page: the page names a home folder of the build"; status=1; }
    echo "$page: $(printf '%s\n' "$text" | wc -l) lines"
done
exit $status
