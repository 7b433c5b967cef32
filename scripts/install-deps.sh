#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Parlivo needs.
# Idempotent: installs only what is missing and refreshes the package lists at most once.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache lld git
  libsqlite3-dev libxml2-dev zlib1g-dev libminizip-dev libmp3lame-dev
  libcurl4-openssl-dev nlohmann-json3-dev libspdlog-dev libfmt-dev
  libicu-dev libssl-dev libjpeg62-turbo-dev liblzma-dev
  libgtest-dev libgmock-dev libcpp-httplib-dev libbenchmark-dev
  clang-format tzdata libxml2-utils unzip
  lame  # the command the MP3 conversion's benchmark measures itself against
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
