#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

/**
 * Die abgeleiteten Felder des Mitgliederfensters: Verwendungszweck und Mandatsreferenz aus
 * der Mitglieder-Nr, persönliche Anrede und Kontoinhaber aus den Namen, Verwendungszweck aus
 * der nächsten Fälligkeit, Ausweisdatum und Gültigkeit aus der Erstzahlung.
 *
 * Eine Ableitung folgt dem, was der Anwender in ihre Quelle tippt: Sie wirkt nur, wenn sich
 * die Quelle seit dem letzten Blick geändert hat (Verlassen oder Enter allein ändern nichts),
 * und sie schreibt ein Ziel nur, wenn es leer ist oder noch einen Wert trägt, den das Fenster
 * selbst hineingelegt hat. Gespeicherte oder selbst getippte Werte bleiben stehen.
 */
class Feldableitung {
public:
    /// Die Felder, aus denen abgeleitet wird.
    struct Quellen {
        QString MitgliederNr;
        QString Anrede;
        QString Name;
        QString Vorname;
        QDate Erstzahlung;
        QDate NaechsteFaelligkeit;
    };

    /// Die Felder, die abgeleitet werden, als Text, wie sie im Fenster stehen.
    template <class T> struct Zielfelder {
        T SepaZweck;
        T MandatsID;
        T PAnrede;
        T Kontoinhaber;
        T AusweisErstelltAm;
        T GueltigBis;
    };
    using Ziele = Zielfelder<QString>;

    /**
     * Ein gespeichertes Mitglied wird gezeigt. Seine Werte gelten als gespeichert: nur ein
     * Ziel, das schon dem gleicht, was seine Quellen ergeben, folgt ihnen später. Die
     * Mitglieder-Nr ist dann ein Suchfeld und leitet nichts ab.
     */
    void mitgliedGezeigt(const Quellen& quellen);

    /// Ein neues Mitglied wird erfasst; was die Ziele jetzt zeigen, hat das Fenster vorbelegt.
    void neuesMitgliedVorbelegt(const Quellen& quellen, const Ziele& vorbelegt);

    /// Führt die Ziele den seit dem letzten Aufruf geänderten Quellen nach.
    Ziele nachfuehren(const Quellen& jetzt, Ziele felder);

private:
    Quellen m_quellen;
    bool m_neu = false;
    /// Je Ziel die Werte, die das Fenster selbst hineingelegt hat.
    Zielfelder<QStringList> m_eigene;
};
