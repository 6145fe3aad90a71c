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

    /**
     * Was eine neue Datenbank für den ersten Arbeitstag mitbringt (Erlöskonto "Mitgliedsbeiträge",
     * die Geschäftsstelle als Teamleiter und Personal): die meisten Tests bauen ihr Personal und
     * ihre Konten selbst auf und beginnen ohne diese Zeilen, wie vor ihrer Einführung.
     */
    enum class Ausstattung { OhneGrundausstattung, WieAngelegt };

    explicit Testumgebung(Ausstattung ausstattung = Ausstattung::OhneGrundausstattung);
    ~Testumgebung();
    Testumgebung(const Testumgebung&) = delete;
    Testumgebung& operator=(const Testumgebung&) = delete;

    /// Die Tests dieses Laufs arbeiten auf dem Testserver statt auf einer Datei.
    static bool aufServer();

    QString programmordner() const { return m_ordner.path(); }
    QString datenbankdatei() const;
    QSqlDatabase db() const;

    /// Führt eine Anweisung aus und bricht den Test bei einem Fehler ab (für Testdaten).
    void sql(const QString& anweisung) const;
    /**
     * Ein Trigger für Fehlerfälle, auf der Datei wie auf dem Server: @p zeitpunkt etwa
     * "BEFORE INSERT ON BLZ", @p bedingung ein Ausdruck über NEW/OLD oder leer. Er bricht die
     * Anweisung mit @p meldung ab.
     */
    void abbruchAusloeser(const QString& name, const QString& zeitpunkt, const QString& bedingung,
        const QString& meldung) const;
    /// Wie abbruchAusloeser, führt aber @p anweisung aus (etwa ein INSERT als Spur).
    void anweisungsAusloeser(const QString& name, const QString& zeitpunkt, const QString& anweisung) const;
    /// Entfernt einen der beiden Trigger wieder; @p tabelle ist die aus seinem Zeitpunkt.
    void ausloeserEntfernen(const QString& name, const QString& tabelle) const;

    /// Der erste Wert einer Abfrage.
    QVariant wert(const QString& abfrage) const;

private:
    void ausloeser(const QString& name, const QString& zeitpunkt, const QString& bedingung, const QString& sqliteRumpf,
        const QString& serverRumpf) const;

    QTemporaryDir m_ordner;
    QString m_serverDatenbank;
};
