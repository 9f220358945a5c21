#!/bin/sh
# Brings the Traditional Chinese catalogue up to date with the sources:
# lupdate gathers every text the programs show (tr(), QCoreApplication::
# translate(), and text::tr() of the plain C++ layers), drops those gone, and
# tools/fill_translations.py fills the new ones through OpenCC. Translations
# already there, a person's corrections among them, are kept.
# Needs qt6-l10n-tools, opencc and python3; the build needs only the .ts.
set -eu
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
"$lupdate" -silent -no-obsolete -locations none -extensions cpp,h src -ts translations/velmedit_zh_TW.ts 2>&1 |
    grep -v -e "Qualifying with unknown namespace/class ::std" -e "lacks Q_OBJECT macro" || true
python3 tools/fill_translations.py translations/velmedit_zh_TW.ts

# The guide is one document, translated as a whole: its Traditional copy is
# made once (or again with --guide) and then kept, corrections and all. The
# program finds it by its file name, which the catalogue translates.
guide=src/resources/guide_zh_TW.html
if [ ! -f "$guide" ] || [ "${1:-}" = --guide ]; then
    opencc -c s2tw.json -i src/resources/guide.html -o "$guide.tmp"
    # Taiwan's systems name their Song face 新細明體 (PMingLiU).
    sed -e 's/<html lang="zh-CN">/<html lang="zh-TW">/' \
        -e 's/font-family: "宋體", "SimSun"/font-family: "新細明體", "PMingLiU", "SimSun"/' "$guide.tmp" > "$guide"
    rm -f "$guide.tmp"
    echo "$guide: made from src/resources/guide.html"
fi
