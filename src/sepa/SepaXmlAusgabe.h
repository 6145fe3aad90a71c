#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <functional>

/**
 * Der Text einer SEPA-Datei, wie er entsteht: UTF-8, jedes Element auf eigener Zeile (CR LF),
 * eingerückt um einen Tabulator je Ebene. Werte werden dabei maskiert (sepaXmlText).
 *
 * Mit einem Abnehmer gibt die Ausgabe ihren Puffer in Stücken ab, sobald er voll ist: so
 * bleibt der Speicherbedarf klein, wie groß die Datei auch wird. Ohne Abnehmer sammelt sie
 * den ganzen Text.
 */
class SepaXmlAusgabe {
public:
    /// Nimmt ein Stück des Textes an; false bricht das Schreiben ab.
    using Abnehmer = std::function<bool(QByteArrayView stueck)>;

    SepaXmlAusgabe() = default;
    explicit SepaXmlAusgabe(Abnehmer abnehmer);

    /// Öffnendes Tag auf eigener Zeile; was folgt, steht eine Ebene tiefer.
    void oeffnen(QByteArrayView tag);
    /// Schließendes Tag auf eigener Zeile, eine Ebene höher als das Vorige.
    void schliessen(QByteArrayView tag);
    /// Ein Element mit Wert auf einer Zeile; @p starttag darf Attribute tragen.
    void zeile(QByteArrayView starttag, QByteArrayView endtag, QStringView wert);
    void zeile(QByteArrayView tag, QStringView wert) { zeile(tag, tag, wert); }
    /// Eine Zeile, unverändert, ohne Einrückung (Kopf der Datei).
    void kopfzeile(QStringView text);

    /// Gibt, was noch im Puffer steht, an den Abnehmer. @return false, wenn er abgelehnt hat
    bool abgeben();
    /// Ein Abnehmer hat abgelehnt; was danach kommt, wird verworfen.
    bool abgebrochen() const { return m_abgebrochen; }
    /// Der gesammelte Text (ohne Abnehmer: alles).
    const QByteArray& text() const { return m_puffer; }

private:
    /// Macht am Ende des Puffers Platz für eine eingerückte Zeile. @return die Stelle nach der Einrückung
    char* zeileBeginnen(qsizetype laenge);
    void vielleichtAbgeben();

    Abnehmer m_abnehmer;
    QByteArray m_puffer;
    int m_tiefe = 0;
    bool m_abgebrochen = false;
};

/// Hängt einen Wert maskiert als UTF-8 an (<, >, & und " als Entität, Steuerzeichen als Leerzeichen).
void sepaXmlTextAnhaengen(QByteArray& ziel, QStringView wert);
