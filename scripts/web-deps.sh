#!/usr/bin/env bash
# Builds the C libraries the game needs for the browser with Debian's emscripten, from Debian's
# own source packages, into a cache outside the clone:
#   $FORGEYARD_WEB_CACHE (default ~/.cache/forgeyard-web)
#     apt/       a private source list and its package lists (the machine's sources stay as they are)
#     src/       the unpacked source packages
#     build/     the libraries' build trees
#     prefix/NAME-VERSION-KEY/   one install prefix per library, KEY naming its build options;
#                            .installed in it marks a finished install, so a library whose
#                            build was cut off is built again
#     prefix/headers-KEY/include   copies of the header-only libraries' installed headers
# Prints nothing on stdout but two lines at the end: "prefixes=<;-list>", for CMake's find root
# path, and "headers=<folder>".
# Uses no emscripten ports: they download at build time.
set -euo pipefail

cache="${FORGEYARD_WEB_CACHE:-$HOME/.cache/forgeyard-web}"
jobs="${FORGEYARD_JOBS:-4}"
mkdir -p "$cache"/{apt/lists/partial,apt/cache/archives/partial,src,build,prefix}
cache="$(cd "$cache" && pwd)"

# The Debian versions the libraries are built from; a change of one rebuilds that library.
declare -A version=(
  [zlib]=1:1.2.13.dfsg-1
  [libpng1.6]=1.6.39-2+deb12u5
  [freetype]=2.12.1+dfsg-5+deb12u4
  [libsdl2]=2.26.5+dfsg-1
  [libsdl2-ttf]=2.20.1+dfsg-2
  [libsdl2-image]=2.6.3+dfsg-1
  [libsdl2-mixer]=2.6.2+dfsg-2
  [box2d]=2.4.1-3
  [sqlite3]=3.40.1-2+deb12u2
)

# Debian's emscripten runs its JavaScript tools with node and finds their modules (acorn) in
# Debian's node module folder, which a node from another vendor does not search by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

log() { echo "web-deps: $*" >&2; }

apt_options=(
  -o "Dir::Etc::SourceList=$cache/apt/sources.list"
  -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$cache/apt/lists"
  -o "Dir::Cache=$cache/apt/cache"
  -o APT::Sandbox::User=root
)

apt_updated=0
apt_update_once() {
  [ $apt_updated -eq 1 ] && return
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    >"$cache/apt/sources.list"
  log "updating the private source list"
  apt-get "${apt_options[@]}" update -q >&2
  apt_updated=1
}

# The folder a Debian version string names once unpacked: NAME-UPSTREAM.
source_dir() {
  local name=$1 upstream=${version[$1]}
  upstream=${upstream#*:}
  upstream=${upstream%-*}
  echo "$cache/src/$name-$upstream"
}

fetch_source() {
  local name=$1 dir
  dir="$(source_dir "$name")"
  [ -f "$dir/.unpacked" ] && return
  apt_update_once
  rm -rf "$dir"
  log "fetching the source of $name ${version[$name]}"
  if ! (cd "$cache/src" && apt-get "${apt_options[@]}" source -q "$name=${version[$name]}" >&2); then
    log "cannot fetch $name ${version[$name]}: if Debian replaced that version, update it in $0"
    exit 1
  fi
  touch "$dir/.unpacked"
}

# -Oz: the libraries are part of the page's first download, so they are built for size.
# -sUSE_SDL=0: emscripten's built-in SDL 1 (its headers and JavaScript) stays out of the way of SDL2.
web_flags="-Oz -sUSE_SDL=0"

prefix_of() { echo "$cache/prefix/$1-${version[$1]#*:}"; }

# The prefixes of the libraries built so far, as CMake's find root path.
find_roots=""
add_root() { find_roots="${find_roots:+$find_roots;}$1"; }

# Runs one build step with its output appended to LOG; on failure shows the log's end and stops.
logged() {
  local log=$1; shift
  "$@" >>"$log" 2>&1 || { tail -30 "$log" >&2; exit 1; }
}

# Starts the build of library NAME afresh: its source fetched, BUILD and PREFIX emptied.
begin_build() {
  local name=$1 build=$2 prefix=$3
  fetch_source "$name"
  log "building $name"
  rm -rf "$build" "$build.log" "$prefix"
  mkdir -p "$build" "$prefix"
}

# Marks PREFIX as a finished install of NAME (begun at START seconds), so later runs reuse it.
end_build() {
  local name=$1 prefix=$2 start=$3
  touch "$prefix/.installed"
  log "built $name in $((SECONDS - start)) s"
}

cmake_library() {
  local name=$1; shift
  local src prefix build key
  src="$(source_dir "$name")"
  # The prefix is keyed by the options too, so a change of them builds the library again.
  key="$(echo "$web_flags $*" | md5sum | cut -c1-8)"
  prefix="$(prefix_of "$name")-$key"
  build="$cache/build/$name-${version[$name]#*:}"
  if [ ! -f "$prefix/.installed" ]; then
    local start=$SECONDS
    begin_build "$name" "$build" "$prefix"
    logged "$build.log" emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$find_roots" \
      -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$web_flags" -DCMAKE_CXX_FLAGS="$web_flags" \
      -DCMAKE_EXE_LINKER_FLAGS=-sUSE_SDL=0 "$@"
    logged "$build.log" cmake --build "$build" -j "$jobs"
    logged "$build.log" cmake --install "$build"
    end_build "$name" "$prefix" "$start"
  fi
  add_root "$prefix"
}

# zlib's own CMake file renames a header in its source tree and asks for Windows resources:
# its few C files are compiled directly instead.
zlib_library() {
  local name=zlib src prefix build f
  src="$(source_dir "$name")"
  prefix="$(prefix_of "$name")-small"
  build="$cache/build/$name-${version[$name]#*:}"
  if [ ! -f "$prefix/.installed" ]; then
    local start=$SECONDS
    begin_build "$name" "$build" "$prefix"
    mkdir -p "$prefix/include" "$prefix/lib"
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
      trees uncompr zutil; do
      logged "$build.log" emcc -Oz -DHAVE_UNISTD_H -c "$src/$f.c" -o "$build/$f.o"
    done
    logged "$build.log" emar rcs "$prefix/lib/libz.a" "$build"/*.o
    cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
    end_build "$name" "$prefix" "$start"
  fi
  add_root "$prefix"
}

# SQLite's sources are generated into one amalgamation file by its own native tools (tclsh),
# which is then compiled for the browser, for size, without threads, extension loading or the
# write-ahead log (the browser's file systems have no shared memory for it; the store then keeps
# a rollback journal), and without the parts the preference store never uses (JSON functions,
# deprecated and shared-cache interfaces, progress callbacks). The prefix name carries that choice.
sqlite_library() {
  local name=sqlite3 src prefix build
  src="$(source_dir "$name")"
  prefix="$(prefix_of "$name")-nowal-small"
  build="$cache/build/$name-${version[$name]}"
  if [ ! -f "$prefix/.installed" ]; then
    local start=$SECONDS
    begin_build "$name" "$build" "$prefix"
    mkdir -p "$prefix/include" "$prefix/lib"
    logged "$build.log" bash -c 'cd "$1" && "$2/configure" --disable-tcl && make sqlite3.c' _ "$build" "$src"
    logged "$build.log" emcc -Oz -c "$build/sqlite3.c" -o "$build/sqlite3.o" -DSQLITE_THREADSAFE=0 \
      -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_JSON \
      -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK
    logged "$build.log" emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
    cp "$build/sqlite3.h" "$prefix/include/"
    end_build "$name" "$prefix" "$start"
  fi
  add_root "$prefix"
}

# Header-only libraries: copies of the installed Debian -dev headers, so the browser build never
# sees /usr/include as a whole (it holds the native C library's headers).
header_libraries() {
  local stamp key prefix dir
  key=$(dpkg-query -W -f='${Version} ' libglm-dev nlohmann-json3-dev libfmt-dev libspdlog-dev libtweeny-dev libcli11-dev \
    | md5sum | cut -c1-12)
  prefix="$cache/prefix/headers-$key"
  stamp="$prefix/.installed"
  if [ ! -f "$stamp" ]; then
    rm -rf "$prefix"
    mkdir -p "$prefix/include"
    for dir in glm nlohmann fmt spdlog tweeny CLI; do
      cp -r "/usr/include/$dir" "$prefix/include/"
    done
    touch "$stamp"
  fi
  echo "$prefix/include"
}

start=$SECONDS
zlib_library
cmake_library libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF
cmake_library freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# The game needs no joystick, haptics, sensors, battery state or locale, and no audio or video
# driver but the browser's: SDL's code for them would only lengthen the first download.
cmake_library libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF \
  -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF
# The game's labels are Latin text in one font: FreeType's own kerning lays them out, without
# HarfBuzz, whose shaping they do not need.
cmake_library libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
cmake_library libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=OFF \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
# Sound: the game's sounds are WAV files, which SDL's own reader decodes (IMA ADPCM
# included); every decoder and player of the mixer is left out.
cmake_library libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=OFF
cmake_library box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
sqlite_library
headers="$(header_libraries)"
log "dependencies ready in $((SECONDS - start)) s"
echo "prefixes=$find_roots"
echo "headers=$headers"
