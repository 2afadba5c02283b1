#!/usr/bin/env bash
# Makes what the page carries besides the game: the fonts (the Chinese face cut down with
# hb-subset to the characters of the game's texts) and ICU's data trimmed with icupkg to what
# the game uses. Usage: web/assets.sh ICU_DAT OUT_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
icu_in=$1
out=$2
mkdir -p "$out/fonts" "$out/icu" "$out/tmp"

noto=/usr/share/fonts/truetype/noto
cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
cp "$noto/NotoSans-Bold.ttf" "$noto/NotoSansThai-Bold.ttf" "$out/fonts/"
# Every character of the texts, ASCII, and what full dates in Chinese add (weekdays, 年月日).
python3 - "$out/tmp/han.txt" game/i18n/language_texts_*.h <<'PY'
import sys
chars = set(chr(c) for c in range(0x20, 0x7f)) | set("年月日星期一二三四五六七八九十〇")
for path in sys.argv[2:]:
    chars |= set(open(path, encoding="utf-8").read())
open(sys.argv[1], "w", encoding="utf-8").write("".join(sorted(c for c in chars if c >= " ")))
PY
# Face 2 of the collection is Simplified Chinese, the face the game draws Han with.
hb-subset --font-file="$cjk" --face-index=2 --text-file="$out/tmp/han.txt" --layout-features='*' \
    --output-file="$out/fonts/NotoSansCJKsc-Bold.otf"

# ICU: the character properties, normalization, break rules (with the Thai dictionary) and the
# locales of the game's languages with the data full dates need; no collation, names of
# languages, regions, currencies, units or zones, no converters or transliterators.
languages='bg|cs|da|de|el|en|es|fr|id|it|nl|pl|pt|ro|ru|th|tr|vi|zh|root'
icupkg -l "$icu_in" > "$out/tmp/items.txt"
grep -E "^((coll|curr|lang|region|unit|zone|rbnf|translit)/|.*\.(cnv|spp|cfu)$|unames\.icu$|uts46\.nrm$|brkitr/(cjdict|khmerdict|laodict|burmesedict)\.dict$)" \
    "$out/tmp/items.txt" > "$out/tmp/remove.txt" || true
# Locale files of other languages, at the top and in brkitr/.
grep -E "^(brkitr/)?[a-z]{2,3}(_[A-Za-z0-9]+)*\.res$" "$out/tmp/items.txt" |
    grep -vE "^(brkitr/)?($languages)(_[A-Za-z0-9]+)*\.res$" >> "$out/tmp/remove.txt" || true
rm -f "$out/icu/$(basename "$icu_in")"
# The break rules name the dictionaries left out; ICU then breaks those scripts without them.
icupkg --ignore-deps -r "$out/tmp/remove.txt" "$icu_in" "$out/icu/$(basename "$icu_in")" 2>&1 |
    { grep -v "depends on missing item" || true; }
rm -rf "$out/tmp"
