#pragma once

#include <QString>

/**
 * Die verschlüsselte Form einer Sicherung für unterwegs (Wechseldatenträger, Versand): ein
 * ZIP-Archiv mit AES-256, darin die Sicherung und ihre Prüfsumme. AES im ZIP prüft beim Lesen
 * auch, dass kein Byte verändert ist; ein falsches Kennwort öffnet nichts.
 */
namespace Sicherungsarchiv {

/// Die Endung verschlüsselter Sicherungen.
inline const QString Endung = QStringLiteral(".zip");

/// Ob @p datei ein ZIP-Archiv ist (am Kopf erkannt, nicht am Namen).
bool istArchiv(const QString& datei);

/**
 * Schreibt @p datei und @p pruefsumme (ihre .sha256) verschlüsselt nach @p archiv, unter den
 * Namen @p name und @p name.sha256, und liest das Archiv danach mit dem Kennwort zurück.
 * @return leer bei Erfolg, sonst der Grund
 */
QString schreiben(const QString& datei, const QString& pruefsumme, const QString& archiv, const QString& name,
    const QString& kennwort);

/**
 * Entpackt die Sicherung aus @p archiv in den Ordner @p ziel (nur Dateinamen, nie Pfade aus
 * dem Archiv) und liefert in @p sicherung ihren Pfad; ihre Prüfsummendatei liegt daneben.
 */
QString entpacken(const QString& archiv, const QString& kennwort, const QString& ziel, QString* sicherung);

}
