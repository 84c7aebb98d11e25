#!/usr/bin/env bash
# Opens a new-word book exported as KVTML in KWordQuiz and looks at what it shows: the first
# words of the demo edition, with their meanings. Not part of the test suite, which checks the
# file's structure itself: KWordQuiz is a KDE program that CI does not install
# (`apt-get install kwordquiz`). Run from the top of a built tree (bash scripts/build.sh); it drives
# KWordQuiz with the UI driver named by $UIDRIVE.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v kwordquiz >/dev/null; then
    echo "kwordquiz is not installed: apt-get install kwordquiz" >&2
    exit 2
fi
[ -d build/Data ] || build/veltaro-kit build-demo build
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a build/Data "$work/Data"
# The first three words of the first volume become new words on the copy.
python3 - "$work/Data/RJ/xml/hanzi1.xml" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path, encoding='utf-8').read()
count = 0
def mark(match):
    global count
    count += 1
    return match.group(0).replace('/>', ' Fav="1" />') if count <= 3 else match.group(0)
text = re.sub(r'<lesson101 [^>]*/>', mark, text)
open(path, 'w', encoding='utf-8').write(text)
PY
build/veltaro-kit export-words "$work" 1 "$work/words.kvtml"
# KWordQuiz's table publishes its cells: the words and meanings must be among them.
"${UIDRIVE:-/work/shared/tools/uidrive}" --size 1024x768 wait:8 tree shot:"${KVTML_SHOT:-$work/kwordquiz.png}" \
    expect:hello expect:你好 -- kwordquiz "$work/words.kvtml"
echo "KWordQuiz opened the exported file and shows its words"
