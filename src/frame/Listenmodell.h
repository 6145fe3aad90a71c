#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QStringList>
#include <QVariant>

/// Eine Zelle einer Liste: der angezeigte Text und der Wert dahinter (leer: der Text selbst).
struct Listenzelle {
    QString text;
    QVariant wert;

    Listenzelle(const QString& t = QString(), const QVariant& w = QVariant())
        : text(t)
        , wert(w)
    {
    }
};

/// Wie eine Zeile einer Liste aussieht: Textfarbe (ungültig: die gewöhnliche) und fett.
struct Zeilenstil {
    QColor farbe;
    bool fett = false;
};

/**
 * Der Stil einer Mitgliederzeile nach der Statusklasse ihres Verarbeitungsstatus: storniert
 * (150 bis 190) blau, gekündigt (200) rot, gültig gewöhnlich; mit @p sonderstatus (die
 * Gesamtübersicht) auch 65 grün und 40 fett.
 */
Zeilenstil mitgliedszeilenstil(int Verarbeitungsstatus, bool sonderstatus);

/**
 * Das Modell der einfachen Listen der Fenster: feste Spalten, Zeilen aus Zellen mit Text und
 * Wert (Rohwertrolle), damit Sortieren und Export nach dem Wert gehen. Eine hervorgehobene Zeile
 * steht fett und rot (etwa eine zurückgebuchte Lastschrift). Ankreuzbare Listen tragen in der
 * ersten Spalte ein Kästchen je Zeile (die Export-Funktionen kennen die angekreuzten Zeilen).
 */
class Listenmodell : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit Listenmodell(const QStringList& spalten, QObject* eltern = nullptr);

    void leeren();
    void zeileAnhaengen(const QList<Listenzelle>& zellen, bool hervorgehoben = false);
    void zeileAnhaengen(const QList<Listenzelle>& zellen, const Zeilenstil& stil);
    /// Der Text einer Zelle, leer außerhalb der Liste.
    QString text(int zeile, int spalte) const;
    /// Gibt jeder Zeile ein Kästchen zum Ankreuzen (vor dem Füllen aufzurufen).
    void setAnkreuzbar(bool ankreuzbar) { m_ankreuzbar = ankreuzbar; }
    bool angekreuzt(int zeile) const;

    int rowCount(const QModelIndex& eltern = QModelIndex()) const override;
    int columnCount(const QModelIndex& eltern = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& wert, int rolle = Qt::EditRole) override;

private:
    struct Zeile {
        QList<Listenzelle> zellen;
        Zeilenstil stil;
        bool angekreuzt = false;
    };
    bool m_ankreuzbar = false;
    QStringList m_spalten;
    QList<Zeile> m_zeilen;
};
