#include "Auswahlliste.h"
#include "Bedienung.h"
#include "Fehlerprotokoll.h"
#include "Meldungsbox.h"
#include "Meldungsfaenger.h"
#include "Testumgebung.h"
#include "frmPersonal.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

/// Der Personalstamm, bedient wie vom Anwender.
class tst_frmPersonal : public QObject {
    Q_OBJECT

    Meldungsfaenger m_meldungen;

    /// Füllt die Pflichtfelder einer neuen Person mit der Postleitzahl @p plz.
    static void personEintragen(frmPersonal& w, const QString& name, const QString& plz)
    {
        w.funktionsliste()->setCurrentText(QStringLiteral("Hinzufügen"));
        kind<Auswahlliste>(w, QStringLiteral("cmbAnrede"))->setWert(6);
        kind(w, QStringLiteral("txtName"))->setText(name);
        kind(w, QStringLiteral("txtVorname"))->setText(QStringLiteral("Max"));
        kind(w, QStringLiteral("txtStrasse"))->setText(QStringLiteral("Weg 1"));
        kind(w, QStringLiteral("txtLand"))->setText(QStringLiteral("DE"));
        kind<Auswahlliste>(w, QStringLiteral("cmbPLZ"))->setCurrentText(plz);
        kind<Auswahlliste>(w, QStringLiteral("cmbOrt"))->setCurrentText(QStringLiteral("Irgendwo"));
    }

private slots:
    void init()
    {
        m_meldungen.einschalten(Antwort::Ja);
    }
    void cleanup() { Meldungsfaenger::ausschalten(); }

    void zweiPersonenNacheinander()
    {
        Testumgebung u;
        u.sql(QStringLiteral("UPDATE NummernKreise SET Wert = 41 WHERE Schluessel = 'PersonalstammExtern'"));
        frmPersonal w;
        QVERIFY(!kind<QPushButton>(w, QStringLiteral("cmdListensuche"))->isEnabled());
        personEintragen(w, QStringLiteral("Erste"), QStringLiteral("50667"));
        w.ausfuehren();
        QCOMPARE(m_meldungen.gezeigt.value(0).text, MeldungLesen(68));
        QCOMPARE(w.personalId(), 42);
        personEintragen(w, QStringLiteral("Zweite"), QStringLiteral("01067"));
        w.ausfuehren();
        QCOMPARE(w.personalId(), 43);
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM PersonalstammExtern WHERE FirmenID = 1 AND ProvSatz = 0 "
                                       "AND Bankname = '' AND blz IS NULL AND Anwender = 'Administrator'"))
                     .toInt(),
            2);
        QCOMPARE(kind(w, QStringLiteral("txtName"))->text(), QStringLiteral("Zweite"));
    }

    void unbekanntePostleitzahlOhneMeldung()
    {
        Testumgebung u;
        frmPersonal w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        personEintragen(w, QStringLiteral("Muster"), QStringLiteral("00000"));
        kind(w, QStringLiteral("txtName"))->setFocus();
        m_meldungen.gezeigt.clear();
        w.ausfuehren();
        QVERIFY(m_meldungen.gezeigt.isEmpty());
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM PersonalstammExtern")).toInt(), 0);
        auto* plz = kind<Auswahlliste>(w, QStringLiteral("cmbPLZ"));
        QWidget* fokus = QApplication::focusWidget();
        QVERIFY2(fokus == plz || fokus == plz->lineEdit(), fokus ? qPrintable(fokus->objectName()) : "kein Fokus");
    }

    void loeschenNurMitJa()
    {
        Testumgebung u;
        frmPersonal w;
        personEintragen(w, QStringLiteral("Muster"), QStringLiteral("50667"));
        w.ausfuehren();
        w.funktionsliste()->setCurrentText(QStringLiteral("Löschen"));
        m_meldungen.antwort = Antwort::Nein;
        m_meldungen.gezeigt.clear();
        w.ausfuehren();
        QCOMPARE(m_meldungen.gezeigt.size(), 1);
        QVERIFY(m_meldungen.gezeigt[0].neinVorgewaehlt);
        QVERIFY(m_meldungen.gezeigt[0].text.startsWith(QStringLiteral("ACHTUNG: Wenn Sie diese Person")));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM PersonalstammExtern")).toInt(), 1);

        m_meldungen.antwort = Antwort::Ja;
        m_meldungen.gezeigt.clear();
        w.ausfuehren();
        QCOMPARE(m_meldungen.gezeigt.value(1).text, QStringLiteral("Personal entfernt!!!"));
        QCOMPARE(u.wert(QStringLiteral("SELECT COUNT(*) FROM PersonalstammExtern")).toInt(), 0);
    }

    void ibanUndNotizen()
    {
        Testumgebung u;
        frmPersonal w;
        personEintragen(w, QStringLiteral("Muster"), QStringLiteral("50667"));
        QVERIFY(kind<Auswahlliste>(w, QStringLiteral("cmbBLZ"))->setWert(QStringLiteral("37040044")));
        kind(w, QStringLiteral("txtKonto"))->setText(QStringLiteral("532013000"));
        w.ibanErzeugen();
        QCOMPARE(kind(w, QStringLiteral("txtIBAN"))->text(), QStringLiteral("DE89370400440532013000"));
        w.ausfuehren();
        QCOMPARE(u.wert(QStringLiteral("SELECT blz FROM PersonalstammExtern")).toString(), QStringLiteral("37040044"));

        kind<QPlainTextEdit>(w, QStringLiteral("txtNotiz"))->setPlainText(QStringLiteral("Anruf"));
        kind<Auswahlliste>(w, QStringLiteral("cmbWichtigkeit"))->setWert(QStringLiteral("Hoch"));
        w.notizHinzufuegen();
        w.notizHinzufuegen();
        auto* liste = kind<QTreeWidget>(w, QStringLiteral("lvNotizen"));
        QCOMPARE(liste->topLevelItemCount(), 2);
        QCOMPARE(liste->topLevelItem(1)->text(0), QStringLiteral("2"));
        QVERIFY(liste->topLevelItem(0)->font(1).bold());
        liste->setCurrentItem(liste->topLevelItem(0));
        w.notizErledigen();
        QCOMPARE(liste->topLevelItem(0)->text(3), QStringLiteral("X"));
        liste->setCurrentItem(liste->topLevelItem(0));
        w.notizLoeschen();
        QCOMPARE(liste->topLevelItemCount(), 1);
        // Nach dem Löschen behalten die übrigen Notizen ihre Position.
        QCOMPARE(liste->topLevelItem(0)->text(0), QStringLiteral("2"));
    }
};

QTEST_MAIN(tst_frmPersonal)
#include "tst_frmPersonal.moc"
