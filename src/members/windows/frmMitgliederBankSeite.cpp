// Die Registerseite "Bank,-und Zahlungsinformationen" des Mitgliederfensters: Bankverbindung,
// Basiskosten, SEPA-Angaben und die Zahlungszeilen.

#include "frmMitglieder.h"

#include "Auswahlliste.h"
#include "Bankverzeichnis.h"
#include "Datumsfeld.h"
#include "Eingabefelder.h"
#include "Iban.h"
#include "Listenbefehle.h"
#include "Listenmodell.h"
#include "Meldungsbox.h"
#include "Mitgliedregeln.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

// Builds the page for bank details, basic costs, SEPA data and payment lines, connects its signals
// and moves values between the IBAN and the separate account fields. bankSeite() has to run before
// bankVerbinden(), because the latter dereferences the widgets created here. Data flows both ways:
// ibanBerechnen() forms the IBAN from country, bank code and account, while ibanZerlegen() fills
// bank code, account, BIC and bank name from the IBAN. The direct debit check box decides through
// bankfelderSperren() whether the bank and SEPA groups can be used. The handlers defined here
// change widgets and store nothing.
QWidget* frmMitglieder::bankSeite()
{
    auto* seite = new QWidget(this);
    auto* raster = new QGridLayout(seite);

    m_fraBank = new QGroupBox(QStringLiteral("Bankinformationen"), seite);
    m_fraBank->setObjectName(QStringLiteral("fraBank"));
    auto* b = new QFormLayout(m_fraBank);
    // The parent given here is provisional: addRow() moves the fields into m_fraBank. That is why
    // disabling the group later disables them all.
    m_txtKonto = textfeld(QStringLiteral("txtKonto"), seite);
    m_txtKontoinhaber = textfeld(QStringLiteral("txtKontoinhaber"), seite);
    m_cmbBLZ = liste(QStringLiteral("cmbBLZ"), false, seite);
    m_txtIBAN = textfeld(QStringLiteral("txtIBAN"), seite);
    m_cmdIBAN = knopf(QStringLiteral("cmdIBAN"), QStringLiteral("IBAN"), seite);
    m_cmdIBANZerlegen = knopf(QStringLiteral("cmdIBANZerlegen"), QStringLiteral("BIC"), seite);
    m_txtMandatsID = textfeld(QStringLiteral("txtMandatsID"), seite);
    m_txtBIC = textfeld(QStringLiteral("txtBIC"), seite);
    m_txtAusgestelltAm
        = new Datumsfeld(QStringLiteral("txtAusgestelltAm"), Datumsfeld::Jahresanfang::LaufendesJahr, seite);
    m_txtBankname = textfeld(QStringLiteral("txtBankname"), seite);
    b->addRow(QStringLiteral("Konto"), m_txtKonto);
    b->addRow(QStringLiteral("Kontoinhaber"), m_txtKontoinhaber);
    b->addRow(QStringLiteral("Bankleitzahl"), m_cmbBLZ);
    // Created without a parent; addRow() below hands the nested layout to the form layout, which
    // then owns it, and its widgets move into the group.
    auto* iban = new QHBoxLayout;
    iban->addWidget(m_txtIBAN, 1);
    for (QPushButton* k : { m_cmdIBAN, m_cmdIBANZerlegen }) {
        k->setToolTip(QStringLiteral("Erzeugt aus Bank und Konto den IBAN-Code"));
        iban->addWidget(k);
    }
    b->addRow(QStringLiteral("IBAN"), iban);
    b->addRow(QStringLiteral("Mandats-Referenz:"), m_txtMandatsID);
    b->addRow(QStringLiteral("BIC"), m_txtBIC);
    b->addRow(QStringLiteral("Ausgestellt am"), m_txtAusgestelltAm);
    b->addRow(QStringLiteral("Bank"), m_txtBankname);

    // Stays a local variable because nothing locks this group as a whole. It holds the direct
    // debit check box, which must remain clickable to unlock the other two groups.
    auto* basis = new QGroupBox(QStringLiteral("Basiskosten"), seite);
    auto* ba = new QFormLayout(basis);
    m_chkAbbuchung = kaestchen(QStringLiteral("chkAbbuchung"), QStringLiteral("Abbuchungsauftrag"), seite);
    m_chkGebuehr = kaestchen(QStringLiteral("chkGebuehr"), QStringLiteral("Bearbeitung,- oder Sonstige Gebühr"), seite);
    m_txtGebuehr = textfeld(QStringLiteral("txtGebuehr"), seite);
    m_chkBankeinzug = kaestchen(QStringLiteral("chkBankeinzug"), QStringLiteral("Bankeinzug"), seite);
    m_chkErstbuchung = kaestchen(QStringLiteral("chkErstbuchung"), QStringLiteral("Erstbuchung"), seite);
    m_txtErstzahlung = new Datumsfeld(QStringLiteral("txtErstzahlung"), Datumsfeld::Jahresanfang::LaufendesJahr, seite);
    ba->addRow(m_chkAbbuchung);
    ba->addRow(m_chkGebuehr);
    ba->addRow(QStringLiteral("Betrag"), m_txtGebuehr);
    ba->addRow(m_chkBankeinzug);
    ba->addRow(m_chkErstbuchung);
    ba->addRow(QStringLiteral("Erstzahlung"), m_txtErstzahlung);

    m_fraSepa = new QGroupBox(QStringLiteral("Sepa Information"), seite);
    m_fraSepa->setObjectName(QStringLiteral("fraSepa"));
    auto* s = new QGridLayout(m_fraSepa);
    auto* sf = new QFormLayout;
    m_txtSepaZweck = textfeld(QStringLiteral("txtSepaZweck"), seite,
        QStringLiteral("Verwendungszweck der Lastschrift, höchstens %1 Zeichen").arg(SepaZweckLaenge));
    // The limit also holds for text set by code: QLineEdit cuts a longer text off at
    // SepaZweckLaenge characters.
    m_txtSepaZweck->setMaxLength(SepaZweckLaenge);
    m_cmbSepaType = liste(QStringLiteral("cmbSepaType"), false, seite);
    m_txtLetzteZahlung = textfeld(QStringLiteral("txtLetzteZahlung"), seite);
    // Read-only affects typing alone; setText() still works, and the user can select and copy the
    // date.
    m_txtLetzteZahlung->setReadOnly(true);
    m_txtBetrag = textfeld(QStringLiteral("txtBetrag"), seite);
    m_txtNaechsteFaelligkeit
        = new Datumsfeld(QStringLiteral("txtNaechsteFaelligkeit"), Datumsfeld::Jahresanfang::LaufendesJahr, seite);
    m_cmbBeitrag = liste(QStringLiteral("cmbBeitrag"), false, seite);
    m_cmbEinzug = liste(QStringLiteral("cmbEinzug"), false, seite);
    m_cmbErloeskonto = liste(QStringLiteral("cmbErloeskonto"), false, seite);
    sf->addRow(QStringLiteral("V.-Zweck"), m_txtSepaZweck);
    sf->addRow(QStringLiteral("Sepa-Type"), m_cmbSepaType);
    sf->addRow(QStringLiteral("letzte Zahlung erfolgte am"), m_txtLetzteZahlung);
    sf->addRow(QStringLiteral("Betrag"), m_txtBetrag);
    sf->addRow(QStringLiteral("Nächste Fälligkeit"), m_txtNaechsteFaelligkeit);
    sf->addRow(QStringLiteral("Beitragsstufe"), m_cmbBeitrag);
    sf->addRow(QStringLiteral("Einzugsermächtigung"), m_cmbEinzug);
    sf->addRow(QStringLiteral("Erlöskonto"), m_cmbErloeskonto);
    s->addLayout(sf, 0, 0, 1, 2);
    m_zahlungen
        = new Listenmodell({ QStringLiteral("Pos"), QStringLiteral("Fällig"), QStringLiteral("Sepa"),
                               QStringLiteral("Einzug"), QStringLiteral("Intervall"), QStringLiteral("Betrag"),
                               QStringLiteral("Verwendungszweck"), QStringLiteral("IBAN"), QStringLiteral("BIC"),
                               QStringLiteral("Kontoinhaber"), QStringLiteral("Erlöskonto") },
            this);
    m_lvZahlungen = modellansicht(QStringLiteral("lvZahlungen"), m_zahlungen, seite);
    s->addWidget(m_lvZahlungen, 1, 0, 1, 2);
    m_cmdZahlungHinzufuegen = knopf(QStringLiteral("cmdZahlungHinzufuegen"), QStringLiteral("&Hinzufügen"), seite);
    m_cmdZahlungLoeschen = knopf(QStringLiteral("cmdZahlungLoeschen"), QStringLiteral("&Löschen"), seite);
    s->addWidget(m_cmdZahlungHinzufuegen, 2, 0);
    s->addWidget(m_cmdZahlungLoeschen, 2, 1);

    raster->addWidget(m_fraBank, 0, 0);
    raster->addWidget(basis, 0, 1);
    raster->addWidget(m_fraSepa, 1, 0, 1, 2);
    return seite;
}

// Expects the finished page and is meant to run once: connecting a second time would run every
// handler twice per signal.
void frmMitglieder::bankVerbinden()
{
    connect(m_cmdIBAN, &QPushButton::clicked, this, &frmMitglieder::ibanBerechnen);
    connect(m_cmdIBANZerlegen, &QPushButton::clicked, this, &frmMitglieder::ibanZerlegen);
    // editingFinished comes when the user presses Enter or leaves the field, not on setText(). The
    // IBAN written by ibanBerechnen() therefore does not start a split by itself.
    connect(m_txtIBAN, &QLineEdit::editingFinished, this, &frmMitglieder::ibanVerlassen);
    connect(m_cmdZahlungHinzufuegen, &QPushButton::clicked, this, &frmMitglieder::zahlungHinzufuegen);
    connect(m_cmdZahlungLoeschen, &QPushButton::clicked, this, &frmMitglieder::zahlungLoeschen);
    // The selection model exists only once the view has its model. Setting another model later
    // would create a new selection model, and this connection would stay with the old one.
    connect(m_lvZahlungen->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &frmMitglieder::zahlungsknoepfeSchalten);
    // toggled also fires when code changes the tick, so the lock follows a newly shown member as
    // well as a click.
    connect(m_chkBankeinzug, &QCheckBox::toggled, this, &frmMitglieder::bankfelderSperren);
    // Uses clicked rather than toggled, so that setting the tick from code leaves the fee amount
    // alone. A click by the user overwrites it: ticking enters 9 and opens the field, clearing
    // enters 0 and closes it.
    connect(m_chkGebuehr, &QCheckBox::clicked, this, [this](bool an) {
        m_txtGebuehr->setEnabled(an);
        m_txtGebuehr->setText(an ? QStringLiteral("9") : QStringLiteral("0"));
    });
    // The pointer is captured by value, so each connection keeps its own field after the loop has
    // ended.
    for (QLineEdit* betrag : { m_txtBetrag, m_txtGebuehr })
        connect(betrag, &QLineEdit::editingFinished, this, [this, betrag] { betragVerlassen(betrag); });
    // activated answers to a choice by the user, not to an index set by code. Choosing a
    // contribution level replaces an amount typed before, even if the same level is picked again.
    connect(m_cmbBeitrag, &QComboBox::activated, this, [this] { m_txtBetrag->setText(m_cmbBeitrag->spaltenwert(4)); });
    connect(m_cmbBLZ, &QComboBox::activated, this, [this] {
        m_txtBIC->setText(m_cmbBLZ->spaltenwert(3));
        m_txtBankname->setText(m_cmbBLZ->spaltenwert(2));
    });
    // Other fields are derived from these two dates, so they are brought up to date once the entry
    // is complete and not at every keystroke.
    for (QLineEdit* quelle :
        { static_cast<QLineEdit*>(m_txtErstzahlung), static_cast<QLineEdit*>(m_txtNaechsteFaelligkeit) })
        connect(quelle, &QLineEdit::editingFinished, this, &frmMitglieder::ableitungenNachfuehren);
}

// Checks an amount once its field is left. A disabled field is passed over, since it can lose the
// focus through the disabling itself and the user could not correct it anyway.
void frmMitglieder::betragVerlassen(QLineEdit* feld)
{
    if (!feld->isEnabled() || istBetrag(feld->text()))
        return;
    meldung(QStringLiteral("Nur numerische Werte zugelassen!"), Symbol::Information, this);
    // The rejected text is dropped, not replaced by the earlier amount. The focus returns after
    // the message box has closed, so the user can type again at once.
    feld->clear();
    feld->setFocus();
}

// Makes the bank and SEPA groups follow the direct debit tick. Their contents are kept while they
// are locked.
void frmMitglieder::bankfelderSperren()
{
    const bool einzug = m_chkBankeinzug->isChecked();
    // Without direct debit there can be no debit order, so its tick is removed before the box is
    // locked. Switching direct debit on again does not bring the tick back.
    if (!einzug)
        m_chkAbbuchung->setChecked(false);
    m_chkAbbuchung->setEnabled(einzug);
    m_fraBank->setEnabled(einzug);
    m_fraSepa->setEnabled(einzug);
}

// Forms the IBAN from country, bank code and account. PflichtfelderPruefen() returns true when an
// entry is missing, and the IBAN field then stays as it is.
void frmMitglieder::ibanBerechnen()
{
    if (PflichtfelderPruefen({ m_txtLand, m_txtKonto, m_cmbBLZ }))
        return;
    const QString land = m_txtLand->text().trimmed().toUpper();
    // At most the first eight characters of the bank code are used: "10020030 A" becomes
    // "10020030". The country is trimmed and in capitals, so " de" counts as "DE".
    const QString ergebnis = IBANBerechnen(land, m_cmbBLZ->wert().left(8).trimmed(), m_txtKonto->text().trimmed());
    // A result counts as an IBAN if it starts with the requested country code. With "DE", anything
    // beginning otherwise, including an empty text, is treated as a failure.
    if (ergebnis.left(2) != land) {
        meldung(QStringLiteral("IBAN konnte nicht berechnet werden!\nBitte manuelle Eingabe durchführen!"),
            Symbol::Warnung, this);
        // Emptied so that an earlier IBAN does not remain next to account data it does not belong
        // to.
        m_txtIBAN->clear();
        return;
    }
    m_txtIBAN->setText(ergebnis);
}

// Splits the IBAN into its parts and overwrites bank code, account, BIC and bank name, whatever
// they held before.
void frmMitglieder::ibanZerlegen()
{
    if (PflichtfelderPruefen({ m_txtIBAN }))
        return;
    QPalette farbe = m_txtIBAN->palette();
    // An IBAN that fails the check turns red and the other fields keep their values; the text
    // itself stays for correction.
    if (!IBANPruefen(m_txtIBAN->text())) {
        farbe.setColor(QPalette::Text, Qt::red);
        m_txtIBAN->setPalette(farbe);
        return;
    }
    // Takes the text colour from the application palette, because the field's own palette may
    // still hold the red of an earlier failed attempt.
    farbe.setColor(QPalette::Text, QApplication::palette(m_txtIBAN).color(QPalette::Text));
    m_txtIBAN->setPalette(farbe);
    const IBANTeile teile = IBANZerlegen(m_txtIBAN->text());
    // If the list cannot select the bank code, it is entered as plain text. Neither way emits
    // activated, so BIC and bank name have to be set separately below.
    if (!m_cmbBLZ->setWert(teile.BLZ))
        m_cmbBLZ->setEditText(teile.BLZ);
    m_txtKonto->setText(teile.Konto);
    m_txtBIC->setText(teile.BIC);
    m_txtBankname->setText(teile.Bankname);
}

// Splits an IBAN on leaving the field, but only while account, bank name, BIC and bank code are
// all empty. One filled field, say the BIC, is enough to prevent it, so existing entries are not
// overwritten unasked; the button splits regardless.
void frmMitglieder::ibanVerlassen()
{
    for (const QLineEdit* feld : { m_txtKonto, m_txtBankname, m_txtBIC }) {
        if (!feld->text().isEmpty())
            return;
    }
    // The blank IBAN is sorted out here, so merely passing through the field does not trigger the
    // mandatory field check in ibanZerlegen().
    if (!m_cmbBLZ->wert().isEmpty() || m_txtIBAN->text().trimmed().isEmpty())
        return;
    ibanZerlegen();
}
