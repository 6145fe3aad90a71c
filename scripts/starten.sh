#!/bin/bash
# Richtet das Programm ein, baut es, legt beim ersten Start die Datenbank an und startet es.
#
# Programmordner: TAV_PROGRAMMORDNER, sonst ~/TAV. Das Kennwort des Anwenders "Administrator"
# wird beim ersten Start am Terminal abgefragt oder aus TAV_ADMIN_PASSWORT gelesen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash .ci/install-deps.sh
cmake -S . -B build-programm -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTAV_EINHEITSBAU=ON
cmake --build build-programm
ordner="${TAV_PROGRAMMORDNER:-$HOME/TAV}"
if [ ! -f "$ordner/DB/Daten.mdb" ]; then
  build-programm/src/tavctl/tavctl datenbank-anlegen --programmordner "$ordner"
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Kein Bildschirm gefunden: das Programm läuft in einem virtuellen Bildschirm (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build-programm/src/app/tav --programmordner "$ordner"
fi
exec build-programm/src/app/tav --programmordner "$ordner"
