/*
 * Builds a ribbon bar: a tab strip above an area that holds one page per tab, with groups of
 * buttons on the pages. Callers add tabs, then categories, then buttons, because each finds its
 * parent by id and an unknown id is silently ignored. A click leaves as ButtonClick with id and
 * caption. The lists of pages and buttons filled this way also serve layout, enabling and keyboard
 * control. Images are only stored by setImageList, and Refresh puts them on existing buttons. An
 * event filter on the application, the tab strip and the buttons moves the focus in with Alt and
 * back again.
 */
#include "Ribbon.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int Bildgroesse = 32;
/// Beschriftungen bis zu dieser Länge bleiben einzeilig; längere werden am mittleren Leerzeichen umbrochen.
constexpr int Zeilenlaenge = 12;
const QString Aufklapppfeil = QStringLiteral("\u25BE");

/// Die Farben eines Themas; BackColor ist "hintergrund".
struct Farbsatz {
    // The rows of Themen fill these fields by position, so a field that is added or moved here
    // needs the same change in all four rows.
    const char* leiste; ///< Streifen der Registerkarten
    const char* registertext; ///< Text der nicht gewählten Registerkarten
    const char* registerGewaehlt;
    const char* registerUeber; ///< nicht gewählte Registerkarte unter der Maus
    const char* seite; ///< Fläche der Kategorien
    const char* rand; ///< Trennlinien
    const char* text;
    const char* gruppenname;
    const char* ueber; ///< Schaltfläche unter der Maus
    const char* ueberRand;
    const char* gedrueckt;
    // Not part of the style sheet; BackColor hands it out.
    const char* hintergrund;
    const char* gesperrt; ///< Text gesperrter Schaltflächen: deutlich blasser als "text"
};

// 0 "Schwarz", 1 "Blau", 2 "Silber", 3 "Grün"
constexpr std::array<Farbsatz, Ribbon::ThemaAnzahl> Themen { {
    { "#202124", "#c8cacd", "#ffffff", "#35373b", "#2f3136", "#45484e", "#eceef1", "#9aa0a8", "#41454c", "#5a5f68",
        "#50555e", "#3a3c41", "#6f737a" },
    { "#2b579a", "#e6eefa", "#2b579a", "#3d6bb0", "#f5f8fc", "#c9d6e8", "#1c3557", "#5b708e", "#dce8f7", "#a9c3e6",
        "#c2d7f2", "#d9e3f0", "#9aa6b6" },
    { "#d5d8dd", "#3b3f45", "#1f2226", "#e3e5e9", "#f7f8f9", "#cdd0d5", "#26292d", "#6f747b", "#e6e8eb", "#c3c7cd",
        "#d6d9de", "#e7e9ec", "#a3a7ad" },
    { "#217346", "#e5f2ea", "#217346", "#2e8656", "#f4f9f6", "#c6dfcf", "#1b3a28", "#587a65", "#d9ede1", "#a8d1b7",
        "#c0e0cc", "#dbe8df", "#98aa9f" },
} };

// Template in which stilvorlage replaces the names in braces. The braces of the style rules are
// followed by a space and so do not match a placeholder. The selectors depend on the object names
// set in the constructor, AddTab and AddCat; renaming one there removes its style. A new
// placeholder also needs an entry in stilvorlage.
const char* const Stilvorlage = R"(
#Ribbon { background: {leiste}; }
QTabBar#RibbonRegister { background: {leiste}; }
QTabBar#RibbonRegister::tab {
    color: {registertext}; background: transparent; border: none;
    padding: 5px 16px 6px 16px; margin: 4px 1px 0 1px;
    border-top-left-radius: 3px; border-top-right-radius: 3px;
}
QTabBar#RibbonRegister::tab:first { margin-left: 6px; }
QTabBar#RibbonRegister::tab:selected { background: {seite}; color: {registerGewaehlt}; }
QTabBar#RibbonRegister::tab:hover:!selected { background: {registerUeber}; }
#RibbonSeiten { background: {seite}; border-bottom: 1px solid {rand}; }
QFrame#RibbonGruppe { border: none; border-right: 1px solid {rand}; }
QLabel#RibbonGruppenname { color: {gruppenname}; font-size: 8pt; padding-bottom: 2px; }
#RibbonSeiten QToolButton {
    color: {text}; background: transparent; border: 1px solid transparent; border-radius: 3px;
    padding: 3px 4px 2px 4px;
}
#RibbonSeiten QToolButton:hover { background: {ueber}; border-color: {ueberRand}; }
#RibbonSeiten QToolButton:pressed { background: {gedrueckt}; border-color: {ueberRand}; }
#RibbonSeiten QToolButton:focus { border: 1px dotted {text}; }
#RibbonSeiten QToolButton:disabled { color: {gesperrt}; background: transparent; border-color: transparent; }
QTabBar#RibbonRegister::tab:focus { border: 1px dotted {registerGewaehlt}; }
)";

// Replaces the placeholders one after another. The closing brace belongs to the search text, so
// "{ueber}" does not hit the start of "{ueberRand}", and the order of the entries does not matter.
QString stilvorlage(const Farbsatz& f)
{
    const std::pair<const char*, const char*> farben[] = {
        { "{leiste}", f.leiste },
        { "{registertext}", f.registertext },
        { "{registerGewaehlt}", f.registerGewaehlt },
        { "{registerUeber}", f.registerUeber },
        { "{seite}", f.seite },
        { "{rand}", f.rand },
        { "{text}", f.text },
        { "{gruppenname}", f.gruppenname },
        { "{ueber}", f.ueber },
        { "{ueberRand}", f.ueberRand },
        { "{gedrueckt}", f.gedrueckt },
        { "{gesperrt}", f.gesperrt },
    };
    QString stil = QString::fromLatin1(Stilvorlage);
    for (const auto& [platzhalter, farbe] : farben)
        stil.replace(QLatin1String(platzhalter), QLatin1String(farbe));
    return stil;
}

/// Beschriftungen immer zweizeilig, wie auf großen Menüband-Schaltflächen üblich: lange werden
/// umbrochen, das Aufklappzeichen steht unter einer einzeiligen und hinter einer zweizeiligen.
QString anzeigetext(const QString& beschriftung, bool aufklappbar)
{
    QString text = beschriftung;
    if (text.size() > Zeilenlaenge) {
        // Finds the space nearest to the middle. "Liste der Mitglieder" has 20 characters, so the
        // middle is 10; the spaces are at 5 and 9, and 9 wins with distance 1 against 5, giving
        // "Liste der" above "Mitglieder". On a tie the earlier space stays, since only a smaller
        // distance replaces it.
        const qsizetype mitte = text.size() / 2;
        qsizetype bester = -1;
        for (qsizetype i = text.indexOf(QLatin1Char(' ')); i >= 0; i = text.indexOf(QLatin1Char(' '), i + 1)) {
            if (bester < 0 || qAbs(i - mitte) < qAbs(bester - mitte))
                bester = i;
        }
        // A long caption without a space stays on one line.
        if (bester >= 0)
            text[bester] = QLatin1Char('\n');
    }
    // Tested on the result, so a caption that already brings its own line break also counts as two
    // lines.
    const bool zweizeilig = text.contains(QLatin1Char('\n'));
    if (aufklappbar)
        text += (zweizeilig ? QStringLiteral(" ") : QStringLiteral("\n")) + Aufklapppfeil;
    else if (!zweizeilig)
        text += QStringLiteral("\n "); // eine leere zweite Zeile: so stehen alle Beschriftungen gleich hoch
    return text;
}

/// Tooltips und Namen zeigen "&&" wörtlich; dort soll stehen, was die Schaltfläche zeigt.
QString ohneKuerzelzeichen(const QString& beschriftung)
{
    return QString(beschriftung).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace

// Sets up the empty bar with theme 0. The object names must match the selectors in Stilvorlage.
// The filter sits on the tab strip and on the application, so a key for the strip can pass through
// eventFilter twice; the Alt handling there allows for this.
Ribbon::Ribbon(QWidget* parent)
    : QWidget(parent)
    , m_register(new QTabBar(this))
    , m_flaeche(new QWidget(this))
{
    setObjectName(QStringLiteral("Ribbon"));
    // A subclass of QWidget does not paint the background from a style sheet by itself; this
    // attribute turns that on.
    setAttribute(Qt::WA_StyledBackground);
    m_register->setObjectName(QStringLiteral("RibbonRegister"));
    m_register->setDrawBase(false);
    m_register->setExpanding(false);
    // Klicks nehmen dem bearbeiteten Feld den Fokus nicht; die Tastatur kommt mit F10 her.
    m_register->setFocusPolicy(Qt::NoFocus);
    m_register->installEventFilter(this);
    m_flaeche->setObjectName(QStringLiteral("RibbonSeiten"));
    m_flaeche->setAttribute(Qt::WA_StyledBackground);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_register);
    layout->addWidget(m_flaeche);

    connect(m_register, &QTabBar::currentChanged, this, &Ribbon::seiteZeigen);
    setTheme(0);
    // Die Alt-Taste allein sieht nur ein Filter der Anwendung: sie geht an das Feld mit dem Fokus.
    qApp->installEventFilter(this);
}

// Adds an empty, hidden page and its tab. Tabs and m_seiten are matched by index alone, so both
// must grow together and in the same order.
void Ribbon::AddTab(const QString& id, const QString& zCaption)
{
    auto* seite = new QWidget(m_flaeche);
    seite->setObjectName(QStringLiteral("RibbonSeite"));
    auto* layout = new QHBoxLayout(seite);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(0);
    // This stretch stays the last item and pushes the groups to the left; AddCat inserts in front
    // of it.
    layout->addStretch();
    seite->hide();
    // The page must be in the list before addTab: the first tab becomes current at once and emits
    // currentChanged, and seiteZeigen then looks for the page at that index.
    m_seiten.append({ id, seite });
    m_register->addTab(zCaption);
    seiteZeigen(m_register->currentIndex());
}

// Adds a group to the page with id zTab: a row for buttons with the group name below it.
// m_kategorien keeps the inner button row, not the frame, so that AddButton can add to its layout
// directly.
void Ribbon::AddCat(const QString& id, const QString& zTab, const QString& zCaption, bool zDlgButton)
{
    Q_UNUSED(zDlgButton);
    Seite* s = seite(zTab);
    if (!s)
        return;
    auto* gruppe = new QFrame(s->widget);
    gruppe->setObjectName(QStringLiteral("RibbonGruppe"));
    auto* schaltflaechen = new QWidget(gruppe);
    auto* reihe = new QHBoxLayout(schaltflaechen);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(2);
    auto* name = new QLabel(zCaption, gruppe);
    name->setObjectName(QStringLiteral("RibbonGruppenname"));
    name->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);

    auto* spalte = new QVBoxLayout(gruppe);
    spalte->setContentsMargins(6, 0, 6, 0);
    spalte->setSpacing(0);
    spalte->addWidget(schaltflaechen, 0, Qt::AlignLeft | Qt::AlignTop);
    spalte->addStretch();
    spalte->addWidget(name);

    // The cast relies on AddTab giving the page a QHBoxLayout. With two groups and the stretch,
    // count() is 3, so the new group goes to position 2, just before the stretch.
    auto* seitenLayout = static_cast<QHBoxLayout*>(s->widget->layout());
    seitenLayout->insertWidget(seitenLayout->count() - 1, gruppe);
    m_kategorien.append({ id, schaltflaechen });
}

// Adds a button to the category zSubCat. The text on the button is wrapped by anzeigetext, but
// tooltip, accessible name and signal start from the caption as passed.
void Ribbon::AddButton(const QString& id, const QString& zSubCat, const QString& zCaption, qint16 zPicture, bool zMore,
    const QString& zToolTip)
{
    Kategorie* k = kategorie(zSubCat);
    if (!k)
        return;
    auto* knopf = new QToolButton(k->schaltflaechen);
    knopf->setObjectName(id);
    knopf->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    knopf->setAutoRaise(true);
    // Neither click nor normal Tab order takes the focus from the field being edited. eventFilter
    // can still place it here, since setFocus works regardless of the policy.
    knopf->setFocusPolicy(Qt::NoFocus);
    knopf->setIconSize(QSize(Bildgroesse, Bildgroesse));
    knopf->setMinimumWidth(Bildgroesse + 22);
    knopf->setFixedHeight(knopfHoehe());
    knopf->setText(anzeigetext(zCaption, zMore));
    const QString tooltip = zToolTip.isEmpty() ? ohneKuerzelzeichen(zCaption) : zToolTip;
    knopf->setToolTip(tooltip);
    knopf->installEventFilter(this);
    knopf->setAccessibleName(ohneKuerzelzeichen(zCaption));
    // A number without an image gives an empty icon. Images set afterwards appear after Refresh.
    knopf->setIcon(m_bilder.value(zPicture));
    k->schaltflaechen->layout()->addWidget(knopf);
    connect(knopf, &QToolButton::clicked, this, [this, id, zCaption] { emit ButtonClick(id, zCaption); });
    // Two parents up from the button row, past the group frame, is the page. freieKnoepfeDerSeite
    // compares this pointer with the page of the current tab, so another widget level in AddCat
    // would need a change here. The tooltip is kept so that a lock reason can be removed again.
    m_knoepfe.append({ id, zPicture, knopf, tooltip, k->schaltflaechen->parentWidget()->parentWidget() });
}

// A number outside 0 to ThemaAnzahl - 1 is ignored and the present theme stays. m_thema thus
// remains a valid index, which BackColor and Refresh use without a check.
void Ribbon::setTheme(qint16 thema)
{
    if (thema < 0 || thema >= ThemaAnzahl)
        return;
    m_thema = thema;
    setStyleSheet(stilvorlage(Themen[std::size_t(thema)]));
}

void Ribbon::setImageList(const QHash<int, QIcon>& bilder) { m_bilder = bilder; }

QColor Ribbon::BackColor() const { return QColor(QLatin1String(Themen[std::size_t(m_thema)].hintergrund)); }

// Brings existing buttons up to date after a new image list or font. The height is worked out
// again because it depends on the font, and Resize must follow because the pages depend on the
// buttons.
void Ribbon::Refresh()
{
    setStyleSheet(stilvorlage(Themen[std::size_t(m_thema)]));
    const int hoehe = knopfHoehe();
    for (const Knopf& k : std::as_const(m_knoepfe)) {
        k.widget->setIcon(m_bilder.value(k.bild));
        k.widget->setFixedHeight(hoehe);
    }
    Resize();
    update();
}

// The pages lie in m_flaeche without a layout, so their geometry is set by hand. They share the
// height of the tallest page, which keeps the window content from jumping on a tab change. A page
// that wants 1000 pixels in an 800 pixel bar stays 1000 wide and is cut off at the right instead
// of being squeezed.
void Ribbon::Resize()
{
    int hoehe = 0;
    for (const Seite& s : std::as_const(m_seiten))
        hoehe = std::max(hoehe, s.widget->sizeHint().height());
    m_flaeche->setFixedHeight(hoehe);
    for (const Seite& s : std::as_const(m_seiten))
        s.widget->setGeometry(0, 0, std::max(width(), s.widget->sizeHint().width()), hoehe);
}

// Returns nullptr for an unknown id, so callers have to check.
QToolButton* Ribbon::schaltflaeche(const QString& id) const
{
    const auto it = std::find_if(m_knoepfe.cbegin(), m_knoepfe.cend(), [&](const Knopf& k) { return k.id == id; });
    return it == m_knoepfe.cend() ? nullptr : it->widget;
}

// The rectangle is in screen coordinates, not relative to the bar. An unknown id gives an empty
// one.
QRect Ribbon::schaltflaechenRechteck(const QString& id) const
{
    const QToolButton* knopf = schaltflaeche(id);
    return knopf ? QRect(knopf->mapToGlobal(QPoint(0, 0)), knopf->size()) : QRect();
}

void Ribbon::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Resize();
}

// The pointer leads into the list itself and holds only until m_seiten changes, since append may
// move the entries. Use it at once and do not store it.
Ribbon::Seite* Ribbon::seite(const QString& id)
{
    const auto it = std::find_if(m_seiten.begin(), m_seiten.end(), [&](const Seite& s) { return s.id == id; });
    return it == m_seiten.end() ? nullptr : &*it;
}

Ribbon::Kategorie* Ribbon::kategorie(const QString& id)
{
    const auto it
        = std::find_if(m_kategorien.begin(), m_kategorien.end(), [&](const Kategorie& k) { return k.id == id; });
    return it == m_kategorien.end() ? nullptr : &*it;
}

// Shows the page at this index and hides the others; with -1, when there is no tab, all are
// hidden.
void Ribbon::seiteZeigen(int index)
{
    for (qsizetype i = 0; i < m_seiten.size(); ++i)
        m_seiten[i].widget->setVisible(i == index);
}

int Ribbon::knopfHoehe() const
{
    // Bild, zwei Textzeilen und der Innenabstand der Schaltfläche: alle Schaltflächen gleich hoch.
    return Bildgroesse + 2 * fontMetrics().lineSpacing() + 14;
}

// Enables or disables a button by id. The tooltip is built from the stored text each time, so
// repeated calls do not pile up reasons, and enabling removes the last one.
void Ribbon::schaltflaecheFreigeben(const QString& id, bool frei, const QString& grund)
{
    const auto it = std::find_if(m_knoepfe.cbegin(), m_knoepfe.cend(), [&](const Knopf& k) { return k.id == id; });
    if (it == m_knoepfe.cend())
        return;
    it->widget->setEnabled(frei);
    it->widget->setToolTip(frei || grund.isEmpty() ? it->tooltip : it->tooltip + QLatin1Char('\n') + grund);
}

// Remembers the field that had the focus, but not a widget of the ribbon itself; otherwise
// fokusZurueckgeben would lead back into the ribbon instead of to the field.
void Ribbon::tastaturfokusNehmen()
{
    QWidget* jetzt = QApplication::focusWidget();
    if (jetzt && !isAncestorOf(jetzt))
        m_fokusVorher = jetzt;
    m_register->setFocus(Qt::ShortcutFocusReason);
}

// Buttons of the current page that can take the focus, in the order they were added, which is also
// the order of the arrow keys. The list is empty if there is no tab or all its buttons are
// disabled.
QList<QToolButton*> Ribbon::freieKnoepfeDerSeite() const
{
    const int index = m_register->currentIndex();
    QList<QToolButton*> knoepfe;
    if (index < 0 || index >= m_seiten.size())
        return knoepfe;
    for (const Knopf& k : m_knoepfe) {
        if (k.seite == m_seiten.at(index).widget && k.widget->isEnabled())
            knoepfe.append(k.widget);
    }
    return knoepfe;
}

// Goes back to the remembered field. If there is none, the focus is merely cleared, and only when
// it lies within the ribbon, so another widget does not lose it.
void Ribbon::fokusZurueckgeben()
{
    if (m_fokusVorher)
        m_fokusVorher->setFocus(Qt::OtherFocusReason);
    else if (QWidget* w = QApplication::focusWidget(); w && isAncestorOf(w))
        w->clearFocus();
}

bool Ribbon::karteMitAnfangsbuchstabe(const QString& zeichen)
{
    const int anzahl = m_register->count();
    if (zeichen.isEmpty() || !zeichen.at(0).isLetter())
        return false;
    // Starts at the tab after the current one and wraps round: with 4 tabs and index 2 the order
    // is 3, 0, 1, 2. Pressing the same letter again thus steps through tabs with that initial.
    // With no tabs the loop does not run, so there is no division by zero.
    for (int schritt = 1; schritt <= anzahl; ++schritt) {
        const int i = (m_register->currentIndex() + schritt) % anzahl;
        if (ohneKuerzelzeichen(m_register->tabText(i)).startsWith(zeichen.at(0), Qt::CaseInsensitive)) {
            m_register->setCurrentIndex(i);
            m_register->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return false;
}

// Handles Alt for the whole window first, then the keys within the ribbon. True swallows the key;
// false lets the field receive it. Keys for widgets outside the ribbon leave after the Alt part,
// so typing in a form is not affected.
bool Ribbon::eventFilter(QObject* objekt, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // Nur Tasten, die ein Feld dieses Hauptfensters erreichen (nicht die eines Dialogs), und
        // jede nur einmal: der Filter der Anwendung sieht sie vor dem Filter des Registers.
        auto* taste = static_cast<QKeyEvent*>(event);
        auto* ziel = qobject_cast<QWidget*>(objekt);
        // Ohne Feld mit Fokus (leeres Hauptfenster) gehen die Tasten an das Hauptfenster selbst.
        const QWidget* empfaenger = QApplication::focusWidget() ? QApplication::focusWidget() : window();
        // m_nurAlt is set by pressing Alt without another modifier and cleared by the next other
        // key. With Alt+F the F clears it, so releasing Alt does nothing; Alt alone switches
        // between field and ribbon on release. Automatic repeats are skipped.
        if (ziel && ziel->window() == window() && ziel == empfaenger && !taste->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress)
                m_nurAlt = taste->key() == Qt::Key_Alt && (taste->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
            else if (taste->key() == Qt::Key_Alt && m_nurAlt) {
                m_nurAlt = false;
                if (isAncestorOf(ziel))
                    fokusZurueckgeben();
                else
                    tastaturfokusNehmen();
                return true;
            }
        }
        // isAncestorOf is false for the widget itself, so the bar is tested separately.
        if (!ziel || (!isAncestorOf(ziel) && ziel != this))
            return false;
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::WindowDeactivate) {
        // Alt mit Klick oder Alt+Tab zu einem anderen Programm holt die Tastatur nicht her.
        m_nurAlt = false;
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objekt, event);
    const int taste = static_cast<QKeyEvent*>(event)->key();
    // Comes before the keys below, so a letter changes the tab from the strip as well as from a
    // button. Any modifier, Shift included, rules it out.
    if (static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier
        && karteMitAnfangsbuchstabe(static_cast<QKeyEvent*>(event)->text()))
        return true;
    if (taste == Qt::Key_Escape || taste == Qt::Key_F10) {
        fokusZurueckgeben();
        return true;
    }
    if (objekt == m_register) {
        // The modulo below needs at least one tab. Adding anzahl before subtracting 1 keeps the
        // value from going negative: with 3 tabs, left from 0 gives (0 + 3 - 1) % 3 = 2.
        const int anzahl = m_register->count();
        if (anzahl == 0)
            return false;
        switch (taste) {
        case Qt::Key_Left:
            m_register->setCurrentIndex((m_register->currentIndex() + anzahl - 1) % anzahl);
            return true;
        case Qt::Key_Right:
            m_register->setCurrentIndex((m_register->currentIndex() + 1) % anzahl);
            return true;
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab: {
            // Goes down to the first enabled button. The key is swallowed even when there is none,
            // so Tab does not wander out of the ribbon.
            const QList<QToolButton*> knoepfe = freieKnoepfeDerSeite();
            if (!knoepfe.isEmpty())
                knoepfe.first()->setFocus(Qt::TabFocusReason);
            return true;
        }
        default:
            return false;
        }
    }
    auto* knopf = qobject_cast<QToolButton*>(objekt);
    if (!knopf)
        return QWidget::eventFilter(objekt, event);
    const QList<QToolButton*> knoepfe = freieKnoepfeDerSeite();
    // The index is -1 if the button has been disabled meanwhile or is not on the current page. The
    // checks for i >= 0 below then prevent a wrong access, and also a modulo by zero, since a
    // found button means a list that is not empty.
    const qsizetype i = knoepfe.indexOf(knopf);
    switch (taste) {
    case Qt::Key_Left:
    case Qt::Key_Backtab:
        if (i >= 0)
            knoepfe.at((i + knoepfe.size() - 1) % knoepfe.size())->setFocus(Qt::TabFocusReason);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Tab:
        if (i >= 0)
            knoepfe.at((i + 1) % knoepfe.size())->setFocus(Qt::TabFocusReason);
        return true;
    case Qt::Key_Up:
        m_register->setFocus(Qt::TabFocusReason);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Erst den Fokus zurück, dann auslösen: das Fenster, das der Befehl öffnet, soll ihn behalten.
        fokusZurueckgeben();
        // click() takes the same path as the mouse and emits ButtonClick. Returning true keeps the
        // button from handling the key a second time.
        knopf->click();
        return true;
    default:
        return false;
    }
}
