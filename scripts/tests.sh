#!/bin/bash
# Baut das Programm und führt alle Tests aus (auch auf einem frischen Debian-12-Rechner).
#
# TAV_BAUORDNER (Vorgabe build) und TAV_CMAKE_OPTIONEN erlauben einen zweiten Bau, etwa mit
# -DTAV_SANITIZER=ON; TAV_PAKETE_GEPRUEFT=1 überspringt die Paketprüfung, wenn sie schon lief.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${TAV_PAKETE_GEPRUEFT:-}" = 1 ] || bash .ci/install-deps.sh tests
bauordner="${TAV_BAUORDNER:-build}"
# Jeder Test läuft auch auf PostgreSQL, in einer eigenen Instanz, die nach dem Lauf verschwindet.
testserver="/tmp/tav-testserver-$(id -u)-$(basename "$bauordner")"
wurzel="$(pwd)"
bash scripts/testserver.sh start "$testserver"
trap 'bash "$wurzel/scripts/testserver.sh" stop "$testserver"' EXIT
# shellcheck disable=SC2086
cmake -S . -B "$bauordner" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAV_EINHEITSBAU=ON \
  -DTAV_TESTSERVER_ORDNER="$testserver" ${TAV_CMAKE_OPTIONEN:-}
cmake --build "$bauordner"
cd "$bauordner"
# Qt und seine Plattform-Plugins geben beim Beenden nicht jeden Block frei; Lecks prüft der
# Sanitizer-Lauf deshalb nicht, Speicherfehler und undefiniertes Verhalten schon.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
