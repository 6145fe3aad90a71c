#pragma once

#include <QAbstractTableModel>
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

/**
 * Das Modell der einfachen Listen der Fenster: feste Spalten, Zeilen aus Zellen mit Text und
 * Wert (Rohwertrolle), damit Sortieren und Export nach dem Wert gehen. Eine hervorgehobene Zeile
 * steht fett und rot (etwa eine zurückgebuchte Lastschrift).
 */
class Listenmodell : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit Listenmodell(const QStringList& spalten, QObject* eltern = nullptr);

    void leeren();
    void zeileAnhaengen(const QList<Listenzelle>& zellen, bool hervorgehoben = false);
    /// Der Text einer Zelle, leer außerhalb der Liste.
    QString text(int zeile, int spalte) const;

    int rowCount(const QModelIndex& eltern = QModelIndex()) const override;
    int columnCount(const QModelIndex& eltern = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle = Qt::DisplayRole) const override;

private:
    struct Zeile {
        QList<Listenzelle> zellen;
        bool hervorgehoben = false;
    };
    QStringList m_spalten;
    QList<Zeile> m_zeilen;
};
