/*
 * Shows messages, yes/no questions and input prompts. The message and question functions pack
 * their arguments into a MeldungsInhalt and pass it to zeigen, which opens the box or hands the
 * content to the installed interceptor. The input prompt checks the interceptor itself, because it
 * returns text instead of a button. The interceptor and its text function are shared by the whole
 * process and stay in force until they are replaced.
 */
#include "Meldungsbox.h"

#include "Fehlerprotokoll.h"
#include "Sitzung.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Empty means that real windows are opened.
Meldungsabfang g_abfang;
// Consulted only while g_abfang is set; if empty, an intercepted prompt returns an empty string.
std::function<QString(const QString&)> g_eingabeAntwort;

QMessageBox::Icon icon(Symbol s)
{
    switch (s) {
    case Symbol::Warnung:
        return QMessageBox::Warning;
    case Symbol::Fehler:
        return QMessageBox::Critical;
    case Symbol::Frage:
        return QMessageBox::Question;
    case Symbol::Information:
        break;
    }
    return QMessageBox::Information;
}

QString titel() { return sitzung().Meldungstitel.isEmpty() ? QStringLiteral("TAV 2019 ") : sitzung().Meldungstitel; }

Antwort zeigen(const MeldungsInhalt& inhalt, QWidget* eltern)
{
    if (g_abfang)
        return g_abfang(inhalt);

    // Lifts one override cursor, typically the hourglass, which would otherwise stay over the box.
    // It is not set again afterwards.
    QApplication::restoreOverrideCursor();
    QMessageBox box(icon(inhalt.symbol), inhalt.titel, inhalt.text, QMessageBox::NoButton,
        eltern ? eltern : QApplication::activeWindow());
    if (!inhalt.jaNein) {
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return Antwort::Ok;
    }
    QPushButton* ja = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton* nein = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
    QPushButton* abbrechen
        = inhalt.mitAbbrechen ? box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole) : nullptr;
    box.setDefaultButton(inhalt.neinVorgewaehlt ? nein : ja);
    // Esc or closing the window counts as "Abbrechen" where that button exists and as "Nein"
    // otherwise, so dismissing a question never agrees to it.
    box.setEscapeButton(abbrechen ? abbrechen : nein);
    box.exec();
    if (box.clickedButton() == ja)
        return Antwort::Ja;
    return abbrechen && box.clickedButton() == abbrechen ? Antwort::Abbrechen : Antwort::Nein;
}

// Joins both parts without a separator, so a space between them must come from one of the two.
QString mitAnhang(qint64 id, const QString& anhang) { return MeldungLesen(id) + anhang; }

} // namespace

void meldung(const QString& text, Symbol symbol, QWidget* eltern)
{
    zeigen({ titel(), text, symbol, false, false }, eltern);
}

void meldungMitTitel(const QString& fenstertitel, const QString& text, Symbol symbol, QWidget* eltern)
{
    zeigen({ fenstertitel, text, symbol, false, false }, eltern);
}

// Every answer but Ja gives false, including an Ok from an interceptor.
bool frage(const QString& text, bool neinVorgewaehlt, Symbol symbol, QWidget* eltern)
{
    return zeigen({ titel(), text, symbol, true, neinVorgewaehlt }, eltern) == Antwort::Ja;
}

Antwort frageMitAbbrechen(const QString& text, QWidget* eltern)
{
    return zeigen({ titel(), text, Symbol::Frage, true, false, true }, eltern);
}

void katalogmeldung(qint64 id, Symbol symbol, const QString& anhang, QWidget* eltern)
{
    meldung(mitAnhang(id, anhang), symbol, eltern);
}

bool katalogfrage(qint64 id, bool neinVorgewaehlt, const QString& anhang, QWidget* eltern)
{
    return frage(mitAnhang(id, anhang), neinVorgewaehlt, Symbol::Frage, eltern);
}

// Cancelling and confirming an empty field both return an empty string, so callers cannot tell
// them apart.
QString eingabe(const QString& aufforderung, const QString& vorgabe, QWidget* eltern)
{
    if (g_abfang) {
        // The call merely reports the prompt; its answer is dropped and the text comes from
        // g_eingabeAntwort.
        g_abfang({ titel(), aufforderung, Symbol::Frage, false, false });
        return g_eingabeAntwort ? g_eingabeAntwort(aufforderung) : QString();
    }
    QInputDialog dialog(eltern ? eltern : QApplication::activeWindow());
    dialog.setWindowTitle(titel());
    dialog.setLabelText(aufforderung);
    dialog.setTextValue(vorgabe);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

// Replaces both functions together: a call without the second argument also clears an earlier text
// function.
void meldungenAbfangen(Meldungsabfang abfang, std::function<QString(const QString&)> eingabeAntwort)
{
    g_abfang = std::move(abfang);
    g_eingabeAntwort = std::move(eingabeAntwort);
}
