#!/usr/bin/env bash
# Builds the web build's libraries (SDL2, SDL2_ttf, FreeType, HarfBuzz, SQLite, ICU) with
# emscripten from Debian's own source packages, into build/web-deps/prefix. Each library is
# built once per source version: a stamp names the version, so a second run builds nothing.
# The sources come through a private source list; the system's apt set-up is left alone.
# Usage: web/deps.sh   (ROLVEX_JOBS sets the parallel jobs, 8 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=${ROLVEX_WEB_DEPS:-$root/build/web-deps}
prefix=$deps/prefix
jobs=${ROLVEX_JOBS:-8}
mkdir -p "$deps/apt/lists/partial" "$deps/apt/cache/archives/partial" "$deps/src" "$deps/stamps" \
         "$prefix/include" "$prefix/lib"
source "$root/web/emsdk_env.sh"

# --- sources -------------------------------------------------------------------------------
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat > "$deps/apt/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
EOF
apt_opts=(-o "Dir::Etc::SourceList=$deps/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$deps/apt/lists" -o "Dir::Cache=$deps/apt/cache" -qq)
# _apt cannot write into a root-owned build folder.
[ "$(id -u)" -ne 0 ] || apt_opts+=(-o APT::Sandbox::User=root)

# The version apt would fetch now, so a stamp goes stale when Debian updates a package.
version_of() { apt-cache "${apt_opts[@]}" showsrc "$1" | awk '/^Version:/ {print $2; exit}'; }

# Unpacks the source package (with Debian's patches) once per version; echoes its folder.
source_tree() {
    local pkg=$1 version=$2 dir="$deps/src/$1-$2"
    if [ ! -f "$dir/.unpacked" ]; then
        rm -rf "$dir" "$deps/src/dl-$pkg"
        mkdir -p "$deps/src/dl-$pkg"
        (cd "$deps/src/dl-$pkg" && apt-get "${apt_opts[@]}" source --download-only "$pkg=$version" >&2 &&
         dpkg-source --no-check -x ./*.dsc "$dir" >/dev/null)
        rm -rf "$deps/src/dl-$pkg"
        touch "$dir/.unpacked"
    fi
    echo "$dir"
}

[ -n "$(find "$deps/apt/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null)" ] ||
    apt-get "${apt_opts[@]}" update

cflags=(-O2 -DNDEBUG)
# Runs "build_NAME SOURCE_DIR" unless this version is already in the prefix.
build() {
    local name=$1 pkg=$2 version
    version=$(version_of "$pkg")
    [ -n "$version" ] || { echo "web/deps.sh: no source package $pkg" >&2; exit 1; }
    # The recipe is part of the stamp: a changed flag rebuilds that library alone.
    local recipe
    recipe=$(declare -f "build_$name" | sha1sum | cut -c1-12)
    local stamp="$deps/stamps/$name-$version-$recipe"
    [ -f "$stamp" ] && return 0
    echo "== $name $version" >&2
    local start=$SECONDS src
    src=$(source_tree "$pkg" "$version")
    rm -f "$deps/stamps/$name"-*
    "build_$name" "$src"
    echo "== $name built in $((SECONDS - start)) s" >&2
    touch "$stamp"
}

# Compiles a list of sources in parallel into one static library.
compile_lib() {
    local lib=$1 objdir=$2; shift 2
    rm -rf "$objdir" && mkdir -p "$objdir"
    xargs -P "$jobs" -I{} sh -c 'f="$1"; shift; exec "$@" -c "$f" -o "'"$objdir"'/$(echo "$f" | tr / _).o"' _ {} "$@"
    rm -f "$prefix/lib/$lib"
    emar rcs "$prefix/lib/$lib" "$objdir"/*.o
}

build_freetype() {
    local b="$deps/obj/freetype"
    rm -rf "$b"
    emcmake cmake -S "$1" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON -DBUILD_SHARED_LIBS=OFF >/dev/null
    cmake --build "$b" -j "$jobs" >/dev/null
    cmake --install "$b" >/dev/null
}

build_harfbuzz() {
    local inc="$prefix/include/harfbuzz"
    mkdir -p "$inc"
    cp "$1"/src/hb.h "$1"/src/hb-*.h "$inc/"
    sed -e 's/#mesondefine HB_HAS_FREETYPE/#define HB_HAS_FREETYPE 1/' \
        -e 's|#mesondefine \(.*\)|/* #undef \1 */|' "$1/src/hb-features.h.in" > "$inc/hb-features.h"
    printf '%s\n' "$1/src/harfbuzz.cc" | compile_lib libharfbuzz.a "$deps/obj/harfbuzz" \
        em++ "${cflags[@]}" -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -DHB_NO_MT \
        -I"$prefix/include/freetype2"
}

build_sdl2() {
    local b="$deps/obj/sdl2"
    rm -rf "$b"
    emcmake cmake -S "$1" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF >/dev/null
    cmake --build "$b" -j "$jobs" >/dev/null
    cmake --install "$b" >/dev/null
}

build_sdl2_ttf() {
    cp "$1/SDL_ttf.h" "$prefix/include/SDL2/"
    printf '%s\n' "$1/SDL_ttf.c" | compile_lib libSDL2_ttf.a "$deps/obj/sdl2_ttf" \
        emcc "${cflags[@]}" -DTTF_USE_HARFBUZZ=1 -I"$prefix/include/SDL2" \
        -I"$prefix/include/freetype2" -I"$prefix/include/harfbuzz"
}

build_sqlite() {
    # The amalgamation is generated from the source tree by the host's tools (tclsh).
    local b="$deps/obj/sqlite"
    rm -rf "$b" && mkdir -p "$b"
    (cd "$b" && "$1/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
    cp "$b/sqlite3.h" "$prefix/include/"
    printf '%s\n' "$b/sqlite3.c" | compile_lib libsqlite3.a "$b/obj" \
        emcc "${cflags[@]}" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED \
        -DSQLITE_OMIT_WAL
}

build_icu() {
    # What the game leaves out of ICU; the game's own code is built with the same switches.
    local icu_config=(-DUCONFIG_NO_COLLATION=1 -DUCONFIG_NO_TRANSLITERATION=1 -DUCONFIG_NO_LEGACY_CONVERSION=1
                      -DUCONFIG_NO_REGULAR_EXPRESSIONS=1 -DUCONFIG_NO_IDNA=1)
    printf '%s\n' "${icu_config[@]}" > "$prefix/icu_config.txt"
    # The page puts the (trimmed) data file in /icu, where ICU looks for it by itself.
    local s="$1/source" common_flags=(em++ "${cflags[@]}" -std=c++17 -DU_STATIC_IMPLEMENTATION
                                      -DU_ATTRIBUTE_DEPRECATED= '-DU_ICU_DATA_DEFAULT_DIR="/icu"' "${icu_config[@]}")
    mkdir -p "$prefix/include/unicode"
    cp "$s"/common/unicode/*.h "$s"/i18n/unicode/*.h "$prefix/include/unicode/"
    sed "s|^|$s/common/|" "$s/common/sources.txt" | compile_lib libicuuc.a "$deps/obj/icu/common" \
        "${common_flags[@]}" -DU_COMMON_IMPLEMENTATION -I"$s/common"
    sed "s|^|$s/i18n/|" "$s/i18n/sources.txt" | compile_lib libicui18n.a "$deps/obj/icu/i18n" \
        "${common_flags[@]}" -DU_I18N_IMPLEMENTATION -I"$s/common" -I"$s/i18n"
    # The data comes as a file the game hands to ICU, so the library holds only an empty stub.
    printf '%s\n' "$s/stubdata/stubdata.cpp" | compile_lib libicudata.a "$deps/obj/icu/stubdata" \
        "${common_flags[@]}" -I"$s/common"
    mkdir -p "$prefix/share/icu" && cp "$s/data/in/icudt72l.dat" "$prefix/share/icu/"
}

build freetype freetype
build harfbuzz harfbuzz
build sdl2 libsdl2
build sdl2_ttf libsdl2-ttf
build sqlite sqlite3
build icu icu

# Header-only libraries come from the host's Debian packages.
for h in glm nlohmann fmt stb; do
    [ -e "$prefix/include/$h" ] || ln -s "/usr/include/$h" "$prefix/include/$h"
done
echo "web/deps.sh: libraries ready in $prefix" >&2
