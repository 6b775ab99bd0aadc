#!/usr/bin/env bash
# Builds Qt for Windows (x86_64, mingw-w64), and the ICU and libqrencode the
# program needs, from Debian's own source packages, once per machine, into a
# cache outside the tree.
#
# The cache folder is keyed by the Qt and ICU versions of the host packages and by
# the hash of this script and its toolchain file, so a change to either builds it
# again. It is built in a temporary folder and renamed only when complete; an
# interrupted or failed build removes that folder and keeps its work folder, so
# the next run resumes (sources, ICU and qtbase pick up what is built).
#
# Only the qtbase modules the Windows program, its tests and plug-ins link are
# built (Core, Gui, Widgets, Network, Test, and OpenGL, which the Windows
# platform plug-in needs). ICU is
# not used by Qt here, so it builds beside qtbase.
#
# Prints one line per phase on stderr, with the time since the start, and the
# ready prefix as the last line on stdout. On failure it names the phase's log
# and prints its end.
# With --ready it only prints the folder of a finished build, or fails.
#   TAVLEN_CACHE_DIR  where caches live (default ${XDG_CACHE_HOME:-~/.cache}/tavlen)
#   QT_JOBS           parallel jobs (default: JOBS, else the core count; at most
#                     one per GiB of available memory)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
toolchain=$root/cmake/toolchain-mingw64-qt.cmake

started=$SECONDS
elapsed() { local s=$(( SECONDS - started )); printf '%d:%02d' $(( s / 60 )) $(( s % 60 )); }
say() { echo "[qt-windows] $(elapsed) $*" >&2; }
fail() { echo "[qt-windows] $(elapsed) ERROR: $*" >&2; exit 1; }
# fail_log "what" log: the end of the log, then the error naming it.
fail_log() {
  [[ -f $2 ]] && tail -n 25 "$2" | sed 's/^/[qt-windows]   | /' >&2
  fail "$1; see $2"
}

cores=$(nproc)
jobs=${QT_JOBS:-${JOBS:-$cores}}
# A qtbase compile takes up to about 0.6 GiB: one job per GiB available leaves
# room for the other builds of `make test`.
mem_gib=$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo)
(( mem_gib >= 2 )) || mem_gib=2
(( jobs > mem_gib )) && jobs=$mem_gib
(( jobs >= 1 )) || jobs=1

qt_deb=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) || fail "qt6-base-dev is not installed (run scripts/setup.sh)"
icu_deb=$(dpkg-query -W -f='${Version}' libicu-dev 2>/dev/null) || fail "libicu-dev is not installed (run scripts/setup.sh)"
qrencode_deb=$(dpkg-query -W -f='${Version}' libqrencode-dev 2>/dev/null) || fail "libqrencode-dev is not installed (run scripts/setup.sh)"
qt_version=${qt_deb%%+*}; qt_version=${qt_version%%-*}
icu_version=${icu_deb%%-*}
hash=$(cat "$0" "$toolchain" | sha256sum | cut -c1-12)
cache=${TAVLEN_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tavlen}
prefix=$cache/qt-win64-$qt_version-icu$icu_version-$hash

if [[ -f "$prefix/tavlen-qt.complete" ]]; then
  echo "$prefix"
  exit 0
fi
[[ ${1:-} != --ready ]] || exit 1

command -v x86_64-w64-mingw32-g++-posix >/dev/null || fail "x86_64-w64-mingw32-g++-posix not found (g++-mingw-w64-x86-64)"
[[ -x /usr/lib/qt6/libexec/moc ]] || fail "host Qt tools not found in /usr/lib/qt6/libexec (qt6-base-dev-tools)"

mkdir -p "$cache"
# One build at a time per cache: a second caller waits for the first.
exec 9>"$cache/.qt-win64.lock"
if ! flock -n 9; then
  say "another build of Qt for Windows is running; waiting for it"
  flock 9
fi
if [[ -f "$prefix/tavlen-qt.complete" ]]; then
  echo "$prefix"
  exit 0
fi

work=$cache/work-qt-win64-$qt_version-icu$icu_version
stage=$prefix.tmp
icu_pid=
done_ok=
# Interrupted (Ctrl-C, killed) or failed: no half cache stays behind; the work
# folder does, for the next run to resume from.
cleanup() {
  local rc=$?
  trap - EXIT INT TERM HUP
  if [[ -n $icu_pid ]] && kill -0 "$icu_pid" 2>/dev/null; then
    kill -TERM -- "-$icu_pid" 2>/dev/null || kill -TERM "$icu_pid" 2>/dev/null || true
    wait "$icu_pid" 2>/dev/null || true
  fi
  if [[ -z $done_ok ]]; then
    rm -rf "$stage"
    echo "[qt-windows] $(elapsed) stopped; nothing was cached (the next run resumes from $work)" >&2
  fi
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

rm -rf "$stage"
mkdir -p "$work" "$stage"
say "building Qt $qt_version and ICU $icu_version for Windows into $prefix ($jobs jobs)"

launcher=()
command -v ccache >/dev/null && launcher=(ccache)

# Sources: apt-get source needs a deb-src line for the suites the host installs from.
fetch_log=$work/fetch.log
fetch_source() {  # package version
  local pkg=$1 ver=$2
  if compgen -G "$work/src/$pkg-*/" >/dev/null && [[ -f "$work/src/.$pkg-$ver.ok" ]]; then return; fi
  mkdir -p "$work/src"
  if ! apt-get source --only-source --print-uris "$pkg=$ver" 2>/dev/null | grep -q "^'"; then
    add_deb_src
  fi
  say "fetching the source of $pkg $ver"
  rm -rf "$work/src/$pkg"-*/
  if ! (cd "$work/src" && apt-get source -qq --only-source "$pkg=$ver") >>"$fetch_log" 2>&1; then
    # Some mirrors do not serve every Debian part of a source package: take the
    # upstream tarball alone, checked against the hash of the signed index.
    say "$pkg: the Debian parts are not served; using the upstream tarball"
    local line uri file hash
    local empty
    empty=$(mktemp -d)  # where nothing is downloaded yet, so every file is listed
    line=$(cd "$empty" && apt-get source --only-source --print-uris "$pkg=$ver" 2>/dev/null | grep "^'.*\.orig\.tar\." | head -1)
    rmdir "$empty"
    [[ -n $line ]] || fail_log "apt-get source $pkg=$ver failed and names no upstream tarball" "$fetch_log"
    read -r uri file _ hash <<<"$line"
    uri=${uri//\'/}
    rm -f "$work/src/$file"
    /usr/lib/apt/apt-helper download-file "$uri" "$work/src/$file" "$hash" >>"$fetch_log" 2>&1 \
      || fail_log "fetching $file failed" "$fetch_log"
    mkdir -p "$work/src/$pkg-${ver%%-*}"
    tar -xf "$work/src/$file" -C "$work/src/$pkg-${ver%%-*}" --strip-components=1 || fail "unpacking $file failed"
  fi
  touch "$work/src/.$pkg-$ver.ok"
}
add_deb_src() {
  local list=/etc/apt/sources.list.d/tavlen-deb-src.sources
  [[ -f $list ]] && return
  [[ $(id -u) -eq 0 ]] || fail "no deb-src entry for apt-get source; add one (as root: the Types: deb-src twin of /etc/apt/sources.list.d/debian.sources)"
  say "adding the deb-src twin of the Debian sources ($list)"
  local src=/etc/apt/sources.list.d/debian.sources
  if [[ -f $src ]]; then
    sed -n 's/^Types:.*/Types: deb-src/;p' "$src" > "$list"
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "${list%.sources}.list"
  fi
  apt-get update -qq >>"$fetch_log" 2>&1 || fail_log "apt-get update failed after adding deb-src" "$fetch_log"
}

fetch_source icu "$icu_deb"
fetch_source qt6-base "$qt_deb"
fetch_source qrencode "$qrencode_deb"
icu_src=$(echo "$work"/src/icu-*/source)
qt_src=$(echo "$work"/src/qt6-base-*/)
qrencode_src=$(echo "$work"/src/qrencode-*/)

# ICU: a host build provides the data tools; the Windows build uses them. Each
# step leaves a mark when configured and when built, so a resumed run skips or
# continues it. It takes half of the jobs and runs beside qtbase, which does
# not use it.
icu_jobs=$(( jobs / 2 )); (( icu_jobs >= 2 )) || icu_jobs=2
build_icu_part() {  # name what configure-arguments...
  local name=$1 what=$2; shift 2
  local dir=$work/$name log=$work/$name.log
  # Configured with other arguments (another install folder): start again.
  if [[ ! -f $dir/.configured || "$(cat "$dir/.configured")" != "$*" ]]; then
    rm -rf "$dir"; mkdir -p "$dir"
  fi
  [[ -f $dir/.built ]] && return
  say "ICU: $what ($icu_jobs jobs)"
  if [[ ! -f $dir/.configured ]]; then
    (cd "$dir" && "$@" >"$log" 2>&1) || fail_log "ICU $what: configure failed" "$log"
    echo "$*" > "$dir/.configured"
  fi
  (cd "$dir" && make -j"$icu_jobs" >>"$log" 2>&1) || fail_log "ICU $what: build failed" "$log"
  touch "$dir/.built"
}
build_icu() {
  trap - EXIT INT TERM HUP
  build_icu_part icu-host "host tools" \
    env CC="${launcher[*]} gcc" CXX="${launcher[*]} g++" "$icu_src/configure" \
      --disable-tests --disable-samples --disable-extras
  build_icu_part icu-win "Windows libraries" \
    env CC="${launcher[*]} x86_64-w64-mingw32-gcc-posix" CXX="${launcher[*]} x86_64-w64-mingw32-g++-posix" \
      "$icu_src/configure" --host=x86_64-w64-mingw32 --with-cross-build="$work/icu-host" --prefix="$stage" \
        --disable-tests --disable-samples --disable-extras --disable-tools --disable-icuio
  (cd "$work/icu-win" && make install >>"$work/icu-win.log" 2>&1) || fail_log "ICU install failed" "$work/icu-win.log"
  say "ICU: ready"
}
# Its own process group, so that an interruption ends all of it.
set -m
build_icu &
icu_pid=$!
set +m

say "libqrencode"
rm -rf "$work/qrencode"
cmake -G Ninja -S "$qrencode_src" -B "$work/qrencode" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" \
  -DBUILD_SHARED_LIBS=OFF -DWITH_TOOLS=OFF -DWITH_TESTS=OFF -DWITHOUT_PNG=ON \
  >"$work/qrencode.log" 2>&1 &&
  cmake --build "$work/qrencode" -j "$jobs" >>"$work/qrencode.log" 2>&1 &&
  cmake --install "$work/qrencode" >>"$work/qrencode.log" 2>&1 || fail_log "libqrencode build failed" "$work/qrencode.log"

# qtbase without the modules the program does not link: no SQL, D-Bus, XML,
# Concurrent or printing; no Vulkan, no ICU in Qt (the program uses ICU itself).
# OpenGL and Direct2D stay: Qt 6.4.2's Windows platform plug-in does not build
# without OpenGL, and its DirectWrite font engine is built with Direct2D only.
qt_options=(
  -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$stage"
  ${launcher:+-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache}
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF
  -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_opengl=ON -DFEATURE_vulkan=OFF
)
# The same options as the build in the work folder: it resumes as it is.
if [[ -f "$work/qtbase/build.ninja" && -f "$work/qtbase/.tavlen-options" ]] &&
   [[ "$(cat "$work/qtbase/.tavlen-options")" == "$(printf '%s\n' "${qt_options[@]}")" ]]; then
  say "Qt: qtbase is configured already; resuming its build"
else
  say "Qt: configuring qtbase"
  mkdir -p "$work/qtbase"
  rm -f "$work/qtbase/CMakeCache.txt" "$work/qtbase/.tavlen-options"  # options of an earlier run do not carry over
  cmake -G Ninja -S "$qt_src" -B "$work/qtbase" "${qt_options[@]}" >"$work/qtbase-configure.log" 2>&1 \
    || fail_log "qtbase configure failed" "$work/qtbase-configure.log"
  printf '%s\n' "${qt_options[@]}" > "$work/qtbase/.tavlen-options"
fi
say "Qt: building qtbase ($jobs jobs)"
cmake --build "$work/qtbase" -j "$jobs" >"$work/qtbase-build.log" 2>&1 || fail_log "qtbase build failed" "$work/qtbase-build.log"
say "Qt: installing qtbase"
cmake --install "$work/qtbase" >"$work/qtbase-install.log" 2>&1 || fail_log "qtbase install failed" "$work/qtbase-install.log"

if [[ -n $icu_pid ]] && kill -0 "$icu_pid" 2>/dev/null; then say "waiting for ICU"; fi
icu_status=0
wait "$icu_pid" || icu_status=$?
icu_pid=
(( icu_status == 0 )) || fail "ICU failed (see above)"

# Header-only libraries the application uses, from the host packages.
mkdir -p "$stage/include"
cp -r /usr/include/nlohmann "$stage/include/"

echo "qt $qt_deb icu $icu_deb script $hash" > "$stage/tavlen-qt.complete"
rm -rf "$prefix"
mv "$stage" "$prefix"
done_ok=1
# Builds that were cut off leave their temporary folders (under this lock no
# other build runs). Finished caches of other versions of this script stay:
# another work tree may still use one.
for old in "$cache"/qt-win64-*.tmp; do
  [[ ! -d "$old" ]] || rm -rf "$old"
done
[[ -n ${TAVLEN_QT_KEEP_WORK:-} ]] || rm -rf "$work"
say "done"
echo "$prefix"
