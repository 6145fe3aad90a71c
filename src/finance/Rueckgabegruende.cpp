/*
 * Explains the return codes of direct debits in German and finds such a code in free text. The
 * table decides which codes count as known: rueckgabegrundText looks them up, and the other two
 * functions read its empty result as "unknown".
 */
#include "Rueckgabegruende.h"

#include <QHash>
#include <QRegularExpression>

namespace {

const QHash<QString, QString>& rueckgabegruende()
{
    // Built once, on the first call, and shared afterwards. Keys have to be in capitals, because
    // codes are converted to capitals before the lookup.
    static const QHash<QString, QString> texte {
        { QStringLiteral("AC01"), QStringLiteral("IBAN fehlerhaft") },
        { QStringLiteral("AC04"), QStringLiteral("Konto erloschen") },
        { QStringLiteral("AC06"), QStringLiteral("Konto gesperrt") },
        { QStringLiteral("AC13"), QStringLiteral("Zahlungspflichtiger ist Verbraucher") },
        { QStringLiteral("AG01"), QStringLiteral("Lastschrift für dieses Konto nicht zulässig") },
        { QStringLiteral("AG02"), QStringLiteral("Ungültiger Transaktionscode oder Dateiformat") },
        { QStringLiteral("AM04"), QStringLiteral("Deckung unzureichend") },
        { QStringLiteral("AM05"), QStringLiteral("Doppelte Einreichung") },
        { QStringLiteral("BE05"), QStringLiteral("Gläubiger unbekannt") },
        { QStringLiteral("CNOR"), QStringLiteral("Bank des Gläubigers nicht erreichbar") },
        { QStringLiteral("DNOR"), QStringLiteral("Bank des Zahlungspflichtigen nicht erreichbar") },
        { QStringLiteral("FF01"), QStringLiteral("Ungültiges Dateiformat") },
        { QStringLiteral("FOCR"), QStringLiteral("Rückgabe nach Rückrufanfrage") },
        { QStringLiteral("MD01"), QStringLiteral("Kein gültiges Mandat") },
        { QStringLiteral("MD02"), QStringLiteral("Mandatsdaten fehlen oder sind falsch") },
        { QStringLiteral("MD06"), QStringLiteral("Rückgabe auf Verlangen des Zahlers") },
        { QStringLiteral("MD07"), QStringLiteral("Zahlungspflichtiger verstorben") },
        { QStringLiteral("MS02"), QStringLiteral("Widerspruch des Zahlungspflichtigen") },
        { QStringLiteral("MS03"), QStringLiteral("Grund nicht angegeben") },
        { QStringLiteral("RC01"), QStringLiteral("BIC fehlerhaft") },
        { QStringLiteral("RR01"), QStringLiteral("Angaben zum Zahlungspflichtigen fehlen") },
        { QStringLiteral("RR02"), QStringLiteral("Name oder Adresse des Zahlungspflichtigen fehlt") },
        { QStringLiteral("RR03"), QStringLiteral("Name oder Adresse des Gläubigers fehlt") },
        { QStringLiteral("RR04"), QStringLiteral("Regulatorische Gründe") },
        { QStringLiteral("SL01"), QStringLiteral("Spezifische Dienstleistung der Bank des Zahlungspflichtigen") },
    };
    return texte;
}

} // namespace

// An unknown code gives empty text, so no entry may have an empty description.
QString rueckgabegrundText(const QString& code) { return rueckgabegruende().value(code.trimmed().toUpper()); }

QString rueckgabegrundAnzeige(const QString& code)
{
    // " ac04 " becomes "AC04 Konto erloschen". A code without an entry, such as "XX99", is shown
    // alone, and empty input stays empty.
    const QString c = code.trimmed().toUpper();
    const QString text = rueckgabegrundText(c);
    return text.isEmpty() ? c : c + u' ' + text;
}

QString rueckgabegrundImText(const QString& text)
{
    // Matches whole words in capitals only: two letters with two digits, or one of the three codes
    // made of letters alone. A table entry of any other shape would need its own alternative here
    // to be found in text.
    static const QRegularExpression code(QStringLiteral("\\b[A-Z]{2}[0-9]{2}\\b|\\bFOCR\\b|\\b[CD]NOR\\b"));
    for (auto treffer = code.globalMatch(text); treffer.hasNext();) {
        const QString kandidat = treffer.next().captured(0);
        // The pattern also fits words that are no return codes, so each candidate is checked
        // against the table. In "AB12 AC04" the first is passed over and "AC04" is returned; with
        // several known codes the first one wins.
        if (!rueckgabegrundText(kandidat).isEmpty())
            return kandidat;
    }
    return {};
}
