#!/usr/bin/env bash
# What the history store costs: a survey of every folder of the bench profile with and without
# recording (alternating pairs, medians), the store's size per survey, the time "history" takes
# over 1,000 recorded surveys, and the opening of the History window over them (where the Qt
# window is built).
#
#   bench/history.sh [FOLDER] [RUNS]    FOLDER defaults to /tmp/tarnwick-bench, RUNS to 7
#   TARNWICK_CLI=build/cli/tarnwick-cli bench/history.sh   with a program already built
#
# The profile is FOLDER/profile of bench/make_trees.py (made here if missing; the other trees are
# not needed). The 1,000 surveys are the recorded ones copied with earlier times, as a year and a
# half of daily surveys would be before thinning; the store is then thinned as recording does.
source "$(dirname "$0")/../scripts/lib.sh"

ROOT=${1:-/tmp/tarnwick-bench}
RUNS=${2:-7}
# TARNWICK_CLI: a program already built, used as it is.
CLI=${TARNWICK_CLI:-}
if [ -z "$CLI" ]; then
  ensure_packages "${BUILD_PACKAGES[@]}" python3
  cmake -S "$TOP" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD" --target tarnwick-cli >/dev/null
  CLI=$BUILD/cli/tarnwick-cli
  cmake --build "$BUILD" --target history_window_bench >/dev/null 2>&1 || true
fi
# The History window's bench beside the program's build, when it was built.
WINDOW_BENCH=$(dirname "$CLI")/../bench/history_window_bench
if [ ! -d "$ROOT/profile" ]; then
  python3 -c "import sys; sys.path.insert(0, '$TOP/bench'); import make_trees; make_trees.build('$ROOT', 'profile', make_trees.profile)"
fi

SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
STORE=$SCRATCH/history.sqlite3
export HOME=$ROOT/profile XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_CACHE_HOME= TARNWICK_HISTORY=$STORE

load() { cut -d' ' -f1 /proc/loadavg; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Milliseconds of wall time of the command.
timed() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
# The store's bytes with its log checkpointed into it.
store_bytes() {
  python3 - "$STORE" <<'PY'
import os, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
db.close()
print(os.path.getsize(sys.argv[1]))
PY
}

echo "== a survey of every folder, without and with recording (ms, medians of $RUNS pairs; load $(load))"
"$CLI" survey --all --no-history >/dev/null  # caches warm for both
without=() with=()
for ((i = 0; i < RUNS; i++)); do
  if ((i % 2)); then
    with+=("$(timed "$CLI" survey --all)")
    without+=("$(timed "$CLI" survey --all --no-history)")
  else
    without+=("$(timed "$CLI" survey --all --no-history)")
    with+=("$(timed "$CLI" survey --all)")
  fi
done
w=$(printf '%s\n' "${without[@]}" | median)
r=$(printf '%s\n' "${with[@]}" | median)
echo "without: $w ms   with: $r ms   ($(awk -v a="$w" -v b="$r" 'BEGIN { printf "%+.1f%%", (b - a) * 100 / a }'); load $(load))"

echo "== the store's size per survey of every folder"
rm -f "$STORE"*
"$CLI" survey --all >/dev/null
first=$(store_bytes)
for ((i = 0; i < 20; i++)); do "$CLI" survey --all >/dev/null; done
after=$(store_bytes)
python3 - "$STORE" "$first" "$after" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
folders, = db.execute("SELECT count(*) FROM folder WHERE survey_id = (SELECT max(id) FROM survey)").fetchone()
directories, = db.execute("SELECT count(*) FROM directory d JOIN folder f ON f.id = d.folder_id WHERE f.survey_id = (SELECT max(id) FROM survey)").fetchone()
first, after = int(sys.argv[2]), int(sys.argv[3])
print(f"one survey: {folders} folders, {directories} directories kept")
print(f"store after 1 survey: {first} bytes; after 21: {after} bytes; {(after - first) / 20:.0f} bytes per survey")
PY

echo "== 1,000 surveys recorded: history and history --grew (ms, medians of $RUNS)"
python3 - "$STORE" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
latest, = db.execute("SELECT max(id) FROM survey").fetchone()
count, = db.execute("SELECT count(*) FROM survey").fetchone()
day = 86400
for n in range(1000 - count):
    cur = db.execute("INSERT INTO survey (computer, user_name, version, measure, time_utc) "
                     "SELECT computer, user_name, version, measure, time_utc - ? FROM survey WHERE id = ?",
                     ((n + 1) * day, latest))
    survey = cur.lastrowid
    for folder, in db.execute("SELECT id FROM folder WHERE survey_id = ?", (latest,)).fetchall():
        cur = db.execute("INSERT INTO folder (survey_id, caption, location, bytes, files, directories, "
                         "online_only_bytes, unreadable, directories_kept) SELECT ?, caption, location, "
                         "bytes - ?, files, directories, online_only_bytes, unreadable, 0 FROM folder "
                         "WHERE id = ?", (survey, n, folder))
        # The thinning keeps the directories of the latest survey of each month.
        if (n + 1) % 30 == 0:
            db.execute("UPDATE folder SET directories_kept = 1 WHERE id = ?", (cur.lastrowid,))
            db.execute("INSERT INTO directory (folder_id, path, bytes) SELECT ?, path, bytes FROM "
                       "directory WHERE folder_id = ?", (cur.lastrowid, folder))
db.commit()
print("surveys:", db.execute("SELECT count(*) FROM survey").fetchone()[0])
PY
echo "store: $(store_bytes) bytes"
for args in "history" "history Profile" "history Profile --grew" "history --since 4w --json"; do
  times=()
  for ((i = 0; i < RUNS; i++)); do times+=("$(timed "$CLI" $args)"); done
  echo "$args: $(printf '%s\n' "${times[@]}" | median) ms (load $(load))"
done

if [ -x "$WINDOW_BENCH" ]; then
  echo "== 1,000 surveys recorded: the History window of Profile opened (medians of $RUNS; load $(load))"
  QT_QPA_PLATFORM=offscreen "$WINDOW_BENCH" Profile "$RUNS"
fi
