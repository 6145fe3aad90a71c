#!/bin/bash
# Startet eine eigene, wegwerfbare PostgreSQL-Instanz für die Tests auf dem Server und legt die
# ODBC-Datenquelle "tavtest" dafür an. Nichts davon berührt eine PostgreSQL-Installation des
# Rechners: die Instanz lauscht nur auf einem Unix-Socket in ihrem Ordner.
#
#   scripts/testserver.sh start ORDNER   startet (oder nutzt die laufende) und schreibt ORDNER/odbc.ini
#   scripts/testserver.sh stop ORDNER    hält sie an und löscht ORDNER
#
# Danach: ODBCINI=ORDNER/odbc.ini, TAV_TESTSERVER="DSN=tavtest".
set -euo pipefail
aktion="${1:?start oder stop}"
ordner="${2:?Ordner der Instanz}"
port=54329
pgbin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
[ -x "$pgbin/initdb" ] || { echo "PostgreSQL ist nicht installiert (Paket postgresql)." >&2; exit 1; }

# PostgreSQL läuft nie als root; als root übernimmt der Dienstnutzer postgres die Instanz.
als_dienst() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$aktion" in
start)
  mkdir -p "$ordner"
  ordner="$(cd "$ordner" && pwd)"
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$ordner"; fi
  chmod 700 "$ordner"
  if ! als_dienst "$pgbin/pg_ctl" -D "$ordner/daten" status >/dev/null 2>&1; then
    if [ ! -f "$ordner/daten/PG_VERSION" ]; then
      als_dienst "$pgbin/initdb" -D "$ordner/daten" -A trust -U postgres -E UTF8 --locale=C.UTF-8 >/dev/null
    fi
    # Nur für Tests: ohne fsync, Daten sind nach dem Lauf ohnehin weg.
    als_dienst "$pgbin/pg_ctl" -D "$ordner/daten" -l "$ordner/server.log" -w -o \
      "-k $ordner -p $port -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
      start >/dev/null
  fi
  chmod 755 "$ordner"
  psql -h "$ordner" -p "$port" -U postgres -qtAc \
    "SELECT 1 FROM pg_roles WHERE rolname = 'tav'" | grep -q 1 \
    || psql -h "$ordner" -p "$port" -U postgres -qc "CREATE ROLE tav LOGIN CREATEDB" \
         -qc "GRANT pg_signal_backend TO tav"
  cat > "$ordner/odbc.ini" <<INI
[tavtest]
Driver=PostgreSQL Unicode
Servername=$ordner
Port=$port
Username=tav
Database=postgres
INI
  ;;
stop)
  [ -d "$ordner/daten" ] && als_dienst "$pgbin/pg_ctl" -D "$ordner/daten" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$ordner"
  ;;
*)
  echo "unbekannte Aktion: $aktion" >&2; exit 2 ;;
esac
