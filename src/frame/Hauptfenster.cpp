/*
 * Sets up the main window from a table of commands and settings, passes each command to the action
 * stored under its id, and saves position and theme on closing. The constructor fixes the order:
 * first the drop-down menus, then the window's own actions, then laden, which places the window
 * and builds the ribbon. Because buttons and menu entries appear at different moments,
 * befehlFreigeben is called again at each stage and updates whichever of the two already exists.
 * Ribbon clicks and menu entries both go through befehlAusfuehren, so the administrator check sits
 * in one place. On closing, the child windows go first; settings and logout follow only if none of
 * them stays open.
 */
#include "Hauptfenster.h"

#include "Anmeldung.h"
#include "Befehlstabelle.h"
#include "Datumseingabe.h"
#include "Einstellungen.h"
#include "Fensterlage.h"
#include "Mausrad.h"
#include "Meldungsbox.h"
#include "Programmstarts.h"
#include "Ribbon.h"
#include "Sitzung.h"
#include "frmAbout.h"
#include "frmBackground.h"
#include "frmDatenverknuepfung.h"
#include "frmDruckereinstellung.h"
#include "frmHilfe.h"
#include "frmSplash.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace {

// Set by the constructor and cleared by the destructor; it does not own the window.
Hauptfenster* g_hauptfenster = nullptr;

const QString Beschriftung = QStringLiteral("TAV 2019");
/// Meldung 116: der Befehl verlangt Administratorrechte.
constexpr qint64 MeldungNurAdmin = 116;
const QString DatenbankManager = QStringLiteral("Datenbank-Manager");

/// Die Bilderliste des Menübands: Bildnummer → ":/icons/bild<Nummer>.png".
QHash<int, QIcon> befehlsbilder()
{
    // Commands that share a picture number overwrite the entry with the same icon, so the map
    // holds one icon per number.
    QHash<int, QIcon> bilder;
    for (const Befehl& b : befehle())
        bilder.insert(b.bild, QIcon(QStringLiteral(":/icons/bild%1.png").arg(b.bild)));
    return bilder;
}

// The result is the position in the list of names, so "Silber" and "2" both give 2. The comparison
// is exact, including upper and lower case; other text gives nullopt, which lets ThemaSetzen keep
// the current theme.
std::optional<qint16> themaAusText(const QString& text)
{
    static const QStringList namen { QStringLiteral("Schwarz"), QStringLiteral("Blau"), QStringLiteral("Silber"),
        QStringLiteral("Grün") };
    for (qint16 nr = 0; nr < qint16(namen.size()); ++nr) {
        if (text == namen.at(nr) || text == QString::number(nr))
            return nr;
    }
    return std::nullopt;
}

/// Einstellungen halten Wahrheitswerte als Text; alles außer einem erkennbaren "falsch" gilt als wahr.
bool istWahr(const QString& text)
{
    // Trimming comes first, so " falsch " counts as false. An empty text matches none of the three
    // forms and is therefore true.
    const QString t = text.trimmed();
    return !(t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("Falsch"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"));
}

} // namespace

Hauptfenster* hauptfenster() { return g_hauptfenster; }

Hauptfenster::Hauptfenster(QWidget* parent)
    : QMainWindow(parent)
    , m_menueband(new Ribbon(this))
    , m_flaeche(new QMdiArea(this))
    , m_hintergrund(new frmBackground(m_flaeche->viewport()))
    , m_statustext(new QLabel(this))
{
    // Registered before the remaining setup, so that code reached from here finds the window
    // through hauptfenster(), although it is not complete yet.
    g_hauptfenster = this;
    mausradNurMitFokus(this);
    setWindowTitle(Beschriftung);
    setWindowIcon(QIcon(QStringLiteral(":/icons/logo.png")));
    setMenuWidget(m_menueband);
    setCentralWidget(m_flaeche);
    // The background widget is a child of the viewport and has no layout to size it. The filter
    // catches the viewport's resize events so that eventFilter can make it follow.
    m_flaeche->viewport()->installEventFilter(this);

    auto* status = new QLabel(QStringLiteral("Status:"), this);
    status->setMinimumWidth(60);
    statusBar()->addWidget(status);
    // The stretch factor 1 gives the text the width that the "Status:" label leaves over.
    statusBar()->addWidget(m_statustext, 1);

    // F10 bringt die Tastatur ins Menüband, wie in Desktop-Programmen üblich.
    auto* menuebandTaste = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuebandTaste, &QShortcut::activated, m_menueband, &Ribbon::tastaturfokusNehmen);
    connect(m_menueband, &Ribbon::ButtonClick, this, [this](const QString& id) { befehlAusfuehren(id); });
    // The order matters: the menu entries must exist before rahmenbefehleEinrichten stores
    // actions, so that setAktion can enable them. The ribbon buttons come last, in laden, and read
    // their state from the actions stored by then.
    aufklappmenuesAnlegen();
    rahmenbefehleEinrichten();
    laden();
}

Hauptfenster::~Hauptfenster()
{
    // If a second window was created later, the pointer already belongs to that one and must stay.
    if (g_hauptfenster == this)
        g_hauptfenster = nullptr;
}

void Hauptfenster::laden()
{
    frmSplash::anzeigen(this);

    const Fensterlage lage = fensterlageAusTexten(Einstellungen::lesen(QStringLiteral("MainLeft"), VorgabeLinksOben),
        Einstellungen::lesen(QStringLiteral("MainTop"), VorgabeLinksOben),
        Einstellungen::lesen(QStringLiteral("MainWidth"), VorgabeGroesse),
        Einstellungen::lesen(QStringLiteral("MainHeight"), VorgabeGroesse));
    const QRect gespeichert(
        twipsInPixel(lage.links), twipsInPixel(lage.oben), twipsInPixel(lage.breite), twipsInPixel(lage.hoehe));
    // Der Bildschirm, auf dem das Fenster zuletzt stand; gibt es ihn nicht mehr, der Hauptbildschirm.
    QScreen* bildschirm = QGuiApplication::screenAt(gespeichert.center());
    // With nothing stored the rectangle is 4000 by 4000 pixels at 0,0. Its centre, 1999,1999, lies
    // outside a single screen of 1920 by 1080, so the primary screen is used.
    if (!bildschirm)
        bildschirm = QGuiApplication::primaryScreen();
    if (bildschirm)
        setScreen(bildschirm);
    // The frame is not known yet, so the fit here ignores the title bar and borders;
    // ganzSichtbarMachen corrects that after the first showing.
    const QRect lageAufBildschirm = aufBildschirm(gespeichert, bildschirm ? bildschirm->availableGeometry() : QRect());
    move(lageAufBildschirm.topLeft());
    resize(lageAufBildschirm.size());

    statusBar()->setVisible(istWahr(Einstellungen::lesen(QStringLiteral("Statusbar"), QStringLiteral("True"))));

    // The session holds the value in its stored form, since einstellungenSpeichern writes it back
    // unchanged. Without a stored value, today's date is brought into that form first.
    const QString blzUpdate = Einstellungen::lesen(QStringLiteral("LastBLZUpdate"));
    sitzung().LastBLZUpdate
        = blzUpdate.isEmpty() ? einstellungVerschluesseln(datumAlsText(QDate::currentDate())) : blzUpdate;

    // The ribbon must be built before the theme is applied, because MenueNeuAufbauen sets the
    // theme back to 0.
    MenueNeuAufbauen();
    ThemaSetzen(Einstellungen::lesen(QStringLiteral("Ribbon"), QStringLiteral("0")));
}

// Tabs, categories and buttons are added in this order because each category names its tab and
// each button its category. Whoever calls this later must call ThemaSetzen afterwards to get back
// a theme other than 0.
void Hauptfenster::MenueNeuAufbauen()
{
    m_menueband->setTheme(0);
    m_menueband->setImageList(befehlsbilder());
    for (const Registerkarte& r : befehlsRegisterkarten())
        m_menueband->AddTab(r.schluessel, r.beschriftung);
    for (const Befehlskategorie& k : befehlsKategorien())
        m_menueband->AddCat(k.id, k.registerkarte, k.beschriftung, false);
    for (const Befehl& b : befehle()) {
        m_menueband->AddButton(b.id, b.kategorie, b.beschriftung, b.bild, b.aufklappbar, b.tooltip);
        // A new button takes its state from m_aktionen, so actions entered before the ribbon was
        // built take effect here.
        befehlFreigeben(b.id);
    }
    m_menueband->Refresh();
}

// An unknown text skips only the change of theme. The layout and the colours are still renewed, so
// the child window area and the background picture take the ribbon's current colour either way.
void Hauptfenster::ThemaSetzen(const QString& thema)
{
    if (const std::optional<qint16> nr = themaAusText(thema))
        m_menueband->setTheme(*nr);
    m_menueband->Resize();
    m_menueband->Refresh();
    const QColor farbe = m_menueband->BackColor();
    m_flaeche->setBackground(farbe);
    m_hintergrund->setHintergrundfarbe(farbe);
}

void Hauptfenster::setAktion(const QString& id, std::function<void()> aktion)
{
    // An unknown id is reported but still stored; befehlAusfuehren ignores ids that are not in
    // befehlsIds(), so such an action does not run from there.
    if (!befehlsIds().contains(id))
        qWarning("Hauptfenster::setAktion: kein Befehl des Menübands: %s", qPrintable(id));
    m_aktionen.insert(id, std::move(aktion));
    befehlFreigeben(id);
}

void Hauptfenster::befehlFreigeben(const QString& id)
{
    // Was noch nichts tut, bleibt gesperrt, statt auf einen Klick stumm zu bleiben.
    const bool frei = bool(m_aktionen.value(id));
    if (QToolButton* knopf = m_menueband->schaltflaeche(id)) {
        m_menueband->schaltflaecheFreigeben(id, frei,
            QStringLiteral("Noch nicht verfügbar: „%1“ ist in dieser Version noch nicht enthalten.")
                .arg(knopf->accessibleName()));
    }
    // Not an alternative to the button above: if an id has both a button and a menu entry, both
    // are updated.
    if (QAction* eintrag = m_menueeintraege.value(id)) {
        eintrag->setEnabled(frei);
        eintrag->setToolTip(frei
                ? QString()
                : QStringLiteral("Noch nicht verfügbar: „%1“ ist in dieser Version noch nicht enthalten.")
                      .arg(eintrag->text()));
    }
}

void Hauptfenster::befehlAusfuehren(const QString& id)
{
    if (!befehlsIds().contains(id))
        return;
    const bool managerVorAnmeldung = id == DatenbankManager && !sitzung().Angemeldet;
    // befehlFreigeben looks only at whether an action exists, not at rights. An administrator
    // command therefore appears enabled to users without these rights and is refused here, on each
    // call.
    if (adminBefehle().contains(id) && !sitzung().AdminRechte && !managerVorAnmeldung) {
        katalogmeldung(MeldungNurAdmin, Symbol::Warnung, QString(), this);
        return;
    }
    // Eine Kopie: die Aktion darf ihren eigenen Eintrag ersetzen oder das Fenster schließen.
    const std::function<void()> aktion = m_aktionen.value(id);
    if (aktion)
        aktion();
}

void Hauptfenster::datenbankWechselUebernehmen()
{
    // Only the word inside the title is exchanged, so "X lokal" becomes "X SQL". A title with
    // neither word, such as the one set by the constructor, stays as it is. The signal comes last,
    // so receivers already see the new title.
    QString titel = windowTitle();
    if (sitzung().ServerBetrieb)
        titel.replace(QLatin1String("lokal"), QLatin1String("SQL"));
    else
        titel.replace(QLatin1String("SQL"), QLatin1String("lokal"));
    setWindowTitle(titel);
    emit datenbankGewechselt();
}

void Hauptfenster::statustextSetzen(const QString& text) { m_statustext->setText(text); }

QString Hauptfenster::statustext() const { return m_statustext->text(); }

void Hauptfenster::rahmenbefehleEinrichten()
{
    setAktion(QStringLiteral("Druckereinstellung"), [this] { frmDruckereinstellung::Aufruf(this); });
    setAktion(QStringLiteral("Beenden"), [this] { close(); });
    setAktion(QStringLiteral("Info"), [] { frmAbout::Aufruf(); });
    setAktion(QStringLiteral("Hilfe"), [] { frmHilfe::Aufruf(); });
    setAktion(QStringLiteral("EbriximWeb"), herstellerseiteOeffnen);
    setAktion(QStringLiteral("Taschenrechner"), taschenrechnerStarten);
    setAktion(QStringLiteral("Ordner öffnen"), schriftverkehrOeffnen);
    setAktion(DatenbankManager, [] { frmDatenverknuepfung::Aufruf(); });
    // The name is copied into the lambda because the loop variable is gone by the time the button
    // is clicked.
    for (const Aufklappmenue& m : aufklappmenues())
        setAktion(m.schaltflaeche, [this, name = m.name] { aufklappmenueZeigen(name); });
    // For these entries the command id is also the theme name, so it goes straight to ThemaSetzen.
    // The table must contain a menu called "Ansicht", since the result is used without a check.
    for (const Menueeintrag& e : aufklappmenueNamens(QStringLiteral("Ansicht"))->eintraege)
        setAktion(e.befehl, [this, thema = e.befehl] { ThemaSetzen(thema); });
}

void Hauptfenster::aufklappmenuesAnlegen()
{
    for (const Aufklappmenue& m : aufklappmenues()) {
        auto* menue = new QMenu(this);
        // QMenu hides the tooltips of its entries by default; without this the reason for a locked
        // entry would not be seen.
        menue->setToolTipsVisible(true);
        menue->setObjectName(m.name);
        for (const Menueeintrag& e : m.eintraege) {
            QAction* eintrag = menue->addAction(e.befehl);
            connect(eintrag, &QAction::triggered, this, [this, id = e.befehl] { befehlAusfuehren(id); });
            m_menueeintraege.insert(e.befehl, eintrag);
            // During construction no action has been entered yet, so each entry starts locked
            // until setAktion is called for its id.
            befehlFreigeben(e.befehl);
        }
        m_menues.insert(m.name, menue);
    }
}

void Hauptfenster::aufklappmenueZeigen(const QString& name)
{
    // The name must exist both in the table and in m_menues. The menu opens below its button, or
    // at the mouse pointer if the ribbon gives no valid rectangle. popup returns at once; the
    // chosen entry reports through its triggered signal.
    const QRect knopf = m_menueband->schaltflaechenRechteck(aufklappmenueNamens(name)->schaltflaeche);
    m_menues.value(name)->popup(knopf.isValid() ? knopf.bottomLeft() : QCursor::pos());
}

void Hauptfenster::hintergrundAnpassen()
{
    m_hintergrund->anpassen(m_flaeche->viewport()->size());
    m_menueband->Refresh();
}

bool Hauptfenster::eventFilter(QObject* objekt, QEvent* event)
{
    if (objekt == m_flaeche->viewport() && event->type() == QEvent::Resize)
        hintergrundAnpassen();
    // The event is passed on rather than consumed, so the viewport still handles its own resize.
    return QMainWindow::eventFilter(objekt, event);
}

void Hauptfenster::closeEvent(QCloseEvent* event)
{
    // Kindfenster mit ungesicherten Eingaben dürfen das Schließen ablehnen; dann bleibt alles offen.
    m_flaeche->closeAllSubWindows();
    const QList<QMdiSubWindow*> offen = m_flaeche->subWindowList();
    // A closed child window that is deleted on closing can remain in the list until the event loop
    // removes it. Hidden windows therefore do not count as a refusal.
    if (std::any_of(offen.cbegin(), offen.cend(), [](const QMdiSubWindow* f) { return !f->isHidden(); })) {
        event->ignore();
        return;
    }
    einstellungenSpeichern();
    LogoutProtokollieren();
    event->accept();
}

void Hauptfenster::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Erst nach dem Zeigen kennt das Fenster seinen Rahmen (Titelleiste) vom Fenstersystem.
    if (!m_gezeigt) {
        // Show events also arrive when the window is hidden and shown again; the flag limits the
        // correction to the first one, so a position chosen later by the user is kept.
        m_gezeigt = true;
        QTimer::singleShot(0, this, &Hauptfenster::ganzSichtbarMachen);
    }
}

void Hauptfenster::ganzSichtbarMachen()
{
    const QScreen* bildschirm = screen();
    if (!bildschirm || isMaximized() || isFullScreen())
        return;
    const QRect verfuegbar = bildschirm->availableGeometry();
    const QRect rahmen = frameGeometry();
    if (verfuegbar.contains(rahmen))
        return;
    const QRect ziel = aufBildschirm(rahmen, verfuegbar);
    // resize sets the size without the frame, so the frame's share is taken off. With a frame of
    // 1936 by 1119 around 1920 by 1080 the share is 16 by 39; a target of 1920 by 1040 then gives
    // 1904 by 1001. move counts from the frame's corner and needs no such correction.
    resize(ziel.size() - (rahmen.size() - size()));
    move(ziel.topLeft());
}

void Hauptfenster::einstellungenSpeichern() const
{
    // Gespeichert wird die Lage im Fenstermodus, ganz auf dem Bildschirm des Fensters: ein
    // maximiertes Fenster meldet sonst Lagen jenseits des Randes (etwa -15 und -300 Twips), und
    // mit ihnen öffnete es beim nächsten Start mit der Titelleiste außerhalb.
    const bool vollbild = isMaximized() || isFullScreen();
    // In normal mode pos() includes the frame and size() does not, which matches the move and
    // resize in laden, so the window does not drift from start to start.
    QRect lage = vollbild ? normalGeometry() : QRect(pos(), size());
    if (const QScreen* bildschirm = screen())
        lage = aufBildschirm(lage, bildschirm->availableGeometry());
    Einstellungen::schreiben(QStringLiteral("MainLeft"), QString::number(pixelInTwips(lage.x())));
    Einstellungen::schreiben(QStringLiteral("MainTop"), QString::number(pixelInTwips(lage.y())));
    Einstellungen::schreiben(QStringLiteral("MainWidth"), QString::number(pixelInTwips(lage.width())));
    Einstellungen::schreiben(QStringLiteral("MainHeight"), QString::number(pixelInTwips(lage.height())));
    // Saved as a number, which themaAusText accepts just like the name.
    Einstellungen::schreiben(QStringLiteral("Ribbon"), QString::number(m_menueband->Theme()));
    Einstellungen::schreiben(QStringLiteral("LastBLZUpdate"), sitzung().LastBLZUpdate);
}
