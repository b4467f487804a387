#!/usr/bin/env bash
# The difficulty curve: every level played by the novice bot (a first-time player, see the README)
# over SEEDS seeds, each from a fresh store that has just unlocked that level. Writes the win rate of
# each level to docs/difficulty.tsv, the plot to docs/difficulty.png and the table in the README
# between its difficulty marks.
# Usage: scripts/difficulty.sh [BUILD_DIR]   (default build/release; SEEDS=100 JOBS=4 LEVELS="1 2 ...")
# or make difficulty, which installs the plotter and builds first.
set -euo pipefail

cd "$(dirname "$0")/.."
build=${1:-build/release}
sim="$build/src/app/longshot-sim"
# Twenty seeds leave about ten points of chance on each level's rate, as much as the steps between
# levels the curve is judged by; a hundred bring it to about four.
seeds=${SEEDS:-100}
jobs=${JOBS:-4}
levels=${LEVELS:-$(seq 1 40)}
# A level not decided after this much play counts as lost: a first-time player gives up.
limit=${LIMIT:-900}

if [[ ! -x $sim ]]; then
    echo "difficulty: $sim is missing; build it first (cmake --build --preset release)" >&2
    exit 1
fi
command -v gnuplot >/dev/null || scripts/install-deps.sh gnuplot-nox # as make difficulty does

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

play() { # level seed
    local out
    if out=$(printf 'store Lock %s\nautoplay novice\nuntil Manage.Win == true or Manage.Lose == true within %s\nprint Manage.Win\nprint time\n' \
        "$1" "$limit" | "$sim" --seed "$2" - 2>/dev/null); then
        local won seconds
        won=$(sed -n 's/^Manage.Win = //p' <<<"$out")
        seconds=$(sed -n 's/^time = //p' <<<"$out")
        echo "$1 $2 $([[ $won == true ]] && echo 1 || echo 0) $seconds"
    else
        echo "$1 $2 0 $limit"
    fi
}
export -f play
export sim limit

for l in $levels; do
    for s in $(seq 1 "$seeds"); do echo "$l $s"; done
done | xargs -P "$jobs" -n 2 bash -c 'play "$0" "$1"' >"$work/runs"

tsv=docs/difficulty.tsv
{
    printf 'level\twins\tplayed\twin_rate\tmean_seconds\n'
    sort -n -k1,1 -k2,2 "$work/runs" | awk '
        { wins[$1] += $3; played[$1]++; secs[$1] += $4 }
        END { for (l in played) printf "%d\t%d\t%d\t%.0f\t%.0f\n", l, wins[l], played[l], 100 * wins[l] / played[l], secs[l] / played[l] }' |
        sort -n
} >"$tsv"

gnuplot <<EOF
set terminal pngcairo size 960,420 font "DejaVu Sans,11"
set output "docs/difficulty.png"
set title "Novice win rate per level, $seeds seeds each (orange: balloon levels, red: bosses; dashed: 90%)"
set xlabel "level"
set ylabel "won (%)"
set xrange [0.5:40.5]
set yrange [0:105]
set xtics 1,1,40 font ",8"
set ytics 0,10,100
set grid ytics
set key off
set style fill solid 0.8
set boxwidth 0.7
# Bosses (10, 20, 30, 40) and balloon levels (5, 15, 25, 35) stand out.
color(l) = (int(l) % 10 == 0) ? 0xc0392b : (int(l) % 10 == 5) ? 0xe6a23c : 0x3a7bd5
plot "$tsv" every ::1 using 1:4:(color(\$1)) with boxes lc rgb variable, \
     90 with lines dt 2 lc rgb "#555555"
EOF

# The README's table: one row a band of ten levels.
table=$(awk -F'\t' 'NR > 1 { rate[$1] = $4 } END {
    print "| levels | " "1st | 2nd | 3rd | 4th | 5th | 6th | 7th | 8th | 9th | 10th |"
    print "|---|---|---|---|---|---|---|---|---|---|---|"
    for (b = 0; b < 4; b++) {
        row = "| " (b * 10 + 1) "-" (b * 10 + 10) " |"
        for (i = 1; i <= 10; i++) { l = b * 10 + i; row = row " " ((l in rate) ? rate[l] "%" : "-") " |" }
        print row
    }
}' "$tsv")
awk -v table="$table" '
    /<!-- difficulty table -->/ { print; print table; skip = 1; next }
    /<!-- end of difficulty table -->/ { skip = 0 }
    !skip' README.md >"$work/README.md"
cp "$work/README.md" README.md
cat "$tsv"
