#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

/// Eine Spalte einer Auswahlliste: Überschrift und Anzeigebreite in Twips (0 blendet sie aus).
struct Auswahlspalte {
    QString titel;
    int breite = 0;
};

/**
 * Der Inhalt einer Auswahlliste: Spalten und Zeilen aus Texten.
 *
 * Die Zeilen liegen als fertige Texte vor, damit eine Liste mit zehntausenden Zeilen
 * (Bankleitzahlen) ohne Umwandlung je Zelle gezeichnet und durchsucht wird.
 */
class AuswahllistenModell : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    /// Entfernt Zeilen und Spalten.
    void leeren();
    void spaltenSetzen(const QList<Auswahlspalte>& spalten);
    const QList<Auswahlspalte>& spalten() const { return m_spalten; }

    /// Hängt Zeilen an; fehlende Zellen einer Zeile gelten als leer.
    void zeilenAnhaengen(const QList<QStringList>& zeilen);

    /// Der Text einer Zelle (0-basiert), leer außerhalb der Liste.
    QString zelle(int zeile, int spalte) const;

    /// Die erste Zeile, deren Zelle in @p spalte ohne Leerzeichen am Rand @p wert ist, sonst -1.
    int zeileMitWert(int spalte, const QString& wert) const;

    /// Die erste Zeile, deren Zelle in @p spalte mit @p anfang beginnt (ohne Rücksicht auf die Schreibweise), sonst -1.
    int zeileMitAnfang(int spalte, const QString& anfang) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<Auswahlspalte> m_spalten;
    QList<QStringList> m_zeilen;
};
