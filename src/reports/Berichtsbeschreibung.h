#pragma once

#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

/// Wie ein Wert einer Spalte gedruckt wird; alle Formate deutsch.
enum class Wertformat {
    Text,
    Ganzzahl,
    /// "1.234,50 €"
    Betrag,
    /// "1.234,50" (ohne Währungszeichen)
    Zahl,
    /// "01.02.2024"
    Datum,
    /// "01.02.24"
    DatumKurz,
};

/**
 * Eine Spalte der Liste: Überschrift, Feld der Abfrage, Format, Ausrichtung, Anteil an der
 * Breite. Jede Spalte ist mindestens so breit wie ihre Überschrift und ihr Muster (ein Wert
 * größter üblicher Breite, etwa eine IBAN); der Rest der Zeile verteilt sich nach Anteil.
 */
struct Berichtsspalte {
    QString titel;
    QString feld;
    Wertformat format = Wertformat::Text;
    Qt::Alignment ausrichtung = Qt::AlignLeft;
    double anteil = 1.0;
    QString muster = {};
};

/**
 * Ein beschrifteter Wert in einem Gruppen- oder Berichtskopf bzw. -fuß: die Summe eines
 * Betragsfelds (genau, als Geld), der Wert eines Felds aus der ersten Zeile der Gruppe (bzw.
 * des Berichts), oder ein fester Text, der vor dem Lauf feststand.
 */
struct Berichtswert {
    enum class Art { Summe, Feld, Text };
    Art art = Art::Text;
    QString titel;
    QString feld;
    Wertformat format = Wertformat::Text;
    QString text;

    static Berichtswert summe(const QString& titel, const QString& feld, Wertformat format = Wertformat::Betrag)
    {
        return { Art::Summe, titel, feld, format, {} };
    }
    static Berichtswert wert(const QString& titel, const QString& feld, Wertformat format = Wertformat::Text)
    {
        return { Art::Feld, titel, feld, format, {} };
    }
    static Berichtswert festtext(const QString& titel, const QString& text = QString())
    {
        return { Art::Text, titel, {}, Wertformat::Text, text };
    }
};

/// Eine Zeile aus beschrifteten Werten nebeneinander.
using Berichtszeile = QList<Berichtswert>;

/// Eine Zeile der Kopftexte; hervorgehobene stehen fett als Abschnittsüberschrift.
struct Kopfzeile {
    QString text;
    bool hervorgehoben = false;
};

/**
 * Was ein Bericht druckt: Titel, Kopftexte, die Abfrage mit ihren gebundenen Parametern, die
 * Gruppierung, die Spalten und die Summen. Der Seitenaufbau ist Sache der Berichtsmaschine.
 */
struct Berichtsbeschreibung {
    QString name;
    QString titel;
    QString fenstertitel;
    /// Bildpfad des Mandantenlogos; leer ohne Logo.
    QString logo;
    /// Die Zeilen des Briefkopfs (Name, Straße, Ort), rechts oben auf der ersten Seite.
    QStringList briefkopf;
    QList<Kopfzeile> kopfzeilen;

    /// Gespeicherte Abfrage und ihre Parameter (Name ohne ":").
    QString abfrage;
    QList<std::pair<QString, QVariant>> parameter;

    /// Felder, deren Wechsel eine neue Gruppe beginnt (leer: keine Gruppen).
    QStringList gruppenfelder;
    QList<Berichtszeile> gruppenkopf;
    QList<Berichtszeile> gruppenfuss;

    QList<Berichtsspalte> spalten;
    /// Jede Zeile als Block "Titel: Wert" statt als Tabellenzeile (Begleitzettel).
    bool zeilenAlsBlock = false;

    QList<Berichtszeile> berichtsfuss;
    /// Zeilen am Schluss des Berichts, etwa Unterschriftslinien.
    QStringList schlusszeilen;

    QPageLayout::Orientation ausrichtung = QPageLayout::Portrait;

    /// Der Name, den der Export als PDF vorschlägt: Titel, Lauf (wenn einer gewählt ist) und Tag.
    QString dateiname;
};
