#pragma once

#include "Berichtsbeschreibung.h"
#include "DbFehler.h"
#include "Geld.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QSqlDatabase>

#include <memory>

class GespeicherteAbfrage;
class QPainter;

/// Ein gesetztes Stück einer Seite; seine Texte sind schon formatiert.
struct Berichtselement {
    enum class Art { Gruppenkopf, Zeile, Gruppenfuss, Berichtsfuss, Schluss };
    Art art = Art::Zeile;
    /// Je Zeile des Elements seine Texte (eine Tabellenzeile: ein Text je Spalte).
    QList<QStringList> zeilen;
};

/**
 * Wo ein Lauf steht: wie viele Zeilen gelesen sind, die laufenden Summen und was gesetzt, aber
 * noch nicht gedruckt ist. Klein, damit eine Vorschau sich jeden Seitenanfang merken kann.
 */
struct Berichtsstand {
    qint64 gelesen = 0;
    int seite = 0;
    bool kopfGesetzt = false;
    bool ende = false;
    bool inGruppe = false;
    QVariantList gruppenschluessel;
    QVariantList ersteZeileGruppe;
    QVariantList ersteZeileBericht;
    QHash<QString, Geld> gruppensummen;
    QHash<QString, Geld> berichtssummen;
    QList<Berichtselement> offen;
};

/**
 * Setzt einen Bericht Seite für Seite: liest die Zeilen der Abfrage erst, wenn die Seite sie
 * braucht, und hält nie mehr als die Zeilen einer Seite. Gezeichnet wird in Punkt (1/72 Zoll),
 * Ursprung oben links in der Druckfläche; der Aufrufer richtet den Maler dafür ein.
 */
class Berichtslauf {
public:
    /// @param flaeche die Druckfläche einer Seite in Punkt
    Berichtslauf(const Berichtsbeschreibung& bericht, QSqlDatabase db, const QSizeF& flaeche);
    ~Berichtslauf();

    /// Führt die Abfrage aus; false mit fehler(), wenn sie scheitert oder ein Feld fehlt.
    bool starten();
    const DbFehler& fehler() const { return m_fehler; }

    /**
     * Setzt die nächste Seite und zeichnet sie mit @p maler; ohne Maler wird nur umbrochen
     * (Seiten zählen). Scheitert das Lesen einer Zeile, steht es danach in fehler().
     */
    void seiteSetzen(QPainter* maler);
    /// Es folgt noch mindestens eine Seite.
    bool weitereSeite() const { return !m_fehler.istFehler() && (!m_stand.ende || !m_stand.offen.isEmpty()); }
    /// Die Nummer der zuletzt gesetzten Seite (0 vor der ersten).
    int seite() const { return m_stand.seite; }

    /// Der Stand vor der nächsten Seite.
    const Berichtsstand& stand() const { return m_stand; }
    /// Setzt an einem früher gemerkten Stand wieder auf (führt die Abfrage neu aus).
    bool fortsetzen(const Berichtsstand& stand);

private:
    bool naechstesElement(Berichtselement& element);
    bool zeileLesen(QVariantList& zeile);
    QVariantList schluessel(const QVariantList& zeile) const;
    Berichtselement wertezeilen(Berichtselement::Art art, const QList<Berichtszeile>& zeilen,
        const QHash<QString, Geld>& summen, const QVariantList& ersteZeile) const;
    void summieren(const QVariantList& zeile);
    void gruppeSchliessen();

    double hoehe(const Berichtselement& element) const;
    double berichtskopfHoehe() const;
    double briefkopfHoehe() const;
    void berichtskopfZeichnen(QPainter& maler, double y) const;
    void spaltenkopfZeichnen(QPainter& maler, double y) const;
    void elementZeichnen(QPainter& maler, const Berichtselement& element, double y) const;
    void seitenfussZeichnen(QPainter& maler) const;
    QList<QRectF> spaltenRechtecke(double y, double hoehe) const;
    void spaltenBreitenBerechnen();
    void wertezeileZeichnen(QPainter& maler, const QStringList& texte, double y, bool rechtsbuendig) const;

    Berichtsbeschreibung m_bericht;
    QSqlDatabase m_db;
    std::unique_ptr<GespeicherteAbfrage> m_abfrage;
    QSizeF m_flaeche;
    QStringList m_felder;
    QList<int> m_spaltenIndex;
    QList<double> m_spaltenBreiten;
    QImage m_logo;
    QFont m_schrift, m_fett, m_titel, m_klein;
    Berichtsstand m_stand;
    DbFehler m_fehler;
};
