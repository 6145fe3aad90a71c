#pragma once

#include <QCoreApplication>
#include <QStringList>

#include <memory>

/**
 * tavctl bericht NAME --pdf DATEI: schreibt einen Bericht des Katalogs als PDF. Rückgabewert 0
 * bei Erfolg, 1 wenn der Bericht nichts zeigt oder scheitert, 2 bei falschem Aufruf (auch ein
 * unbekannter Name).
 */
int berichtBefehl(const QStringList& argumente);

/**
 * Die Anwendung für tavctl: Berichte brauchen Schriften, also eine QGuiApplication (ohne
 * Bildschirm mit der Plattform "offscreen", wenn QT_QPA_PLATFORM nichts anderes sagt); alle
 * anderen Befehle kommen mit einer QCoreApplication aus.
 */
std::unique_ptr<QCoreApplication> tavctlAnwendung(int& argc, char** argv);
