#!/usr/bin/env bash
# Builds SDL2 and Bullet for the browser from Debian's own source packages, into the prefix
# named by the first argument; a fast no-op when that prefix was built from the same versions.
# The deb-src entries are made at run time from the machine's own apt sources and used through
# a private apt state, so the system's apt configuration is left as it was.
set -euo pipefail
prefix=$(realpath -m "$1")

sdl_version=$(apt-cache show --no-all-versions libsdl2-dev | sed -n 's/^Version: //p')
answers=$(realpath "$(dirname "$0")/sdl-answers.cmake")
versions="$sdl_version $(apt-cache show --no-all-versions libbullet-dev | sed -n 's/^Version: //p') \
$(cat "$0" "$answers" | sha1sum | cut -c1-12)"
if [ "$(cat "$prefix/built-from" 2>/dev/null)" = "$versions" ]; then exit 0; fi

work="$prefix.work"
rm -rf "$prefix" "$work"
mkdir -p "$work/apt/parts" "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
touch "$work/apt/sources.list"
# Every enabled source of binary packages, as one of source packages.
shopt -s nullglob
for f in /etc/apt/sources.list.d/*.sources; do
  sed 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/parts/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$work/apt/sources.list"
done
apt_private=(-o Dir::Etc::SourceList="$work/apt/sources.list"
  -o Dir::Etc::SourceParts="$work/apt/parts" -o Dir::State::Lists="$work/apt/lists"
  -o Dir::Cache="$work/apt/cache")
echo "web: fetching the sources of SDL2 and Bullet"
apt-get "${apt_private[@]}" -qq update
(cd "$work" && apt-get "${apt_private[@]}" -qq source libsdl2 bullet >/dev/null 2>&1)

jobs=$(nproc)
# SDL's configure probes the compiler ~160 times; the answers for these versions are kept.
toolchain="libsdl2 $sdl_version, emscripten $(dpkg-query -W -f='${Version}' emscripten)"
preset=()
if grep -qxF "# for: $toolchain" "$answers"; then
  preset=(-C "$answers")
  echo "web: building SDL2 for the browser"
else
  echo "web: building SDL2 for the browser; $answers has no answers for $toolchain, so its" \
    "configure probes the compiler (a few minutes)"
fi
emcmake cmake "${preset[@]}" -S "$work"/libsdl2-*/ -B "$work/sdl" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF >"$work/sdl.log" 2>&1 || { tail -20 "$work/sdl.log"; exit 1; }
cmake --build "$work/sdl" --parallel "$jobs" --target install >>"$work/sdl.log" 2>&1 ||
  { tail -20 "$work/sdl.log"; exit 1; }
if [ ${#preset[@]} = 0 ]; then
  { sed -n '1,4p' "$answers"; echo "# for: $toolchain"
    sed -n -E 's/^((HAVE_|LIBC_IS_GLIBC|STDC_HEADERS)[A-Za-z0-9_]*):INTERNAL=(.*)$/set(\1 "\3" CACHE INTERNAL "")/p' \
      "$work/sdl/CMakeCache.txt"; } >"$prefix/sdl-answers.cmake"
  echo "web: the answers of this probe are in $prefix/sdl-answers.cmake (for $answers)"
fi

# Only the three libraries the game links; single precision, as Debian's libbullet-dev.
echo "web: building Bullet for the browser"
bullet_libs=(LinearMath BulletCollision BulletDynamics)
emcmake cmake -S "$work"/bullet-*/ -B "$work/bullet" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON >"$work/bullet.log" 2>&1 ||
  { tail -20 "$work/bullet.log"; exit 1; }
cmake --build "$work/bullet" --parallel "$jobs" --target "${bullet_libs[@]}" \
  >>"$work/bullet.log" 2>&1 || { tail -20 "$work/bullet.log"; exit 1; }
for lib in "${bullet_libs[@]}"; do
  cmake -P "$work/bullet/src/$lib/cmake_install.cmake" >/dev/null
done
cp "$work"/bullet-*/src/btBulletCollisionCommon.h "$work"/bullet-*/src/btBulletDynamicsCommon.h \
  "$prefix/include/bullet/"

echo "$versions" >"$prefix/built-from"
rm -rf "$work"
echo "web: SDL2 and Bullet built into $prefix"
