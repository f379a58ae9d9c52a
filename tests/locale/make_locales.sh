#!/usr/bin/env bash
# Makes the locales named after the folder (de_DE fr_FR ...) in their UTF-8 form inside that
# folder, for runs with LOCPATH set to it; nothing outside the folder changes.
set -euo pipefail
folder=$1
shift
command -v localedef > /dev/null || {
  echo "localedef is missing: install the Debian package \"locales\" (scripts/install-deps.sh)" >&2
  exit 1
}
mkdir -p "$folder"
for name in "$@"; do
  # -c: localedef reports harmless warnings of the locale sources with a non-zero status.
  localedef -c -i "$name" -f UTF-8 "$folder/$name.UTF-8" || true
  if [ ! -s "$folder/$name.UTF-8/LC_NUMERIC" ]; then
    echo "localedef could not make $name.UTF-8 in $folder" >&2
    exit 1
  fi
done
