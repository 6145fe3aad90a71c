#pragma once

#include <QString>
#include <QVariant>

#include <compare>
#include <cstdint>
#include <optional>

/**
 * Exakter Geldbetrag in Zehntausendstel Euro.
 *
 * Beträge laufen nie über double: Summen von SEPA-Läufen müssen auf den Cent
 * stimmen, gleich wie viele Positionen addiert werden.
 */
class Geld {
public:
    static constexpr std::int64_t Faktor = 10000;
    /// So viele ganze Euro fasst ein Betrag höchstens, mit Platz für vier Nachkommastellen.
    static constexpr std::int64_t HoechsteGanzeEuro = INT64_MAX / Faktor - 1;

    constexpr Geld() = default;
    static constexpr Geld ausZehntausendstel(std::int64_t wert) { return Geld(wert); }
    static constexpr Geld ausCent(std::int64_t cent) { return Geld(cent * 100); }

    /// Liest "12,50", "12.50", "1.234,56", "-3" (deutsche und technische Schreibweise).
    static std::optional<Geld> ausText(const QString& text);
    /// Wandelt einen Datenbankwert (Zahl oder Text) um; NULL ergibt 0.
    static Geld ausVariant(const QVariant& wert);

    constexpr std::int64_t zehntausendstel() const { return m_wert; }
    /// Auf ganze Cent kaufmännisch gerundet.
    std::int64_t cent() const;

    /// "1234.50": zwei Nachkommastellen, Punkt, kein Tausendertrenner (SEPA, Datenbank).
    QString technisch() const;
    /// "1.234,50" mit deutschem Tausender- und Dezimaltrenner.
    QString deutsch() const;
    /**
     * Wie ein Fenster oder eine Liste einen gespeicherten Betrag zeigt: deutsch, mit mindestens
     * @p mindestStellen Nachkommastellen und so vielen mehr, wie der Betrag genau hat ("12,50",
     * "12,345"); gezeigt und wieder gelesen ist es derselbe Betrag.
     */
    QString anzeige(int mindestStellen = 2) const;
    /// Wert für die Datenbank (Text mit vier Nachkommastellen, verlustfrei für NUMERIC).
    QVariant datenbankwert() const;

    constexpr Geld operator+(Geld o) const { return Geld(m_wert + o.m_wert); }
    constexpr Geld operator-(Geld o) const { return Geld(m_wert - o.m_wert); }
    constexpr Geld operator-() const { return Geld(-m_wert); }
    Geld& operator+=(Geld o)
    {
        m_wert += o.m_wert;
        return *this;
    }
    Geld& operator-=(Geld o)
    {
        m_wert -= o.m_wert;
        return *this;
    }
    constexpr auto operator<=>(const Geld&) const = default;

private:
    constexpr explicit Geld(std::int64_t wert)
        : m_wert(wert)
    {
    }
    std::int64_t m_wert = 0;
};
