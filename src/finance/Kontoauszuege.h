#pragma once

#include "DbFehler.h"
#include "Geld.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

/// Eine Zeile der Liste "Kontoauszüge (Abgleich)": die Auszugszeile mit ihrem Mitglied.
struct Kontoauszugseintrag {
    qint64 ID = 0;
    qint64 MitgliederID = 0; ///< 0: kein Mitglied zu dieser Zeile
    QString MitgliedsName;
    QString IBAN;
    QString Verwendungszweck;
    std::optional<Geld> Betrag;
    std::optional<int> Verarbeitungsstatus;
    QString Zahlungspflichtiger; ///< Name der Gegenseite laut Auszug
    QDate Buchungstag;
    QString Buchungscode;
    QString Rueckgabegrund;
    qint64 SepaIndex = 0; ///< zugeordnete Einzugsposition (0: keine)
    qint64 SepaPos = 0;
    QString Zuordnungshinweis; ///< eine Rücklastschrift ohne Position: warum sie keiner zugeordnet ist

    bool zugeordnet() const { return SepaIndex != 0; }
};

/// "KontoauszuegeAnzeigen": die Zeilen des Mandanten, eingelesen von @p von bis @p bis.
QList<Kontoauszugseintrag> KontoauszuegeLesen(qint64 FirmenID, const QDate& von, const QDate& bis, DbFehler* fehler);

/**
 * "BuchungssatzLoeschen": löscht die Zeile und merkt sich ihre Kennung, damit ein zweiter Import
 * desselben Auszugs sie nicht wieder einliest; ein Fehler, wenn es sie nicht (mehr) gibt.
 * Protokolliert Fehler.
 */
DbFehler BuchungssatzLoeschen(qint64 FirmenID, qint64 ID, const QString& IBAN);

/// Was "Kündigen" erreicht hat.
struct Kuendigungsergebnis {
    QString fehler; ///< leer bei Erfolg; sonst der Grund, und nichts ist geändert
    bool positionZurueckgebucht = false; ///< eine Einzugsposition wurde als zurückgebucht markiert

    bool erfolgreich() const { return fehler.isEmpty(); }
};

/**
 * "Kündigen" aus einer Auszugszeile, in einer Transaktion: das Mitglied der Zeile erhält das
 * Austrittsdatum @p jetzt (ein schon gekündigtes behält seines), Status 200, den
 * Verwendungszweck an die Bemerkungen angehängt und den Änderungsstempel; die Einzugsposition
 * der Rücklastschrift (die zugeordnete, sonst die jüngste des Mitglieds zu dieser IBAN; keine, wenn
 * der Import keinen gewissen Einzug fand, siehe Zuordnungshinweis) wird als zurückgebucht markiert (Rückbuchungsbetrag = ihr Betrag, Zusatzbetrag 0), zu einer Gutschrift
 * keine; die Zeile wird gelöscht (ihre Kennung gemerkt wie bei BuchungssatzLoeschen). Ohne Mitglied geschieht nichts,
 * ebenso, wenn die Zeile keinem Einzug zugeordnet ist und mehrere Mitglieder ihre IBAN haben (das
 * der Liste wäre geraten). Protokolliert Fehler.
 */
Kuendigungsergebnis MitgliedKuendigen(qint64 FirmenID, const Kontoauszugseintrag& zeile, const QString& anwender,
    const QDateTime& jetzt = QDateTime::currentDateTime());
