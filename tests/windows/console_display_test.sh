#!/bin/sh
# What a console shows of the console program's lines, whatever its code page: the program runs
# under Wine in a pseudo-terminal (script), so that its standard output is a console and its lines
# go through the console's own character output rather than as bytes.
# (Wine's console shows a character beyond the first 65,536 as two unknown ones, so the names
# keep to those.) Arguments: the emulator (wine) and the console program.
set -eu
wine=$1
program=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/表 a&b"
printf 'x' >"$scratch/表 a&b/数据 (1).txt"
folder="Z:$(printf '%s' "$scratch/表 a&b" | tr / '\\')"

# The console draws with escape sequences and ends lines with CR LF: only the text is compared.
shown=$(script -qec "'$wine' '$program' batch --mode 0 --folder '$folder' --type txt --third 新 --dry-run" /dev/null |
    sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' | tr -d '\r')
expected="renamed 数据 (1).txt -> 新1.txt
1 change planned, nothing changed"
if [ "$shown" != "$expected" ]; then
    printf 'the console showed:\n%s\nexpected:\n%s\n' "$shown" "$expected"
    exit 1
fi
