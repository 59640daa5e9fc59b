#!/usr/bin/env bash
# Writes the manual page of the tool, gzipped, from its --help text.
#   make_manpage.sh <velto-tool> <out.1.gz> <version>
set -euo pipefail
tool=$1 out=$2 version=$3
help=$(QT_QPA_PLATFORM=offscreen "$tool" --help)
{
    echo ".TH VELTO-TOOL 1 \"\" \"velto-tool $version\" \"User Commands\""
    echo ".SH NAME"
    echo "velto-tool \\- control tool of an automated player for a browser space game"
    echo ".SH SYNOPSIS"
    echo ".B velto-tool"
    echo "[\\fIoptions\\fR]"
    echo ".SH DESCRIPTION"
    # The help text as it stands, kept in its lines; backslashes and leading dots
    # are escaped for the formatter.
    echo ".nf"
    sed -e 's/\\/\\e/g' -e 's/^\./\\\&./' <<<"$help"
    echo ".fi"
} | gzip -9n > "$out"
