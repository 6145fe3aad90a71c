#include "Mitgliederstatistik.h"

#include "Gebietsschema.h"
#include "Sitzung.h"

#include <cmath>

namespace {

/// Ein Anteil in Prozent, auf zwei Stellen gerundet, ohne überflüssige Nullen ("66,67", "100").
QString statistikAnteil(double teil, double ganzes)
{
    const double prozent = ganzes > 0 ? std::round(teil * 10000.0 / ganzes) / 100.0 : 0.0;
    QString text = anzeigeLocale().toString(prozent, 'f', 2);
    const QString komma = anzeigeLocale().decimalPoint();
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(komma))
        text.chop(komma.size());
    return text + u'%';
}

QString statistikAnzahl(qsizetype anzahl) { return anzeigeLocale().toString(qint64(anzahl)); }

} // namespace

Statistiktexte mitgliederstatistikTexte(const QList<Statistikmitglied>& mitglieder)
{
    qsizetype gueltig = 0, storniert = 0;
    Geld jaehrlich, vierteljaehrlich, halbjaehrlich, monatlich;
    for (const Statistikmitglied& m : mitglieder) {
        if (m.Verarbeitungsstatus >= 10 && m.Verarbeitungsstatus <= 30)
            ++gueltig;
        else if (m.Verarbeitungsstatus >= 150 && m.Verarbeitungsstatus <= 190)
            ++storniert;
        if (m.Verarbeitungsstatus > 30)
            continue;
        const Geld einzug = Geld::ausZehntausendstel(m.Mitgliedsbetrag.zehntausendstel() * m.Intervall);
        switch (m.Intervall) {
        case 12:
            jaehrlich += einzug;
            break;
        case 6:
            halbjaehrlich += einzug;
            break;
        case 3:
            vierteljaehrlich += einzug;
            break;
        case 1:
            monatlich += einzug;
            break;
        default:
            break;
        }
    }
    const double gesamt = double(mitglieder.size());
    const Geld intervalle = jaehrlich + vierteljaehrlich + halbjaehrlich + monatlich;
    const QString zeichen = sitzung().Waehrungszeichen.isEmpty() ? QStringLiteral(" €") : sitzung().Waehrungszeichen;
    const auto klasse = [gesamt](qsizetype anzahl) {
        return statistikAnzahl(anzahl) + QStringLiteral(" ~ ") + statistikAnteil(double(anzahl), gesamt);
    };
    const auto intervall = [&](const Geld& summe) {
        return summe.deutsch() + zeichen + QStringLiteral(" ~ ")
            + statistikAnteil(double(summe.zehntausendstel()), double(intervalle.zehntausendstel()));
    };
    Statistiktexte t;
    t.Gesamtanzahl = statistikAnzahl(mitglieder.size()) + QStringLiteral(" = 100%");
    t.Gueltig = klasse(gueltig);
    t.Storniert = klasse(storniert);
    t.Jaehrlich = intervall(jaehrlich);
    t.Vierteljaehrlich = intervall(vierteljaehrlich);
    t.Halbjaehrlich = intervall(halbjaehrlich);
    t.Monatlich = intervall(monatlich);
    return t;
}
