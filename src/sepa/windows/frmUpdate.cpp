/*
 * Fetches a bank code list over the network and hands it to the importer, with message boxes for
 * the outcome. A click runs herunterladen(), the reply's finished signal continues in empfangen(),
 * and this passes a temporary file to installieren(). The button stays disabled from the confirmed
 * click on; failures and a declined import go through bereit(), which enables it again, while
 * success closes the window. m_liestEin spans the import and blocks closing meanwhile.
 */
#include "frmUpdate.h"

#include "BLZImport.h"
#include "Datumseingabe.h"
#include "Einstellungen.h"
#include "Fortschrittsbalken.h"
#include "Kindfenster.h"
#include "Meldungsbox.h"
#include "Sitzung.h"
#include "Statustext.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace {

const QString AdresseSchluessel = QStringLiteral("BLZUpdateAdresse");
const QString StandardAdresse = QStringLiteral("https://www.ebrix.de/download/BLZ.csv");

} // namespace

frmUpdate::frmUpdate(QWidget* eltern)
    : QWidget(eltern)
    , m_letzteAktualisierung(new QLabel(this))
    , m_download(new QPushButton(QStringLiteral("&Download"), this))
    , m_uebertragung(new QProgressBar(this))
    , m_datensaetze(new QProgressBar(this))
    , m_netz(new QNetworkAccessManager(this))
{
    setWindowTitle(QStringLiteral("Update"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_download->setObjectName(QStringLiteral("cmdDownload"));
    m_uebertragung->setObjectName(QStringLiteral("Animation"));
    // An empty range turns the bar into a busy indicator, since no transfer size is tracked.
    m_uebertragung->setRange(0, 0);
    m_uebertragung->setTextVisible(false);
    m_uebertragung->hide();
    m_datensaetze->setObjectName(QStringLiteral("ProgressBar"));
    m_datensaetze->setFormat(QStringLiteral("Datensätze: %v"));
    m_datensaetze->hide();
    // installieren() applies the same function when it stores the date, so the label is readable
    // only if applying it twice gives back the text.
    m_letzteAktualisierung->setText(
        QStringLiteral("Letzte Aktualisierung: ") + einstellungVerschluesseln(sitzung().LastBLZUpdate));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Aktuelle Bankdaten laden und installieren?"), this));
    layout->addWidget(m_letzteAktualisierung);
    layout->addWidget(m_uebertragung);
    layout->addWidget(m_datensaetze);
    layout->addWidget(m_download, 0, Qt::AlignRight);
    setMinimumWidth(360);

    connect(m_download, &QPushButton::clicked, this, &frmUpdate::herunterladen);
    Statustext(QStringLiteral("Update geladen..."));
}

frmUpdate* frmUpdate::Aufruf()
{
    if (auto* offen = offenesKindfenster<frmUpdate>())
        return offen;
    auto* fenster = new frmUpdate;
    kindfensterZeigen(fenster);
    return fenster;
}

QString frmUpdate::downloadAdresse() { return Einstellungen::lesen(AdresseSchluessel, StandardAdresse); }

void frmUpdate::herunterladen()
{
    if (!frage(QStringLiteral("Aktuelle Bankleitzahlen herunterladen?"), false, Symbol::Frage, this))
        return;
    m_download->setEnabled(false);
    m_datensaetze->hide();
    m_uebertragung->show();
    // fromUserInput also accepts a setting without a scheme and then assumes http. The call
    // returns at once; Qt emits finished after a failed transfer too, so empfangen() handles both
    // outcomes.
    m_antwort = m_netz->get(QNetworkRequest(QUrl::fromUserInput(downloadAdresse())));
    connect(m_antwort, &QNetworkReply::finished, this, &frmUpdate::empfangen);
}

void frmUpdate::empfangen()
{
    QNetworkReply* antwort = m_antwort;
    if (!antwort)
        return;
    // Deletion waits until control is back in the event loop, so the error text and the data can
    // still be read below.
    antwort->deleteLater();
    m_uebertragung->hide();
    // Eine abgebrochene Übertragung wird nicht eingelesen: sie ergäbe ein unvollständiges Verzeichnis.
    if (antwort->error() != QNetworkReply::NoError) {
        meldung(
            QStringLiteral("Die Bankleitzahlen konnten nicht heruntergeladen werden: %1").arg(antwort->errorString()),
            Symbol::Fehler, this);
        bereit();
        return;
    }
    // Eine eigene, nur für diesen Anwender lesbare Datei: ein fester Name im gemeinsamen
    // Temp-Ordner ließe einen anderen Anwender die Datei vorher anlegen oder austauschen.
    QTemporaryFile datei(QDir(QDir::tempPath()).filePath(QStringLiteral("BLZ-XXXXXX.csv")));
    // Flushing here makes a failure to write buffered data show up before the import starts.
    if (!datei.open() || datei.write(antwort->readAll()) < 0 || !datei.flush()) {
        meldung(QStringLiteral(
                    "Die Datei %1 kann nicht geschrieben werden: %2\nBankleitzahlen konnten nicht installiert werden!")
                    .arg(QDir::toNativeSeparators(datei.fileName()), datei.errorString()),
            Symbol::Fehler, this);
        bereit();
        return;
    }
    // Closing keeps the file and its name. It is removed when the object goes out of scope, so
    // installieren() must be done reading when it returns.
    datei.close();
    installieren(datei.fileName());
}

void frmUpdate::installieren(const QString& pfad)
{
    m_datensaetze->show();
    m_liestEin = true;
    // The first pass may come back with a question instead of a result; only after consent does a
    // second pass read the same file with the reduction allowed.
    BLZImportergebnis ergebnis = BLZImportieren(pfad, BLZVerkleinerung::Rueckfragen, fortschrittsbalken(m_datensaetze));
    if (ergebnis.stand == BLZImportergebnis::Stand::RueckfrageNoetig) {
        if (!frage(blzVerkleinerungText(ergebnis) + QStringLiteral("\n\nDie Datei trotzdem einlesen?"), true,
                Symbol::Warnung, this)) {
            m_liestEin = false;
            m_datensaetze->hide();
            meldung(QStringLiteral("Die Bankleitzahlen bleiben unverändert."), Symbol::Information, this);
            bereit();
            return;
        }
        ergebnis = BLZImportieren(pfad, BLZVerkleinerung::Erlauben, fortschrittsbalken(m_datensaetze));
    }
    // Must be cleared before the window is closed below, or closeEvent() would ignore the request.
    m_liestEin = false;
    if (!ergebnis.eingelesen()) {
        meldung(ergebnis.fehler + QStringLiteral("\nBankleitzahlen konnten nicht installiert werden!"), Symbol::Fehler,
            this);
        bereit();
        return;
    }
    sitzung().LastBLZUpdate = einstellungVerschluesseln(datumAlsText(QDate::currentDate()));
    meldung(QStringLiteral("Bankleitzahlen erfolgreich installiert!"), Symbol::Information, this);
    kindfensterSchliessen(this);
}

void frmUpdate::closeEvent(QCloseEvent* ereignis)
{
    // The flag is still set while installieren() asks its question. Closing then would destroy the
    // window through WA_DeleteOnClose although that function goes on using its members.
    if (m_liestEin)
        ereignis->ignore();
    else
        QWidget::closeEvent(ereignis);
}

void frmUpdate::bereit()
{
    m_uebertragung->hide();
    m_download->setEnabled(true);
}
