// Die Registerseite "Stammdaten" des Mitgliederfensters: Person, Persönliches, Zusatz, Kennzeichen.

#include "frmMitglieder.h"

#include "Auswahlliste.h"
#include "Datumseingabe.h"
#include "Datumsfeld.h"
#include "Eingabefelder.h"
#include "Meldungsbox.h"
#include "Mitgliedregeln.h"
#include "Ortssuche.h"
#include "Programmstarts.h"
#include "Shell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

// Builds the whole page and hands it back for the caller to place. The m_ pointers it fills are
// used by stammdatenVerbinden, so this has to run first. No signals are connected here. A second
// call would create a second set of widgets and point the members at it, leaving the first page
// without a reference.
QWidget* frmMitglieder::stammdatenSeite()
{
    auto* seite = new QWidget(this);
    auto* raster = new QGridLayout(seite);

    auto* person = new QGroupBox(QStringLiteral("Person"), seite);
    auto* p = new QFormLayout(person);
    // Dicht gesetzt, damit die Person auf 1366×768 ohne Rollen zu sehen ist.
    p->setVerticalSpacing(2);
    // The fields are created as children of the page, but addRow moves them into the group box
    // that holds the form layout. Qt's default tab order follows the order of creation, so
    // creation here and the rows below are kept in the same sequence.
    m_txtMitgliederID = textfeld(QStringLiteral("txtMitgliederID"), seite);
    m_cmbAnrede = liste(QStringLiteral("cmbAnrede"), false, seite);
    m_cmbTitel = liste(QStringLiteral("cmbTitel"), false, seite);
    m_txtName = textfeld(QStringLiteral("txtName"), seite);
    m_txtVorname = textfeld(QStringLiteral("txtVorname"), seite);
    m_txtStrasse = textfeld(QStringLiteral("txtStrasse"), seite);
    m_txtLand = textfeld(QStringLiteral("txtLand"), seite);
    // stammdatenVerbinden writes into this box with setEditText, which has no effect on a combo
    // box that is not editable.
    m_cmbPLZ = liste(QStringLiteral("cmbPLZ"), true, seite);
    m_txtOrt = textfeld(QStringLiteral("txtOrt"), seite);
    m_txtRegion = textfeld(QStringLiteral("txtRegion"), seite, QStringLiteral("Geben Sie eine Region an (NRW)"));
    m_txtTelefon = textfeld(QStringLiteral("txtTelefon"), seite);
    m_txtTelefax = textfeld(QStringLiteral("txtTelefax"), seite);
    m_txtMobil = textfeld(QStringLiteral("txtMobil"), seite);
    m_txtEmail = textfeld(QStringLiteral("txtEmail"), seite);
    m_txtInternet = textfeld(QStringLiteral("txtInternet"), seite);
    // The birth date is the one date field on this page built with Neunzehn; the three others pass
    // LaufendesJahr.
    m_txtGeburtsdatum = new Datumsfeld(QStringLiteral("txtGeburtsdatum"), Datumsfeld::Jahresanfang::Neunzehn, seite);
    m_txtMitgliedSeit
        = new Datumsfeld(QStringLiteral("txtMitgliedSeit"), Datumsfeld::Jahresanfang::LaufendesJahr, seite);
    m_txtAustrittsdatum
        = new Datumsfeld(QStringLiteral("txtAustrittsdatum"), Datumsfeld::Jahresanfang::LaufendesJahr, seite);
    m_cmbBeruf = liste(QStringLiteral("cmbBeruf"), false, seite);
    m_txtDienststelle = textfeld(QStringLiteral("txtDienststelle"), seite);
    p->addRow(QStringLiteral("Mitglieder-Nr"), m_txtMitgliederID);
    p->addRow(QStringLiteral("Anrede"), m_cmbAnrede);
    p->addRow(QStringLiteral("Titel"), m_cmbTitel);
    p->addRow(QStringLiteral("Name"), m_txtName);
    p->addRow(QStringLiteral("Vorname"), m_txtVorname);
    p->addRow(QStringLiteral("Strasse"), m_txtStrasse);
    // This inner layout has no parent until addRow, where the form takes it over together with its
    // two fields. Stretch 1 gives spare width to the postcode, while the country field keeps its
    // preferred width.
    auto* landPlz = new QHBoxLayout;
    landPlz->addWidget(m_txtLand);
    landPlz->addWidget(m_cmbPLZ, 1);
    p->addRow(QStringLiteral("Land/PLZ"), landPlz);
    p->addRow(QStringLiteral("Ort"), m_txtOrt);
    p->addRow(QStringLiteral("Klinikname"), m_txtRegion);
    p->addRow(QStringLiteral("Telefon"), m_txtTelefon);
    p->addRow(QStringLiteral("Telefax"), m_txtTelefax);
    p->addRow(QStringLiteral("Mobil"), m_txtMobil);
    p->addRow(QStringLiteral("E-Mail"), m_txtEmail);
    p->addRow(QStringLiteral("Internet"), m_txtInternet);
    p->addRow(QStringLiteral("Geburtsdatum"), m_txtGeburtsdatum);
    p->addRow(QStringLiteral("Mitglied seit"), m_txtMitgliedSeit);
    p->addRow(QStringLiteral("Beendet am"), m_txtAustrittsdatum);
    p->addRow(QStringLiteral("Beruf"), m_cmbBeruf);
    p->addRow(QStringLiteral("Dienststelle"), m_txtDienststelle);
    // The first three buttons get their actions in stammdatenVerbinden.
    m_cmdKarte = knopf(QStringLiteral("cmdKarte"), QStringLiteral("Karte"), seite);
    m_cmdEmail = knopf(QStringLiteral("cmdEmail"), QStringLiteral("E-Mail"), seite);
    m_cmdWeb = knopf(QStringLiteral("cmdWeb"), QStringLiteral("Web"), seite);
    m_cmdListensuche = knopf(QStringLiteral("cmdListensuche"), QStringLiteral("Listensuche"), seite);
    // Die Mitgliedersuche kommt mit ihrem Fenster; bis dahin bleibt der Knopf gesperrt.
    m_cmdListensuche->setEnabled(false);
    // Qt shows tooltips on disabled widgets too, so the user can read here why the button does not
    // react.
    m_cmdListensuche->setToolTip(QStringLiteral("Die Mitgliedersuche steht noch nicht zur Verfügung."));
    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* k : { m_cmdKarte, m_cmdEmail, m_cmdWeb, m_cmdListensuche })
        knoepfe->addWidget(k);
    p->addRow(knoepfe);

    auto* persoenlich = new QGroupBox(QStringLiteral("Persönliches"), seite);
    auto* pe = new QFormLayout(persoenlich);
    m_bild = new QLabel(seite);
    m_bild->setObjectName(QStringLiteral("imgBild"));
    // The fixed size keeps the rows beside and below in place, whether or not a picture is shown.
    // The path of the picture is kept on the label itself, see bildSetzen.
    m_bild->setFixedSize(96, 96);
    m_cmdBildLaden = knopf(QStringLiteral("cmdBildLaden"), QStringLiteral("Bild laden"), seite);
    m_cmdBildLoeschen = knopf(QStringLiteral("cmdBildLoeschen"), QStringLiteral("Bild löschen"), seite);
    auto* bild = new QHBoxLayout;
    bild->addWidget(m_bild);
    bild->addWidget(m_cmdBildLaden);
    bild->addWidget(m_cmdBildLoeschen);
    pe->addRow(bild);
    m_txtPAnrede = textfeld(QStringLiteral("txtPAnrede"), seite);
    pe->addRow(QStringLiteral("Persönliche Anrede"), m_txtPAnrede);
    // Created directly instead of through liste. It has to be editable: the extension button
    // writes its new date with setEditText, and editTextChanged, which switches that button, comes
    // from editable boxes.
    m_cmbGueltigBis = new QComboBox(seite);
    m_cmbGueltigBis->setObjectName(QStringLiteral("cmbGueltigBis"));
    m_cmbGueltigBis->setEditable(true);
    m_cmdVerlaengern = knopf(QStringLiteral("cmdVerlaengern"), QStringLiteral("Verlängerung + 1 Jahr"), seite);
    auto* gueltig = new QHBoxLayout;
    gueltig->addWidget(m_cmbGueltigBis, 1);
    gueltig->addWidget(m_cmdVerlaengern);
    pe->addRow(QStringLiteral("gültig bis"), gueltig);
    m_txtAusweisErstelltAm
        = new Datumsfeld(QStringLiteral("txtAusweisErstelltAm"), Datumsfeld::Jahresanfang::LaufendesJahr, seite);
    m_cmbKategorie = liste(QStringLiteral("cmbKategorie"), false, seite);
    m_cmbAbteilung = liste(QStringLiteral("cmbAbteilung"), false, seite);
    m_cmbGeschlecht = liste(QStringLiteral("cmbGeschlecht"), false, seite);
    m_cmbFamilienstand = liste(QStringLiteral("cmbFamilienstand"), false, seite);
    m_txtAnzahlKinder = textfeld(QStringLiteral("txtAnzahlKinder"), seite);
    pe->addRow(QStringLiteral("Ausweis ausgestellt am"), m_txtAusweisErstelltAm);
    pe->addRow(QStringLiteral("Kategorie"), m_cmbKategorie);
    pe->addRow(QStringLiteral("Abteilung"), m_cmbAbteilung);
    pe->addRow(QStringLiteral("Geschlecht"), m_cmbGeschlecht);
    pe->addRow(QStringLiteral("Familienstand"), m_cmbFamilienstand);
    pe->addRow(QStringLiteral("Anzahl Kinder"), m_txtAnzahlKinder);

    auto* zusatz = new QGroupBox(QStringLiteral("Zusatz"), seite);
    auto* z = new QFormLayout(zusatz);
    m_chkDatenschutz = kaestchen(QStringLiteral("chkDatenschutz"), QStringLiteral("Datenschutz zugestimmt"), seite);
    m_chkSperre = kaestchen(QStringLiteral("chkSperre"), QStringLiteral("Sperre"), seite);
    m_txtDatumSperre = textfeld(QStringLiteral("txtDatumSperre"), seite);
    m_chkInformation = kaestchen(QStringLiteral("chkInformation"), QStringLiteral("Information senden"), seite);
    m_txtInfoDatei = textfeld(QStringLiteral("txtInfoDatei"), seite);
    m_txtStatus = textfeld(QStringLiteral("txtStatus"), seite);
    z->addRow(m_chkDatenschutz);
    auto* sperre = new QHBoxLayout;
    sperre->addWidget(m_chkSperre);
    sperre->addWidget(m_txtDatumSperre);
    z->addRow(sperre);
    z->addRow(m_chkInformation);
    z->addRow(QStringLiteral("Info-Datei"), m_txtInfoDatei);
    z->addRow(QStringLiteral("Status"), m_txtStatus);
    // Read-only still allows setText, so the click on m_chkSperre can write the lock date while
    // the user cannot type one. The text can still be selected and copied.
    m_txtDatumSperre->setReadOnly(true);
    m_txtStatus->setReadOnly(true);
    // This matches the unticked state in which a QCheckBox starts. The toggled connection in
    // stammdatenVerbinden fires on a change only, so both must begin in step.
    m_txtInfoDatei->setEnabled(false);

    auto* kennzeichen = new QGroupBox(QStringLiteral("Kennzeichen"), seite);
    auto* k = new QVBoxLayout(kennzeichen);
    m_chkMitglied = kaestchen(QStringLiteral("chkMitglied"), QStringLiteral("Standardmitglied"), seite);
    m_chkEhrenamtlich = kaestchen(QStringLiteral("chkEhrenamtlich"), QStringLiteral("Ehrenamtlich"), seite);
    m_chkAuMitglieder
        = kaestchen(QStringLiteral("chkAuMitglieder"), QStringLiteral("Außerordentliche Mitglieder"), seite);
    m_chkOMitglieder = kaestchen(QStringLiteral("chkOMitglieder"), QStringLiteral("Ordentliches Mitglieder"), seite);
    // Here and in the next two boxes the caption differs from the member name: m_chkBesitzer is
    // shown as "Ausschussmitglieder", m_chkVermittler as "Verstorben" and m_chkPflegestelle as
    // "Vorstand". Check the caption before using one of these members elsewhere.
    m_chkBesitzer = kaestchen(QStringLiteral("chkBesitzer"), QStringLiteral("Ausschussmitglieder"), seite);
    m_chkVermittler = kaestchen(QStringLiteral("chkVermittler"), QStringLiteral("Verstorben"), seite);
    m_chkPflegestelle = kaestchen(QStringLiteral("chkPflegestelle"), QStringLiteral("Vorstand"), seite);
    for (QCheckBox* c : { m_chkMitglied, m_chkEhrenamtlich, m_chkAuMitglieder, m_chkOMitglieder, m_chkBesitzer,
             m_chkVermittler, m_chkPflegestelle })
        k->addWidget(c);
    // Die Kennzeichen stehen oben beieinander statt über die Höhe verteilt.
    k->addStretch();

    // Three columns over two rows: the person spans both rows on the left, the personal data
    // stands above the extras in the middle, and the flags span both rows on the right. The last
    // two numbers are row span and column span.
    raster->addWidget(person, 0, 0, 2, 1);
    raster->addWidget(persoenlich, 0, 1);
    raster->addWidget(zusatz, 1, 1);
    raster->addWidget(kennzeichen, 0, 2, 2, 1);
    return seite;
}

// Connects the widgets made by stammdatenSeite, so they must exist already. The handlers read the
// fields at the moment of the click and so work with input that is not saved yet. Call it once per
// page: a second call would connect the lambdas again, and the extension button, for instance,
// would ask its question twice.
void frmMitglieder::stammdatenVerbinden()
{
    connect(m_cmdKarte, &QPushButton::clicked, this,
        [this] { karteZeigen(m_cmbPLZ->currentText(), m_txtOrt->text(), m_txtStrasse->text()); });
    connect(m_cmdEmail, &QPushButton::clicked, this, [this] {
        // Percent encoding leaves the @ readable but turns a space into %20 and a question mark
        // into %3F. Without it, text after a question mark would be read as mailto parameters
        // instead of as part of the address. A field with blanks only does nothing.
        const QString adresse = m_txtEmail->text().trimmed();
        if (!adresse.isEmpty())
            Shell::oeffnen(QStringLiteral("mailto:") + QString::fromUtf8(QUrl::toPercentEncoding(adresse, "@")));
    });
    connect(m_cmdWeb, &QPushButton::clicked, this, [this] {
        const QString adresse = m_txtInternet->text().trimmed();
        if (!adresse.isEmpty())
            Shell::oeffnen(QUrl::fromUserInput(adresse).toString(QUrl::FullyEncoded));
    });
    connect(m_cmdBildLaden, &QPushButton::clicked, this, [this] {
        // An empty name means that no file was chosen; the present picture then stays.
        const QString datei = bilddateiWaehlen(this, QStringLiteral("Bild laden"));
        if (!datei.isEmpty())
            bildSetzen(datei);
    });
    // The empty path removes both the picture's stored path and its display through the same
    // method that sets them.
    connect(m_cmdBildLoeschen, &QPushButton::clicked, this, [this] { bildSetzen(QString()); });
    connect(m_cmdVerlaengern, &QPushButton::clicked, this, [this] {
        // The new date is worked out from the shown text and today's date, after the question is
        // confirmed. It changes the field only; nothing is stored here.
        if (katalogfrage(99, false, QString(), this))
            m_cmbGueltigBis->setEditText(
                ausweisGueltigBisVerlaengern(m_cmbGueltigBis->currentText(), QDate::currentDate()));
    });
    // The signal also comes when code changes the text, so the button follows a newly shown record
    // as well as typing. Blanks count as empty.
    connect(m_cmbGueltigBis, &QComboBox::editTextChanged, this,
        [this](const QString& t) { m_cmdVerlaengern->setEnabled(!t.trimmed().isEmpty()); });
    // clicked, not toggled: setChecked does not emit clicked, so showing a record with a lock
    // keeps its stored date instead of replacing it with today's. Unticking passes an invalid
    // date.
    connect(m_chkSperre, &QCheckBox::clicked, this,
        [this](bool an) { m_txtDatumSperre->setText(datumAlsText(an ? QDate::currentDate() : QDate())); });
    // toggled, not clicked: this must also follow when code sets the box, or the file field would
    // stay in the state of the record shown before.
    connect(m_chkInformation, &QCheckBox::toggled, m_txtInfoDatei, &QWidget::setEnabled);

    // editingFinished comes on Enter and on leaving the field, not with each letter, so the
    // derived values are updated once the entry is complete.
    for (QLineEdit* quelle : { m_txtMitgliederID, m_txtName, m_txtVorname })
        connect(quelle, &QLineEdit::editingFinished, this, &frmMitglieder::ableitungenNachfuehren);
    // Ort, Region und Postleitzahl folgen nur dem, was der Anwender getippt oder gewählt hat: wer
    // nur durch die Felder geht, ändert den gezeigten Satz nicht.
    connect(m_cmbPLZ, &QComboBox::activated, this, [this] {
        if (feldNeuEingegeben(m_cmbPLZ))
            PLZVerlassen(m_cmbPLZ, m_txtOrt, m_txtRegion);
    });
    // The reverse direction: a newly typed town looks up the postcode, but only while that field
    // is blank. A postcode already entered is therefore not overwritten.
    connect(m_txtOrt, &QLineEdit::editingFinished, this, [this] {
        if (feldNeuEingegeben(m_txtOrt) && m_cmbPLZ->currentText().trimmed().isEmpty()
            && !m_txtOrt->text().trimmed().isEmpty())
            m_cmbPLZ->setEditText(FindePLZ(m_txtOrt->text().trimmed()));
    });
}

// Single place for changing the picture: the path goes into the label's dynamic property
// "LogoDatei", then the label is redrawn from the same path. Changing just one of the two would
// let the stored path and the visible picture drift apart. An empty path stands for no picture.
void frmMitglieder::bildSetzen(const QString& pfad)
{
    m_bild->setProperty("LogoDatei", pfad);
    bildZeigen(m_bild, pfad);
}
