#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need.
# Idempotent: only missing packages are installed; sudo is used only when not root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libjpeg62-turbo-dev libpng-dev zlib1g-dev libgif-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  # The text tests choose faces a font list shows within a family: condensed, light and demibold.
  fonts-dejavu-extra fonts-urw-base35
  # The interface languages: DejaVu draws Latin, Greek, Cyrillic and Arabic, WenQuanYi Chinese.
  fonts-wqy-microhei
  qt6-base-dev qt6-base-dev-tools libqt6svg6
  # Qt's own dialogs and message-box buttons in the interface language.
  qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  desktop-file-utils appstream shared-mime-info dpkg-dev
  # Printing: Qt's print support brings its CUPS plug-in, which lists the system's queues through
  # libcups2; poppler-utils lets the tests read the printed PDFs.
  libqt6printsupport6 libcups2 poppler-utils
  clang libclang-rt-14-dev llvm-14
  parallel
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

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
