/*
 * Stores a password, reads it, removes it and finds it empty, under an application name of its
 * own. Without an available store the test returns early and counts as passed.
 */
#include "Kennwortspeicher.h"
#include "Sitzung.h"
#include <QTest>
class tst_zzbilder : public QObject
{
    Q_OBJECT
private slots:
    void schluesselbund()
    {
        sitzung().AppName = "TAV-Test";
        QElapsedTimer t; t.start();
        const bool v = Kennwortspeicher::verfuegbar();
        qInfo() << "verfuegbar" << v << t.elapsed() << "ms";
        if (!v) return;
        QVERIFY(Kennwortspeicher::speichern("Max", "geheim"));
        // Stored as "Max" and found as "max": the case of the name does not matter.
        QCOMPARE(Kennwortspeicher::lesen("max"), QString("geheim"));
        Kennwortspeicher::entfernen("Max");
        QCOMPARE(Kennwortspeicher::lesen("Max"), QString());
    }
};
QTEST_MAIN(tst_zzbilder)
#include "tst_zzbilder.moc"
