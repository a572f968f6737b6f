#!/usr/bin/env bash
# Installs the Debian packages listed in debian-packages.txt that are missing, then the Node
# packages of the test peers. Does nothing when everything is already there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# Installed packages and the names they provide (NodeSource's nodejs provides npm, for one).
present=$(dpkg-query -W -f='${db:Status-Abbrev}|${Package}|${Provides}\n' 2>/dev/null |
    awk -F'|' '$1 ~ /^ii/ {
        print $2
        n = split($3, names, ",")
        for (i = 1; i <= n; i++) {
            sub(/\(.*\)/, "", names[i])
            gsub(/ /, "", names[i])
            if (names[i] != "") print names[i]
        }
    }')

missing=()
while read -r pkg _; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    grep -qxF "$pkg" <<<"$present" || missing+=("$pkg")
done <"$here/debian-packages.txt"

if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        if ! command -v sudo >/dev/null; then
            echo "missing Debian packages: ${missing[*]}" >&2
            echo "install them as root (apt-get install ${missing[*]}), or install sudo" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends "${missing[@]}"
fi

# Node packages for the test peers, from the committed lock files.
for dir in "$here"/../tools/*/; do
    if [[ -f "$dir/package-lock.json" && ! -d "$dir/node_modules" ]]; then
        (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
    fi
done
