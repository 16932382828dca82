#!/usr/bin/env bash
# The command-line batch driven by GNU parallel, as README.md shows it: one process per file,
# outputs the same as one batch of all of them, and an interrupted run resumed with
# --skip-existing. No display is needed.
set -euo pipefail
program=$1 data=$2 work=$3
if ! command -v parallel >/dev/null; then
  echo "GNU parallel is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
run() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "$@"; }
export -f run
export program

rm -rf "$work"
mkdir -p "$work/in" "$work/one"
cp "$data/landscape.jpg" "$work/in/a.jpg"
cp "$data/portrait.jpg" "$work/in/my photo.jpg"
cp "$data/flat.png" "$work/in/c.png"

run --render 2 --out-dir "$work/one" "$work"/in/*
parallel --will-cite --jobs 3 run --render 2 --out-dir "$work/many" --skip-existing --jobs 1 {} ::: "$work"/in/*
for name in a.jpg "my photo.jpg" c.png; do
  cmp "$work/one/Limnerhaven - $name" "$work/many/Limnerhaven - $name"
done

# Resumed after an interruption: only the missing file is made again, the others are kept.
rm "$work/many/Limnerhaven - c.png"
touch -d '2001-01-01' "$work/many/Limnerhaven - a.jpg"
log=$(parallel --will-cite run --render 2 --out-dir "$work/many" --skip-existing {} ::: "$work"/in/* 2>&1)
cmp "$work/one/Limnerhaven - c.png" "$work/many/Limnerhaven - c.png"
[ "$(stat -c %Y "$work/many/Limnerhaven - a.jpg")" = "$(date -d '2001-01-01' +%s)" ]
grep -q "1 of 1 file rendered" <<<"$log"
[ "$(grep -c "skipped (already there)" <<<"$log")" = 2 ]

# A failing file makes its process, and so parallel, exit non-zero.
printf 'not a picture' >"$work/in/broken.jpg"
if parallel --will-cite run --render 2 --out-dir "$work/many" {} ::: "$work/in/broken.jpg" 2>/dev/null; then
  echo "a broken file must fail"
  exit 1
fi
echo "GNU parallel batch: ok"
