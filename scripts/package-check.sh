#!/usr/bin/env bash
# Checks what a user installs: the install into a temporary prefix, the
# Debian package (lintian clean down to its informational tags, AppStream
# metadata valid), and the installed programs started from their installed
# places.
#   scripts/package-check.sh [build dir]     (default build/, already built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen

fail() { echo "package check: $*" >&2; exit 1; }

echo "--- metadata"
appstreamcli validate --no-net resources/desktop/io.tq2280vx.Settings.metainfo.xml
desktop-file-validate resources/desktop/io.tq2280vx.Settings.desktop

echo "--- install into a temporary prefix"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/tq2280vx bin/tq2280vxctl share/tq2280vx/config.xml share/tq2280vx/language/1033.lan \
         lib/udev/rules.d/70-tq2280vx.rules share/applications/io.tq2280vx.Settings.desktop \
         share/metainfo/io.tq2280vx.Settings.metainfo.xml share/icons/hicolor/scalable/apps/tq2280vx.svg \
         share/icons/hicolor/48x48/apps/tq2280vx.png share/man/man1/tq2280vx.1.gz \
         share/man/man1/tq2280vxctl.1.gz share/doc/tq2280vx/copyright \
         share/bash-completion/completions/tq2280vxctl; do
  [ -e "$prefix/$f" ] || fail "the install lacks $f"
done
"$prefix/bin/tq2280vx" --version
"$prefix/bin/tq2280vxctl" --version
timeout 60 "$prefix/bin/tq2280vx" --simulate --screenshot="$work/prefix-shot.png"
[ -s "$work/prefix-shot.png" ] || fail "the installed window drew no screenshot"
"$prefix/bin/tq2280vxctl" --simulate info >/dev/null

echo "--- a binary without its program files"
mkdir -p "$work/lonely"
cp "$prefix/bin/tq2280vx" "$prefix/bin/tq2280vxctl" "$work/lonely/"
for program in tq2280vx tq2280vxctl; do
  code=0
  args=(--simulate)
  [ "$program" = tq2280vxctl ] && args+=(info)
  "$work/lonely/$program" "${args[@]}" >"$work/out" 2>"$work/err" || code=$?
  [ "$code" -eq 3 ] || fail "$program without its program files exited $code, not 3"
  grep -q 'config.xml' "$work/err" || fail "$program did not name the missing config.xml: $(cat "$work/err")"
done

echo "--- the Debian package"
(cd "$build" && rm -f ./*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tq2280vx_*.deb)
version=$(dpkg-deb -f "$deb" Version)
"$prefix/bin/tq2280vx" --version | grep -qF "($version)" ||
  fail "tq2280vx --version does not name the package's version $version"
dpkg-deb -c "$deb" | awk '{print $6}'
# Clean down to the informational tags (the hardening flags among them).
lintian --display-info --fail-on error,warning,info --tag-display-limit 0 "$deb" 2>&1 |
  grep -v 'root privileges' || true
lintian --display-info --fail-on error,warning,info "$deb" >/dev/null 2>&1 ||
  fail "lintian reports errors, warnings or informational tags"

echo "--- the maintainer scripts apply the udev rule to the nodes already there"
# Install and removal each reload the rules and trigger the hidraw nodes, so
# a mouse plugged in gains or loses its access at once. udevadm is a stub
# here that notes how it was called.
mkdir -p "$work/control" "$work/stub"
dpkg-deb -e "$deb" "$work/control"
printf '#!/bin/sh\necho "$*" >>"%s"\n' "$work/udevadm.log" >"$work/stub/udevadm"
chmod +x "$work/stub/udevadm"
for step in "postinst configure" "postrm remove"; do
  rm -f "$work/udevadm.log"
  read -r script argument <<<"$step"
  PATH="$work/stub:$PATH" sh "$work/control/$script" "$argument"
  grep -qx 'control --reload-rules' "$work/udevadm.log" || fail "$script $argument reloads no rules"
  grep -q '^trigger --subsystem-match=hidraw' "$work/udevadm.log" ||
    fail "$script $argument triggers no hidraw nodes"
done

if [ "$(id -u)" -eq 0 ] && [ "${CI:-}" = "true" ]; then
  echo "--- installed with dpkg"
  dpkg -i "$deb" >/dev/null
  trap 'dpkg -r tq2280vx >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
  /usr/bin/tq2280vx --version
  timeout 60 /usr/bin/tq2280vx --simulate --screenshot="$work/deb-shot.png"
  [ -s "$work/deb-shot.png" ] || fail "the packaged window drew no screenshot"
  /usr/bin/tq2280vxctl --simulate info
fi
echo "package check: passed"
