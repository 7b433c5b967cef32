#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Parlivo needs.
# Idempotent: installs only what is missing and refreshes the package lists at most once.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache lld-16 git
  libsqlite3-dev libxml2-dev zlib1g-dev libminizip-dev libmp3lame-dev
  libcurl4-openssl-dev nlohmann-json3-dev libspdlog-dev libfmt-dev
  libicu-dev libssl-dev libjpeg62-turbo-dev liblzma-dev
  libqpdf-dev libgnutls28-dev  # the PDF reader, and the GnuTLS it decrypts with
  libgtest-dev libgmock-dev libcpp-httplib-dev libbenchmark-dev
  clang-format tzdata libxml2-utils unzip
  lame  # the command the MP3 conversion's benchmark measures itself against
  time  # the peak memory bench/compare_sqlite.sh prints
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

# A fresh machine runs its own apt jobs at boot: wait for them rather than fail at once.
lock_wait=${PARLIVO_APT_LOCK_WAIT:-900}
apt_get() {
  LC_ALL=C "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout="$lock_wait" "$@"
}

# The option above covers dpkg's lock only; `apt-get update` locks the package lists without
# waiting, so it is tried again while another apt holds them.
update_lists() {
  local deadline=$((SECONDS + lock_wait)) output
  while ! output=$(apt_get update -qq 2>&1); do
    if ! grep -qE 'Could not get lock|Unable to lock' <<<"$output" || ((SECONDS >= deadline)); then
      printf '%s\n' "$output" >&2
      return 1
    fi
    echo "install-deps: another apt holds the package lists; waiting" >&2
    sleep 5
  done
  [ -z "$output" ] || printf '%s\n' "$output"
}

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
update_lists
apt_get install -y -qq --no-install-recommends "${missing[@]}"
