#!/bin/sh
# The version a build's programs print is the one its Debian package and
# the package's changelog carry, and it sorts after the last release.
# Usage: VersionTest.sh BUILD_DIR PROGRAM CTL
build="$1"
fail() { echo "version: $*"; exit 1; }
package=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$package" ] || fail "no CPACK_PACKAGE_VERSION in $build/CPackConfig.cmake"
for program in "$2" "$3"; do
    line=$(QT_QPA_PLATFORM=offscreen "$program" --version) || fail "$program --version failed"
    case "$line" in
        *" ($package)") ;;
        *) fail "$program says '$line', the package is $package" ;;
    esac
done
changelog="$build/debian/changelog"
logged=$(dpkg-parsechangelog -l "$changelog" -S Version) || fail "$changelog does not parse"
[ "$logged" = "$package" ] || fail "the changelog's first entry is $logged, the package $package"
released=$(dpkg-parsechangelog -l "$changelog" --offset 1 --count 1 -S Version)
[ -n "$released" ] || fail "the changelog names no earlier release"
dpkg --compare-versions "$package" ge "$released" ||
    fail "$package sorts before the release $released"
echo "version: $package"
