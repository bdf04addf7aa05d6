#!/usr/bin/env bash
# Installs the Debian packages of packages.txt, and those named, that this machine lacks.
set -euo pipefail

mapfile -t wanted < <(grep -v '^#' "$(dirname "$0")/packages.txt")
wanted+=("$@")
mapfile -t missing < <(
  dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' | sort -u |
    comm -13 - <(printf '%s\n' "${wanted[@]}" | sort -u))
[ ${#missing[@]} -gt 0 ] || exit 0

as_root=(env DEBIAN_FRONTEND=noninteractive)
[ "$(id -u)" = 0 ] || as_root=(sudo "${as_root[@]}")
echo "Installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -qq -y --no-install-recommends "${missing[@]}"
