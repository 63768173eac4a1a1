#!/usr/bin/env bash
# Runs the tests of the parallel walk, the survey's shared record of directories and programs
# writing one history store at once (the CTest label stress) again and again, until one fails: a
# race that shows once in a hundred runs fails here, where a single run proves little. In the
# Release build and under AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   bench/stress.sh [RUNS]      RUNS defaults to 300
#
# Uses build/ and build-sanitize/ as scripts/test makes them (configured and built here if
# missing). Exits non-zero at the first failing run, with its output.
source "$(dirname "$0")/../scripts/lib.sh"

RUNS=${1:-300}
ensure_packages "${BUILD_PACKAGES[@]}"
[ -f "$BUILD/build.ninja" ] || configure_and_build
cmake --build "$BUILD"
SAN="$BUILD-sanitize"
[ -f "$SAN/build.ninja" ] || cmake -S "$TOP" -B "$SAN" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTARNWICK_SANITIZE=ON -DTARNWICK_BUILD_UI=OFF -DTARNWICK_WERROR=ON -DTARNWICK_IO_URING=ON
cmake --build "$SAN"

for dir in "$BUILD" "$SAN"; do
  echo "== $RUNS runs in $dir"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$dir" --output-on-failure -j2 --timeout 900 \
    --repeat "until-fail:$RUNS" -L stress
done
