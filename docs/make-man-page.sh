#!/bin/sh
# Makes a program's man page from its --help and --version, compressed as
# Debian keeps man pages.
#   make-man-page.sh HELP2MAN PROGRAM DESCRIPTION OUTPUT.1.gz
set -eu
help2man=$1 program=$2 description=$3 output=$4

# The help names the user's own folders, which the page names from ~.
home=/nonexistent/home
page=$output.tmp
mkdir -p "$(dirname "$output")"
env -u XDG_CONFIG_HOME HOME="$home" "$help2man" --no-info --section=1 --name="$description" \
    --source=Brindlewick --output="$page" "$program"
sed -i "s|$home|~|g" "$page"
gzip -9nc "$page" > "$output"
rm -f "$page"
