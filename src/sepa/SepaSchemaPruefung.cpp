/*
 * Checks a pain file piece by piece against the schemata of its version and turns the first
 * violation into a German sentence. The constructor fetches the compiled schemata from a store
 * shared by the whole process and starts one thread per schema; zufuehren() queues each piece for
 * all of them, and abschliessen() ends the queues, waits, and picks the error on the lowest line.
 * A thread writes its own error while it parses; the caller reads it only once that thread has
 * reported completion under its mutex. Pieces must arrive in file order, and none is accepted
 * after abschliessen().
 */
#include "SepaSchemaPruefung.h"

#include "PainVersion.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

/// Der erste Fehler, den libxml2 meldet; alle weiteren werden übergangen.
struct ErsterFehler {
    // Stays 0 when no position is known, for example when the validator could not be set up.
    int zeile = 0;
    QString text;
    bool lesefehler = false; ///< kein wohlgeformtes XML, also gar nicht erst gegen das Schema geprüft

    // The text alone marks an error as present, so whoever records one must never leave the text
    // empty.
    bool vorhanden() const { return !text.isEmpty(); }
};

// Callback for libxml2, used both when a schema is compiled and when a file is validated; ziel
// must point to an ErsterFehler. The message is trimmed because libxml2 ends it with a line break,
// which would otherwise end up in the captured text later on.
void fehlerMerken(void* ziel, xmlErrorPtr fehler)
{
    auto* erster = static_cast<ErsterFehler*>(ziel);
    if (erster->vorhanden() || !fehler)
        return;
    erster->zeile = fehler->line;
    erster->text = QString::fromUtf8(fehler->message ? fehler->message : "unbekannter Fehler").trimmed();
    // A message of nothing but white space would count as no error at all, see vorhanden().
    if (erster->text.isEmpty())
        erster->text = QStringLiteral("unbekannter Fehler");
}

/// Fehler des Lesers holt abschliessen() aus dem Lesekontext; nichts soll auf stderr landen.
void fehlerUebergehen(void*, xmlErrorPtr) { }

/// Die Zeile, an der der Leser steht, für die Meldungen der Schemaprüfung.
int zeileDesLesers(void* leser, const char** datei, unsigned long* zeile)
{
    if (datei)
        *datei = nullptr;
    if (zeile)
        *zeile = static_cast<unsigned long>(xmlSAX2GetLineNumber(leser));
    return 0;
}

/// Übersetzte Schemata, einmal je Programmlauf; sie werden nur gelesen und dürfen geteilt werden.
class Schemaspeicher {
public:
    // Runs at program end, as the store is a function-local static. Threads that validate only
    // borrow these pointers and must have ended by then.
    ~Schemaspeicher()
    {
        for (xmlSchemaPtr s : std::as_const(m_schemata))
            xmlSchemaFree(s);
    }

    // Returns the compiled schema, or null with fehler filled in; on success fehler is left
    // untouched. The store keeps ownership, so callers must not free the pointer. Failures are not
    // remembered, so the next call tries again.
    xmlSchemaPtr schema(const QString& ressource, QString& fehler)
    {
        // Held while compiling too, so that two simultaneous callers do not compile the same
        // schema twice and overwrite, and thereby leak, one of the results.
        QMutexLocker sperre(&m_sperre);
        if (auto it = m_schemata.constFind(ressource); it != m_schemata.constEnd())
            return *it;
        QFile datei(ressource);
        if (!datei.open(QIODevice::ReadOnly)) {
            fehler = QStringLiteral("Das Schema %1 fehlt im Programm.").arg(QFileInfo(ressource).fileName());
            return nullptr;
        }
        const QByteArray inhalt = datei.readAll();
        ErsterFehler ersterFehler;
        xmlSchemaParserCtxtPtr kontext = xmlSchemaNewMemParserCtxt(inhalt.constData(), int(inhalt.size()));
        xmlSchemaSetParserStructuredErrors(kontext, fehlerMerken, &ersterFehler);
        xmlSchemaPtr s = xmlSchemaParse(kontext);
        xmlSchemaFreeParserCtxt(kontext);
        if (!s) {
            fehler = QStringLiteral("Das Schema %1 ist unlesbar: %2")
                         .arg(QFileInfo(ressource).fileName(), ersterFehler.text);
            return nullptr;
        }
        m_schemata.insert(ressource, s);
        return s;
    }

private:
    QMutex m_sperre;
    QHash<QString, xmlSchemaPtr> m_schemata;
};

Schemaspeicher& schemaspeicher()
{
    static Schemaspeicher speicher;
    return speicher;
}

/**
 * Die Prüfung gegen ein Schema in einem eigenen Thread: ein Leser ohne Baum (nur SAX), in den
 * das Schema seine Prüfung einhängt. Die Schemata einer Version prüfen so gleichzeitig,
 * während der Schreiber schon das nächste Stück erzeugt. Alles, was libxml2 dabei anlegt,
 * lebt und stirbt im Thread der Prüfung.
 */
class Schemastrang {
public:
    // The schema is only borrowed and must outlive this object. Checking starts at once and waits
    // for the first piece.
    Schemastrang(QString name, xmlSchemaPtr schema)
        : m_name(std::move(name))
        , m_schema(schema)
        , m_faden([this] { pruefen(); })
    {
    }

    // Without the join, destroying a running std::thread would terminate the program. Pieces still
    // queued are worked off first, so this can take a moment when ergebnis() was never called.
    ~Schemastrang()
    {
        beenden();
        m_faden.join();
    }

    const QString& name() const { return m_name; }
    bool fehlerBekannt() const { return m_fehlerBekannt.load(std::memory_order_acquire); }

    // Called by the writer; blocks while eight pieces are waiting and no error is known. The
    // thread goes on emptying the queue even after an error, so a waiting writer is always
    // released.
    void zufuehren(const QByteArray& stueck)
    {
        std::unique_lock sperre(m_sperre);
        // Höchstens ein paar Stücke im Rückstand: der Speicher bleibt klein, auch wenn die Prüfung langsamer ist.
        m_platz.wait(sperre, [this] { return m_schlange.size() < MaxRueckstand || fehlerBekannt(); });
        m_schlange.push_back(stueck);
        m_arbeit.notify_one();
    }

    // Marks the end of input without waiting. Repeated calls do no harm: ergebnis() and the
    // destructor both make one.
    void beenden()
    {
        std::lock_guard sperre(m_sperre);
        m_ende = true;
        m_arbeit.notify_one();
    }

    /// Wartet auf das Ende der Prüfung. @return der erste Fehler; leer, wenn die Datei dem Schema entspricht
    const ErsterFehler& ergebnis()
    {
        beenden();
        std::unique_lock sperre(m_sperre);
        // m_abgeschlossen is set under the same mutex, which makes everything the thread wrote to
        // m_fehler visible here. The returned reference lives as long as this object.
        m_fertig.wait(sperre, [this] { return m_abgeschlossen; });
        return m_fehler;
    }

private:
    // Counts waiting pieces per schema; the one being parsed comes on top, so up to nine are held
    // at a time.
    static constexpr size_t MaxRueckstand = 8;

    // Body of the thread: sets up validator and reader, parses piece by piece, cleans up, and
    // reports completion last.
    void pruefen()
    {
        xmlSAXHandler ereignisse {};
        // xmlSchemaSAXPlug accepts only a handler marked as SAX2, and only then does libxml2 use
        // the structured error function serror.
        ereignisse.initialized = XML_SAX2_MAGIC;
        ereignisse.serror = fehlerUebergehen;
        xmlSAXHandlerPtr kette = &ereignisse;
        void* kettenDaten = nullptr;
        xmlSchemaValidCtxtPtr kontext = xmlSchemaNewValidCtxt(m_schema);
        xmlSchemaSAXPlugPtr stecker = nullptr;
        xmlParserCtxtPtr leser = nullptr;
        if (kontext) {
            xmlSchemaSetValidStructuredErrors(kontext, fehlerMerken, &m_fehler);
            // Replaces kette and kettenDaten with the validator's own, so the reader created below
            // drives the schema check directly.
            stecker = xmlSchemaSAXPlug(kontext, &kette, &kettenDaten);
        }
        if (stecker)
            leser = xmlCreatePushParserCtxt(kette, kettenDaten, nullptr, 0, "SEPA.XML");
        if (leser) {
            // Kein Netz, keine externen Entitäten: die Datei wird nur so geprüft, wie sie dasteht.
            xmlCtxtUseOptions(leser, XML_PARSE_NONET);
            xmlSchemaValidateSetLocator(kontext, zeileDesLesers, leser);
        } else {
            m_fehler.text = QStringLiteral("Die SEPA-Datei kann nicht geprüft werden (kein Speicher).");
        }

        bool gelesen = false;
        while (!gelesen) {
            QByteArray stueck;
            {
                std::unique_lock sperre(m_sperre);
                // The end counts only once the queue is empty: with m_ende set and three pieces
                // waiting, all three are still taken, and the fourth round sets gelesen. The lock
                // covers just the taking, so the writer can queue more during parsing.
                m_arbeit.wait(sperre, [this] { return !m_schlange.empty() || m_ende; });
                if (m_schlange.empty()) {
                    gelesen = true;
                } else {
                    stueck = std::move(m_schlange.front());
                    m_schlange.pop_front();
                }
                m_platz.notify_one();
            }
            if (m_fehler.vorhanden())
                continue; // nur noch leeren, bis der Schreiber aufhört
            // In the last round stueck is empty and the final argument is 1. That closes the
            // document, so truncated XML and missing elements show up only here.
            if (leser)
                xmlParseChunk(leser, stueck.constData(), int(stueck.size()), gelesen ? 1 : 0);
            // A schema violation found earlier in the same piece takes precedence, as m_fehler is
            // then already filled.
            if (leser && leser->wellFormed == 0 && !m_fehler.vorhanden()) {
                const xmlError* fehler = xmlCtxtGetLastError(leser);
                m_fehler.zeile = fehler ? fehler->line : 0;
                m_fehler.lesefehler = true;
                m_fehler.text = fehler && fehler->message ? QString::fromUtf8(fehler->message).trimmed()
                                                          : QStringLiteral("unbekannter Fehler");
            }
            // Safety net for a file that the validator holds invalid although no message reached
            // fehlerMerken.
            if (gelesen && !m_fehler.vorhanden() && kontext && xmlSchemaIsValid(kontext) != 1)
                m_fehler.text = QStringLiteral("unbekannter Fehler");
            // Set only after m_fehler is complete; from then on the writer's zufuehren() no longer
            // waits for room.
            if (m_fehler.vorhanden())
                m_fehlerBekannt.store(true, std::memory_order_release);
        }

        // The reader goes first because it still refers to the plug, and the plug to the
        // validation context.
        if (leser)
            xmlFreeParserCtxt(leser);
        if (stecker)
            xmlSchemaSAXUnplug(stecker);
        if (kontext)
            xmlSchemaFreeValidCtxt(kontext);
        std::lock_guard sperre(m_sperre);
        m_abgeschlossen = true;
        m_platz.notify_all();
        m_fertig.notify_all();
    }

    const QString m_name;
    const xmlSchemaPtr m_schema;
    ErsterFehler m_fehler; ///< gehört dem Thread der Prüfung, bis m_abgeschlossen gilt
    // Atomic, so that the writer can ask between pieces without taking the mutex.
    std::atomic<bool> m_fehlerBekannt { false };
    std::mutex m_sperre;
    std::condition_variable m_arbeit;
    std::condition_variable m_platz;
    std::condition_variable m_fertig;
    std::deque<QByteArray> m_schlange;
    bool m_ende = false;
    bool m_abgeschlossen = false;
    std::thread m_faden; ///< zuletzt: startet erst, wenn alles andere steht
};

/// Elementnamen ohne ihren Namensraum: "{urn:…:pain.008.001.08}Nm" wird "Nm".
QString ohneNamensraum(QString text)
{
    static const QRegularExpression namensraum(QStringLiteral("\\{[^}]*\\}"));
    return text.remove(namensraum);
}

/// Ein Satz von libxml2 und wie er auf Deutsch heißt (%1, %2, %3: die Gruppen des Ausdrucks).
struct Schemameldung {
    QRegularExpression ausdruck;
    QString deutsch;
};

// The first matching entry wins. Each expression may capture at most three groups, and its German
// text needs a placeholder for each; anything else must be grouped with (?:…). The dot also
// matches line breaks, since a quoted value may contain them.
const std::vector<Schemameldung>& schemameldungen()
{
    static const std::vector<Schemameldung> meldungen = [] {
        const auto r = [](const char* a) {
            return QRegularExpression(QString::fromLatin1(a), QRegularExpression::DotMatchesEverythingOption);
        };
        return std::vector<Schemameldung> {
            { r("^\\[facet 'minLength'\\] The value '(.*)' has a length of '(\\d+)'; this underruns the allowed "
                "minimum length of '(\\d+)'\\.$"),
                QStringLiteral("der Wert \"%1\" ist zu kurz (%2 Zeichen, mindestens %3)") },
            { r("^\\[facet 'maxLength'\\] The value '(.*)' has a length of '(\\d+)'; this exceeds the allowed "
                "maximum length of '(\\d+)'\\.$"),
                QStringLiteral("der Wert \"%1\" ist zu lang (%2 Zeichen, höchstens %3)") },
            { r("^\\[facet 'length'\\] The value '(.*)' has a length of '(\\d+)'; this differs from the allowed "
                "length of '(\\d+)'\\.$"),
                QStringLiteral("der Wert \"%1\" hat %2 statt %3 Zeichen") },
            { r("^\\[facet 'pattern'\\] The value '(.*)' is not accepted by the pattern '.*'\\.$"),
                QStringLiteral("der Wert \"%1\" hat nicht die Form oder die Zeichen, die die Bank annimmt") },
            { r("^\\[facet 'minInclusive'\\] The value '(.*)' is less than the minimum value allowed "
                "\\('(.*)'\\)\\.$"),
                QStringLiteral("der Wert %1 ist kleiner als der kleinste erlaubte (%2)") },
            { r("^\\[facet 'maxInclusive'\\] The value '(.*)' is greater than the maximum value allowed "
                "\\('(.*)'\\)\\.$"),
                QStringLiteral("der Wert %1 ist größer als der größte erlaubte (%2)") },
            { r("^\\[facet '(?:totalDigits|fractionDigits)'\\] The value '(.*)' has more (?:fractional )?digits "
                "than are allowed.*$"),
                QStringLiteral("der Wert %1 hat zu viele Stellen") },
            { r("^\\[facet 'enumeration'\\] The value '(.*)' is not an element of the set \\{(.*)\\}\\.$"),
                QStringLiteral("der Wert \"%1\" ist nicht erlaubt (erlaubt: %2)") },
            { r("^'(.*)' is not a valid value of the (?:atomic|list|union) type '.*'\\.$"),
                QStringLiteral("der Wert \"%1\" ist hier nicht gültig") },
            { r("^This element is not expected\\. Expected is \\( ?(.*?) ?\\)\\.$"),
                QStringLiteral("steht hier nicht; erwartet wird %1") },
            { r("^This element is not expected\\.$"), QStringLiteral("steht hier nicht") },
            { r("^Missing child element\\(s\\)\\. Expected is \\( ?(.*?) ?\\)\\.$"),
                QStringLiteral("es fehlt ein Element; erwartet wird %1") },
            { r("^Character content other than whitespace is not allowed because the content type is "
                "'element-only'\\.$"),
                QStringLiteral("darf keinen Text enthalten") },
        };
    }();
    return meldungen;
}

/**
 * Was libxml2 über eine Schemaverletzung sagt, auf Deutsch: das Element und was an seinem Wert
 * falsch ist. Ein Satz, der hier nicht vorgesehen ist, bleibt in Klammern stehen, damit nichts
 * verloren geht.
 */
QString schemafehlerDeutsch(const QString& text)
{
    static const QRegularExpression element(QStringLiteral("^Element '([^']*)'(?:, attribute '([^']*)')?: (.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = element.match(text);
    if (!m.hasMatch())
        return QStringLiteral("(%1)").arg(ohneNamensraum(text));
    QString ort = QStringLiteral("Element %1").arg(ohneNamensraum(m.captured(1)));
    if (!m.captured(2).isEmpty())
        ort += QStringLiteral(", Attribut %1").arg(m.captured(2));
    const QString rest = m.captured(3);
    for (const Schemameldung& eintrag : schemameldungen()) {
        const QRegularExpressionMatch treffer = eintrag.ausdruck.match(rest);
        if (!treffer.hasMatch())
            continue;
        QStringList g;
        // Group 0 is the whole match and is skipped. Lists of expected elements carry namespaces
        // too, hence the removal for each group.
        for (int gruppe = 1; gruppe <= treffer.lastCapturedIndex(); ++gruppe)
            g.append(ohneNamensraum(treffer.captured(gruppe)));
        // In einem Zug eingesetzt: ein Wert, der selbst "%2" enthält, wird nicht weiter ersetzt.
        const QString deutsch = g.size() == 0 ? eintrag.deutsch
            : g.size() == 1                   ? eintrag.deutsch.arg(g.at(0))
            : g.size() == 2                   ? eintrag.deutsch.arg(g.at(0), g.at(1))
                                              : eintrag.deutsch.arg(g.at(0), g.at(1), g.at(2));
        return ort + QStringLiteral(": ") + deutsch + u'.';
    }
    return ort + QStringLiteral(": (") + ohneNamensraum(rest) + u')';
}

} // namespace

// Either meldung is set and straenge is empty, or there is one thread for each schema of the
// version.
struct SepaSchemaPruefer::Pruefung {
    QString meldung; ///< ein Fehler, der keine Prüfung zulässt (Version, Schema)
    std::vector<std::unique_ptr<Schemastrang>> straenge;
    bool abgeschlossen = false;

    bool fehlerBekannt() const
    {
        return !meldung.isEmpty()
            || std::any_of(straenge.cbegin(), straenge.cend(), [](const auto& s) { return s->fehlerBekannt(); });
    }
};

SepaSchemaPruefer::SepaSchemaPruefer(const QString& painVersion)
    : d(std::make_unique<Pruefung>())
{
    const auto version = ::painVersion(painVersion);
    if (!version) {
        d->meldung = QStringLiteral("Die pain-Version \"%1\" wird nicht unterstützt.").arg(painVersion);
        return;
    }
    // libxml2 wants its global state initialised before several threads use it.
    xmlInitParser();
    std::vector<std::pair<QString, xmlSchemaPtr>> schemata;
    for (const QString& ressource : version->schemata) {
        // All schemata are loaded before the first thread starts, so a missing one leaves no check
        // half running.
        xmlSchemaPtr schema = schemaspeicher().schema(ressource, d->meldung);
        if (!schema)
            return;
        // completeBaseName drops only the last suffix: "pain.008.001.08.xsd" gives
        // "pain.008.001.08", where baseName would give just "pain".
        schemata.emplace_back(QFileInfo(ressource).completeBaseName(), schema);
    }
    for (auto& [name, schema] : schemata)
        d->straenge.push_back(std::make_unique<Schemastrang>(name, schema));
}

// Defined here because Pruefung is an incomplete type in the header. Destroying it joins the
// threads.
SepaSchemaPruefer::~SepaSchemaPruefer() = default;

// The threads lag behind, so true means only that no error is known yet; one in this piece may
// surface some calls later or in abschliessen().
bool SepaSchemaPruefer::zufuehren(QByteArrayView stueck)
{
    if (d->abgeschlossen || d->fehlerBekannt())
        return false;
    // Eine Kopie für alle Prüfungen: der Schreiber füllt seinen Puffer schon wieder.
    const QByteArray kopie = stueck.toByteArray();
    // The queues share the bytes of this one QByteArray through its reference count.
    for (const auto& strang : d->straenge)
        strang->zufuehren(kopie);
    return !d->fehlerBekannt();
}

QString SepaSchemaPruefer::abschliessen()
{
    if (!d->meldung.isEmpty())
        return d->meldung;
    d->abgeschlossen = true;
    // Der früheste Fehler zählt; bei gleicher Zeile das Schema, das zuerst genannt ist.
    const Schemastrang* ersterStrang = nullptr;
    ErsterFehler erster;
    for (const auto& strang : d->straenge) {
        const ErsterFehler& fehler = strang->ergebnis();
        if (fehler.vorhanden() && (!ersterStrang || fehler.zeile < erster.zeile)) {
            ersterStrang = strang.get();
            erster = fehler;
        }
    }
    if (!ersterStrang)
        return {};
    if (erster.lesefehler)
        return QStringLiteral("Die SEPA-Datei ist kein gültiges XML (Zeile %1): %2").arg(erster.zeile).arg(erster.text);
    // The error text is inserted last, so a "%1" inside a quoted value is not taken for a
    // placeholder.
    return QStringLiteral("Die SEPA-Datei entspricht nicht dem Schema %1 (Zeile %2): %3")
        .arg(ersterStrang->name())
        .arg(erster.zeile)
        .arg(schemafehlerDeutsch(erster.text));
}

QString sepaSchemaFehler(const QByteArray& xml, const QString& painVersion)
{
    SepaSchemaPruefer pruefer(painVersion);
    // The result can be ignored, since abschliessen() reports any error, including an unsupported
    // version.
    pruefer.zufuehren(xml);
    return pruefer.abschliessen();
}
