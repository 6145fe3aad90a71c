/*
 * Builds an editing window from a Stammdatenbeschreibung and runs its actions: adding, changing,
 * deleting, marking mandatory fields and paging. The window holds the list of keys and a position
 * in it, but not the rows, so each display reads its row from the database again. After a
 * successful save or deletion the keys are read anew before the position is set. The texts shown
 * last are remembered in m_gezeigt, which lets a change write only the fields that differ from
 * them. Errors while saving and errors while reading go through two separate handlers, and both
 * end in the logbook.
 */
#include "Stammdateneditor.h"

#include "Auswahlliste.h"
#include "Datumseingabe.h"
#include "DbFehler.h"
#include "Eingabefelder.h"
#include "Fehlerprotokoll.h"
#include "Geld.h"
#include "Meldungsbox.h"
#include "Speicherfehler.h"
#include "Stammdaten.h"
#include "Statustext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {

const QString Datumsformat = QStringLiteral("dd.MM.yyyy");

/// Ein leerer, aber nicht NULL gebundener Text.
QVariant leererText() { return QVariant(QStringLiteral("")); }

// The conversion alone would accept a sign, so each character must also be a digit: "12" passes,
// "-12" and "+12" do not. The conversion in turn rejects an empty text and numbers beyond 64 bits,
// which the digit test would let through.
bool istGanzzahl(const QString& text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

/// Datum mit Uhrzeit wie gespeichert, ein reines Datum ohne; NULL als leerer Text.
QString zeitstempelText(const QVariant& wert)
{
    if (wert.isNull() || wert.toString().isEmpty())
        return {};
    // The value may also arrive as text. The form yyyy-MM-dd has exactly ten characters and leaves
    // no room for a time, so anything up to that length is shown as a plain date.
    if (wert.typeId() == QMetaType::QDate || wert.toString().size() <= 10)
        return datumAlsText(wert.toDate());
    return wert.toDateTime().toString(Datumsformat + QStringLiteral(" hh:mm:ss"));
}

// The way from the database into the field; speicherwert is the way back. The two are not exact
// opposites, since NULL and an empty text both appear as an empty field. That is why changes are
// detected by the shown text and not by the value.
QString anzeigetext(const QVariant& wert, Feldart art)
{
    if (wert.isNull())
        return {};
    switch (art) {
    case Feldart::Betrag:
        return Geld::ausVariant(wert).deutsch();
    case Feldart::Datum:
        return datumAlsText(wert.toDate());
    case Feldart::Text:
    case Feldart::Ganzzahl:
    case Feldart::Liste:
        break;
    }
    return wert.toString();
}

// Expects text that eingabePruefen has accepted. An unreadable amount would otherwise become a
// default Geld and an unreadable date NULL, without any message, so eingabenLesbar has to run
// before the values are collected.
QVariant speicherwert(const QString& text, const Stammdatenfeld& f)
{
    const QString t = text.trimmed();
    switch (f.art) {
    case Feldart::Ganzzahl:
        return t.isEmpty() ? QVariant() : QVariant(t.toLongLong());
    case Feldart::Betrag:
        // Unlike a whole number or a date, an empty amount becomes NULL only if the field asks for
        // it; otherwise the value of a default Geld is stored.
        if (t.isEmpty())
            return f.leerAlsNull ? QVariant() : Geld().datenbankwert();
        return Geld::ausText(t).value_or(Geld()).datenbankwert();
    case Feldart::Datum: {
        const QDate datum = datumAusEingabe(t).value_or(QDate());
        return datum.isValid() ? QVariant(datum) : QVariant();
    }
    case Feldart::Text:
    case Feldart::Liste:
        break;
    }
    // Here the untrimmed text counts: blanks at the edges are stored, and a field holding only
    // blanks is not empty.
    if (text.isEmpty())
        return f.leerAlsNull ? QVariant() : leererText();
    return text;
}

QString funktionstext(Funktion f, const Stammdatenbeschreibung& b)
{
    return f == Funktion::BitteWaehlen ? b.bitteWaehlenText : ::funktionstext(f);
}

QLineEdit* stempelfeld(const QString& name, QWidget* eltern)
{
    auto* feld = new QLineEdit(eltern);
    feld->setObjectName(name);
    feld->setReadOnly(true);
    return feld;
}

} // namespace

Stammdateneditor::Stammdateneditor(Stammdatenbeschreibung beschreibung, QWidget* eltern)
    : QWidget(eltern)
    , m_beschreibung(std::move(beschreibung))
    , m_funktionen(new QComboBox(this))
    , m_ausfuehren(new QPushButton(QStringLiteral("Ausführen"), this))
{
    const Stammdatenbeschreibung& b = m_beschreibung;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(b.fenstername);
    setWindowTitle(b.titel);
    // Closing deletes the window. It must therefore be created with new, and a plain pointer to it
    // is invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    m_funktionen->setObjectName(QStringLiteral("cmbFunktion"));
    m_ausfuehren->setObjectName(QStringLiteral("cmdAusfuehren"));
    // The function travels as item data, so each editor may arrange its list freely without the
    // code depending on an index.
    for (Funktion f : b.funktionen)
        m_funktionen->addItem(funktionstext(f, b), int(f));
    auto* oben = new QHBoxLayout;
    oben->addWidget(m_funktionen, 1);
    oben->addWidget(m_ausfuehren);

    auto* formular = new QFormLayout;
    // Without a caption there is no key field. Code that fills the key therefore checks the
    // pointer from feld() first.
    if (!b.schluessel.beschriftung.isEmpty()) {
        auto* schluessel = new QLineEdit(this);
        schluessel->setObjectName(QStringLiteral("txt") + b.schluessel.spalte);
        schluessel->setReadOnly(true);
        schluessel->setToolTip(b.schluessel.tooltip);
        m_felder.insert(b.schluessel.spalte, schluessel);
        m_tooltips.insert(schluessel, b.schluessel.tooltip);
        schluessel->installEventFilter(this);
        formular->addRow(b.schluessel.beschriftung, schluessel);
    }
    for (const Stammdatenfeld& f : b.felder) {
        QWidget* feld = feldErzeugen(f);
        if (f.einheit.isEmpty()) {
            formular->addRow(f.beschriftung, feld);
            continue;
        }
        auto* zeile = new QHBoxLayout;
        zeile->addWidget(feld, 1);
        zeile->addWidget(new QLabel(f.einheit, this));
        formular->addRow(f.beschriftung, zeile);
    }

    auto* navigation = new QHBoxLayout;
    m_nav = navigationsleiste(this, navigation, [this](int schritt) { navigieren(schritt); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    if (b.rahmentitel.isEmpty()) {
        layout->addLayout(formular);
    } else {
        auto* rahmen = new QGroupBox(b.rahmentitel, this);
        rahmen->setLayout(formular);
        layout->addWidget(rahmen);
    }
    layout->addLayout(navigation);
    // These four fields exist only with mitStempel; anzeigen tests the same flag before it writes
    // to them.
    if (b.mitStempel) {
        auto* anlage = new QGroupBox(QStringLiteral("Stammdatenanlage"), this);
        auto* aenderung = new QGroupBox(QStringLiteral("Stammdatenänderung"), this);
        m_datumAnlage = stempelfeld(QStringLiteral("txtDatumAnlage"), anlage);
        m_anwender = stempelfeld(QStringLiteral("txtAnwender"), anlage);
        m_datumAenderung = stempelfeld(QStringLiteral("txtDatumAenderung"), aenderung);
        m_aenderungsAnwender = stempelfeld(QStringLiteral("txtAenderungsAnwender"), aenderung);
        auto* anlageForm = new QFormLayout(anlage);
        anlageForm->addRow(QStringLiteral("Datum:"), m_datumAnlage);
        anlageForm->addRow(QStringLiteral("Anwender:"), m_anwender);
        auto* aenderungForm = new QFormLayout(aenderung);
        aenderungForm->addRow(QStringLiteral("Datum:"), m_datumAenderung);
        aenderungForm->addRow(QStringLiteral("Anwender:"), m_aenderungsAnwender);
        auto* stempel = new QHBoxLayout;
        stempel->addWidget(anlage);
        stempel->addWidget(aenderung);
        layout->addLayout(stempel);
    }

    // Connected only after the list is filled: the first addItem already changes the current index
    // and would have called funktionGewaehlt before the input fields existed.
    connect(m_funktionen, &QComboBox::currentIndexChanged, this, &Stammdateneditor::funktionGewaehlt);
    connect(m_ausfuehren, &QPushButton::clicked, this, &Stammdateneditor::ausfuehren);
    funktionWaehlen(Funktion::BitteWaehlen);
    // If "Bitte wählen ..." is the first entry, it is already selected and the call above emits no
    // signal. The button would then stay enabled without this line.
    m_ausfuehren->setEnabled(false);

    Statustext(b.titel + QStringLiteral(" geladen..."));
    schluesselLesen();
    // Vor der Anzeige zurück: sie kann eine Meldung zeigen.
    QApplication::restoreOverrideCursor();
    m_position = DatensatzNavigieren(m_nav, 0, -1, anzahl());
    datensatzZeigen();
}

// Creates the input widget and enters it in the maps the other methods work with: m_felder finds
// it by column, m_tooltips supplies its status text. Only line edits go into m_pruefen, as a list
// accepts free text and needs no check.
QWidget* Stammdateneditor::feldErzeugen(const Stammdatenfeld& f)
{
    QWidget* feld = nullptr;
    if (f.art == Feldart::Liste) {
        auto* liste = new Auswahlliste(this);
        liste->setObjectName(QStringLiteral("cmb") + f.spalte);
        liste->setFreieEingabe(true);
        feld = liste;
    } else {
        auto* zeile = new QLineEdit(this);
        zeile->setObjectName(QStringLiteral("txt") + f.spalte);
        // The field type is copied into the lambda, so it keeps no reference to the parameter f
        // once this method has returned.
        if (f.art != Feldart::Text)
            connect(
                zeile, &QLineEdit::editingFinished, this, [this, zeile, art = f.art] { eingabePruefen(zeile, art); });
        m_pruefen.insert(zeile, f.art);
        feld = zeile;
    }
    feld->setToolTip(f.tooltip);
    feld->installEventFilter(this);
    m_tooltips.insert(feld, f.tooltip);
    m_felder.insert(f.spalte, feld);
    return feld;
}

Funktion Stammdateneditor::funktion() const { return Funktion(m_funktionen->currentData().toInt()); }

// If the editor does not offer the function, findData returns -1 and the list is left without a
// selection.
void Stammdateneditor::funktionWaehlen(Funktion f) { m_funktionen->setCurrentIndex(m_funktionen->findData(int(f))); }

// An invalid value means there is no current record. Changing and deleting test for this before
// they touch the table.
QVariant Stammdateneditor::aktuellerSchluessel() const
{
    return m_position >= 0 && m_position < m_schluessel.size() ? m_schluessel.at(m_position) : QVariant();
}

void Stammdateneditor::funktionGewaehlt()
{
    const Funktion f = funktion();
    m_ausfuehren->setEnabled(f != Funktion::BitteWaehlen);
    // The form gets the defaults for a new row, but m_position stays, so paging continues from the
    // record shown before.
    if (f == Funktion::Hinzufuegen)
        felderLeeren(Felderleeren::Alle);
}

void Stammdateneditor::ausfuehren()
{
    switch (funktion()) {
    case Funktion::Hinzufuegen:
        hinzufuegen();
        break;
    case Funktion::Bearbeiten:
        bearbeiten();
        break;
    case Funktion::Loeschen:
        loeschen();
        break;
    case Funktion::PflichtfelderZeigen:
        PflichtfelderZeigen(felderFuer(Pflichtfall::Zeigen));
        break;
    case Funktion::BitteWaehlen:
        break;
    }
}

void Stammdateneditor::hinzufuegen()
{
    const Stammdatenbeschreibung& b = m_beschreibung;
    // The two checks answer in opposite senses: PflichtfelderPruefen returns true when the action
    // must stop, eingabenLesbar returns true when it may go on.
    if (PflichtfelderPruefen(felderFuer(Pflichtfall::Hinzufuegen)) || !eingabenLesbar())
        return;
    DbFehler fehler;
    if (!b.duplikatSpalte.isEmpty()) {
        const bool vorhanden = stammdatenTextVorhanden(b, feldtext(feld(b.duplikatSpalte)), &fehler);
        // The answer false may also stem from a failed query, so the error is examined first.
        // Otherwise a duplicate could be added when the check never took place.
        if (fehler.istFehler()) {
            speicherfehler(fehler);
            return;
        }
        if (vorhanden) {
            b.doppelt.zeigen(this);
            return;
        }
    }
    const QVariant neu = stammdatensatzAnlegen(b, eingaben(), &fehler);
    if (!neu.isValid()) {
        speicherfehler(fehler);
        return;
    }
    // This order matters: positionieren fills the form with the stored row, including its new key
    // and stamps, and only then may felderLeeren empty it. With OhneSchluessel the new key stays
    // visible for the user.
    positionieren(neu);
    b.hinzugefuegt.zeigen(this);
    felderLeeren(b.nachHinzufuegen);
}

void Stammdateneditor::bearbeiten()
{
    const Stammdatenbeschreibung& b = m_beschreibung;
    if (PflichtfelderPruefen(felderFuer(Pflichtfall::Bearbeiten)) || !eingabenLesbar())
        return;
    const QVariant schluessel = aktuellerSchluessel();
    // Only differing fields reach the UPDATE, so a change that another workstation made to other
    // columns of the row is preserved.
    const QVariantMap geaendert = eingaben(true);
    // Without a current record the method goes on to the error below, even if nothing was entered;
    // the user must learn that nothing was saved. The message here names the record by its first
    // field, or by its key if that field is empty.
    if (schluessel.isValid() && geaendert.isEmpty()) {
        const QString name = b.felder.isEmpty() ? QString() : feldtext(feld(b.felder.first().spalte)).trimmed();
        meldung(QStringLiteral("Es wurde nichts geändert; „%1“ bleibt, wie gespeichert.")
                    .arg(name.isEmpty() ? schluessel.toString() : name),
            Symbol::Information, this);
        return;
    }
    const DbFehler fehler = schluessel.isValid()
        ? stammdatensatzAendern(b, schluessel, geaendert)
        : DbFehler { Jet::KeinAktuellerDatensatz, QStringLiteral("Kein aktueller Datensatz.") };
    if (fehler.istFehler()) {
        speicherfehler(fehler);
        return;
    }
    // Reading the row again shows the new change stamp and renews m_gezeigt, so the next change is
    // compared with the saved state.
    positionieren(schluessel);
    b.geaendert.zeigen(this);
}

void Stammdateneditor::loeschen()
{
    const Stammdatenbeschreibung& b = m_beschreibung;
    const QVariant schluessel = aktuellerSchluessel();
    if (!schluessel.isValid()) {
        speicherfehler({ Jet::KeinAktuellerDatensatz, QStringLiteral("Kein aktueller Datensatz.") });
        return;
    }
    if (b.loeschenBestaetigen && !katalogfrage(74, true, QString(), this))
        return;
    if (const DbFehler fehler = stammdatensatzLoeschen(b, schluessel); fehler.istFehler()) {
        speicherfehler(fehler);
        return;
    }
    b.geloescht.zeigen(this);
    const int vorher = m_position;
    schluesselLesen();
    if (b.nachLoeschenLeeren) {
        m_position = -1;
        felderLeeren(Felderleeren::Alle);
        knoepfeSchalten();
        return;
    }
    // The following record moves up into the place of the deleted one, so the old position already
    // points to it. With five records, deleting position 2 stays at 2, deleting position 4 gives
    // min(4, 3) = 3, and deleting the only record of a table gives -1.
    m_position = std::min(vorher, anzahl() - 1);
    knoepfeSchalten();
    datensatzZeigen();
}

void Stammdateneditor::navigieren(int schritt)
{
    m_position = DatensatzNavigieren(m_nav, schritt, m_position, anzahl());
    datensatzZeigen();
}

// The key is looked up in a freshly read list because rows may have been added or removed in the
// meantime. If it is no longer there, the first record becomes current, and in an empty table
// none.
void Stammdateneditor::positionieren(const QVariant& schluessel)
{
    schluesselLesen();
    const qsizetype stelle = schluessel.isValid() ? m_schluessel.indexOf(schluessel) : -1;
    m_position = stelle >= 0 ? int(stelle) : (m_schluessel.isEmpty() ? -1 : 0);
    knoepfeSchalten();
    datensatzZeigen();
}

void Stammdateneditor::schluesselLesen()
{
    DbFehler fehler;
    // The old list is replaced even when reading fails; it then holds the keys read before the
    // error.
    m_schluessel = stammdatenSchluessel(m_beschreibung, &fehler);
    if (fehler.istFehler())
        anzeigefehler(fehler);
}

// Buttons 0 and 1 lead backwards, 2 and 3 forwards. With three records, position 0 enables only
// the last two, position 1 all four and position 2 the first two. At -1 both conditions fail and
// all are disabled.
void Stammdateneditor::knoepfeSchalten()
{
    const bool vorne = m_position > 0;
    const bool hinten = m_position >= 0 && m_position < anzahl() - 1;
    m_nav[0]->setEnabled(vorne);
    m_nav[1]->setEnabled(vorne);
    m_nav[2]->setEnabled(hinten);
    m_nav[3]->setEnabled(hinten);
}

void Stammdateneditor::datensatzZeigen()
{
    if (m_position < 0) {
        felderLeeren(Felderleeren::Alle);
        // The message is meant for an empty table. If there are keys but none is current, the form
        // is emptied silently.
        if (m_schluessel.isEmpty())
            m_beschreibung.keinDatensatzAnzeigen.zeigen(this);
        return;
    }
    DbFehler fehler;
    const QSqlRecord satz = stammdatensatzLesen(m_beschreibung, aktuellerSchluessel(), &fehler);
    // The row was deleted after the keys were read. This is expected with several workstations, so
    // it is not logged; the key stays in the list until the next schluesselLesen.
    if (fehler.nummer == Jet::KeinAktuellerDatensatz) {
        felderLeeren(Felderleeren::Alle);
        m_beschreibung.keinDatensatzAnzeigen.zeigen(this);
        return;
    }
    if (fehler.istFehler()) {
        anzeigefehler(fehler);
        return;
    }
    anzeigen(satz);
}

void Stammdateneditor::anzeigen(const QSqlRecord& satz)
{
    const Stammdatenbeschreibung& b = m_beschreibung;
    if (QWidget* schluessel = feld(b.schluessel.spalte))
        feldtextSetzen(schluessel, satz.value(b.schluessel.spalte).toString());
    m_gezeigt.clear();
    for (const Stammdatenfeld& f : b.felder) {
        feldtextSetzen(feld(f.spalte), anzeigetext(satz.value(f.spalte), f.art));
        // The text is read back from the field instead of being taken from anzeigetext. Should the
        // widget alter a text when it is set, the untouched field would otherwise count as
        // changed.
        m_gezeigt.insert(f.spalte, feldtext(feld(f.spalte)));
    }
    if (b.mitStempel) {
        m_datumAnlage->setText(zeitstempelText(satz.value(QStringLiteral("DatumAnlage"))));
        m_anwender->setText(satz.value(QStringLiteral("Anwender")).toString());
        m_datumAenderung->setText(zeitstempelText(satz.value(QStringLiteral("DatumAenderung"))));
        m_aenderungsAnwender->setText(satz.value(QStringLiteral("AenderungsAnwender")).toString());
    }
}

// Puts the defaults into the fields, which need not be empty. As m_gezeigt is cleared too, nothing
// counts as read any more, and eingaben(true) then delivers every field.
void Stammdateneditor::felderLeeren(Felderleeren welche)
{
    if (welche == Felderleeren::Keine)
        return;
    m_gezeigt.clear();
    if (welche == Felderleeren::Alle) {
        if (QWidget* schluessel = feld(m_beschreibung.schluessel.spalte))
            feldtextSetzen(schluessel, QString());
    }
    for (const Stammdatenfeld& f : m_beschreibung.felder)
        feldtextSetzen(feld(f.spalte), f.vorgabe);
}

QList<QWidget*> Stammdateneditor::felderFuer(Pflichtfall fall) const
{
    QList<QWidget*> felder;
    for (const QString& spalte : m_beschreibung.pflichtspalten(fall))
        felder.append(feld(spalte));
    return felder;
}

// Collects the columns listed in felder; the key is passed to the database functions separately. A
// new row needs them all, a change only those with a different text, where even one added blank
// counts as different.
QVariantMap Stammdateneditor::eingaben(bool nurGeaenderte) const
{
    QVariantMap werte;
    for (const Stammdatenfeld& f : m_beschreibung.felder) {
        const QString text = feldtext(feld(f.spalte));
        // Ein Feld, das noch zeigt, was gelesen wurde, schreibt nichts zurück: ein Betrag mit mehr
        // Stellen, als das Feld zeigt, bliebe sonst nicht, wie er gespeichert ist.
        if (nurGeaenderte && m_gezeigt.contains(f.spalte) && m_gezeigt.value(f.spalte) == text)
            continue;
        werte.insert(f.spalte, speicherwert(text, f));
    }
    return werte;
}

// Repeats the check made on leaving a field, because text set by the program, such as a default,
// emits no editingFinished. It stops at the first invalid field, so the user sees one message at a
// time.
bool Stammdateneditor::eingabenLesbar()
{
    for (auto feld = m_pruefen.cbegin(); feld != m_pruefen.cend(); ++feld) {
        if (!eingabePruefen(feld.key(), feld.value()))
            return false;
    }
    return true;
}

// Also alters the field: a valid date is rewritten, an invalid input is removed. An empty field
// passes, since PflichtfelderPruefen decides whether it may stay empty.
bool Stammdateneditor::eingabePruefen(QLineEdit* feld, Feldart art)
{
    const QString text = feld->text().trimmed();
    if (text.isEmpty())
        return true;
    bool gueltig = true;
    QString hinweis = QStringLiteral("Es sind nur nummerische Werte erlaubt!");
    switch (art) {
    case Feldart::Ganzzahl:
        gueltig = istGanzzahl(text);
        break;
    case Feldart::Betrag:
        gueltig = Geld::ausText(text).has_value();
        break;
    case Feldart::Datum:
        if (const auto datum = datumAusEingabe(text)) {
            // So, wie es gespeichert wird: ein zweistelliges Jahr zeigt sein Jahrhundert.
            feld->setText(datumAlsText(*datum));
            return true;
        }
        gueltig = false;
        hinweis = QStringLiteral("Bitte geben Sie ein gültiges Datum (TT.MM.JJJJ) ein!");
        break;
    case Feldart::Text:
    case Feldart::Liste:
        break;
    }
    if (gueltig)
        return true;
    // Cleared before the message appears: the message window can take the focus from the field and
    // so trigger this check again. The field is empty by then and passes, otherwise a second
    // message would follow.
    feld->clear();
    meldung(hinweis, Symbol::Fehler, this);
    feld->setFocus();
    return false;
}

void Stammdateneditor::speicherfehler(const DbFehler& fehler)
{
    const Stammdatenbeschreibung& b = m_beschreibung;
    const QString beschreibung = QStringLiteral("Fehler beim Speichern der Stammdaten");
    const QString funktionsname = b.fenstername + QStringLiteral(".Ausfuehren");
    // Für die beiden bekannten Fälle sagt die Beschreibung, was der Anwender sieht.
    if (fehler.nummer == Jet::VerwandteDatensaetze || fehler.nummer == Jet::KeinAktuellerDatensatz) {
        // These two cases are logged here because their message comes from the description. In all
        // others speicherfehlerZeigen does the logging itself, so an entry before the branch would
        // appear twice.
        fehlerProtokollieren(fehler, beschreibung, funktionsname);
        (fehler.nummer == Jet::VerwandteDatensaetze ? b.verwendet : b.keinDatensatzSpeichern).zeigen(this);
        return;
    }
    speicherfehlerZeigen(fehler, beschreibung, funktionsname, this);
}

void Stammdateneditor::anzeigefehler(const DbFehler& fehler)
{
    fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Lesen der Stammdaten"),
        m_beschreibung.fenstername + QStringLiteral(".Anzeigen"));
    meldungMitTitel(
        QStringLiteral("FEHLER"), QStringLiteral("Fehler ist aufgetreten: \n") + fehler.text, Symbol::Fehler, this);
}

bool Stammdateneditor::eventFilter(QObject* objekt, QEvent* event)
{
    if (m_beschreibung.tooltipAlsStatustext && m_tooltips.contains(objekt)) {
        if (event->type() == QEvent::FocusIn)
            Statustext(m_tooltips.value(objekt));
        else if (event->type() == QEvent::FocusOut)
            Statustext(QStringLiteral(" "));
    }
    // The filter only watches. The base class returns false, so the field still handles its focus
    // event; true would swallow it.
    return QWidget::eventFilter(objekt, event);
}

void Stammdateneditor::closeEvent(QCloseEvent* event)
{
    // The status line may still show the tooltip of the last field or the loading text, which
    // would outlast the window.
    Statustext(QStringLiteral(" "));
    QWidget::closeEvent(event);
}

// Child widgets are deleted only in the QWidget destructor, when maps such as m_tooltips and
// m_pruefen no longer exist. A signal or filter call arriving then would access destroyed members,
// so the connections must be cut here.
Stammdateneditor::~Stammdateneditor()
{
    // Der Abbau nimmt einem Feld den Fokus; dessen Verlassen darf das halb abgebaute Fenster
    // nicht mehr erreichen.
    kinderTrennen(this);
}
