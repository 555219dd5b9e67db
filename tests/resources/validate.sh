#!/usr/bin/env bash
# Validates the desktop entry and the AppStream metainfo in the folder given
# (ui/resources). Exit 77, which CTest counts as skipped, when the tools are
# missing.
set -uo pipefail
dir=${1:?usage: validate.sh RESOURCE_DIR}
desktop=$dir/io.github.unitfund.desktop
metainfo=$dir/io.github.unitfund.metainfo.xml

for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

status=0
# desktop-file-validate fails only on errors; warnings count as failures too.
out=$(desktop-file-validate "$desktop" 2>&1) || status=1
[ -n "$out" ] && echo "$out"
grep -Eq '(error|warning):' <<<"$out" && status=1

appstreamcli validate --no-net --pedantic "$metainfo" || status=1

# The metainfo launches this very desktop entry.
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" \
  || { echo "metainfo: launchable does not name $(basename "$desktop")"; status=1; }
exit $status
