/*
 * Describes, parses and checks the command line of one tavctl command on top of
 * QCommandLineParser. A command first declares its options and arguments through the chained
 * calls, then calls lesen(), and reads values only if that returned nothing. Each declared option
 * is kept twice: in the parser, which recognises it, and in m_optionen, from which fehler() and
 * aufruf() work. Positional arguments are held in m_argumente alone, since the parser does not
 * check their number.
 */
#include "Befehlszeile.h"

#include "Datumseingabe.h"
#include "Sitzung.h"
#include "Terminal.h"

#include <algorithm>
#include <utility>

namespace {
// Option names without leading dashes, as QCommandLineParser expects them. They are shared by
// declaration and lookup, so the two cannot drift apart.
const QString Programmordner = QStringLiteral("programmordner");
const QString Hilfe = QStringLiteral("help");
}

Befehlszeile::Befehlszeile(const QString& befehl, const QString& zweck)
    : m_befehl(befehl)
    , m_zweck(zweck)
{
    // "-programmordner" ist ein Tippfehler für die lange Option, keine Folge kurzer Optionen.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Registered with the parser but not in m_optionen, so aufruf() does not list --help among the
    // options.
    m_parser.addOption(QCommandLineOption(QStringList { QStringLiteral("h"), Hilfe }));
}

Befehlszeile& Befehlszeile::option(const QString& name, const QString& wertname, const QString& beschreibung)
{
    m_parser.addOption(QCommandLineOption(name, beschreibung, wertname));
    m_optionen.append({ name, wertname, beschreibung });
    return *this;
}

Befehlszeile& Befehlszeile::schalter(const QString& name, const QString& beschreibung)
{
    m_parser.addOption(QCommandLineOption(name, beschreibung));
    // The empty value name is what marks a switch: fehler() then demands no value and aufruf()
    // prints the name alone.
    m_optionen.append({ name, QString(), beschreibung });
    return *this;
}

Befehlszeile& Befehlszeile::mitProgrammordner()
{
    return option(Programmordner, QStringLiteral("DIR"),
        QStringLiteral("Programmordner mit DB/Daten.mdb (sonst TAV_PROGRAMMORDNER oder der Ordner des "
                       "Programms)"));
}

Befehlszeile& Befehlszeile::argument(const QString& name, const QString& beschreibung, Anzahl anzahl)
{
    // A repeatable argument takes all remaining words, so nothing declared after it could be
    // assigned. This guards against a programming mistake and is checked only in builds with
    // assertions enabled.
    Q_ASSERT(m_argumente.isEmpty() || m_argumente.constLast().anzahl == Anzahl::Einmal);
    m_argumente.append({ name, beschreibung, anzahl });
    return *this;
}

std::optional<int> Befehlszeile::lesen(const QStringList& argumente)
{
    // QCommandLineParser erwartet vorn den Programmnamen.
    const bool gelesen = m_parser.parse(QStringList { QStringLiteral("tavctl") } + argumente);
    // Help is tested before the argument count, so "csv-export --help" prints the usage although
    // TABELLE and DATEI are absent. An unknown option next to --help makes parse() fail and is
    // reported as an error instead.
    if (gelesen && m_parser.isSet(Hilfe)) {
        ausgeben(aufruf());
        return 0;
    }
    const QString text = gelesen ? fehler(m_parser.positionalArguments()) : m_parser.errorText();
    if (text.isEmpty())
        return std::nullopt;
    fehlerAusgeben(text + QStringLiteral("\n\n") + aufruf());
    return Aufruffehler;
}

QString Befehlszeile::fehler(const QStringList& argumente) const
{
    for (const Option& o : m_optionen) {
        // The parser itself reports an option with nothing after it, but accepts an explicitly
        // empty value such as "--pdf=". This check turns that into an error as well, so wert() is
        // empty after lesen() only if the option was not given.
        if (!o.wertname.isEmpty() && m_parser.isSet(o.name) && m_parser.value(o.name).isEmpty())
            return QStringLiteral("Die Option --%1 braucht einen Wert (%2).").arg(o.name, o.wertname);
    }
    const bool offen = !m_argumente.isEmpty() && m_argumente.constLast().anzahl == Anzahl::EinmalOderOefter;
    // The number of words given is also the index of the first one lacking: with TABELLE and DATEI
    // declared and one word given, index 1 names DATEI.
    if (argumente.size() < m_argumente.size())
        return QStringLiteral("Es fehlt: %1.").arg(m_argumente.at(argumente.size()).name);
    if (argumente.size() > m_argumente.size() && !offen) {
        const QStringList ueberzaehlig = argumente.mid(m_argumente.size());
        return QStringLiteral("Zu viele Argumente: %1").arg(ueberzaehlig.join(QLatin1Char(' ')));
    }
    return {};
}

// Three outcomes must be kept apart: without the option the default comes back, which may be an
// invalid QDate; a readable text gives a valid date; an unreadable one gives nullopt.
std::optional<QDate> Befehlszeile::datum(const QString& option, const QDate& vorgabe) const
{
    const QString text = wert(option);
    if (text.isEmpty())
        return vorgabe;
    if (const QDate iso = QDate::fromString(text, Qt::ISODate); iso.isValid())
        return iso;
    const std::optional<QDate> datum = datumAusEingabe(text);
    // datumAusEingabe() can deliver an optional that holds an invalid date. It becomes nullopt
    // here, so an invalid QDate can only stem from the default.
    return datum && datum->isValid() ? datum : std::nullopt;
}

QString Befehlszeile::programmordner() const
{
    // Passes the option on in the form of a short argument list; the empty list stands for "not
    // given" and leaves the choice to programmordnerErmitteln().
    return programmordnerErmitteln(m_parser.isSet(Programmordner)
            ? QStringList { QStringLiteral("--programmordner"), m_parser.value(Programmordner) }
            : QStringList());
}

// Builds the text from the declarations, so it follows them without separate upkeep. For
// csv-export the first line reads "Aufruf: tavctl csv-export [--programmordner DIR]
// [--windows-1252] TABELLE DATEI".
QString Befehlszeile::aufruf() const
{
    QStringList zeile { QStringLiteral("Aufruf: tavctl"), m_befehl };
    for (const Option& o : m_optionen)
        zeile.append(o.wertname.isEmpty() ? QStringLiteral("[--%1]").arg(o.name)
                                          : QStringLiteral("[--%1 %2]").arg(o.name, o.wertname));
    for (const Argument& a : m_argumente)
        zeile.append(a.anzahl == Anzahl::Einmal ? a.name : a.name + QStringLiteral(" …"));
    QList<std::pair<QString, QString>> erklaerungen;
    for (const Argument& a : m_argumente)
        erklaerungen.append({ a.name, a.beschreibung });
    // A switch has no value name, and trimmed() removes the blank this leaves at the end;
    // otherwise it would count towards the column width.
    for (const Option& o : m_optionen)
        erklaerungen.append({ (QStringLiteral("--") + o.name + QLatin1Char(' ') + o.wertname).trimmed(), o.beschreibung });
    QStringList text { zeile.join(QLatin1Char(' ')), m_zweck };
    if (!erklaerungen.isEmpty())
        text.append(QString());
    qsizetype breite = 0;
    for (const auto& [was, wozu] : std::as_const(erklaerungen))
        breite = std::max(breite, was.size());
    // Pads to the longest entry plus three. With "--programmordner DIR" (20 characters) as the
    // longest, each explanation starts after 2 + 23 characters.
    for (const auto& [was, wozu] : std::as_const(erklaerungen))
        text.append(QStringLiteral("  ") + was.leftJustified(breite + 3) + wozu);
    return text.join(QLatin1Char('\n'));
}
