#!/bin/bash
# Installs the Debian packages that build, run and test the program.
set -euo pipefail
PAKETE=(
  # Bauen
  build-essential pkg-config cmake ninja-build
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libxml2-dev libicu-dev unixodbc-dev libsqlite3-dev qtkeychain-qt6-dev libxlsxwriter-dev
  # Kontoauszüge der Banken kommen auch als ZIP-Archiv
  libzip-dev
  # camt.053-Auszüge liest ein schneller XML-Parser
  libpugixml-dev
  # Laufzeit: Datenbanktreiber, deutsche Dialogtexte, virtueller Bildschirm für scripts/starten.sh
  libqt6sql6-sqlite libqt6sql6-odbc odbc-postgresql qt6-translations-l10n
  # Serverbetrieb: die Tests laufen auch auf einer eigenen PostgreSQL-Instanz
  postgresql
  xvfb xauth
  # Tests der Berichte lesen den Text der PDF-Dateien zurück
  poppler-utils
  # Diagramme der Statistiken (Qt Charts; find_package(Qt6 Charts) braucht dazu die OpenGL-Entwicklungsdateien)
  qt6-charts-dev libqt6opengl6-dev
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
