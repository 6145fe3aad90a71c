#pragma once

#include "FaelligeBeitraege.h"
#include "Geld.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSet>

/**
 * Die Liste der Mitgliederbuchhaltung: ein fälliger Beitrag je Zeile, mit Haken in der ersten
 * Spalte. Jede Zeile trägt den Schlüssel ihres Beitrags, so dass die Übergabe genau die
 * angehakten Beiträge nennt, gleich wie die Ansicht sortiert ist.
 */
class FaelligeBeitraegeModell : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Spalte {
        Auftragsnummer,
        Auftragsdatum,
        Einzugsdatum,
        Anrede,
        Name,
        Vorname,
        PLZ,
        Ort,
        Betrag,
        Erstbuchung,
        IBAN,
        BIC,
        VA,
        Spaltenzahl
    };

    /// @param waehrungszeichen hinter Beträgen mit Bearbeitungsgebühr (" €")
    explicit FaelligeBeitraegeModell(const QString& waehrungszeichen, QObject* eltern = nullptr);

    /// Ersetzt die Zeilen; kein Haken ist gesetzt.
    void setzen(const QList<FaelligerBeitrag>& beitraege);
    const FaelligerBeitrag& beitrag(int zeile) const { return m_zeilen.at(zeile).beitrag; }

    bool angehakt(int zeile) const { return m_zeilen.at(zeile).angehakt; }
    void setAngehakt(int zeile, bool an);
    void alleSetzen(bool an);

    /// Die Schlüssel der angehakten Beiträge.
    QSet<Beitragsschluessel> angehakteSchluessel() const;
    int anzahlAngehakt() const;
    /// Was der Lauf von den angehakten Zeilen einzieht (die Bearbeitungsgebühr einmal je Mitglied).
    Geld summeAngehakt() const;
    /// Was alle Zeilen einziehen.
    Geld summe() const;

    int rowCount(const QModelIndex& eltern = QModelIndex()) const override;
    int columnCount(const QModelIndex& eltern = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& wert, int rolle = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle = Qt::DisplayRole) const override;

signals:
    /// Ein Haken wurde gesetzt oder entfernt (bei alleSetzen einmal für alle).
    void hakenGeaendert(int zeile, bool an);

private:
    struct Zeile {
        FaelligerBeitrag beitrag;
        bool angehakt = false;
    };
    QVariant anzeige(const FaelligerBeitrag& b, int spalte) const;
    QVariant rohwert(const FaelligerBeitrag& b, int spalte) const;

    QString m_waehrungszeichen;
    QList<Zeile> m_zeilen;
};
