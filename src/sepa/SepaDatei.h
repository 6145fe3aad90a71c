#pragma once

#include "SepaDokument.h"

#include <QSet>
#include <QString>

#include <optional>

/// Der Pfad der SEPA-Datei im Ordner: "SEPA-LST.XML" (Lastschrift) oder "SEPA-UEB.XML" (Überweisung).
QString SepaDateiName(const QString& ordner, SepaArt art);

/**
 * Der Pfad einer Datei eines Laufs, dessen Name sagt, was sie ist: mit dem Sequenztyp, wenn
 * der Lauf eine Datei je Sequenztyp schreibt ("SEPA-LST-FRST.XML"), und mit "-TEST" für die
 * Datei eines Testlaufs ("SEPA-LST-TEST.XML"), die so nie die Datei eines echten Laufs ersetzt.
 * Immer mit vollem Pfad, auch zu einem relativ angegebenen Ordner.
 */
QString SepaDateiName(const QString& ordner, SepaArt art, const QString& SeqTp, bool testlauf);

/// Wohin ein Entwurf gehört und wie er eine vorhandene Datei behandelt.
struct SepaDateiziel {
    QString pfad; ///< leer: SepaDateiName des Ordners
    /// Die Datei eines Testlaufs ersetzt eine ältere Testdatei, ohne sie zu sichern.
    bool testlauf = false;
    /// Der Lauf der Datei: eine vorhandene Datei desselben Laufs wird ohne Sicherung ersetzt.
    qint64 SepaIndex = 0;
    /// Die Entwürfe, die Läufe bei sich vermerkt haben (SepaVermerkteEntwuerfe): sie bleiben beim
    /// Aufräumen verwaister Entwürfe liegen. Ohne Angabe liest der Entwurf sie selbst, wenn er im
    /// Thread der Datenbankverbindung entsteht; sonst räumt er nichts auf.
    std::optional<QSet<QString>> vermerkteEntwuerfe;
};

/**
 * Die Entwürfe (absolute Pfade), die festgeschriebene Läufe bei sich vermerkt haben und die noch
 * auf ihren Namen warten; nichts, wenn die offene Datenbank nicht antwortet. Nur im Thread der
 * Datenbankverbindung aufzurufen.
 */
std::optional<QSet<QString>> SepaVermerkteEntwuerfe();

/// Die Nachrichten-ID (MsgId) im Kopf einer SEPA-Datei; leer, wenn sie keine hat oder nicht lesbar ist.
QString SepaDateiNachrichtenId(const QString& pfad);

/**
 * Prüft eine geschriebene SEPA-Datei vollständig gegen das Schema ihrer Version (aus ihrem
 * Namensraum). @return leer, wenn sie gültig ist, sonst der Grund
 */
QString SepaDateiPruefen(const QString& pfad);

/**
 * Gibt einer geprüften Datei @p entwurf den Namen @p pfad. Eine vorhandene Datei eines
 * anderen Laufs bleibt dabei erhalten: sie wird vorher unter ihrer Laufnummer gesichert
 * ("SEPA-LST_12.XML"; ohne erkennbare Laufnummer unter dem Datum). @return leer bei Erfolg
 */
QString SepaEntwurfUebernehmen(const QString& entwurf, const QString& pfad, qint64 SepaIndex);

/// Was SepaDateiSchreiben erreicht hat: der Pfad der geschriebenen Datei, oder der Grund, warum keine entstand.
struct SepaSchreibergebnis {
    QString pfad;
    QString fehler;

    bool geschrieben() const { return fehler.isEmpty() && !pfad.isEmpty(); }
};

/**
 * Eine fertig geschriebene und vollständig geprüfte SEPA-Datei, die noch unter einem
 * vorläufigen Namen im Zielordner liegt. Erst uebernehmen() gibt ihr den endgültigen Namen
 * (und ersetzt dabei eine vorhandene Datei in einem Schritt); ohne uebernehmen() entfernt der
 * Destruktor sie wieder. So entsteht die Datei eines Laufs erst, wenn seine Daten feststehen,
 * und eine frühere Datei bleibt bis dahin unberührt.
 */
class SepaDateiEntwurf {
public:
    SepaDateiEntwurf() = default;
    ~SepaDateiEntwurf();
    SepaDateiEntwurf(SepaDateiEntwurf&& anderer) noexcept;
    SepaDateiEntwurf& operator=(SepaDateiEntwurf&& anderer) noexcept;
    SepaDateiEntwurf(const SepaDateiEntwurf&) = delete;
    SepaDateiEntwurf& operator=(const SepaDateiEntwurf&) = delete;

    /// Die Datei ist geschrieben und gültig und wartet auf uebernehmen().
    bool bereit() const { return m_fehler.isEmpty() && !m_vorlaeufig.isEmpty(); }
    /// Warum keine Datei entstand (erste Schemaverletzung, Schreibfehler …); leer, wenn bereit().
    const QString& fehler() const { return m_fehler; }
    /// Der endgültige Pfad (SepaDateiName des Ordners).
    const QString& pfad() const { return m_pfad; }
    /// Der vorläufige Pfad, solange die Datei auf uebernehmen() wartet; der Lauf vermerkt ihn bei sich.
    const QString& vorlaeufig() const { return m_vorlaeufig; }
    /// Nach uebernehmen(): stand unter dem Namen die Datei eines anderen Laufs, sagt dies, wohin
    /// sie gesichert wurde ("Die Datei des Laufs 12 bleibt erhalten als …"); leer sonst.
    const QString& gesichert() const { return m_gesichert; }

    /**
     * Gibt der Datei ihren endgültigen Namen; der manuelle Lauf sichert eine vorhandene Datei
     * unmittelbar davor. Danach ist der Entwurf verbraucht.
     * @param behalten Scheitert es, bleibt die vorläufige Datei liegen: ein festgeschriebener
     *        Lauf hat sie vermerkt, und die nächste Prüfung der Läufe gibt ihr den Namen.
     * @return leer bei Erfolg, sonst der Grund (ohne @p behalten ist die vorläufige Datei dann entfernt)
     */
    QString uebernehmen(bool behalten = false);

private:
    friend SepaDateiEntwurf SepaDateiVorbereiten(SepaArt, SepaVariante, const SepaKopfdaten&,
        const QList<SepaTransaktion>&, const QString&, const SepaDateiziel&);
    void verwerfen();

    QString m_pfad;
    QString m_vorlaeufig;
    QString m_fehler;
    /// Tag, nach dem die Sicherung einer vorhandenen Datei heißt; ungültig, wenn nichts gesichert wird.
    QDate m_sicherungstag;
    /// Eine vorhandene Datei eines anderen Laufs wird unter ihrer Laufnummer gesichert (nicht beim Testlauf).
    bool m_laufdateiSichern = false;
    qint64 m_SepaIndex = 0;
    QString m_gesichert;
};

/**
 * Schreibt die SEPA-Datei unter einem vorläufigen Namen in den Ordner und prüft sie dabei
 * gegen das Schema ihrer Version (im selben Durchgang, der Speicherbedarf bleibt klein).
 * Eine Datei, die das Schema verletzt, bleibt nicht liegen; der Fehler nennt die erste
 * Verletzung.
 */
SepaDateiEntwurf SepaDateiVorbereiten(SepaArt art, SepaVariante variante, const SepaKopfdaten& kopf,
    const QList<SepaTransaktion>& transaktionen, const QString& ordner, const SepaDateiziel& ziel = {});

/**
 * Baut die SEPA-Datei, prüft sie gegen das Schema ihrer Version und schreibt sie in den
 * Ordner. Eine Datei, die das Schema verletzt, wird nicht geschrieben; der Fehler nennt die
 * erste Verletzung. Eine vorhandene Datei gleichen Namens wird ersetzt, erst wenn die neue
 * vollständig geschrieben ist; der manuelle Lauf sichert sie vorher unter
 * "SEPA-LST_<ddMMyy><Tag des Jahres>.XML", die anderen die Datei eines anderen Laufs unter
 * ihrer Laufnummer (SepaEntwurfUebernehmen).
 */
SepaSchreibergebnis SepaDateiSchreiben(SepaArt art, SepaVariante variante, const SepaKopfdaten& kopf,
    const QList<SepaTransaktion>& transaktionen, const QString& ordner, const SepaDateiziel& ziel = {});
