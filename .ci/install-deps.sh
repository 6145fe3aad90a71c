#!/bin/bash
# Installiert die Debian-Pakete des Programms.
#
#   .ci/install-deps.sh programm   was das Programm zum Bauen und Laufen braucht (scripts/starten.sh),
#                                  mit dem ODBC-Treiber für eine Serverdatenbank, ohne eigenen Server
#   .ci/install-deps.sh [tests]    dazu, was die Tests brauchen (scripts/tests.sh, CI): eine eigene
#                                  PostgreSQL-Instanz je Lauf und das Zurücklesen der PDF-Berichte
set -euo pipefail
umfang="${1:-tests}"
PAKETE=(
  # Bauen
  build-essential pkg-config cmake ninja-build
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libxml2-dev libicu-dev unixodbc-dev libsqlite3-dev qtkeychain-qt6-dev libxlsxwriter-dev
  # Kontoauszüge der Banken kommen auch als ZIP-Archiv
  libzip-dev
  # camt.053-Auszüge liest ein schneller XML-Parser
  libpugixml-dev
  # Laufzeit: Datenbanktreiber (SQLite, ODBC mit dem PostgreSQL-Treiber für den Serverbetrieb),
  # deutsche Dialogtexte, virtueller Bildschirm für scripts/starten.sh ohne Anzeige
  libqt6sql6-sqlite libqt6sql6-odbc odbc-postgresql qt6-translations-l10n
  xvfb xauth
  # Diagramme der Statistiken (Qt Charts; find_package(Qt6 Charts) braucht dazu die OpenGL-Entwicklungsdateien)
  qt6-charts-dev libqt6opengl6-dev
)
case "$umfang" in
programm) ;;
tests)
  PAKETE+=(
    # Die Tests laufen auch auf einer eigenen PostgreSQL-Instanz (scripts/testserver.sh)
    postgresql
    # Tests der Berichte lesen den Text der PDF-Dateien zurück
    poppler-utils
  )
  ;;
*)
  echo "Aufruf: $0 [programm|tests]" >&2
  exit 2
  ;;
esac
fehlend=()
for p in "${PAKETE[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
if [ ${#fehlend[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installiere: ${fehlend[*]}" >&2
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${fehlend[@]}"
fi
