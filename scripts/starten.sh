#!/bin/bash
# Richtet das Programm ein, baut es, legt beim ersten Start die Datenbank an und startet es.
#
# Programmordner: TAV_PROGRAMMORDNER, sonst ~/TAV. Beim ersten Start fragt das Skript, bevor es
# baut, nach dem Kennwort des Anwenders "Administrator" (oder liest es aus TAV_ADMIN_PASSWORT)
# und ob es Beispieldaten anlegen soll (oder liest TAV_BEISPIELDATEN=J/N).
# Installiert wird nur, was das Programm braucht; was die Tests brauchen, installiert scripts/tests.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
ordner="${TAV_PROGRAMMORDNER:-$HOME/TAV}"
# So viele Zeichen verlangt "tavctl datenbank-anlegen"; hier geprüft, damit niemand erst nach dem
# Bauen erfährt, dass sein Kennwort zu kurz war.
mindestlaenge=8
beispielmitglieder=500

# Zeichen, nicht Bytes, gleich welches Gebietsschema gilt ("ä" ist ein Zeichen wie für tavctl).
# printf ist eingebaut: das Kennwort erscheint in keiner Befehlszeile.
zeichenzahl() { printf '%s' "$1" | LC_ALL=C.UTF-8 wc -m; }

erststart=0
[ -f "$ordner/DB/Daten.mdb" ] || erststart=1
beispieldaten=0
if [ "$erststart" = 1 ]; then
  echo "Erster Start: die Datenbank entsteht in $ordner."
  if [ -z "${TAV_ADMIN_PASSWORT:-}" ]; then
    if [ ! -t 0 ]; then
      echo "Kein Terminal für die Frage nach dem Kennwort: TAV_ADMIN_PASSWORT setzen." >&2
      exit 2
    fi
    # IFS leer: Leerzeichen am Anfang und Ende gehören zum Kennwort; die Anmeldung schneidet
    # sie auch nicht ab.
    while true; do
      IFS= read -r -s -p "Kennwort für den Anwender „Administrator“ (mindestens $mindestlaenge Zeichen): " erstes
      echo
      laenge=$(zeichenzahl "$erstes")
      if [ "$laenge" -lt "$mindestlaenge" ]; then
        echo "Das Kennwort ist $laenge Zeichen lang; es muss mindestens $mindestlaenge Zeichen lang sein."
        continue
      fi
      IFS= read -r -s -p "Kennwort wiederholen: " zweites
      echo
      if [ "$erstes" != "$zweites" ]; then
        echo "Die beiden Eingaben stimmen nicht überein. Bitte noch einmal."
        continue
      fi
      break
    done
    TAV_ADMIN_PASSWORT="$erstes"
    unset erstes zweites
  elif [ "$(zeichenzahl "$TAV_ADMIN_PASSWORT")" -lt "$mindestlaenge" ]; then
    # Vor dem Bauen, das Minuten dauert: danach lehnte tavctl das Kennwort ohnehin ab.
    echo "Das Kennwort in TAV_ADMIN_PASSWORT ist kürzer als $mindestlaenge Zeichen; es wurde nichts gebaut oder angelegt." >&2
    exit 2
  fi
  # Nur in der Umgebung, nie als Argument: die Befehlszeile sieht jeder auf dem Rechner.
  export TAV_ADMIN_PASSWORT
  antwort="${TAV_BEISPIELDATEN:-}"
  if [ -z "$antwort" ]; then
    if [ -t 0 ]; then
      read -r -p "Beispieldaten anlegen? (j/N) " antwort
    else
      antwort=N
    fi
  fi
  case "$antwort" in
  [jJyY]*) beispieldaten=1 ;;
  esac
fi

[ "${TAV_PAKETE_GEPRUEFT:-}" = 1 ] || bash .ci/install-deps.sh programm
cmake -S . -B build-programm -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTAV_EINHEITSBAU=ON
cmake --build build-programm
tavctl=build-programm/src/tavctl/tavctl
if [ "$erststart" = 1 ]; then
  "$tavctl" datenbank-anlegen --programmordner "$ordner"
  if [ "$beispieldaten" = 1 ]; then
    "$tavctl" beispieldaten --programmordner "$ordner" --mitglieder "$beispielmitglieder"
  fi
fi
unset TAV_ADMIN_PASSWORT
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Kein Bildschirm gefunden: das Programm läuft in einem virtuellen Bildschirm (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build-programm/src/app/tav --programmordner "$ordner"
fi
exec build-programm/src/app/tav --programmordner "$ordner"
