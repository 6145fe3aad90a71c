#pragma once

#include <QCommandLineParser>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/**
 * Die Argumente eines tavctl-Befehls: beschrieben mit option() und argument(), gelesen mit
 * QCommandLineParser. Jeder Befehl liest so, damit alle dieselben Regeln haben: eine
 * unbekannte Option, eine Option ohne Wert und zu viele oder zu wenige Argumente lehnt der
 * Befehl ab, mit dem Aufruf auf der Fehlerausgabe und dem Rückgabewert 2, bevor er irgend
 * etwas tut.
 */
class Befehlszeile {
public:
    /// Rückgabewert eines Befehls, der falsch aufgerufen wurde.
    static constexpr int Aufruffehler = 2;

    /// Wie oft ein Argument vorkommt.
    enum class Anzahl { Einmal, EinmalOderOefter };

    /// @param befehl der Name hinter "tavctl"; @param zweck eine Zeile, was der Befehl tut
    Befehlszeile(const QString& befehl, const QString& zweck);

    /// Eine Option mit Wert: "--name WERT".
    Befehlszeile& option(const QString& name, const QString& wertname, const QString& beschreibung);
    /// Ein Schalter ohne Wert: "--name".
    Befehlszeile& schalter(const QString& name, const QString& beschreibung);
    /// Die Option --programmordner; ohne sie gilt TAV_PROGRAMMORDNER bzw. der Ordner des Programms.
    Befehlszeile& mitProgrammordner();
    /// Ein Argument in der Reihenfolge des Aufrufs; nur das letzte darf EinmalOderOefter sein.
    Befehlszeile& argument(const QString& name, const QString& beschreibung, Anzahl anzahl = Anzahl::Einmal);

    /**
     * Liest die Argumente hinter dem Befehlsnamen.
     * @return leer, wenn der Befehl laufen soll; sonst sein Rückgabewert: 0 nach "--help"
     *         (Aufruf auf der Standardausgabe), Aufruffehler bei einem falschen Aufruf
     */
    std::optional<int> lesen(const QStringList& argumente);

    /// Die Argumente in der Reihenfolge des Aufrufs (ohne Optionen).
    QStringList argumente() const { return m_parser.positionalArguments(); }
    /// Der Wert einer Option, leer wenn sie fehlt.
    QString wert(const QString& option) const { return m_parser.value(option); }
    /// Der Schalter steht im Aufruf.
    bool gesetzt(const QString& schalter) const { return m_parser.isSet(schalter); }
    /// Das Datum der Option (TT.MM.JJJJ oder JJJJ-MM-TT), @p vorgabe ohne sie; nichts bei einem
    /// Text, der kein Datum ist.
    std::optional<QDate> datum(const QString& option, const QDate& vorgabe = {}) const;
    /// Der Programmordner nach --programmordner, TAV_PROGRAMMORDNER oder dem Ordner des Programms.
    QString programmordner() const;

    /// Der Aufruf des Befehls mit seinen Optionen und Argumenten, wie ihn --help zeigt.
    QString aufruf() const;

private:
    struct Argument {
        QString name;
        QString beschreibung;
        Anzahl anzahl;
    };
    struct Option {
        QString name;
        QString wertname; ///< leer bei einem Schalter
        QString beschreibung;
    };

    QString fehler(const QStringList& argumente) const;

    QString m_befehl;
    QString m_zweck;
    QList<Option> m_optionen;
    QList<Argument> m_argumente;
    QCommandLineParser m_parser;
};
