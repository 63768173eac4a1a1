# Shared by scripts/run and scripts/test: install what is missing, configure and build.
set -euo pipefail

TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${TARNWICK_BUILD_DIR:-$TOP/build}

# Debian packages the build and the tests need (libsqlite3-dev: the history store; fuse3 and
# python3-fusepy: the file system of a test whose disk stops answering; libpq-dev: the history
# store's PostgreSQL engine, and postgresql: the throw-away server its tests start; zlib1g-dev: the
# map's PNG pictures of tarnwick-cli).
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config desktop-file-utils appstream qt6-base-dev qt6-svg-dev libqt6svg6 libgtest-dev libgmock-dev googletest liburing-dev libsqlite3-dev dpkg-dev fuse3 python3-fusepy libpq-dev postgresql zlib1g-dev)
# Debian packages the program needs at run time: xdg-open, through which a double-click opens a
# folder in the file manager, and file, with which xdg-open tells a folder where it does not know
# the desktop.
RUN_PACKAGES=(xdg-utils file)
# The tests of the parallel walk, of the survey's shared record of directories and of programs
# writing one history store at once: races show in them only now and then, so scripts/test and
# bench/stress.sh run them repeatedly.
STRESS_TESTS='SurveyOnDisk|FolderSizes\.|GetFolderSize\.|LargestItemsOnDisk\.|MeasureOnDisk\.ASurvey|WalkOnDisk\.(ADirectoryMoved|SplitsALarge|CountsEveryEntry)|StoreTest\.(TwoWriters|AKill)'

# Debian packages of the Windows cross build and of its tests under Wine (locales: the Japanese
# locale those tests make for a double-byte code page; xvfb, xauth and Wine's own fonts, Tahoma
# among them: the display the window tests draw on; a Japanese font, so that the windows show the
# Japanese names of their tests).
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 locales xvfb xauth fonts-wine fonts-ipafont-gothic)

ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# One of Debian's build flags, all hardening on (dpkg-buildflags); from the top folder, which its
# -ffile-prefix-map takes as the root of the paths in the debugging information.
debian_flags() {
  (cd "$TOP" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1")
}

# The scripts build as a distribution does, Release with Debian's flags, and with warnings as
# errors.
configure_and_build() {
  cmake -S "$TOP" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNWICK_WERROR=ON \
    -DCMAKE_CXX_FLAGS="$(debian_flags CPPFLAGS) $(debian_flags CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(debian_flags LDFLAGS)" "$@"
  cmake --build "$BUILD"
}

# Says on standard error when this system has no program set to open folders, so that a
# double-click in the window has nothing to open them with.
check_folder_opener() {
  if ! command -v xdg-open >/dev/null; then
    echo "Note: xdg-open is missing, so a double-click cannot open a folder." >&2
  elif [ -z "$(xdg-mime query default inode/directory 2>/dev/null)" ]; then
    echo "Note: no program is set to open folders (xdg-mime query default inode/directory)," >&2
    echo "so a double-click on a folder will say so; install a file manager or choose one with" >&2
    echo "xdg-mime default NAME.desktop inode/directory." >&2
  fi
}

# Starts an Xvfb display on a free number for the window tests and exports DISPLAY; the server
# ends with the script (stop_display).
start_display() {
  local number
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
  DISPLAY_PID=$!
  local tries=0
  while [ ! -s "$number" ] && [ $tries -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  export DISPLAY=":$(cat "$number")"
  rm -f "$number"
  [ "$DISPLAY" != ":" ] || { echo "Xvfb did not start" >&2; return 1; }
}

stop_display() {
  [ -z "${DISPLAY_PID:-}" ] || kill "$DISPLAY_PID" 2>/dev/null || true
}
