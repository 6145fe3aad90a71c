#include "frmMitglieder.h"

#include "Auswahlliste.h"
#include "Auswahllisten.h"
#include "Bankverzeichnis.h"
#include "Datumsfeld.h"
#include "Eingabefelder.h"
#include "Einstellungen.h"
#include "Fehlerprotokoll.h"
#include "Iban.h"
#include "KorrespondenzRahmen.h"
#include "Meldungsbox.h"
#include "MitgliedSpeicherfehler.h"
#include "Mitgliederstamm.h"
#include "Ortssuche.h"
#include "Shell.h"
#include "Sitzung.h"
#include "Statustext.h"
#include "Zahlungszeilen.h"

#include <QApplication>
#include <QScopeGuard>
#include <QScrollArea>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

const QString Trenner = QString(150, QLatin1Char('-'));

/// Ein Schlüssel einer Auswahlliste als Zahl; leer ergibt keinen.
std::optional<qint64> auswahlschluessel(const Auswahlliste *l)
{
    bool ok = false;
    const qint64 wert = l->wert().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(wert) : std::nullopt;
}

QString datumText(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

/// Der Beitrag im Fenster: "##,##.000" (deutsch, drei Nachkommastellen).
QString betragDreistellig(Geld betrag)
{
    const QString zwei = betrag.deutsch();
    const std::int64_t z = std::abs(betrag.zehntausendstel());
    return zwei + QString::number((z / 10) % 10);
}

void fettRot(QTreeWidgetItem *zeile)
{
    for (int s = 0; s < zeile->columnCount(); ++s) {
        QFont schrift = zeile->font(s);
        schrift.setBold(true);
        zeile->setFont(s, schrift);
        zeile->setForeground(s, Qt::red);
    }
}

} // namespace

frmMitglieder::frmMitglieder(QWidget *eltern)
    : QWidget(eltern)
{
    setObjectName(QStringLiteral("frmMitglieder"));
    setWindowTitle(QStringLiteral("Mitgliederstamm"));
    setAttribute(Qt::WA_DeleteOnClose);
    aufbauen();
}

frmMitglieder::~frmMitglieder()
{
    Statustext(QStringLiteral(" "));
}

QLineEdit *frmMitglieder::text(const char *name)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    m_felder.insert(e->objectName(), e);
    return e;
}

Datumsfeld *frmMitglieder::datum(const char *name, bool geburtsdatum)
{
    auto *d = new Datumsfeld(geburtsdatum ? Datumsfeld::Jahresanfang::Neunzehn : Datumsfeld::Jahresanfang::LaufendesJahr, this);
    d->setObjectName(QLatin1String(name));
    m_felder.insert(d->objectName(), d);
    return d;
}

Auswahlliste *frmMitglieder::liste(const char *name)
{
    auto *l = new Auswahlliste(this);
    l->setObjectName(QLatin1String(name));
    m_felder.insert(l->objectName(), l);
    return l;
}

QCheckBox *frmMitglieder::haken(const char *name, const QString &titel)
{
    auto *c = new QCheckBox(titel, this);
    c->setObjectName(QLatin1String(name));
    m_felder.insert(c->objectName(), c);
    return c;
}

void frmMitglieder::aufbauen()
{
    auto *haupt = new QVBoxLayout(this);

    auto *optionen = new QGroupBox(QStringLiteral("Optionen"), this);
    auto *opt = new QGridLayout(optionen);
    opt->addWidget(new QLabel(QStringLiteral("Firma"), this), 0, 0);
    opt->addWidget(liste("cmbFirma"), 0, 1);
    opt->addWidget(new QLabel(QStringLiteral("Teamleiter(IN)"), this), 1, 0);
    opt->addWidget(liste("cmbTeamleiter"), 1, 1);
    opt->addWidget(new QLabel(QStringLiteral("Personal"), this), 2, 0);
    opt->addWidget(liste("cmbPersonal"), 2, 1);
    opt->addWidget(new QLabel(QStringLiteral("( * ) = Geperrt"), this), 3, 1);
    const QStringList filtertitel { QStringLiteral("&Aktive (A, M, E, X) "), QStringLiteral("&Stornierte"),
                                    QStringLiteral("Gekündigte (K)"), QStringLiteral("Divers (U, V)"), QStringLiteral("A&lle") };
    for (int i = 0; i < filtertitel.size(); ++i) {
        auto *o = new QRadioButton(filtertitel.at(i), this);
        o->setObjectName(QStringLiteral("optFilter%1").arg(i));
        m_filter.append(o);
        opt->addWidget(o, i, 2);
        connect(o, &QRadioButton::clicked, this, [this] {
            MitgliederLaden();
            MitgliedAnzeigen();
        });
    }
    m_filter.first()->setChecked(true);

    auto *funktion = new QGroupBox(QStringLiteral("Funktion"), this);
    auto *fkt = new QHBoxLayout(funktion);
    m_funktion = new QComboBox(this);
    m_funktion->setObjectName(QStringLiteral("cmbFunktion"));
    m_funktion->setToolTip(QStringLiteral("Bitte wählen Sie eine Funktion aus"));
    // Die Trennzeilen der Liste sollen das Fenster nicht verbreitern.
    m_funktion->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_funktion->setMinimumContentsLength(24);
    m_funktion->addItems({ QStringLiteral("Bitte wählen ..."), QStringLiteral("Hinzufügen"), QStringLiteral("Bearbeiten"),
                           Trenner, QStringLiteral("Berichtsauswahl anzeigen"), QStringLiteral("Dokumentenmanagement"),
                           Trenner, QStringLiteral("Aktive"), QStringLiteral("Kündigung"), QStringLiteral("Stornieren"),
                           Trenner, QStringLiteral("Ausweis drucken"), QStringLiteral("Zeige Pflichtfelder") });
    m_ausfuehren = new QPushButton(QStringLiteral("&Ausführen"), this);
    m_ausfuehren->setObjectName(QStringLiteral("cmdAusfuehren"));
    m_ausfuehren->setEnabled(false);
    fkt->addWidget(m_funktion, 1);
    fkt->addWidget(m_ausfuehren);
    m_nav = navigationsleiste(this, fkt, [this](int schritt) { navigieren(schritt); });
    connect(m_funktion, &QComboBox::currentIndexChanged, this, &frmMitglieder::funktionGewaehlt);
    connect(m_ausfuehren, &QPushButton::clicked, this, &frmMitglieder::ausfuehren);

    auto *oben = new QHBoxLayout;
    oben->addWidget(optionen, 1);
    oben->addWidget(funktion, 1);
    haupt->addLayout(oben);

    m_reiter = new QTabWidget(this);
    m_reiter->addTab(rollbar(personSeite()), QStringLiteral("Stammdaten"));
    m_reiter->addTab(rollbar(bankSeite()), QStringLiteral("Bank,-und Zahlungsinformationen"));
    m_reiter->addTab(rollbar(korrespondenzSeite()), QStringLiteral("Korrespondenz,-und Bemerkungen"));
    haupt->addWidget(m_reiter, 1);

    auto *uebersicht = new QGroupBox(QStringLiteral("Übersicht"), this);
    auto *ueb = new QVBoxLayout(uebersicht);
    m_buchungen = new QTreeWidget(this);
    m_buchungen->setObjectName(QStringLiteral("lvBuchungen"));
    m_buchungen->setRootIsDecorated(false);
    m_buchungen->setHeaderLabels({ QStringLiteral("Index"), QStringLiteral("Sepa-Betrag"), QStringLiteral("Datum"),
                                   QStringLiteral("Belastet"), QStringLiteral("Rück.-Betrag"), QStringLiteral("TeamProv"),
                                   QStringLiteral("PersProv") });
    ueb->addWidget(m_buchungen);
    haupt->addWidget(uebersicht);

    auto *stempel = new QHBoxLayout;
    m_anlage = new QLabel(this);
    m_anlage->setObjectName(QStringLiteral("lblStammdatenanlage"));
    m_aenderung = new QLabel(this);
    m_aenderung->setObjectName(QStringLiteral("lblStammdatenaenderung"));
    stempel->addWidget(new QLabel(QStringLiteral("Stammdatenanlage:"), this));
    stempel->addWidget(m_anlage, 1);
    stempel->addWidget(new QLabel(QStringLiteral("Stammdatenänderung:"), this));
    stempel->addWidget(m_aenderung, 1);
    auto *command1 = new QPushButton(QStringLiteral("Command1"), this);
    command1->setObjectName(QStringLiteral("cmdCommand1"));
    stempel->addWidget(command1);
    haupt->addLayout(stempel);
    connect(command1, &QPushButton::clicked, this, [this] {
        DbFehler fehler;
        if (IBANNachtragen(&fehler) < 0)
            meldung(fehler.text, Symbol::Fehler, this);
        else
            meldung(QStringLiteral("fertig"), Symbol::Information, this);
    });

    auto *firma = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbFirma")));
    auto *team = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbTeamleiter")));
    auto *personal = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbPersonal")));
    connect(firma, &QComboBox::currentIndexChanged, this, &frmMitglieder::mandantGewaehlt);
    connect(team, &QComboBox::currentIndexChanged, this, &frmMitglieder::teamleiterGewaehlt);
    connect(personal, &QComboBox::currentIndexChanged, this, &frmMitglieder::personalGewaehlt);

    // Schnellsuche mit Enter in Nummer, Name und Strasse; Verlassen eines Textfeldes leert die Statuszeile.
    for (const char *name : { "txtMitgliederID", "txtName", "txtStrasse" }) {
        auto *e = qobject_cast<QLineEdit *>(m_felder.value(QLatin1String(name)));
        connect(e, &QLineEdit::returnPressed, this, [this, e] { schnellsuche(e); });
    }
    for (QWidget *w : std::as_const(m_felder)) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            connect(e, &QLineEdit::editingFinished, this, [] { Statustext(QStringLiteral(" ")); });
    }
}

QWidget *frmMitglieder::personSeite()
{
    auto *seite = new QWidget(this);
    auto *raster = new QGridLayout(seite);

    auto *person = new QGroupBox(QStringLiteral("Person"), seite);
    auto *p = new QFormLayout(person);
    p->addRow(QStringLiteral("Mitglieder-Nr"), text("txtMitgliederID"));
    p->addRow(QStringLiteral("Anrede"), liste("cmbAnrede"));
    p->addRow(QStringLiteral("Titel"), liste("cmbTitel"));
    p->addRow(QStringLiteral("Name"), text("txtName"));
    p->addRow(QStringLiteral("Vorname"), text("txtVorname"));
    p->addRow(QStringLiteral("Strasse"), text("txtStrasse"));
    auto *landPlz = new QHBoxLayout;
    landPlz->addWidget(text("txtLand"));
    landPlz->addWidget(liste("cmbPLZ"), 1);
    p->addRow(QStringLiteral("Land/PLZ"), landPlz);
    p->addRow(QStringLiteral("Ort"), text("txtOrt"));
    p->addRow(QStringLiteral("Klinikname"), text("txtRegion"));
    p->addRow(QStringLiteral("Telefon"), text("txtTelefon"));
    p->addRow(QStringLiteral("Telefax"), text("txtTelefax"));
    p->addRow(QStringLiteral("Mobil"), text("txtMobil"));
    p->addRow(QStringLiteral("E-Mail"), text("txtEmail"));
    p->addRow(QStringLiteral("Internet"), text("txtInternet"));
    p->addRow(QStringLiteral("Geburtsdatum"), datum("txtGeburtsdatum", true));
    p->addRow(QStringLiteral("Mitglied seit"), datum("txtMitgliedSeit"));
    p->addRow(QStringLiteral("Beendet am"), datum("txtAustrittsdatum"));
    p->addRow(QStringLiteral("Beruf"), liste("cmbBeruf"));
    p->addRow(QStringLiteral("Dienststelle"), text("txtDienststelle"));
    auto *knoepfe = new QHBoxLayout;
    auto *karte = new QPushButton(QStringLiteral("Karte"), seite);
    auto *mail = new QPushButton(QStringLiteral("E-Mail"), seite);
    auto *web = new QPushButton(QStringLiteral("Web"), seite);
    m_listensuche = new QPushButton(QStringLiteral("Listensuche"), seite);
    m_listensuche->setObjectName(QStringLiteral("cmdListensuche"));
    for (QPushButton *k : { karte, mail, web, m_listensuche })
        knoepfe->addWidget(k);
    p->addRow(knoepfe);
    qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtRegion")))
        ->setToolTip(QStringLiteral("Geben Sie eine Region an (NRW)"));

    auto *persoenlich = new QGroupBox(QStringLiteral("Persönliches"), seite);
    auto *pe = new QFormLayout(persoenlich);
    m_bild = new QLabel(seite);
    m_bild->setObjectName(QStringLiteral("imgBild"));
    m_bild->setFixedSize(96, 96);
    auto *bildLaden = new QPushButton(QStringLiteral("Bild laden"), seite);
    auto *bildLoeschen = new QPushButton(QStringLiteral("Bild löschen"), seite);
    auto *bild = new QHBoxLayout;
    bild->addWidget(m_bild);
    bild->addWidget(bildLaden);
    bild->addWidget(bildLoeschen);
    pe->addRow(bild);
    pe->addRow(QStringLiteral("Persönliche Anrede"), text("txtPAnrede"));
    m_gueltigBis = new QComboBox(seite);
    m_gueltigBis->setObjectName(QStringLiteral("cmbGueltigBis"));
    m_gueltigBis->setEditable(true);
    m_felder.insert(m_gueltigBis->objectName(), m_gueltigBis);
    m_verlaengern = new QPushButton(QStringLiteral("Verlängerung + 1 Jahr"), seite);
    m_verlaengern->setObjectName(QStringLiteral("cmdVerlaengern"));
    auto *gueltig = new QHBoxLayout;
    gueltig->addWidget(m_gueltigBis, 1);
    gueltig->addWidget(m_verlaengern);
    pe->addRow(QStringLiteral("gültig bis"), gueltig);
    pe->addRow(QStringLiteral("Ausweis ausgestellt am"), datum("txtAusweisErstelltAm"));
    pe->addRow(QStringLiteral("Kategorie"), liste("cmbKategorie"));
    pe->addRow(QStringLiteral("Abteilung"), liste("cmbAbteilung"));
    pe->addRow(QStringLiteral("Geschlecht"), liste("cmbGeschlecht"));
    pe->addRow(QStringLiteral("Familienstand"), liste("cmbFamilienstand"));
    pe->addRow(QStringLiteral("Anzahl Kinder"), text("txtAnzahlKinder"));

    auto *zusatz = new QGroupBox(QStringLiteral("Zusatz"), seite);
    auto *z = new QFormLayout(zusatz);
    z->addRow(haken("chkDatenschutz", QStringLiteral("Datenschutz zugestimmt")));
    auto *sperre = new QHBoxLayout;
    sperre->addWidget(haken("chkSperre", QStringLiteral("Sperre")));
    sperre->addWidget(text("txtDatumSperre"));
    z->addRow(sperre);
    z->addRow(haken("chkInformation", QStringLiteral("Information senden")));
    z->addRow(QStringLiteral("Info-Datei"), text("txtInfoDatei"));
    z->addRow(QStringLiteral("Status"), text("txtStatus"));

    auto *kennzeichen = new QGroupBox(QStringLiteral("Kennzeichen"), seite);
    auto *k = new QVBoxLayout(kennzeichen);
    k->addWidget(haken("chkMitglied", QStringLiteral("Standardmitglied")));
    k->addWidget(haken("chkEhrenamtlich", QStringLiteral("Ehrenamtlich")));
    k->addWidget(haken("chkAuMitglieder", QStringLiteral("Außerordentliche Mitglieder")));
    k->addWidget(haken("chkOMitglieder", QStringLiteral("Ordentliches Mitglieder")));
    k->addWidget(haken("chkBesitzer", QStringLiteral("Ausschussmitglieder")));
    k->addWidget(haken("chkVermittler", QStringLiteral("Verstorben")));
    k->addWidget(haken("chkPflegestelle", QStringLiteral("Vorstand")));

    raster->addWidget(person, 0, 0, 2, 1);
    raster->addWidget(persoenlich, 0, 1);
    raster->addWidget(zusatz, 1, 1);
    raster->addWidget(kennzeichen, 0, 2, 2, 1);

    for (const char *name : { "txtDatumSperre", "txtStatus" })
        qobject_cast<QLineEdit *>(m_felder.value(QLatin1String(name)))->setReadOnly(true);

    connect(karte, &QPushButton::clicked, this, [this] {
        const QString ort = qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtOrt")))->text().trimmed();
        const QString plz = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbPLZ")))->currentText().trimmed();
        const QString strasse = qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtStrasse")))->text().trimmed();
        if (ort.isEmpty() || plz.isEmpty())
            return;
        const QString adresse = strasse.isEmpty() ? ort : plz + QLatin1Char(' ') + ort + QLatin1Char(' ') + strasse;
        QUrl url(Einstellungen::lesen(QStringLiteral("KartenAdresse"), QStringLiteral("https://maps.google.de")));
        url.setPath(QStringLiteral("/maps"));
        QUrlQuery abfrage;
        abfrage.addQueryItem(QStringLiteral("f"), QStringLiteral("d"));
        abfrage.addQueryItem(QStringLiteral("source"), QStringLiteral("s_d"));
        abfrage.addQueryItem(QStringLiteral("saddr"), QString::fromUtf8(QUrl::toPercentEncoding(adresse)));
        url.setQuery(abfrage);
        Shell::oeffnen(url.toString(QUrl::FullyEncoded));
    });
    connect(mail, &QPushButton::clicked, this, [this] {
        const QString adresse = qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtEmail")))->text().trimmed();
        if (!adresse.isEmpty())
            Shell::oeffnen(QStringLiteral("mailto:") + QString::fromUtf8(QUrl::toPercentEncoding(adresse, "@")));
    });
    connect(web, &QPushButton::clicked, this, [this] {
        const QString adresse = qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtInternet")))->text().trimmed();
        if (!adresse.isEmpty())
            Shell::oeffnen(QUrl::fromUserInput(adresse).toString(QUrl::FullyEncoded));
    });
    connect(bildLaden, &QPushButton::clicked, this, [this] {
        const QString datei = bilddateiWaehlen(this, QStringLiteral("Bild laden"));
        if (!datei.isEmpty())
            bildSetzen(datei);
    });
    connect(bildLoeschen, &QPushButton::clicked, this, [this] { bildSetzen(QString()); });
    connect(m_verlaengern, &QPushButton::clicked, this, [this] {
        if (katalogfrage(99, false, QString(), this))
            m_gueltigBis->setEditText(ausweisGueltigBisVerlaengern(m_gueltigBis->currentText(), QDate::currentDate()));
    });
    connect(m_gueltigBis, &QComboBox::editTextChanged, this,
            [this](const QString &t) { m_verlaengern->setEnabled(!t.trimmed().isEmpty()); });

    auto *sperreHaken = qobject_cast<QCheckBox *>(m_felder.value(QStringLiteral("chkSperre")));
    connect(sperreHaken, &QCheckBox::clicked, this, [this](bool an) {
        qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtDatumSperre")))
            ->setText(an ? datumText(QDate::currentDate()) : QString());
    });
    auto *info = qobject_cast<QCheckBox *>(m_felder.value(QStringLiteral("chkInformation")));
    connect(info, &QCheckBox::toggled, m_felder.value(QStringLiteral("txtInfoDatei")), &QWidget::setEnabled);
    m_felder.value(QStringLiteral("txtInfoDatei"))->setEnabled(false);

    auto *name = qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtName")));
    connect(name, &QLineEdit::editingFinished, this, &frmMitglieder::nameVerlassen);
    auto *vorname = qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtVorname")));
    connect(vorname, &QLineEdit::editingFinished, this, &frmMitglieder::nameVerlassen);
    auto *nummer = qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtMitgliederID")));
    connect(nummer, &QLineEdit::editingFinished, this, [this, nummer] {
        if (nummer->text().trimmed().isEmpty())
            return;
        qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtSepaZweck")))
            ->setText(QStringLiteral("Mitglieds-Nr ") + nummer->text().trimmed());
        qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtMandatsID")))->setText(nummer->text().trimmed());
    });
    auto *plz = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbPLZ")));
    connect(plz, &QComboBox::activated, this, [this, plz] {
        if (!plz->currentText().trimmed().isEmpty())
            FindeOrt(plz->currentText(), m_felder.value(QStringLiteral("txtOrt")), m_felder.value(QStringLiteral("txtRegion")));
    });
    auto *ort = qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtOrt")));
    connect(ort, &QLineEdit::editingFinished, this, [plz, ort] {
        if (plz->currentText().trimmed().isEmpty() && !ort->text().trimmed().isEmpty())
            plz->setEditText(FindePLZ(ort->text().trimmed()));
    });
    return seite;
}

QWidget *frmMitglieder::bankSeite()
{
    auto *seite = new QWidget(this);
    auto *raster = new QGridLayout(seite);

    auto *bank = new QGroupBox(QStringLiteral("Bankinformationen"), seite);
    bank->setObjectName(QStringLiteral("fraBank"));
    auto *b = new QFormLayout(bank);
    b->addRow(QStringLiteral("Konto"), text("txtKonto"));
    b->addRow(QStringLiteral("Kontoinhaber"), text("txtKontoinhaber"));
    b->addRow(QStringLiteral("Bankleitzahl"), liste("cmbBLZ"));
    auto *iban = new QHBoxLayout;
    iban->addWidget(text("txtIBAN"), 1);
    auto *ibanKnopf = new QPushButton(QStringLiteral("IBAN"), seite);
    ibanKnopf->setObjectName(QStringLiteral("cmdIBAN"));
    auto *zerlegen = new QPushButton(QStringLiteral("BIC"), seite);
    zerlegen->setObjectName(QStringLiteral("cmdIBANZerlegen"));
    for (QPushButton *k : { ibanKnopf, zerlegen }) {
        k->setToolTip(QStringLiteral("Erzeugt aus Bank und Konto den IBAN-Code"));
        iban->addWidget(k);
    }
    b->addRow(QStringLiteral("IBAN"), iban);
    b->addRow(QStringLiteral("Mandats-Referenz:"), text("txtMandatsID"));
    b->addRow(QStringLiteral("BIC"), text("txtBIC"));
    b->addRow(QStringLiteral("Ausgestellt am"), datum("txtAusgestelltAm"));
    b->addRow(QStringLiteral("Bank"), text("txtBankname"));

    auto *basis = new QGroupBox(QStringLiteral("Basiskosten"), seite);
    auto *ba = new QFormLayout(basis);
    ba->addRow(haken("chkAbbuchung", QStringLiteral("Abbuchungsauftrag")));
    ba->addRow(haken("chkGebuehr", QStringLiteral("Bearbeitung,- oder Sonstige Gebühr")));
    ba->addRow(QStringLiteral("Betrag"), text("txtGebuehr"));
    ba->addRow(haken("chkBankeinzug", QStringLiteral("Bankeinzug")));
    ba->addRow(haken("chkErstbuchung", QStringLiteral("Erstbuchung")));
    ba->addRow(QStringLiteral("Erstzahlung"), datum("txtErstzahlung"));

    auto *sepa = new QGroupBox(QStringLiteral("Sepa Information"), seite);
    sepa->setObjectName(QStringLiteral("fraSepa"));
    auto *s = new QGridLayout(sepa);
    auto *sf = new QFormLayout;
    sf->addRow(QStringLiteral("V.-Zweck"), text("txtSepaZweck"));
    sf->addRow(QStringLiteral("Sepa-Type"), liste("cmbSepaType"));
    sf->addRow(QStringLiteral("letzte Zahlung erfolgte am"), text("txtLetzteZahlung"));
    sf->addRow(QStringLiteral("Betrag"), text("txtBetrag"));
    sf->addRow(QStringLiteral("Nächste Fälligkeit"), datum("txtNaechsteFaelligkeit"));
    sf->addRow(QStringLiteral("Beitragsstufe"), liste("cmbBeitrag"));
    sf->addRow(QStringLiteral("Einzugsermächtigung"), liste("cmbEinzug"));
    sf->addRow(QStringLiteral("Erlöskonto"), liste("cmbErloeskonto"));
    s->addLayout(sf, 0, 0, 1, 2);
    m_zahlungen = new QTreeWidget(seite);
    m_zahlungen->setObjectName(QStringLiteral("lvZahlungen"));
    m_zahlungen->setRootIsDecorated(false);
    m_zahlungen->setHeaderLabels({ QStringLiteral("Pos"), QStringLiteral("Fällig"), QStringLiteral("Sepa"),
                                   QStringLiteral("Einzug"), QStringLiteral("Intervall"), QStringLiteral("Betrag"),
                                   QStringLiteral("Verwendungszweck"), QStringLiteral("IBAN"), QStringLiteral("BIC"),
                                   QStringLiteral("Kontoinhaber"), QStringLiteral("Erlöskonto") });
    s->addWidget(m_zahlungen, 1, 0, 1, 2);
    m_zahlungHinzufuegen = new QPushButton(QStringLiteral("&Hinzufügen"), seite);
    m_zahlungHinzufuegen->setObjectName(QStringLiteral("cmdZahlungHinzufuegen"));
    m_zahlungLoeschen = new QPushButton(QStringLiteral("&Löschen"), seite);
    m_zahlungLoeschen->setObjectName(QStringLiteral("cmdZahlungLoeschen"));
    s->addWidget(m_zahlungHinzufuegen, 2, 0);
    s->addWidget(m_zahlungLoeschen, 2, 1);

    raster->addWidget(bank, 0, 0);
    raster->addWidget(basis, 0, 1);
    raster->addWidget(sepa, 1, 0, 1, 2);
    qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtLetzteZahlung")))->setReadOnly(true);

    connect(ibanKnopf, &QPushButton::clicked, this, &frmMitglieder::ibanBerechnen);
    connect(zerlegen, &QPushButton::clicked, this, &frmMitglieder::ibanZerlegen);
    connect(m_zahlungHinzufuegen, &QPushButton::clicked, this, &frmMitglieder::zahlungHinzufuegen);
    connect(m_zahlungLoeschen, &QPushButton::clicked, this, &frmMitglieder::zahlungLoeschen);
    connect(m_zahlungen, &QTreeWidget::currentItemChanged, this,
            [this] { m_zahlungLoeschen->setEnabled(m_zahlungen->topLevelItemCount() > 0 && !m_nurLesen); });

    auto *einzug = qobject_cast<QCheckBox *>(m_felder.value(QStringLiteral("chkBankeinzug")));
    connect(einzug, &QCheckBox::toggled, this, &frmMitglieder::bankfelderSperren);
    auto *gebuehr = qobject_cast<QCheckBox *>(m_felder.value(QStringLiteral("chkGebuehr")));
    connect(gebuehr, &QCheckBox::clicked, this, [this](bool an) {
        auto *betrag = m_felder.value(QStringLiteral("txtGebuehr"));
        betrag->setEnabled(an);
        qobject_cast<QLineEdit *>(betrag)->setText(an ? QStringLiteral("9") : QStringLiteral("0"));
    });
    for (const char *feld : { "txtBetrag", "txtGebuehr" }) {
        auto *e = qobject_cast<QLineEdit *>(m_felder.value(QLatin1String(feld)));
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (istBetrag(e->text()) || !e->isEnabled())
                return;
            meldung(QStringLiteral("Nur numerische Werte zugelassen!"), Symbol::Information, this);
            e->clear();
            e->setFocus();
        });
    }
    auto *beitrag = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbBeitrag")));
    connect(beitrag, &QComboBox::activated, this, [this, beitrag] {
        qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtBetrag")))->setText(beitrag->spaltenwert(4));
    });
    auto *blz = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbBLZ")));
    connect(blz, &QComboBox::activated, this, [this, blz] {
        qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtBIC")))->setText(blz->spaltenwert(3));
        qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtBankname")))->setText(blz->spaltenwert(2));
    });
    for (const char *feld : { "txtErstzahlung", "txtNaechsteFaelligkeit" }) {
        connect(qobject_cast<QLineEdit *>(m_felder.value(QLatin1String(feld))), &QLineEdit::editingFinished, this,
                &frmMitglieder::erstzahlungVerlassen);
    }
    auto *ibanFeld = qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtIBAN")));
    connect(ibanFeld, &QLineEdit::editingFinished, this, [this, ibanFeld] {
        for (const char *feld : { "txtKonto", "txtBankname", "txtBIC" }) {
            if (!qobject_cast<QLineEdit *>(m_felder.value(QLatin1String(feld)))->text().isEmpty())
                return;
        }
        if (!qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbBLZ")))->wert().isEmpty()
            || ibanFeld->text().trimmed().isEmpty())
            return;
        ibanZerlegen();
    });
    return seite;
}

QWidget *frmMitglieder::korrespondenzSeite()
{
    auto *seite = new QWidget(this);
    auto *l = new QHBoxLayout(seite);
    m_korrespondenz = new KorrespondenzRahmen(seite);
    l->addWidget(m_korrespondenz, 1);
    auto *rahmen = new QGroupBox(QStringLiteral("Bemerkungen"), seite);
    auto *r = new QVBoxLayout(rahmen);
    m_bemerkungen = new QPlainTextEdit(rahmen);
    m_bemerkungen->setObjectName(QStringLiteral("txtBemerkungen"));
    r->addWidget(m_bemerkungen);
    l->addWidget(rahmen, 1);
    return seite;
}

void frmMitglieder::initialisieren()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_liste.clear();
    m_position = -1;
    m_listeOffen = false;
    const auto l = [this](const char *name) { return qobject_cast<Auswahlliste *>(m_felder.value(QLatin1String(name))); };
    AnredenAnzeigen(*l("cmbAnrede"));
    TitelAnzeigen(*l("cmbTitel"));
    Auswahlliste *blz = l("cmbBLZ");
    blz->leeren();
    QList<Auswahlspalte> blzSpalten;
    for (const Listenspalte &s : BLZListenSpalten())
        blzSpalten.append({ s.titel, s.breite });
    blz->spaltenSetzen(blzSpalten);
    QList<QStringList> banken;
    for (const BLZEintrag &e : BLZListeFuellen())
        banken.append({ e.ID, e.Bezeichnung, e.BIC, e.PLZ, e.Ort });
    blz->zeilenHinzufuegen(banken);
    blz->setGewaehlteZeile(-1);
    BerufeAnzeigen(*l("cmbBeruf"));
    EinzugsErmaechtigungAnzeigen(*l("cmbEinzug"));
    BeitraegeAnzeigen(*l("cmbBeitrag"));
    KategorienAnzeigen(*l("cmbKategorie"));
    Auswahlliste *sepa = l("cmbSepaType");
    sepa->leeren();
    sepa->spaltenSetzen({ { QStringLiteral("ID"), 0 }, { QStringLiteral("Bezeichnung"), 2000 } });
    for (const char *typ : { "FRST", "RCUR", "OOFF", "FNAL" })
        sepa->zeileHinzufuegen(QLatin1String(typ) + QLatin1Char('\t') + sepaTypText(QLatin1String(typ)));
    sepa->setGewaehlteZeile(0);
    GeschlechtAnzeigen(*l("cmbGeschlecht"), QStringLiteral("DE"));
    AbteilungenAnzeigen(*l("cmbAbteilung"));
    FamilienstandAnzeigen(*l("cmbFamilienstand"));
    ErloeskontenAnzeigen(*l("cmbErloeskonto"));
    PLZAnzeigen(*l("cmbPLZ"));
    l("cmbPLZ")->setFreieEingabe(true);

    m_gueltigBis->clear();
    const int jahr = QDate::currentDate().year();
    for (int j : { jahr, jahr + 1 }) {
        for (int m = 1; m <= 12; ++m)
            m_gueltigBis->addItem(QStringLiteral("%1/%2").arg(m, 2, 10, QLatin1Char('0')).arg(j));
    }
    m_gueltigBis->setCurrentIndex(-1);

    m_zahlungHinzufuegen->setEnabled(false);
    m_zahlungLoeschen->setEnabled(false);
    m_korrespondenz->setGesperrt(true);
    m_listensuche->setEnabled(false);
    for (int i = 0; i < 4; ++i)
        m_filter.at(i)->setEnabled(false);
    m_reiter->setCurrentIndex(0);
    qobject_cast<Datumsfeld *>(m_felder.value(QStringLiteral("txtNaechsteFaelligkeit")))->setDatum(QDate::currentDate());
    bankfelderSperren();

    Auswahlliste *firma = l("cmbFirma");
    {
        const QSignalBlocker sperre(firma);
        MandantenAnzeigen(*firma, Mandantenform::Alle, false);
        if (m_firmaAufruf <= 0 || !firma->setWert(m_firmaAufruf))
            firma->setGewaehlteZeile(0);
    }
    mandantGewaehlt();
    Statustext(QStringLiteral("Mitgliederstamm geladen..."));
    QApplication::restoreOverrideCursor();
}

void frmMitglieder::Aufruf(const QString &modus, qint64 MitgliederID, qint64 FirmenID, const QString &teamleiter,
                           const QString &personal)
{
    Q_UNUSED(teamleiter);
    m_firmaAufruf = FirmenID;
    m_angefordert = modus == QLatin1String("Erstellen") ? 0 : MitgliederID;
    m_personalAufruf = modus == QLatin1String("Anzeigen") ? personal : QString();
    initialisieren();
    const auto l = [this](const char *name) { return qobject_cast<Auswahlliste *>(m_felder.value(QLatin1String(name))); };
    if (modus == QLatin1String("Erstellen")) {
        vorbelegen();
        kommandosSperren(true);
    } else if (MitgliederID > 0) {
        // Teamleiter und Personal "(alle)", Filter "Alle": das Mitglied ist sicher in der Liste.
        l("cmbTeamleiter")->setGewaehlteZeile(0);
        m_filter.last()->setChecked(true);
        {
            const QSignalBlocker sperre(l("cmbPersonal"));
            l("cmbPersonal")->setGewaehlteZeile(0);
        }
        MitgliederLaden();
        m_position = mitgliedSuchenNummer(m_liste, MitgliederID);
        MitgliedAnzeigen();
        kommandosSperren(false);
    }
    if (modus == QLatin1String("Anzeigen")) {
        m_nurLesen = true;
        for (QWidget *w : { static_cast<QWidget *>(m_listensuche), m_felder.value(QStringLiteral("cmbFirma")),
                            m_felder.value(QStringLiteral("cmbTeamleiter")), static_cast<QWidget *>(m_funktion),
                            static_cast<QWidget *>(m_ausfuehren) })
            w->setEnabled(false);
        for (QAbstractButton *k : m_nav)
            k->hide();
        m_korrespondenz->setGesperrt(true);
        m_zahlungHinzufuegen->setEnabled(false);
        m_zahlungLoeschen->setEnabled(false);
    }
}

void frmMitglieder::kommandosSperren(bool gesperrt)
{
    if (m_nurLesen)
        gesperrt = true;
    EingabenSperren(gesperrt, { m_funktion });
    m_funktion->setEnabled(!gesperrt);
    for (QRadioButton *o : std::as_const(m_filter))
        o->setEnabled(!gesperrt || o == m_filter.last());
}

void frmMitglieder::mandantGewaehlt()
{
    auto *firma = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbFirma")));
    auto *team = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbTeamleiter")));
    auto *personal = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbPersonal")));
    const QSignalBlocker s1(team);
    const QSignalBlocker s2(personal);
    personal->leeren();
    PersonalNamenAnzeigen(*team, auswahlschluessel(firma).value_or(0), true, QStringLiteral("*"));
}

void frmMitglieder::teamleiterGewaehlt()
{
    auto *firma = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbFirma")));
    auto *team = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbTeamleiter")));
    auto *personal = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbPersonal")));
    const QSignalBlocker sperre(personal);
    PersonalNamenAnzeigen(*personal, auswahlschluessel(firma).value_or(0), false,
                          team->wert().isEmpty() ? QStringLiteral("*") : team->wert().trimmed());
}

void frmMitglieder::personalGewaehlt()
{
    MitgliederLaden();
    MitgliedAnzeigen();
    kommandosSperren(false);
}

Statusfilter frmMitglieder::statusfilter() const
{
    for (int i = 0; i < m_filter.size(); ++i) {
        if (m_filter.at(i)->isChecked())
            return static_cast<Statusfilter>(i);
    }
    return Statusfilter::Aktive;
}

qint64 frmMitglieder::gezeigtesMitglied() const
{
    return m_listeOffen && m_position >= 0 && m_position < m_liste.size() ? m_liste.at(m_position).MitgliederID : 0;
}

void frmMitglieder::MitgliederLaden()
{
    const auto l = [this](const char *name) { return qobject_cast<Auswahlliste *>(m_felder.value(QLatin1String(name))); };
    Mitgliederfilter f;
    f.FirmenID = auswahlschluessel(l("cmbFirma")).value_or(0);
    f.PersonalID = l("cmbPersonal")->wert().trimmed();
    f.TeamPersonalID = l("cmbTeamleiter")->wert().trimmed();
    f.MitgliederID = m_angefordert;
    f.status = statusbereich(statusfilter());
    DbFehler fehler;
    m_liste = mitgliederlisteLaden(f, &fehler);
    if (fehler.istFehler())
        fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Laden der Mitglieder."), QStringLiteral("MitgliederLaden"));
    m_listeOffen = !m_liste.isEmpty();
    m_position = m_listeOffen ? 0 : -1;
    setWindowTitle(m_listeOffen ? QStringLiteral("Mitgliederstamm") : QStringLiteral("Mitgliederstamm [keine Daten vorhanden ...]"));
    m_zahlungHinzufuegen->setEnabled(m_listeOffen && !m_nurLesen);
    m_listensuche->setEnabled(m_listeOffen && !m_nurLesen);
    DatensatzNavigieren(m_nav, 0, 0, anzahl());
}

void frmMitglieder::navigieren(int schritt)
{
    m_position = DatensatzNavigieren(m_nav, schritt, m_position, anzahl());
    MitgliedAnzeigen();
}

void frmMitglieder::MitgliedAnzeigen()
{
    const qint64 nummer = gezeigtesMitglied();
    DbFehler fehler;
    const auto m = nummer > 0 ? mitgliedLesen(m_liste.at(m_position).FirmenID, nummer, &fehler) : std::nullopt;
    if (fehler.istFehler())
        fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Anzeigen des Mitglieds."), QStringLiteral("MitgliedAnzeigen"));
    if (!m) {
        hinzufuegenLeeren();
        m_korrespondenz->anzeigen(0, 0);
        return;
    }
    felderSchreiben(*m);
    zahlungenAnzeigen();
    buchungenAnzeigen();
    m_korrespondenz->anzeigen(m->FirmenID, m->MitgliederID);
    m_korrespondenz->setGesperrt(m_nurLesen);
}

void frmMitglieder::felderSchreiben(const Mitglied &m)
{
    const auto t = [this](const char *name, const QString &wert) {
        qobject_cast<QLineEdit *>(m_felder.value(QLatin1String(name)))->setText(wert);
    };
    const auto d = [this](const char *name, const QDate &wert) {
        qobject_cast<Datumsfeld *>(m_felder.value(QLatin1String(name)))->setDatum(wert);
    };
    const auto l = [this](const char *name, const std::optional<qint64> &wert) {
        auto *liste = qobject_cast<Auswahlliste *>(m_felder.value(QLatin1String(name)));
        if (wert)
            liste->setWert(*wert);
        else
            liste->setGewaehlteZeile(-1);
    };
    const auto h = [this](const char *name, bool wert) { qobject_cast<QCheckBox *>(m_felder.value(QLatin1String(name)))->setChecked(wert); };

    auto *personal = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbPersonal")));
    {
        const QSignalBlocker sperre(personal);
        if (!personal->setWert(m.PersonalID))
            personal->setWert(QStringLiteral("*"));
    }
    t("txtMitgliederID", QString::number(m.MitgliederID));
    l("cmbAnrede", m.AnredeID);
    l("cmbTitel", m.TitelID);
    t("txtName", m.Name);
    t("txtVorname", m.Vorname);
    t("txtStrasse", m.Strasse);
    t("txtLand", m.Land.isEmpty() ? QStringLiteral("DE") : m.Land);
    qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbPLZ")))->setEditText(m.plz);
    t("txtOrt", m.Ort);
    t("txtRegion", m.region);
    t("txtTelefon", m.Telefon);
    t("txtTelefax", m.Telefax);
    t("txtMobil", m.Mobil);
    t("txtEmail", m.Email);
    t("txtInternet", m.Internet);
    d("txtGeburtsdatum", m.Geburtsdatum);
    d("txtMitgliedSeit", m.MitgliedSeit);
    d("txtAustrittsdatum", m.Austrittsdatum);
    l("cmbBeruf", m.BerufID);
    t("txtDienststelle", m.Matchcode);
    bildSetzen(m.LogoDatei);
    t("txtPAnrede", m.PAnrede);
    m_gueltigBis->setEditText(m.AusweisGueltigBis);
    d("txtAusweisErstelltAm", m.AusweisErstelltAm);
    l("cmbKategorie", m.KategorieID);
    l("cmbAbteilung", m.AbteilungID);
    auto *geschlecht = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbGeschlecht")));
    if (!geschlecht->setWert(m.Geschlecht))
        geschlecht->setGewaehlteZeile(-1);
    l("cmbFamilienstand", m.FamilienstandID);
    t("txtAnzahlKinder", m.AnzahlKinder ? QString::number(*m.AnzahlKinder) : QString());
    h("chkDatenschutz", m.DatenschutzJN);
    h("chkSperre", m.SperreJN);
    t("txtDatumSperre", datumText(m.DatumSperre));
    h("chkInformation", m.InformationJN);
    t("txtInfoDatei", m.InfoDatei);
    t("txtStatus", QString::number(m.Verarbeitungsstatus));
    h("chkMitglied", m.MitgliedJN);
    h("chkEhrenamtlich", m.EhrenamtlichJN);
    h("chkAuMitglieder", m.AuMitgliederJN);
    h("chkOMitglieder", m.OMitgliederJN);
    h("chkBesitzer", m.BesitzerJN);
    h("chkVermittler", m.VermittlerJN);
    h("chkPflegestelle", m.PflegestelleJN);
    t("txtKonto", m.Konto);
    t("txtKontoinhaber", m.Kontoinhaber);
    auto *blz = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbBLZ")));
    if (m.blz.isEmpty() || !blz->setWert(m.blz))
        blz->setGewaehlteZeile(-1);
    t("txtIBAN", m.IBAN);
    t("txtMandatsID", m.MandatsID.isEmpty() ? QStringLiteral("00002") : m.MandatsID);
    t("txtBIC", m.BIC);
    d("txtAusgestelltAm", m.AusgestelltAm);
    t("txtBankname", m.Bankname);
    h("chkBankeinzug", m.BankeinzugJN);
    h("chkAbbuchung", m.AbbuchungJN);
    h("chkGebuehr", m.BearbeitungsgebuehrJN);
    t("txtGebuehr", m.Bearbeitungsbetrag.deutsch());
    m_felder.value(QStringLiteral("txtGebuehr"))->setEnabled(m.BearbeitungsgebuehrJN);
    h("chkErstbuchung", m.ErstAbbuchungJN);
    d("txtErstzahlung", m.GueltigAb);
    t("txtSepaZweck", m.SepaZweck);
    auto *sepa = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbSepaType")));
    if (!sepaTypText(m.SepaType).isEmpty())
        sepa->setWert(m.SepaType);
    t("txtLetzteZahlung", datumText(m.LetzteZahlung));
    t("txtBetrag", betragDreistellig(m.Mitgliedsbetrag));
    d("txtNaechsteFaelligkeit", m.NaechsteFaelligkeit);
    l("cmbBeitrag", m.BeitragsID);
    l("cmbEinzug", m.EinzugsID);
    l("cmbErloeskonto", m.ErloeskontoID.value_or(1));
    m_bemerkungen->setPlainText(m.Bemerkungen);
    m_anlage->setText(m.DatumAnlage.toString(QStringLiteral("dd.MM.yyyy hh:mm")) + QStringLiteral("  ") + m.Anwender);
    m_aenderung->setText(m.DatumAenderung.isValid()
                             ? m.DatumAenderung.toString(QStringLiteral("dd.MM.yyyy hh:mm")) + QStringLiteral("  ") + m.AenderungsAnwender
                             : QString());
    bankfelderSperren();
}

void frmMitglieder::bildSetzen(const QString &pfad)
{
    m_bild->setProperty("LogoDatei", pfad);
    const QPixmap bild = !pfad.isEmpty() && QFileInfo::exists(pfad) ? QPixmap(pfad) : QPixmap();
    m_bild->setPixmap(bild.isNull() ? QPixmap() : bild.scaled(m_bild->size(), Qt::KeepAspectRatio));
}

void frmMitglieder::bankfelderSperren()
{
    const bool einzug = qobject_cast<QCheckBox *>(m_felder.value(QStringLiteral("chkBankeinzug")))->isChecked();
    auto *abbuchung = qobject_cast<QCheckBox *>(m_felder.value(QStringLiteral("chkAbbuchung")));
    if (!einzug)
        abbuchung->setChecked(false);
    abbuchung->setEnabled(einzug);
    for (const char *rahmen : { "fraBank", "fraSepa" })
        findChild<QGroupBox *>(QLatin1String(rahmen))->setEnabled(einzug);
}

void frmMitglieder::funktionGewaehlt()
{
    const QString befehl = m_funktion->currentText();
    m_ausfuehren->setEnabled(m_funktion->currentIndex() > 0 && befehl != Trenner && !m_nurLesen);
    if (befehl == QStringLiteral("Hinzufügen")) {
        hinzufuegenLeeren();
        vorbelegen();
    }
}

void frmMitglieder::hinzufuegenLeeren()
{
    for (const char *name : { "txtMitgliederID", "txtName", "txtVorname", "txtStrasse", "txtLand", "txtOrt", "txtRegion",
                              "txtTelefon", "txtTelefax", "txtMobil", "txtEmail", "txtInternet", "txtGeburtsdatum",
                              "txtMitgliedSeit", "txtAustrittsdatum", "txtDienststelle", "txtPAnrede",
                              "txtAusweisErstelltAm", "txtAnzahlKinder", "txtDatumSperre", "txtInfoDatei", "txtStatus",
                              "txtKonto", "txtKontoinhaber", "txtIBAN", "txtMandatsID", "txtBIC", "txtAusgestelltAm",
                              "txtBankname", "txtGebuehr", "txtErstzahlung", "txtLetzteZahlung", "txtBetrag",
                              "txtNaechsteFaelligkeit" })
        qobject_cast<QLineEdit *>(m_felder.value(QLatin1String(name)))->clear();
    m_gueltigBis->setEditText(QString());
    qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbPLZ")))->setEditText(QString());
    m_bemerkungen->clear();
    for (const char *name : { "cmbAnrede", "cmbEinzug", "cmbBLZ", "cmbSepaType" })
        qobject_cast<Auswahlliste *>(m_felder.value(QLatin1String(name)))->setGewaehlteZeile(-1);
    for (const char *name : { "chkMitglied", "chkGebuehr", "chkInformation", "chkBesitzer", "chkAuMitglieder",
                              "chkOMitglieder", "chkEhrenamtlich", "chkSperre" })
        qobject_cast<QCheckBox *>(m_felder.value(QLatin1String(name)))->setChecked(false);
    m_felder.value(QStringLiteral("txtGebuehr"))->setEnabled(false);
    findChild<QCheckBox *>(QStringLiteral("chkErledigt"))->setChecked(false);
    m_zahlungen->clear();
    m_buchungen->clear();
    m_anlage->clear();
    m_aenderung->clear();
}

void frmMitglieder::vorbelegen()
{
    const QDate heute = QDate::currentDate();
    m_listensuche->setEnabled(false);
    m_angefordert = 0;
    m_personalAufruf.clear();
    const auto d = [this](const char *name, const QDate &wert) {
        qobject_cast<Datumsfeld *>(m_felder.value(QLatin1String(name)))->setDatum(wert);
    };
    qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtLand")))->setText(QStringLiteral("DE"));
    d("txtMitgliedSeit", heute);
    qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbBeruf")))->setGewaehlteZeile(0);
    qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbSepaType")))->setGewaehlteZeile(0);
    d("txtErstzahlung", heute.addDays(15));
    d("txtNaechsteFaelligkeit", heute.addDays(15));
    d("txtAusweisErstelltAm", heute);
    m_gueltigBis->setEditText(ausweisGueltigBisAb(heute.addDays(15)));
    qobject_cast<QCheckBox *>(m_felder.value(QStringLiteral("chkMitglied")))->setChecked(true);
    qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbEinzug")))->setGewaehlteZeile(0);
    d("txtGeburtsdatum", heute.addYears(-10));
}

void frmMitglieder::nameVerlassen()
{
    const QString name = qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtName")))->text().trimmed();
    const QString vorname = qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtVorname")))->text().trimmed();
    if (name.isEmpty())
        return;
    const QString anrede = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbAnrede")))->currentText();
    auto *pAnrede = qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtPAnrede")));
    if (anrede == QLatin1String("Herr"))
        pAnrede->setText(QStringLiteral("Sehr geehrter Herr ") + name);
    else if (anrede == QLatin1String("Frau"))
        pAnrede->setText(QStringLiteral("Sehr geehrte Frau ") + name);
    if (!vorname.isEmpty())
        qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtKontoinhaber")))->setText(name + QLatin1Char(' ') + vorname);
}

void frmMitglieder::erstzahlungVerlassen()
{
    const auto faellig = datumLesen(qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtNaechsteFaelligkeit")))->text());
    if (faellig && faellig->isValid())
        qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtSepaZweck")))
            ->setText(QStringLiteral("Ihr Beitrag bis ") + datumText(*faellig));
    const QString erst = qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtErstzahlung")))->text();
    qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtAusweisErstelltAm")))->setText(erst);
    if (const auto d = datumLesen(erst); d && d->isValid())
        m_gueltigBis->setEditText(ausweisGueltigBisAb(*d));
}

QList<QWidget *> frmMitglieder::felder(const QList<MitgliedFeld> &liste) const
{
    static const QHash<MitgliedFeld, QString> namen {
        { MitgliedFeld::Firma, QStringLiteral("cmbFirma") },
        { MitgliedFeld::Teamleiter, QStringLiteral("cmbTeamleiter") },
        { MitgliedFeld::Personal, QStringLiteral("cmbPersonal") },
        { MitgliedFeld::Anrede, QStringLiteral("cmbAnrede") },
        { MitgliedFeld::Name, QStringLiteral("txtName") },
        { MitgliedFeld::Strasse, QStringLiteral("txtStrasse") },
        { MitgliedFeld::Land, QStringLiteral("txtLand") },
        { MitgliedFeld::Geburtsdatum, QStringLiteral("txtGeburtsdatum") },
        { MitgliedFeld::MitgliedSeit, QStringLiteral("txtMitgliedSeit") },
        { MitgliedFeld::Erstzahlung, QStringLiteral("txtErstzahlung") },
        { MitgliedFeld::Mitgliedsbetrag, QStringLiteral("txtBetrag") },
        { MitgliedFeld::Kontoinhaber, QStringLiteral("txtKontoinhaber") },
        { MitgliedFeld::Konto, QStringLiteral("txtKonto") },
        { MitgliedFeld::Bank, QStringLiteral("txtBankname") },
        { MitgliedFeld::IBAN, QStringLiteral("txtIBAN") },
        { MitgliedFeld::NaechsteFaelligkeit, QStringLiteral("txtNaechsteFaelligkeit") },
        { MitgliedFeld::PLZ, QStringLiteral("cmbPLZ") },
        { MitgliedFeld::Ort, QStringLiteral("txtOrt") },
        { MitgliedFeld::Bankleitzahl, QStringLiteral("cmbBLZ") },
        { MitgliedFeld::Einzugsermaechtigung, QStringLiteral("cmbEinzug") },
        { MitgliedFeld::Beruf, QStringLiteral("cmbBeruf") },
        { MitgliedFeld::MitgliederNr, QStringLiteral("txtMitgliederID") },
        { MitgliedFeld::AusweisErstelltAm, QStringLiteral("txtAusweisErstelltAm") },
        { MitgliedFeld::SepaZweck, QStringLiteral("txtSepaZweck") },
        { MitgliedFeld::Datenschutz, QStringLiteral("chkDatenschutz") },
        { MitgliedFeld::Erloeskonto, QStringLiteral("cmbErloeskonto") },
        { MitgliedFeld::SepaType, QStringLiteral("cmbSepaType") },
    };
    QList<QWidget *> ergebnis;
    for (MitgliedFeld f : liste)
        ergebnis.append(m_felder.value(namen.value(f)));
    return ergebnis;
}

std::optional<Mitglied> frmMitglieder::felderLesen(bool neu)
{
    bool ok = true;
    const auto t = [this](const char *name) { return qobject_cast<QLineEdit *>(m_felder.value(QLatin1String(name)))->text().trimmed(); };
    const auto d = [&](const char *name) {
        const auto wert = datumLesen(t(name));
        ok = ok && wert.has_value();
        return wert.value_or(QDate());
    };
    const auto l = [this](const char *name) { return auswahlschluessel(qobject_cast<Auswahlliste *>(m_felder.value(QLatin1String(name)))); };
    const auto h = [this](const char *name) { return qobject_cast<QCheckBox *>(m_felder.value(QLatin1String(name)))->isChecked(); };
    const auto geld = [&](const char *name) {
        if (t(name).isEmpty())
            return Geld();
        const auto wert = Geld::ausText(t(name));
        ok = ok && wert.has_value();
        return wert.value_or(Geld());
    };
    const auto liste = [this](const char *name) { return qobject_cast<Auswahlliste *>(m_felder.value(QLatin1String(name))); };

    Mitglied m;
    m.FirmenID = l("cmbFirma").value_or(0);
    m.MitgliederID = t("txtMitgliederID").toLongLong(&ok);
    if (neu) {
        // "(alle)" ist keine Person und kann nicht gespeichert werden.
        const auto personal = l("cmbPersonal");
        const auto team = l("cmbTeamleiter");
        ok = ok && personal && team;
        m.PersonalID = personal.value_or(0);
        m.TeamPersonalID = team.value_or(0);
    }
    m.AnredeID = l("cmbAnrede");
    m.TitelID = l("cmbTitel");
    m.Name = t("txtName");
    m.Vorname = t("txtVorname");
    m.Strasse = t("txtStrasse");
    m.region = t("txtRegion");
    m.plz = liste("cmbPLZ")->currentText().trimmed();
    m.Ort = t("txtOrt");
    m.Land = t("txtLand");
    m.Telefon = t("txtTelefon");
    m.Telefax = t("txtTelefax");
    m.Mobil = t("txtMobil");
    m.Email = t("txtEmail");
    m.Internet = t("txtInternet");
    m.Geburtsdatum = d("txtGeburtsdatum");
    m.MitgliedSeit = d("txtMitgliedSeit");
    m.GueltigAb = d("txtErstzahlung");
    m.NaechsteFaelligkeit = d("txtNaechsteFaelligkeit");
    m.Austrittsdatum = d("txtAustrittsdatum");
    m.Kontoinhaber = t("txtKontoinhaber");
    m.LogoDatei = m_bild->property("LogoDatei").toString();
    m.Mitgliedsbetrag = geld("txtBetrag");
    m.BeitragsID = l("cmbBeitrag");
    m.BearbeitungsgebuehrJN = h("chkGebuehr");
    m.Bearbeitungsbetrag = m.BearbeitungsgebuehrJN ? geld("txtGebuehr") : Geld();
    m.KategorieID = l("cmbKategorie");
    m.ErloeskontoID = l("cmbErloeskonto");
    m.OMitgliederJN = h("chkOMitglieder");
    m.EhrenamtlichJN = h("chkEhrenamtlich");
    m.AuMitgliederJN = h("chkAuMitglieder");
    m.BesitzerJN = h("chkBesitzer");
    m.ErstAbbuchungJN = h("chkErstbuchung");
    m.EinzugsID = l("cmbEinzug");
    m.AbbuchungJN = h("chkAbbuchung");
    m.blz = liste("cmbBLZ")->wert();
    m.BankeinzugJN = h("chkBankeinzug");
    m.DatenschutzJN = h("chkDatenschutz");
    m.Konto = t("txtKonto");
    m.IBAN = ibanOhneLeerzeichen(t("txtIBAN"));
    m.MandatsID = t("txtMandatsID");
    m.BIC = t("txtBIC");
    m.AusgestelltAm = d("txtAusgestelltAm");
    m.InformationJN = h("chkInformation");
    m.InfoDatei = t("txtInfoDatei");
    m.Bankname = t("txtBankname");
    m.MitgliedJN = h("chkMitglied");
    m.VermittlerJN = h("chkVermittler");
    m.PflegestelleJN = h("chkPflegestelle");
    m.SperreJN = h("chkSperre");
    m.DatumSperre = d("txtDatumSperre");
    m.PAnrede = t("txtPAnrede");
    m.BerufID = l("cmbBeruf");
    m.Bemerkungen = m_bemerkungen->toPlainText();
    m.SepaZweck = t("txtSepaZweck");
    m.SepaType = liste("cmbSepaType")->wert();
    m.AusweisGueltigBis = m_gueltigBis->currentText().trimmed();
    m.Matchcode = t("txtDienststelle");
    m.AusweisErstelltAm = d("txtAusweisErstelltAm");
    if (!t("txtAnzahlKinder").isEmpty()) {
        bool zahl = false;
        m.AnzahlKinder = t("txtAnzahlKinder").toInt(&zahl);
        ok = ok && zahl;
    }
    m.AbteilungID = l("cmbAbteilung");
    m.Geschlecht = liste("cmbGeschlecht")->wert();
    m.FamilienstandID = l("cmbFamilienstand");
    if (!ok)
        return std::nullopt;
    return m;
}

void frmMitglieder::ausfuehren()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString befehl = m_funktion->currentText();
    const bool einzug = qobject_cast<QCheckBox *>(m_felder.value(QStringLiteral("chkBankeinzug")))->isChecked();
    const auto l = [this](const char *name) { return qobject_cast<Auswahlliste *>(m_felder.value(QLatin1String(name))); };
    const auto ende = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    if (PflichtfelderPruefen({ l("cmbFirma"), l("cmbPersonal") }))
        return;
    if (befehl == QStringLiteral("Hinzufügen")) {
        if (PflichtfelderPruefen(felder(mitgliedPflichtfelder(Pflichtliste::Anlegen, einzug))))
            return;
        if (bankverbindungVergeben(l("cmbBLZ")->wert(), qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtKontoinhaber")))->text().trimmed(),
                                   qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtKonto")))->text().trimmed())) {
            katalogmeldung(97, Symbol::Information, QString(), this);
            return;
        }
        mitgliedSpeichern(befehl);
    } else if (befehl == QLatin1String("Bearbeiten")) {
        if (l("cmbPersonal")->wert().trimmed() == QLatin1String("*")) {
            katalogmeldung(96, Symbol::Fehler, QString(), this);
            return;
        }
        if (PflichtfelderPruefen(felder(mitgliedPflichtfelder(Pflichtliste::Aendern, einzug))))
            return;
        mitgliedSpeichern(befehl);
    } else if (befehl == QLatin1String("Zeige Pflichtfelder")) {
        PflichtfelderZeigen(felder(mitgliedPflichtfelder(Pflichtliste::Zeigen, einzug)));
    } else if (befehl == QStringLiteral("Kündigung")) {
        if (katalogfrage(89, false, QString(), this))
            mitgliedSpeichern(QStringLiteral("Kündigen"));
    } else if (befehl == QLatin1String("Stornieren")) {
        if (katalogfrage(87, false, QString(), this))
            mitgliedSpeichern(befehl);
    } else if (befehl == QLatin1String("Aktive")) {
        mitgliedSpeichern(QStringLiteral("Begrüßung"));
    }
    // "Berichtsauswahl anzeigen", "Dokumentenmanagement" und "Ausweis drucken" öffnen Fenster,
    // die es noch nicht gibt; sie tun bis dahin nichts.
}

void frmMitglieder::mitgliedSpeichern(const QString &befehl)
{
    const qint64 nummer = qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtMitgliederID")))->text().trimmed().toLongLong();
    const qint64 firma = auswahlschluessel(qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbFirma")))).value_or(0);
    DbFehler fehler;
    qint64 meldungsnummer = 68;
    if (befehl == QStringLiteral("Hinzufügen") || befehl == QLatin1String("Bearbeiten")) {
        const bool neu = befehl == QStringLiteral("Hinzufügen");
        const auto m = felderLesen(neu);
        fehler = !m ? typfehler(QStringLiteral("Unzulässige Eingabe.")) : neu ? mitgliedAnlegen(*m) : mitgliedAendern(*m);
    } else if (befehl == QStringLiteral("Kündigen")) {
        const auto austritt = datumLesen(qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtAustrittsdatum")))->text());
        fehler = mitgliedKuendigen(firma, nummer, austritt.value_or(QDate()), m_bemerkungen->toPlainText());
        meldungsnummer = 88;
    } else if (befehl == QLatin1String("Stornieren")) {
        fehler = mitgliedStornieren(firma, nummer, m_bemerkungen->toPlainText());
        meldungsnummer = 86;
    } else {
        fehler = mitgliedAktivieren(firma, nummer);
    }
    if (fehler.istFehler()) {
        speicherfehlerMelden(fehler, this);
        if (fehler.nummer != Jet::DoppelterSchluessel)
            return;
    } else {
        katalogmeldung(meldungsnummer, Symbol::Information, QString(), this);
    }
    MitgliederLaden();
    const int gefunden = mitgliedSuchenNummer(m_liste, nummer, firma);
    if (gefunden >= 0)
        m_position = gefunden;
    MitgliedAnzeigen();
}

void frmMitglieder::zahlungenAnzeigen()
{
    m_zahlungen->clear();
    const qint64 nummer = gezeigtesMitglied();
    if (nummer <= 0)
        return;
    DbFehler fehler;
    const auto zeilen = zahlungszeilenLesen(m_liste.at(m_position).FirmenID, nummer, &fehler);
    if (fehler.istFehler())
        fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Anzeigen der MitgliederSepaAnzeigen."),
                             QStringLiteral("MitgliederBuchungAnzeigen"));
    for (const Zahlungszeile &z : zeilen) {
        new QTreeWidgetItem(m_zahlungen, { QString::number(z.Pos), datumText(z.NaechsteFaelligkeit), sepaTypText(z.SepaType),
                                           z.Einzugsbezeichnung, z.Intervall, z.Beitrag.deutsch() + sitzung().Waehrungszeichen,
                                           z.Verwendungszweck, z.IBAN, z.BIC, z.Kontoinhaber,
                                           z.ErloeskontoID ? QString::number(*z.ErloeskontoID) : QString() });
    }
    m_zahlungLoeschen->setEnabled(false);
}

void frmMitglieder::buchungenAnzeigen()
{
    m_buchungen->clear();
    const qint64 nummer = gezeigtesMitglied();
    if (nummer <= 0)
        return;
    DbFehler fehler;
    const auto liste = lastschriftenLesen(sitzung().FirmenID, m_liste.at(m_position).FirmenID, nummer, &fehler);
    if (fehler.istFehler())
        fehlerProtokollieren(fehler, QStringLiteral("Fehler beim Anzeigen der MitgliederBuchungAnzeigen."),
                             QStringLiteral("MitgliederBuchungAnzeigen"));
    const auto prozent = [](Geld g) {
        QString s = g.deutsch();
        if (s.endsWith(QLatin1String(",00")))
            s.chop(3);
        return s + QLatin1Char('%');
    };
    for (const Lastschrift &b : liste) {
        auto *zeile = new QTreeWidgetItem(m_buchungen, { QString::number(b.SepaIndex), b.Betrag.deutsch() + sitzung().Waehrungszeichen,
                                                         datumText(b.AusfuehrungDatum),
                                                         b.RueckbuchungJN ? QStringLiteral("Y") : QStringLiteral("N"),
                                                         b.RueckbuchungsBetrag.deutsch() + sitzung().Waehrungszeichen,
                                                         prozent(b.TeamProvAktuell), prozent(b.ProvAktuell) });
        if (b.RueckbuchungJN)
            fettRot(zeile);
    }
}

void frmMitglieder::zahlungHinzufuegen()
{
    const qint64 nummer = gezeigtesMitglied();
    if (nummer <= 0)
        return;
    const auto t = [this](const char *name) { return qobject_cast<QLineEdit *>(m_felder.value(QLatin1String(name)))->text().trimmed(); };
    const auto l = [this](const char *name) { return qobject_cast<Auswahlliste *>(m_felder.value(QLatin1String(name))); };
    const auto betrag = Geld::ausText(t("txtBetrag"));
    const auto faellig = datumLesen(t("txtNaechsteFaelligkeit"));
    if (!betrag || !faellig || !faellig->isValid()) {
        speicherfehlerMelden(typfehler(QStringLiteral("Betrag oder Fälligkeit fehlt.")), this);
        return;
    }
    Zahlungszeile z;
    z.FirmenID = m_liste.at(m_position).FirmenID;
    z.MitgliederID = nummer;
    z.Beitrag = *betrag;
    z.NaechsteFaelligkeit = *faellig;
    z.SepaType = l("cmbSepaType")->wert();
    z.Verwendungszweck = t("txtSepaZweck");
    z.EinzugsID = auswahlschluessel(l("cmbEinzug"));
    z.Intervall = l("cmbEinzug")->spaltenwert(3);
    z.BIC = t("txtBIC");
    z.IBAN = ibanOhneLeerzeichen(t("txtIBAN"));
    z.Kontoinhaber = t("txtKontoinhaber");
    z.MandatsID = t("txtMandatsID");
    z.Bankname = t("txtBankname");
    z.ErloeskontoID = auswahlschluessel(l("cmbErloeskonto"));
    z.blz = l("cmbBLZ")->wert().trimmed();
    if (const DbFehler f = zahlungszeileHinzufuegen(z); f.istFehler())
        fehlerProtokollieren(f, QStringLiteral("Fehler beim Hinzufügen der Zahlungszeile."), QStringLiteral("MitgliederZahlungslaufHinzufuegen"));
    zahlungenAnzeigen();
}

void frmMitglieder::zahlungLoeschen()
{
    const QTreeWidgetItem *zeile = m_zahlungen->currentItem();
    const qint64 nummer = gezeigtesMitglied();
    if (!zeile || nummer <= 0 || !katalogfrage(74, false, QString(), this))
        return;
    if (const DbFehler f = zahlungszeileLoeschen(m_liste.at(m_position).FirmenID, nummer, zeile->text(0).toInt()); f.istFehler()) {
        fehlerProtokollieren(f, QStringLiteral("Fehler beim Löschen der Zahlungszeile."), QStringLiteral("MitgliederZahlungLoeschen"));
        meldung(f.text, Symbol::Fehler, this);
    }
    zahlungenAnzeigen();
}

void frmMitglieder::schnellsuche(QLineEdit *feld)
{
    const QString text = feld->text().trimmed();
    if (text.isEmpty() || !m_listeOffen)
        return;
    int gefunden = -1;
    if (feld->objectName() == QLatin1String("txtMitgliederID"))
        gefunden = mitgliedSuchenNummer(m_liste, text.toLongLong());
    else if (feld->objectName() == QLatin1String("txtName"))
        gefunden = mitgliedSuchenName(m_liste, text, qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtVorname")))->text());
    else
        gefunden = mitgliedSuchenStrasse(m_liste, text);
    if (gefunden < 0) {
        meldung(QStringLiteral("Datensatz wurde nicht gefunden!\nGrund: Die ausgesuchte Filtereinstellung verbietet das!"),
                Symbol::Information, this);
        return;
    }
    m_position = gefunden;
    DatensatzNavigieren(m_nav, -1, m_position, anzahl());
    MitgliedAnzeigen();
}

void frmMitglieder::ibanBerechnen()
{
    auto *land = qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtLand")));
    auto *konto = qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtKonto")));
    auto *blz = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbBLZ")));
    if (PflichtfelderPruefen({ land, konto, blz }))
        return;
    auto *iban = qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtIBAN")));
    const QString ergebnis = IBANBerechnen(land->text().trimmed().toUpper(), blz->wert().left(8).trimmed(), konto->text().trimmed());
    if (ergebnis.left(2) != land->text().trimmed().toUpper()) {
        meldung(QStringLiteral("IBAN konnte nicht berechnet werden!\nBitte manuelle Eingabe durchführen!"), Symbol::Warnung, this);
        iban->clear();
        return;
    }
    iban->setText(ergebnis);
}

void frmMitglieder::ibanZerlegen()
{
    auto *iban = qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtIBAN")));
    if (PflichtfelderPruefen({ iban }))
        return;
    QPalette farbe = iban->palette();
    if (!IBANPruefen(iban->text())) {
        farbe.setColor(QPalette::Text, Qt::red);
        iban->setPalette(farbe);
        return;
    }
    farbe.setColor(QPalette::Text, QApplication::palette(iban).color(QPalette::Text));
    iban->setPalette(farbe);
    const IBANTeile teile = IBANZerlegen(iban->text());
    auto *blz = qobject_cast<Auswahlliste *>(m_felder.value(QStringLiteral("cmbBLZ")));
    if (!blz->setWert(teile.BLZ))
        blz->setEditText(teile.BLZ);
    qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtKonto")))->setText(teile.Konto);
    qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtBIC")))->setText(teile.BIC);
    qobject_cast<QLineEdit *>(m_felder.value(QStringLiteral("txtBankname")))->setText(teile.Bankname);
}
