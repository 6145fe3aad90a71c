#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

class QTabBar;
class QToolButton;

/**
 * Das Menüband: Registerkarten, darin beschriftete Kategorien, darin Schaltflächen mit dem
 * Bild über dem Text. Ein Klick liefert die Kennung der Schaltfläche (ButtonClick).
 *
 * Die Bedienung ist die eines fremden Bausteins: aufgebaut wird mit AddTab, AddCat und
 * AddButton in dieser Reihenfolge, danach Refresh. Eine Kategorie zu einer unbekannten
 * Registerkarte oder eine Schaltfläche zu einer unbekannten Kategorie wird übergangen.
 *
 * Ist das Fenster schmaler als eine Registerkarte, wird sie rechts abgeschnitten, statt die
 * Schaltflächen zu stauchen: das Hauptfenster bestimmt die Breite, nicht das Menüband.
 */
class Ribbon : public QWidget {
    Q_OBJECT

public:
    /// Farbthemen: 0 "Schwarz", 1 "Blau", 2 "Silber", 3 "Grün".
    static constexpr qint16 ThemaAnzahl = 4;

    explicit Ribbon(QWidget* parent = nullptr);

    void AddTab(const QString& id, const QString& zCaption);
    /// @p zDlgButton: das Menüband bietet keine Dialogknöpfe an Kategorien; der Wert wird übergangen.
    void AddCat(const QString& id, const QString& zTab, const QString& zCaption, bool zDlgButton);
    /// Ein leerer @p zToolTip zeigt die Beschriftung als Tooltip; @p zMore markiert ein Aufklappmenü.
    void AddButton(const QString& id, const QString& zSubCat, const QString& zCaption, qint16 zPicture, bool zMore,
        const QString& zToolTip);

    qint16 Theme() const { return m_thema; }
    /// Werte außerhalb 0 bis 3 lassen das Thema stehen.
    void setTheme(qint16 thema);

    /// Bildnummer → Bild; Schaltflächen ohne Bild in der Liste bleiben ohne Bild.
    QHash<int, QIcon> ImageList() const { return m_bilder; }
    void setImageList(const QHash<int, QIcon>& bilder);

    /// Die Hintergrundfarbe des Themas, für die Fläche unter dem Menüband.
    QColor BackColor() const;

    /// Übernimmt Bilder, Farben und Größen neu.
    void Refresh();
    /// Passt die Registerkarten an die Breite des Menübands an.
    void Resize();

    /// Die Schaltfläche eines Befehls (nullptr, wenn es sie nicht gibt).
    QToolButton* schaltflaeche(const QString& id) const;
    /**
     * Gibt eine Schaltfläche frei oder sperrt sie. Eine gesperrte sieht gesperrt aus, und ihr
     * Tooltip nennt nach dem eigenen @p grund, warum sie nichts tut.
     */
    void schaltflaecheFreigeben(const QString& id, bool frei, const QString& grund = QString());

    /**
     * Tastaturbedienung: danach hat die gewählte Registerkarte den Fokus. Links/Rechts wechseln
     * die Karte, Ab geht zu den Schaltflächen der Karte, dort Links/Rechts von einer freien zur
     * nächsten, Auf zurück zu den Karten, Eingabe oder Leertaste lösen aus, Esc gibt den Fokus
     * zurück an das Feld, das ihn vorher hatte. F10 im Hauptfenster ruft das auf, ebenso die
     * Alt-Taste allein (gedrückt und losgelassen, ohne eine andere Taste dazwischen). Im Menüband
     * wählt ein Buchstabe die Karte, deren Name mit ihm beginnt (wiederholt die nächste solche).
     * Alt mit Buchstabe bleibt den Feldern der Fenster ("&Stornierte"), damit nichts doppelt belegt ist.
     */
    void tastaturfokusNehmen();

    /// Bildschirmrechteck einer Schaltfläche, etwa um ein Menü darunter zu öffnen; leer, wenn unbekannt.
    QRect schaltflaechenRechteck(const QString& id) const;

signals:
    /// @p Caption ist die Beschriftung, wie AddButton sie erhielt ("A && B-Codes").
    void ButtonClick(const QString& ID, const QString& Caption);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    struct Kategorie {
        QString id;
        QWidget* schaltflaechen = nullptr;
    };
    struct Seite {
        QString id;
        QWidget* widget = nullptr;
    };
    struct Knopf {
        QString id;
        qint16 bild = 0;
        QToolButton* widget = nullptr;
        QString tooltip;
        QWidget* seite = nullptr;
    };

    Seite* seite(const QString& id);
    Kategorie* kategorie(const QString& id);
    void seiteZeigen(int index);
    int knopfHoehe() const;
    /// Die freien Schaltflächen der gewählten Registerkarte, von links nach rechts.
    QList<QToolButton*> freieKnoepfeDerSeite() const;
    void fokusZurueckgeben();

    QTabBar* m_register;
    QWidget* m_flaeche;
    QList<Seite> m_seiten;
    QList<Kategorie> m_kategorien;
    QList<Knopf> m_knoepfe;
    QHash<int, QIcon> m_bilder;
    qint16 m_thema = 0;
    QPointer<QWidget> m_fokusVorher;
    /// Alt wurde gedrückt, und seitdem keine andere Taste: das Loslassen holt die Tastatur her.
    bool m_nurAlt = false;
    /// Wählt die nächste Karte, deren Name mit @p zeichen beginnt; false, wenn keine.
    bool karteMitAnfangsbuchstabe(const QString& zeichen);
};
