#pragma once

#include "SepaDokument.h"

#include <QString>

/// Der Pfad der SEPA-Datei im Ordner: "SEPA-LST.XML" (Lastschrift) oder "SEPA-UEB.XML" (Überweisung).
QString SepaDateiName(const QString& ordner, SepaArt art);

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

    /**
     * Gibt der Datei ihren endgültigen Namen; der manuelle Lauf sichert eine vorhandene Datei
     * unmittelbar davor. Danach ist der Entwurf verbraucht.
     * @return leer bei Erfolg, sonst der Grund (die vorläufige Datei ist dann entfernt)
     */
    QString uebernehmen();

private:
    friend SepaDateiEntwurf SepaDateiVorbereiten(
        SepaArt, SepaVariante, const SepaKopfdaten&, const QList<SepaTransaktion>&, const QString&);
    void verwerfen();

    QString m_pfad;
    QString m_vorlaeufig;
    QString m_fehler;
    /// Tag, nach dem die Sicherung einer vorhandenen Datei heißt; ungültig, wenn nichts gesichert wird.
    QDate m_sicherungstag;
};

/**
 * Schreibt die SEPA-Datei unter einem vorläufigen Namen in den Ordner und prüft sie dabei
 * gegen das Schema ihrer Version (im selben Durchgang, der Speicherbedarf bleibt klein).
 * Eine Datei, die das Schema verletzt, bleibt nicht liegen; der Fehler nennt die erste
 * Verletzung.
 */
SepaDateiEntwurf SepaDateiVorbereiten(SepaArt art, SepaVariante variante, const SepaKopfdaten& kopf,
    const QList<SepaTransaktion>& transaktionen, const QString& ordner);

/**
 * Baut die SEPA-Datei, prüft sie gegen das Schema ihrer Version und schreibt sie in den
 * Ordner. Eine Datei, die das Schema verletzt, wird nicht geschrieben; der Fehler nennt die
 * erste Verletzung. Eine vorhandene Datei gleichen Namens wird ersetzt, erst wenn die neue
 * vollständig geschrieben ist; der manuelle Lauf sichert sie vorher unter
 * "SEPA-LST_<ddMMyy><Tag des Jahres>.XML".
 */
SepaSchreibergebnis SepaDateiSchreiben(SepaArt art, SepaVariante variante, const SepaKopfdaten& kopf,
    const QList<SepaTransaktion>& transaktionen, const QString& ordner);
