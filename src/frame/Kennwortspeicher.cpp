/*
 * Makes asynchronous QtKeychain jobs look like plain function calls. Each operation except the
 * check itself first asks verfuegbar(), then builds a job whose service is dienst() and whose key
 * is schluessel(), and ausfuehren() waits for it in a local event loop. A timeout counts as
 * failure, because fertig is then still false.
 */
#include "Kennwortspeicher.h"

#include "Sitzung.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>
#include <optional>

namespace {

/// Länger wartet die Anmeldung nicht auf einen Schlüsselbund, der nicht antwortet.
constexpr int Zeitlimit = 5000;

struct Auftragsergebnis {
    bool fertig = false;
    QKeychain::Error fehler = QKeychain::OtherError;
    QString text;
};

QString dienst() { return sitzung().AppName.isEmpty() ? QStringLiteral("TAV") : sitzung().AppName; }

// "Anna" and "ANNA" share the key "PWD/anna", so the case typed at login does not matter.
QString schluessel(const QString& anwender) { return QStringLiteral("PWD/") + anwender.toLower(); }

/// Führt einen Auftrag aus und wartet auf ihn; der Auftrag löscht sich selbst, auch wenn er zu spät endet.
Auftragsergebnis ausfuehren(QKeychain::Job* auftrag)
{
    auto ergebnis = std::make_shared<Auftragsergebnis>();
    QEventLoop schleife;
    // The loop is the context object: if the time limit ends the wait, the connection disappears
    // with it and a late finish touches no dead variable.
    QObject::connect(auftrag, &QKeychain::Job::finished, &schleife, [ergebnis, &schleife](QKeychain::Job* j) {
        ergebnis->fertig = true;
        ergebnis->fehler = j->error();
        if (auto* lesen = qobject_cast<QKeychain::ReadPasswordJob*>(j))
            ergebnis->text = lesen->textData();
        schleife.quit();
    });
    QTimer::singleShot(Zeitlimit, &schleife, &QEventLoop::quit);
    auftrag->setInsecureFallback(false);
    auftrag->start();
    // If finished has already been emitted during start(), its quit() had no running loop to end,
    // and exec() would wait for the time limit.
    if (!ergebnis->fertig)
        schleife.exec();
    return *ergebnis;
}

Auftragsergebnis lesenAuftrag(const QString& anwender)
{
    auto* auftrag = new QKeychain::ReadPasswordJob(dienst());
    auftrag->setKey(schluessel(anwender));
    return ausfuehren(auftrag);
}

} // namespace

namespace Kennwortspeicher {

bool verfuegbar()
{
    static std::optional<bool> erreichbar;
    if (!erreichbar) {
        const Auftragsergebnis e = lesenAuftrag(QStringLiteral("?"));
        // EntryNotFound also proves that the keychain answered; the result, even a negative one,
        // holds until the program ends.
        erreichbar = e.fertig && (e.fehler == QKeychain::NoError || e.fehler == QKeychain::EntryNotFound);
    }
    return *erreichbar;
}

QString lesen(const QString& anwender)
{
    if (!verfuegbar())
        return {};
    const Auftragsergebnis e = lesenAuftrag(anwender);
    return e.fertig && e.fehler == QKeychain::NoError ? e.text : QString();
}

bool speichern(const QString& anwender, const QString& kennwort)
{
    if (!verfuegbar())
        return false;
    auto* auftrag = new QKeychain::WritePasswordJob(dienst());
    auftrag->setKey(schluessel(anwender));
    auftrag->setTextData(kennwort);
    const Auftragsergebnis e = ausfuehren(auftrag);
    return e.fertig && e.fehler == QKeychain::NoError;
}

void entfernen(const QString& anwender)
{
    if (!verfuegbar())
        return;
    auto* auftrag = new QKeychain::DeletePasswordJob(dienst());
    auftrag->setKey(schluessel(anwender));
    ausfuehren(auftrag);
}

} // namespace Kennwortspeicher
