#!/bin/bash
# Installs the Debian packages that build, run and test the program.
set -euo pipefail
PAKETE=(
  build-essential pkg-config cmake ninja-build
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-charts-dev libgl-dev
  libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc qt6-translations-l10n
  libxml2-dev libxml2-utils libbenchmark-dev
  postgresql odbc-postgresql unixodbc unixodbc-dev
  xvfb xauth locales
  libcurl4-openssl-dev libzip-dev zipcmp zipmerge ziptool libpugixml-dev
  qtkeychain-qt6-dev dbus gnome-keyring
  adwaita-icon-theme
)
fehlend=()
for p in "${PAKETE[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
if [ ${#fehlend[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${fehlend[@]}"
fi
