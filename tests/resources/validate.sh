#!/usr/bin/env bash
# Validates the desktop entry, the AppStream metainfo and the policy file's
# MIME type in the folder given (ui/resources), and that all three name the
# type and extension the program's policy file has (texts/policy_file.h).
# Exit 77, which CTest counts as skipped, when the tools are missing.
set -uo pipefail
dir=${1:?usage: validate.sh RESOURCE_DIR}
desktop=$dir/io.github.unitfund.desktop
metainfo=$dir/io.github.unitfund.metainfo.xml
mime=$dir/io.github.unitfund.mime.xml
policy_file_h=$dir/../../texts/policy_file.h

for tool in desktop-file-validate appstreamcli update-mime-database; do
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
# The type and extension, as the program has them.
type=$(sed -n 's/.*policy_file_mime_type = "\(.*\)";/\1/p' "$policy_file_h")
extension=$(sed -n 's/.*policy_file_extension = "\(.*\)";/\1/p' "$policy_file_h")
[ -n "$type" ] && [ -n "$extension" ] || { echo "$policy_file_h: no type or extension"; exit 1; }
grep -qx "MimeType=$type;" "$desktop" || { echo "desktop entry: MimeType is not $type"; status=1; }
grep -q '^Exec=[^ ]* %f$' "$desktop" || { echo "desktop entry: Exec does not take %f"; status=1; }
grep -q "<mediatype>$type</mediatype>" "$metainfo" \
  || { echo "metainfo: provides no mediatype $type"; status=1; }

# The MIME package builds a database of its own (errors on standard error),
# which maps the extension to the type.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
database=$data/mime
mkdir -p "$database/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$mime" "$database/packages/"
errors=$(XDG_DATA_DIRS=$data update-mime-database "$database" 2>&1 >/dev/null)
[ -n "$errors" ] && { echo "$mime: $errors"; status=1; }
grep -q ":$type:\*$extension$" "$database/globs2" \
  || { echo "$mime: *$extension is not $type"; status=1; }
exit $status
