#!/bin/bash
# A file the user may not read is refused for that reason, before the store
# is touched. Permissions do not hold for root: root runs the tool as nobody.
# Argument: the folder of the built tool.
set -u
tool=$1/tq2280vxctl
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
chmod 755 "$folder"
echo '<profile/>' >"$folder/p.xml"
chmod 000 "$folder/p.xml"
as_user=()
if [[ $(id -u) == 0 ]]; then
    command -v setpriv >/dev/null || { echo "setpriv is missing"; exit 77; }
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
err=$(HOME=$folder "${as_user[@]}" "$tool" import-profile "$folder/p.xml" 2>&1 >/dev/null)
code=$?
want="tq2280vxctl: import-profile: cannot read $folder/p.xml: permission denied; nothing on the line ran"
if [[ $code != 1 || $err != "$want" ]]; then
    echo "FAIL: exit $code, '$err'"
    exit 1
fi
[[ ! -e $folder/Documents ]] || { echo "FAIL: the store was made"; exit 1; }
