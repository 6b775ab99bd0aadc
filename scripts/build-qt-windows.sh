#!/usr/bin/env bash
# Builds Qt for Windows (x86_64, mingw-w64), and the ICU and libqrencode the
# program needs, from Debian's own source packages, once per machine, into a
# cache outside the tree.
#
# The cache folder is keyed by the Qt and ICU versions of the host packages and by
# the hash of this script and its toolchain file, so a change to either builds it
# again. It is built in a temporary folder and renamed only when complete, so an
# interrupted build never leaves a cache that looks finished.
#
# Prints progress on stderr and the ready prefix as the last line on stdout.
#   TAVLEN_CACHE_DIR  where caches live (default ${XDG_CACHE_HOME:-~/.cache}/tavlen)
#   QT_JOBS           parallel jobs (default: JOBS, at most 12)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
toolchain=$root/cmake/toolchain-mingw64-qt.cmake

say() { echo "[qt-windows] $*" >&2; }
fail() { echo "[qt-windows] ERROR: $*" >&2; exit 1; }

jobs=${QT_JOBS:-${JOBS:-12}}
(( jobs > 12 )) && jobs=12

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

started=$SECONDS
work=$cache/work-qt-win64-$qt_version-icu$icu_version
stage=$prefix.tmp
rm -rf "$stage"
mkdir -p "$work" "$stage"
say "building Qt $qt_version and ICU $icu_version for Windows into $prefix ($jobs jobs; about 15 minutes)"

launcher=()
command -v ccache >/dev/null && launcher=(ccache)

# Sources: apt-get source needs a deb-src line for the suites the host installs from.
fetch_source() {  # package version
  local pkg=$1 ver=$2
  if compgen -G "$work/src/$pkg-*/" >/dev/null && [[ -f "$work/src/.$pkg-$ver.ok" ]]; then return; fi
  mkdir -p "$work/src"
  if ! apt-get source --only-source --print-uris "$pkg=$ver" 2>/dev/null | grep -q "^'"; then
    add_deb_src
  fi
  say "fetching the source of $pkg $ver"
  rm -rf "$work/src/$pkg"-*/
  if ! (cd "$work/src" && apt-get source -qq --only-source "$pkg=$ver" >&2); then
    # Some mirrors do not serve every Debian part of a source package: take the
    # upstream tarball alone, checked against the hash of the signed index.
    say "$pkg: the Debian parts are not served; using the upstream tarball"
    local line uri file hash
    local empty
    empty=$(mktemp -d)  # where nothing is downloaded yet, so every file is listed
    line=$(cd "$empty" && apt-get source --only-source --print-uris "$pkg=$ver" 2>/dev/null | grep "^'.*\.orig\.tar\." | head -1)
    rmdir "$empty"
    [[ -n $line ]] || fail "apt-get source $pkg=$ver failed and names no upstream tarball"
    read -r uri file _ hash <<<"$line"
    uri=${uri//\'/}
    rm -f "$work/src/$file"
    /usr/lib/apt/apt-helper download-file "$uri" "$work/src/$file" "$hash" >&2 || fail "fetching $file failed"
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
  apt-get update -qq >&2 || fail "apt-get update failed after adding deb-src"
}

fetch_source icu "$icu_deb"
fetch_source qt6-base "$qt_deb"
fetch_source qrencode "$qrencode_deb"
icu_src=$(echo "$work"/src/icu-*/source)
qt_src=$(echo "$work"/src/qt6-base-*/)
qrencode_src=$(echo "$work"/src/qrencode-*/)

# ICU: a host build provides the data tools; the Windows build uses them.
if [[ ! -f "$work/icu-host/.ok" ]]; then
  say "ICU: host tools"
  rm -rf "$work/icu-host"; mkdir -p "$work/icu-host"
  (cd "$work/icu-host" && CC="${launcher[*]} gcc" CXX="${launcher[*]} g++" "$icu_src/configure" \
      --disable-tests --disable-samples --disable-extras >"$work/icu-host.log" 2>&1 &&
    make -j"$jobs" >>"$work/icu-host.log" 2>&1) || fail "ICU host build failed; see $work/icu-host.log"
  touch "$work/icu-host/.ok"
fi
say "ICU: Windows libraries"
rm -rf "$work/icu-win"; mkdir -p "$work/icu-win"
(cd "$work/icu-win" &&
  CC="${launcher[*]} x86_64-w64-mingw32-gcc-posix" CXX="${launcher[*]} x86_64-w64-mingw32-g++-posix" \
  "$icu_src/configure" --host=x86_64-w64-mingw32 --with-cross-build="$work/icu-host" --prefix="$stage" \
    --disable-tests --disable-samples --disable-extras --disable-tools >"$work/icu-win.log" 2>&1 &&
  make -j"$jobs" >>"$work/icu-win.log" 2>&1 && make install >>"$work/icu-win.log" 2>&1) \
  || fail "ICU Windows build failed; see $work/icu-win.log"

say "libqrencode"
rm -rf "$work/qrencode"
cmake -G Ninja -S "$qrencode_src" -B "$work/qrencode" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" \
  -DBUILD_SHARED_LIBS=OFF -DWITH_TOOLS=OFF -DWITH_TESTS=OFF -DWITHOUT_PNG=ON \
  >"$work/qrencode.log" 2>&1 &&
  cmake --build "$work/qrencode" -j "$jobs" >>"$work/qrencode.log" 2>&1 &&
  cmake --install "$work/qrencode" >>"$work/qrencode.log" 2>&1 || fail "libqrencode build failed; see $work/qrencode.log"

say "Qt: configuring qtbase"
mkdir -p "$work/qtbase"
rm -f "$work/qtbase/CMakeCache.txt"  # options of an earlier run do not carry over
cmake -G Ninja -S "$qt_src" -B "$work/qtbase" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$stage" \
  ${launcher:+-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache} \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF \
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF \
  -DFEATURE_opengl=ON \
  >"$work/qtbase-configure.log" 2>&1 || fail "qtbase configure failed; see $work/qtbase-configure.log"
say "Qt: building qtbase"
cmake --build "$work/qtbase" -j "$jobs" >"$work/qtbase-build.log" 2>&1 || fail "qtbase build failed; see $work/qtbase-build.log"
cmake --install "$work/qtbase" >"$work/qtbase-install.log" 2>&1 || fail "qtbase install failed; see $work/qtbase-install.log"

# Header-only libraries the application uses, from the host packages.
mkdir -p "$stage/include"
cp -r /usr/include/nlohmann "$stage/include/"

echo "qt $qt_deb icu $icu_deb script $hash" > "$stage/tavlen-qt.complete"
rm -rf "$prefix"
mv "$stage" "$prefix"
# Builds that were cut off leave their temporary folders (under this lock no
# other build runs). Finished caches of other versions of this script stay:
# another work tree may still use one.
for old in "$cache"/qt-win64-*.tmp; do
  [[ ! -d "$old" ]] || rm -rf "$old"
done
[[ -n ${TAVLEN_QT_KEEP_WORK:-} ]] || rm -rf "$work"
say "done in $(( (SECONDS - started) / 60 )) min $(( (SECONDS - started) % 60 )) s"
echo "$prefix"
