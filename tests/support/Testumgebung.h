#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

/**
 * Ein frischer Programmordner mit neu angelegter Datenbank, als Hauptverbindung geöffnet,
 * mit zurückgesetzter Sitzung und einem eigenen Einstellungsspeicher.
 *
 * Die Datenbank wird je Testprogramm einmal angelegt und für jede Umgebung kopiert.
 */
class Testumgebung {
public:
    /// Kennwort des Administrators in jeder Testdatenbank.
    static inline const QString AdminKennwort = QStringLiteral("Geheim!1");

    Testumgebung();
    ~Testumgebung();
    Testumgebung(const Testumgebung&) = delete;
    Testumgebung& operator=(const Testumgebung&) = delete;

    QString programmordner() const { return m_ordner.path(); }
    QString datenbankdatei() const;
    QSqlDatabase db() const;

    /// Führt eine Anweisung aus und bricht den Test bei einem Fehler ab (für Testdaten).
    void sql(const QString& anweisung) const;
    /// Der erste Wert einer Abfrage.
    QVariant wert(const QString& abfrage) const;

private:
    QTemporaryDir m_ordner;
};
