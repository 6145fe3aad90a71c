#!/bin/bash
# Der erste Start von scripts/starten.sh, ohne zu bauen: cmake, tavctl und das Programm sind
# Attrappen, die festhalten, womit sie gerufen wurden. Geprüft wird, was der Anwender am Terminal
# erlebt und was bei tavctl ankommt.
set -uo pipefail
quelle="$1"
arbeit="$(mktemp -d)"
trap 'rm -rf "$arbeit"' EXIT
fehler=0
pruefen() { # Beschreibung, Bedingung…
  local was="$1"
  shift
  if "$@"; then echo "ok: $was"; else echo "FEHLER: $was"; fehler=1; fi
}

# Ein Abbild des Quellbaums mit dem echten Skript und Attrappen für alles, was es ruft.
mkdir -p "$arbeit/baum/scripts" "$arbeit/bin"
cp "$quelle/scripts/starten.sh" "$arbeit/baum/scripts/"
cat >"$arbeit/bin/cmake" <<ATTRAPPE
#!/bin/bash
echo "cmake \$*" >>"$arbeit/protokoll"
mkdir -p build-programm/src/tavctl build-programm/src/app
cat >build-programm/src/tavctl/tavctl <<'TAVCTL'
#!/bin/bash
echo "tavctl \$1" >>"$arbeit/protokoll"
[ "\$1" = datenbank-anlegen ] && printf '%s' "\$TAV_ADMIN_PASSWORT" >"$arbeit/kennwort" && mkdir -p "\$TAV_PROGRAMMORDNER/DB"
exit 0
TAVCTL
printf '#!/bin/bash\necho "tav" >>"$arbeit/protokoll"\n' >build-programm/src/app/tav
chmod +x build-programm/src/tavctl/tavctl build-programm/src/app/tav
ATTRAPPE
printf '#!/bin/bash\nshift 3; exec "$@"\n' >"$arbeit/bin/xvfb-run"
chmod +x "$arbeit/bin/cmake" "$arbeit/bin/xvfb-run"

starten() { # Eingaben am Terminal (eine je Zeile)
  rm -f "$arbeit/protokoll" "$arbeit/kennwort"
  rm -rf "$arbeit/programm"
  printf '%s' "$1" | env -u DISPLAY -u WAYLAND_DISPLAY -u TAV_ADMIN_PASSWORT -u TAV_BEISPIELDATEN \
    PATH="$arbeit/bin:$PATH" TAV_PAKETE_GEPRUEFT=1 TAV_PROGRAMMORDNER="$arbeit/programm" ${2:-} \
    script -qec "bash '$arbeit/baum/scripts/starten.sh'" /dev/null >"$arbeit/ausgabe" 2>&1
}

# Zu kurz, dann ungleich wiederholt, dann richtig: das Skript fragt jedes Mal wieder, statt
# abzubrechen; Leerzeichen am Rand gehören zum Kennwort.
starten $'kurz\n geheim 12 \nanders12\n geheim 12 \n geheim 12 \nj\n'
pruefen "Regel steht in der Frage" grep -q "mindestens 8 Zeichen" "$arbeit/ausgabe"
pruefen "zu kurz wird gemeldet" grep -q "Das Kennwort ist 4 Zeichen lang" "$arbeit/ausgabe"
pruefen "ungleich wird gemeldet" grep -q "stimmen nicht überein" "$arbeit/ausgabe"
pruefen "Kennwort mit Leerzeichen am Rand angekommen" [ "$(cat "$arbeit/kennwort" 2>/dev/null)" = " geheim 12 " ]
pruefen "Beispieldaten angelegt" grep -q "tavctl beispieldaten" "$arbeit/protokoll"
pruefen "Programm gestartet" grep -q "^tav$" "$arbeit/protokoll"

# Ein zu kurzes Kennwort aus der Umgebung wird vor dem Bauen abgelehnt; Umlaute sind Zeichen, keine Bytes.
for kurz in kurz ääää; do
  starten "" "TAV_ADMIN_PASSWORT=$kurz TAV_BEISPIELDATEN=N LANG=C"
  pruefen "$kurz: abgelehnt, ohne zu bauen" [ ! -e "$arbeit/protokoll" ]
  pruefen "$kurz: Meldung nennt die Regel" grep -q "kürzer als 8 Zeichen" "$arbeit/ausgabe"
done
starten "" "TAV_ADMIN_PASSWORT=äöüäöüäö TAV_BEISPIELDATEN=N LANG=C"
pruefen "acht Umlaute genügen" [ "$(cat "$arbeit/kennwort" 2>/dev/null)" = "äöüäöüäö" ]
pruefen "ohne Beispieldaten" bash -c "! grep -q beispieldaten '$arbeit/protokoll'"
exit $fehler
