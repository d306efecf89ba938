#!/usr/bin/env bash
# Builds the libraries of the desktop build for WebAssembly from Debian's own source packages, at the
# versions the desktop's -dev packages were built from, into build/web-deps/<version set>/prefix.
# Sourced by tools/web/build.sh; a library already built (its stamp present) is not built again.
set -euo pipefail

web_deps_env() {
  # Debian's emcc runs its JavaScript tools with Debian's acorn, which the machine's node does not see.
  local acorn
  acorn="$(dpkg -L node-acorn | grep -m1 '/acorn/package.json$' || true)"
  [[ -n "$acorn" ]] && export NODE_PATH="$(dirname "$(dirname "$acorn")")${NODE_PATH:+:$NODE_PATH}"
  return 0
}

# Source package, the -dev package whose source version is pinned.
web_dep_packages=(
  "libsdl2 libsdl2-dev"
  "libsdl2-image libsdl2-image-dev"
  "libsdl2-ttf libsdl2-ttf-dev"
  "libsdl2-mixer libsdl2-mixer-dev"
  "freetype libfreetype-dev"
  "harfbuzz libharfbuzz-dev"
  "libogg libogg-dev"
  "libvorbis libvorbis-dev"
  "sqlite3 libsqlite3-dev"
)

web_dep_version() { dpkg-query -W -f='${source:Version}' "$1"; }

# A deb-src entry beside each deb entry of the machine's deb822 sources, so that apt-get source finds them.
ensure_deb_src() {
  local list=/etc/apt/sources.list.d/debian.sources
  local src=/etc/apt/sources.list.d/debian-src.sources
  if apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then return 0; fi
  local sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  if [[ -f "$list" ]]; then
    sed 's/^Types: deb$/Types: deb-src/' "$list" | "${sudo[@]}" tee "$src" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${sudo[@]}" tee /etc/apt/sources.list.d/debian-src.list >/dev/null
  fi
  "${sudo[@]}" apt-get update -qq
}

# Unpacks NAME=VERSION into $src/NAME (once).
fetch_source() {
  local name=$1 version=$2 dir="$web_src/$1"
  [[ -f "$dir/.unpacked" ]] && return 0
  rm -rf "$dir" "$web_src/dl-$name"
  mkdir -p "$web_src/dl-$name"
  # As root, apt downloads as its own _apt user: given the folder, it need not fall back to root (and say so).
  if [[ $EUID -eq 0 ]] && id -u _apt >/dev/null 2>&1; then chown _apt "$web_src/dl-$name"; fi
  (cd "$web_src/dl-$name" && apt-get source -qq --only-source "$name=$version" >/dev/null)
  local tree
  tree="$(find "$web_src/dl-$name" -mindepth 1 -maxdepth 1 -type d | head -1)"
  mv "$tree" "$dir"
  rm -rf "$web_src/dl-$name"
  touch "$dir/.unpacked"
}

web_cmake_lib() {  # name source-subdir cmake-args...
  local name=$1 srcdir=$2
  shift 2
  local bdir="$web_deps/build-$name"
  rm -rf "$bdir"
  # Callers test the status, which turns errexit off in here: each step checks its own.
  emcmake cmake -S "$srcdir" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$web_prefix" -DCMAKE_PREFIX_PATH="$web_prefix" -DCMAKE_FIND_ROOT_PATH="$web_prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$web_cflags" -DCMAKE_CXX_FLAGS="$web_cflags" "$@" \
    >"$web_deps/log-$name.txt" 2>&1 || return 1
  cmake --build "$bdir" -j 3 >>"$web_deps/log-$name.txt" 2>&1 || return 1
  cmake --install "$bdir" >>"$web_deps/log-$name.txt" 2>&1 || return 1
}

# CMake reads type sizes out of the compiled check program, which it cannot do with emcc's output.
web_type_sizes=()
for t in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
  web_type_sizes+=("-DHAVE_${t%%:*}_SIZE=TRUE" "-D${t%%:*}_SIZE=${t##*:}")
done

web_build_one() {
  local name=$1
  [[ -f "$web_deps/stamp-$name" ]] && return 0
  local s="$web_src/$name"
  echo "   building $name for WebAssembly"
  if ! web_build_recipe "$name" "$s"; then
    echo "   $name failed; see ${web_deps}/log-$name.txt" >&2
    return 1
  fi
  touch "$web_deps/stamp-$name"
}

web_build_recipe() {
  local name=$1 s=$2
  case $name in
    libsdl2)
      web_cmake_lib "$name" "$s" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON ;;
    libogg)
      web_cmake_lib "$name" "$s" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${web_type_sizes[@]}" ;;
    libvorbis)
      web_cmake_lib "$name" "$s" -DBUILD_TESTING=OFF "${web_type_sizes[@]}" ;;
    freetype)
      web_cmake_lib "$name" "$s" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON ;;
    harfbuzz)
      web_cmake_lib "$name" "$s" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF \
        -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF ;;
    libsdl2-image)
      web_cmake_lib "$name" "$s" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SAVE_JPG=OFF -DSDL2IMAGE_SAVE_PNG=OFF ;;
    libsdl2-ttf)
      web_cmake_lib "$name" "$s" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF ;;
    libsdl2-mixer)
      web_cmake_lib "$name" "$s" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF ;;
    sqlite3)
      # The Debian source is the whole tree: the amalgamation is generated with the host compiler first.
      local bdir="$web_deps/build-$name"
      rm -rf "$bdir" && mkdir -p "$bdir"
      {
        (cd "$bdir" && "$s/configure" --disable-tcl && make sqlite3.c) &&
          emcc -O2 $web_cflags -c "$bdir/sqlite3.c" -o "$bdir/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION \
            -DSQLITE_THREADSAFE=1 &&
          emar rcs "$web_prefix/lib/libsqlite3.a" "$bdir/sqlite3.o" &&
          cp "$bdir/sqlite3.h" "$web_prefix/include/"
      } >"$web_deps/log-$name.txt" 2>&1 ;;
  esac
}

# Sets web_prefix to the folder holding include/ and lib/ of every library.
build_web_deps() {
  local root=$1
  web_deps_env
  local key="" entry src dev
  for entry in "${web_dep_packages[@]}"; do
    read -r src dev <<<"$entry"
    key+="$src=$(web_dep_version "$dev");"
  done
  # The version set and the recipe name the cache: another pin or other options build afresh.
  web_cflags="-pthread"
  local recipe=1 hash
  hash="$(echo "$key$web_cflags;$recipe" | sha256sum | cut -c1-12)"
  web_deps="$root/build/web-deps/$hash"
  web_src="$root/build/web-deps/src"
  web_prefix="$web_deps/prefix"
  if [[ -f "$web_deps/stamp-all" ]]; then return 0; fi
  mkdir -p "$web_src" "$web_prefix/lib" "$web_prefix/include"
  echo "== WebAssembly libraries from Debian's sources (once; cached in ${web_deps#"$root"/})"
  ensure_deb_src
  for entry in "${web_dep_packages[@]}"; do
    read -r src dev <<<"$entry"
    fetch_source "$src" "$(web_dep_version "$dev")"
  done
  # SDL2's configure is the long part: the chains without it run beside it.
  local fail=0 pids=()
  web_build_one libsdl2 & pids+=($!)
  (web_build_one libogg && web_build_one libvorbis) & pids+=($!)
  (web_build_one freetype && web_build_one harfbuzz) & pids+=($!)
  web_build_one sqlite3 & pids+=($!)
  for p in "${pids[@]}"; do wait "$p" || fail=1; done
  if [[ $fail -eq 0 ]]; then
    pids=()
    web_build_one libsdl2-image & pids+=($!)
    web_build_one libsdl2-ttf & pids+=($!)
    web_build_one libsdl2-mixer & pids+=($!)
    for p in "${pids[@]}"; do wait "$p" || fail=1; done
  fi
  if [[ $fail -ne 0 ]]; then
    echo "A WebAssembly library failed to build; see $web_deps/log-*.txt" >&2
    return 1
  fi
  touch "$web_deps/stamp-all"
}
