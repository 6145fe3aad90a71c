#pragma once

#include "DbFehler.h"
#include "FaelligeBeitraege.h"
#include "Geld.h"
#include "SepaDokument.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include <optional>

/// Ein angekreuzter Beitrag, der eingezogen werden soll, mit seiner Zeilennummer in der Abfrage (ab 1).
struct Einzug {
    const FaelligerBeitrag* beitrag;
    int zeile;
    Geld betrag;
    QString SeqTp; ///< aus dem Mandat der Zeile
    int Faelligkeitstag = 0; ///< der vermerkte Tag der Zeile (29. bis 31.), 0 ohne
};

/**
 * Trennt die Beiträge ab, die erst nach dem Austritt ihres Mitglieds fällig werden: sie werden
 * nicht eingezogen, das Mitglied wird gekündigt. Ein Beitrag, der am Austrittstag fällig ist,
 * wird noch eingezogen.
 * @return die Nummern der ausgetretenen Mitglieder, aufsteigend, jede einmal; @p einzuege behält die übrigen
 */
QList<qint64> nachAustrittFaelligeAbtrennen(QList<Einzug>& einzuege);

/// Je Mandatsreferenz die Mitglieder, die sie tragen.
using Mandatsreferenzen = QHash<QString, QList<qint64>>;

/**
 * Die Mandatsreferenzen der Mitglieder eines Mandanten, die eingezogen werden können (Status
 * 10 bis 30), so wie ein Lauf sie schriebe: je Zahlungszeile ihre, sonst die des Mitglieds,
 * ohne gespeicherte die Vorgabe. Bei einem Fehler nichts, @p fehler ist gesetzt.
 */
std::optional<Mandatsreferenzen> mandatsreferenzenLesen(QSqlDatabase db, qint64 FirmenID, DbFehler* fehler);

/// Was die Prüfung der Lastschriften vom Lauf wissen muss.
struct Lastschriftpruefung {
    QDate heute; ///< der Tag des Laufs: ein später unterschriebenes Mandat gibt es noch nicht
    /// Die Mandatsreferenz darf Leerzeichen enthalten (erst die Formate ab 2019 erlauben sie).
    bool leerzeichenInReferenz = false;
    /// Die Referenzen aller Mitglieder des Mandanten: die eines Mitglieds im Lauf trägt auch außerhalb kein anderes.
    const Mandatsreferenzen* mandant = nullptr;
};

/**
 * Prüft die Lastschriften eines Laufs, bevor irgendetwas geschrieben wird, auf alles, was die
 * Bank ablehnen, falsch buchen oder doppelt zuordnen würde: IBAN fehlt, ist falsch oder liegt
 * außerhalb des SEPA-Raums; kein Betrag oder mehr als der SEPA-Höchstbetrag; kein
 * Einzugsintervall; ein Name, der nach der Bereinigung leer ist; ein Mandat ohne oder mit
 * künftigem Unterschriftsdatum; eine Mandatsreferenz, die zu lang ist, Zeichen außerhalb des
 * Bankzeichensatzes hat oder bei zwei Mitgliedern gleich ist; ein Zahler außerhalb des EWR ohne
 * Anschrift oder ohne BIC seiner Bank (dort verlangt das Regelwerk beides).
 * @return leer, wenn alle eingezogen werden können; sonst die Gründe auf Deutsch, je Grund die Mitglieder
 */
QString einzuegePruefen(const QList<Einzug>& einzuege, const Lastschriftpruefung& pruefung);

/// Der Zahler einer Lastschrift, soweit seine Bank außerhalb des EWR Angaben verlangt.
struct Zahlerangaben {
    QString IBAN, BIC;
    QString Strasse, plz, Ort, Land; ///< Anschrift des Mitglieds, ungereinigt
};

/**
 * Die Anschrift, die die Lastschrift trägt: nur bei einer Bank außerhalb des EWR (dort verlangt
 * das Regelwerk sie), bereinigt; das Land ist das der Anschrift, ohne gültiges Kürzel das der IBAN.
 * Für jeden anderen Zahler leer.
 */
SepaAnschrift zahlerAnschrift(const Zahlerangaben& z);

/**
 * Was einem Zahler bei einer Bank außerhalb des EWR fehlt: die Anschrift (Straße und Ort) und
 * die BIC seiner Bank (nur im EWR findet die Bank das Konto allein über die IBAN). Jedes Mitglied
 * @p nr kommt höchstens einmal in die Listen. Lauf und Neuerstellung prüfen damit gleich.
 */
void zahlerAusserhalbEwrPruefen(
    const Zahlerangaben& z, qint64 nr, QList<qint64>* ohneAnschrift, QList<qint64>* ohneBic);

/**
 * Die BIC, die eine Zahlung an oder von @p IBAN trägt: nur, wenn ihr Land zur IBAN passt und das
 * Verzeichnis sie kennt (ein leeres Verzeichnis kennt alle; außerhalb des EWR, wo sie Pflicht ist
 * und das Verzeichnis keine Bank kennt, gilt sie ohne das Verzeichnis). Sonst leer: dann findet
 * die Bank das Konto über die IBAN. Lauf, manueller Lauf und Neuerstellung schreiben sie gleich.
 */
QString sepaBicDerZahlung(const QString& IBAN, const QString& BIC, const QSet<QString>& bekannteBICs);

/// Hängt die Gründe von zahlerAusserhalbEwrPruefen an @p gruende an, je Grund die Mitglieder.
void zahlerAusserhalbEwrNennen(QStringList& gruende, const QList<qint64>& ohneAnschrift, const QList<qint64>& ohneBic);


/// Der Zahler der Lastschrift: der Kontoinhaber, ohne ihn Vor- und Nachname des Mitglieds, bereinigt.
QString einzugKontoinhaber(const FaelligerBeitrag& b);

/// Der Verwendungszweck: der des Mitglieds, ohne ihn "Ihr Beitrag bis " und die Mitglieder-Nr, bereinigt.
QString einzugVerwendungszweck(const FaelligerBeitrag& b);

/**
 * Die Lastschrift eines geprüften Einzugs als @p nummer -te Zahlung (ab 1) des Laufs
 * @p laufnummer: Kennung aus Lauf und Nummer, Mandat des Mitglieds, die ganze Bankverbindung
 * aus einer Quelle, die BIC nur, wenn ihr Land zur IBAN passt und das Verzeichnis sie kennt
 * (ein leeres Verzeichnis kennt alle; außerhalb des EWR, wo sie Pflicht ist, kennt es keine),
 * die Anschrift für Zahler außerhalb des EWR.
 */
SepaTransaktion lastschriftBilden(const Einzug& e, qint64 laufnummer, int nummer, const QSet<QString>& bekannteBICs);

/**
 * Nennt zur Meldung einer Schemaverletzung das Mitglied, in dessen Lastschrift sie steht: die
 * Zeile der Meldung wird in der Datei gesucht, wie sie aus @p kopf und @p transaktionen
 * entsteht. Liegt sie im Kopf oder nennt die Meldung keine Zeile, bleibt sie, wie sie ist.
 * @p einzuege gehört Zeile für Zeile zu @p transaktionen.
 */
QString schemafehlerMitMitglied(const QString& fehler, const SepaKopfdaten& kopf,
    const QList<SepaTransaktion>& transaktionen, const QList<const Einzug*>& einzuege);
