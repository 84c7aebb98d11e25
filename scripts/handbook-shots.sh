#!/usr/bin/env bash
# Makes the handbook's pictures (app/help/shots/*.png, also the AppStream screenshots) from a
# built tree: build/veltaro on the demo edition in build/Data. The program runs on a copy of the
# tree, so the study records in build/Data stay as they are.
#
#   scripts/handbook-shots.sh [--build DIR] [--out DIR] [--size WxH] [NAME...]
#
# With NAMEs (main-window, paper, ...) only those pictures are made again.
# It drives the program with two tools, taken from the environment:
#   VELTARO_SHOT_TOOL     starts a program on a private X server and saves the screen
#                         (default /work/shared/tools/shot)
#   VELTARO_UIDRIVE_TOOL  clicks controls by their accessible names, then saves the screen
#                         (default /work/shared/tools/uidrive)
# Without them (or without Xvfb) it says so and makes nothing. A picture that cannot be made is
# named at the end, and the script then fails. pngquant and optipng, where installed, make the
# pictures smaller.
set -u
cd "$(dirname "$0")/.." || exit 2

build=build
out=app/help/shots
size=1366x768
wanted=()
while [ $# -gt 0 ]; do
    case $1 in
    --build) build=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    -h | --help) sed -n '2,16p' "$0"; exit 0 ;;
    -*) echo "handbook-shots: unknown option $1 (--help lists them)" >&2; exit 2 ;;
    *) wanted+=("$1"); shift ;;
    esac
done

shot_tool=${VELTARO_SHOT_TOOL:-/work/shared/tools/shot}
uidrive_tool=${VELTARO_UIDRIVE_TOOL:-/work/shared/tools/uidrive}
for tool in "$shot_tool" "$uidrive_tool"; do
    if [ ! -x "$tool" ]; then
        echo "handbook-shots: $tool is missing (set VELTARO_SHOT_TOOL and VELTARO_UIDRIVE_TOOL):" \
            "no pictures made" >&2
        exit 0
    fi
done
if ! command -v Xvfb >/dev/null; then
    echo "handbook-shots: Xvfb is missing (apt-get install xvfb): no pictures made" >&2
    exit 0
fi
if [ ! -x "$build/veltaro" ] || [ ! -d "$build/Data" ]; then
    echo "handbook-shots: $build/veltaro and $build/Data are needed: build first" \
        "(bash scripts/build.sh)" >&2
    exit 1
fi

# A portable copy: the program, its content and the print font, with records of its own.
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp "$build/veltaro" "$copy/"
cp -a "$build/Data" "$copy/Data"
[ -d "$build/fonts" ] && cp -a "$build/fonts" "$copy/fonts"
program=$copy/veltaro
mkdir -p "$out"
out=$(cd "$out" && pwd)

failed=()
made=()
# asked NAME: whether NAME.png is to be made in this run.
asked() {
    [ ${#wanted[@]} -eq 0 ] && return 0
    local name
    for name in "${wanted[@]}"; do [ "$name" = "$1" ] && return 0; done
    return 1
}
# drive NAME STEP...: runs the steps on a fresh start of the program and saves NAME.png.
drive() {
    local name=$1
    shift
    asked "$name" || return 0
    echo "== $name"
    if "$uidrive_tool" --size "$size" --wait 3 "$@" "shot:$out/$name.png" -- "$program"; then
        made+=("$out/$name.png")
    else
        failed+=("$name")
    fi
}

# The demo edition's papers: the first volume's one is used.
volume=七年级上册
paper=预备单元测试

if asked main-window; then
    echo "== main-window"
    if "$shot_tool" "$out/main-window.png" --size "$size" --wait 4 -- "$program"; then
        made+=("$out/main-window.png")
    else
        failed+=(main-window)
    fi
fi
drive settings-menu click:设置 wait:1
# A lesson page, with the pointer over a sentence: its frame and translation show. The point is
# a sentence of the first page at the default size only.
hover=()
[ "$size" = 1366x768 ] && hover=(at:280,294 wait:2)
drive lesson-viewer click:图文点读 wait:3 click:S1 wait:2 "${hover[@]}"
drive key-points click:学习要点 wait:2
drive word-study click:单词学习 wait:3
drive practice-tiles click:单词练习 wait:1
drive word-memory click:单词练习 wait:1 click:单词记忆 wait:3
drive listening click:单词练习 wait:1 click:听音练习 wait:3
drive letters click:单词练习 wait:1 click:补全单词 wait:2
drive spelling click:单词练习 wait:1 click:单词拼写 wait:2
drive dictation click:单词听写 wait:2
drive easy-memo-range click:轻松背单词 wait:2
drive easy-memo click:轻松背单词 wait:1 click:开始背单词 wait:3
drive word-table click:专项内容 menu:单词表 wait:3
drive keyboard-game click:专项内容 menu:键盘练习 wait:3

# Two words into the new-word book (in the copy), so that the book and its practice show some.
if asked new-word-book || asked new-word-practice; then
    echo "== (two new words)"
    "$uidrive_tool" --size "$size" --wait 3 click:单词学习 wait:3 click:加入生词本 wait:1 key:Return \
        click:下一个 wait:1 click:加入生词本 wait:1 key:Return wait:1 -- "$program" ||
        failed+=("new words")
fi
drive new-word-book click:生词本 menu:我的生词本 wait:2
drive new-word-practice click:生词本 menu:我的生词本 wait:2 click:进入生词练习 wait:2
drive study-progress click:专项内容 menu:学习进度 wait:2

# The paper menu fills a moment after the start.
drive paper wait:2 click:同步测试 menu:$volume menu:$paper wait:4
# One answer given (the first question's right one), so the marks show both kinds; the two
# questions after 交卷 (unanswered questions, the marking rules) are answered.
drive paper-submitted wait:2 click:同步测试 menu:$volume menu:$paper wait:4 \
    "click:(B):Good afternoon!" wait:1 click:交卷 wait:2 "click:是(Y)" wait:2 click:确定 wait:1
drive print-preview wait:2 click:同步测试 menu:$volume menu:$paper wait:4 \
    click:打印 menu:采用默认字号 wait:5

# The pictures go into the program and the package, so they are made smaller: fewer colours (a
# screen shows few) and no metadata. Without the tools they stay as made.
if [ ${#made[@]} -gt 0 ]; then
    if command -v pngquant >/dev/null; then
        pngquant --quality 70-95 --speed 1 --strip --force --ext .png "${made[@]}" ||
            echo "handbook-shots: pngquant left some pictures as they were" >&2
    else
        echo "handbook-shots: pngquant is missing (apt-get install pngquant): pictures not made smaller" >&2
    fi
    if command -v optipng >/dev/null; then
        optipng -quiet -o2 -strip all "${made[@]}"
    fi
fi

if [ ${#failed[@]} -gt 0 ]; then
    echo "handbook-shots: not made: ${failed[*]}" >&2
    exit 1
fi
echo "handbook-shots: pictures in $out"
