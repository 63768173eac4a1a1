#!/usr/bin/env bash
# The fleet's collector at scale: COMPUTERS computers with SURVEYS surveys each, as generated
# survey lines (bench/make_fleet_lines.py), loaded with `fleet import` into each engine of the
# store, then the time of `fleet` and of `fleet --since 7d` over them.
#
#   bench/fleet.sh [FOLDER] [COMPUTERS] [SURVEYS]   defaults: /tmp/tarnwick-fleet, 10000, 30
#
# SQLite: a new store file in FOLDER. PostgreSQL: a throw-away cluster in FOLDER (initdb and
# pg_ctl of Debian's postgresql package, on a Unix socket only, as "nobody" when run as root), or
# the server of PGURI=postgresql://... when given (its database must hold no Tarnwick store yet).
# Prints per engine the wall and CPU time of each step (the server's too) and the import's lines
# per second; on a machine shared with other work the wall times say more about the others.
source "$(dirname "$0")/../scripts/lib.sh"

ROOT=${1:-/tmp/tarnwick-fleet}
COMPUTERS=${2:-10000}
SURVEYS=${3:-30}
ensure_packages "${BUILD_PACKAGES[@]}" time python3 bc
cmake -S "$TOP" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target tarnwick-cli >/dev/null
CLI=$BUILD/cli/tarnwick-cli

mkdir -p "$ROOT"
LINES="$ROOT/lines-$COMPUTERS-$SURVEYS"
# One moment for the lines and the tables, so that "7d" means the same days in every run.
NOW=$(date +%s)
if [ ! -d "$LINES" ]; then
  "$CLI" list --captions >"$ROOT/captions"
  python3 "$TOP/bench/make_fleet_lines.py" "$LINES" "$COMPUTERS" "$SURVEYS" "$ROOT/captions" "$NOW"
fi
TOTAL=$(cat "$LINES"/*.log | wc -l)

# Runs the command with its output dropped; prints wall and CPU seconds.
timed() {
  /usr/bin/time -f "%e %U %S" -o "$ROOT/time" "$@" >/dev/null 2>"$ROOT/stderr" || {
    cat "$ROOT/stderr" >&2
    return 1
  }
  read -r wall user system <"$ROOT/time"
  echo "$wall $(echo "$user + $system" | bc)"
}

# The CPU seconds the throw-away server's processes have used, those ended included; 0 without it.
server_cpu() {
  local pid total=0
  [ -n "${CLUSTER:-}" ] && [ -f "$CLUSTER/data/postmaster.pid" ] || { echo 0; return; }
  local postmaster
  postmaster=$(head -1 "$CLUSTER/data/postmaster.pid")
  for pid in "$postmaster" $(pgrep -P "$postmaster"); do
    total=$(awk -v t="$total" '{print t + ($14 + $15 + $16 + $17) / 100}' "/proc/$pid/stat" 2>/dev/null ||
      echo "$total")
  done
  echo "$total"
}

# A step: its wall time, the command's CPU time and the server's (its backend ends with the
# command, so the server is read a moment later).
step() {
  local label=$1
  shift
  local before after wall cpu
  before=$(server_cpu)
  read -r wall cpu < <(timed "$@")
  sleep 1
  after=$(server_cpu)
  printf '%-11s %-30s %6.2f s wall, %6.2f s CPU, server %6.2f s CPU\n' "$ENGINE" "$label" "$wall" \
    "$cpu" "$(echo "$after - $before" | bc -l)"
  LAST_WALL=$wall
  LAST_CPU=$(echo "$cpu + $after - $before" | bc -l)
}

measure() {
  ENGINE=$1
  step "import $TOTAL lines" "$CLI" fleet import "$LINES"
  printf '%-11s %-30s %6.0f lines/s, %6.0f per CPU second (command and server)\n' "$ENGINE" "" \
    "$(echo "$TOTAL / $LAST_WALL" | bc -l)" "$(echo "$TOTAL / $LAST_CPU" | bc -l)"
  step "import again (all known)" "$CLI" fleet import "$LINES"
  step "fleet (30 days)" "$CLI" fleet
  step "fleet --since 7d" "$CLI" fleet --since 7d
}

export TARNWICK_HISTORY="$ROOT/fleet.sqlite3"
rm -f "$TARNWICK_HISTORY" "$TARNWICK_HISTORY-wal" "$TARNWICK_HISTORY-shm"
measure sqlite
echo "sqlite      store: $(du -h "$TARNWICK_HISTORY" | cut -f1)"

if [ -n "${PGURI:-}" ]; then
  export TARNWICK_HISTORY=$PGURI
  measure postgresql
  exit 0
fi
BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$BIN" ]; then
  echo "postgresql  skipped: the server's programs are not installed (Debian's postgresql)"
  exit 0
fi
CLUSTER=$(mktemp -d "$ROOT/cluster-XXXXXX")
chmod 755 "$ROOT"
AS=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$CLUSTER"
  AS=(runuser -u nobody --)
fi
stop_cluster() {
  "${AS[@]}" "$BIN/pg_ctl" -D "$CLUSTER/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$CLUSTER"
}
trap stop_cluster EXIT
"${AS[@]}" "$BIN/initdb" -D "$CLUSTER/data" -U tarnwick --auth=trust -E UTF8 --locale=C \
  --no-sync >"$CLUSTER/initdb.log"
"${AS[@]}" "$BIN/pg_ctl" -D "$CLUSTER/data" -l "$CLUSTER/server.log" -w \
  -o "-c listen_addresses= -c unix_socket_directories=$CLUSTER" start >/dev/null
export TARNWICK_HISTORY="postgresql:///postgres?host=$CLUSTER&user=tarnwick"
measure postgresql
echo "postgresql  store: $("${AS[@]}" du -sh "$CLUSTER/data" | cut -f1)"
