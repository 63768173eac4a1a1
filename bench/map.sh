#!/bin/sh
# The map of the bench's million tree (bench/make_trees.py): the walk with and without the map's
# record, the layout and the picture at 1920x1080, and the map's memory.
#
#   bench/map.sh FOLDER [WIDTHxHEIGHT] [ROUNDS]   (FOLDER: where make_trees.py builds its trees)
set -eu
TOP=$(cd "$(dirname "$0")/.." && pwd)
ROOT=${1:?usage: bench/map.sh FOLDER [WIDTHxHEIGHT] [ROUNDS]}
BUILD=${TARNWICK_BUILD_DIR:-$TOP/build}
# Only the million tree, built once.
(cd "$TOP/bench" && python3 -c 'import sys, make_trees as m; m.build(sys.argv[1], "million", m.million)' "$ROOT")
cmake --build "$BUILD" --target map_bench >/dev/null
exec "$BUILD/bench/map_bench" "$ROOT/million" "${2:-1920x1080}" "${3:-5}"
