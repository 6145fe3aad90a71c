/*
 * Builds, reads and fills the widgets of input forms; the functions keep no state of their own.
 * The builders set object names and leave layout to the caller, while navigationsleiste also wires
 * its buttons to a callback and returns them for DatensatzNavigieren to switch. Values go from a
 * field to the data through feldtext, schluesselOderNull and betragAusFeld, and back through
 * feldtextSetzen and listeSetzen. PLZVerlassen and OrtVerlassen complete one address field from
 * the other. kinderTrennen belongs at the end of a form's life, because its fields no longer reach
 * the form afterwards.
 */
#include "Eingabefelder.h"

#include "Auswahlliste.h"
#include "Ortssuche.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>

QString feldtext(const QWidget* feld)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(feld))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(feld))
        return c->currentText();
    return {};
}

void feldtextSetzen(QWidget* feld, const QString& text)
{
    // On a combo box that is not editable, setCurrentText only selects a matching entry; a text
    // missing from the list changes nothing.
    if (auto* e = qobject_cast<QLineEdit*>(feld))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(feld))
        c->setCurrentText(text);
}

QLineEdit* textfeld(const QString& name, QWidget* eltern, const QString& tooltip)
{
    auto* feld = new QLineEdit(eltern);
    feld->setObjectName(name);
    feld->setToolTip(tooltip);
    return feld;
}

void mindestbreiteFuer(QLineEdit* feld, const QString& muster)
{
    // Ziffern sind in den üblichen Schriften gleich breit; dazu Rahmen und Innenabstand.
    QStyleOptionFrame option;
    option.initFrom(feld);
    // initFrom does not set the line width, so it is added here for styles that compute the frame
    // from the option.
    option.lineWidth = feld->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, feld);
    const int text = feld->fontMetrics().horizontalAdvance(muster);
    const QMargins innen = feld->textMargins();
    // QLineEdit lässt links und rechts je 2 Pixel zwischen Rahmen und Text.
    const QSize inhalt(text + innen.left() + innen.right() + 4, feld->sizeHint().height());
    // The style adds its frame to the content: 80 pixels of text without margins go in as 84. The
    // width is measured once, so a later font change needs another call.
    feld->setMinimumWidth(feld->style()->sizeFromContents(QStyle::CT_LineEdit, &option, inhalt, feld).width());
}

void ibanBreite(QLineEdit* feld) { mindestbreiteFuer(feld, QStringLiteral("DE00000000000000000000")); }

void datumsbreite(QLineEdit* feld) { mindestbreiteFuer(feld, QStringLiteral("00.00.0000")); }

Auswahlliste* liste(const QString& name, bool freieEingabe, QWidget* eltern)
{
    auto* l = new Auswahlliste(eltern);
    l->setObjectName(name);
    l->setFreieEingabe(freieEingabe);
    return l;
}

QCheckBox* kaestchen(const QString& name, const QString& text, QWidget* eltern)
{
    auto* k = new QCheckBox(text, eltern);
    k->setObjectName(name);
    return k;
}

QPushButton* knopf(const QString& name, const QString& text, QWidget* eltern)
{
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(name);
    return k;
}

QScrollArea* rollbar(QWidget* seite)
{
    auto* bereich = new QScrollArea;
    bereich->setFrameShape(QFrame::NoFrame);
    bereich->setWidgetResizable(true);
    // The scroll area takes ownership of the page but has no parent itself, so the caller must
    // place it.
    bereich->setWidget(seite);
    return bereich;
}

QVariant schluesselOderNull(const Auswahlliste* l)
{
    bool zahl = false;
    // A key of 0 is a number and stays 0; only text that does not parse gives the null value.
    const qint64 wert = l->wert().trimmed().toLongLong(&zahl);
    return zahl ? QVariant(wert) : QVariant();
}

std::optional<Geld> betragAusFeld(const QLineEdit* feld)
{
    const QString text = feld->text().trimmed();
    return text.isEmpty() ? std::optional<Geld>(Geld()) : Geld::ausText(text);
}

void listeSetzen(Auswahlliste* l, const QVariant& wert)
{
    if (!l->setWert(wert))
        l->setGewaehlteZeile(-1);
}

Navigationsknoepfe navigationsleiste(QWidget* fenster, QBoxLayout* zeile, const std::function<void(int)>& navigieren)
{
    const QStringList texte { QStringLiteral("<<"), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral(">>") };
    const QStringList tipps { QStringLiteral("Erster Datensatz"), QStringLiteral("Vorheriger Datensatz"),
        QStringLiteral("nächster Datensatz"), QStringLiteral("letzter Datensatz") };
    Navigationsknoepfe nav {};
    // The index i ties everything together: caption, tooltip, object name, callback step and place
    // in the returned array must keep the same order.
    for (int i = 0; i < 4; ++i) {
        auto* k = knopf(QStringLiteral("cmdNav%1").arg(i), texte.at(i), fenster);
        k->setToolTip(tipps.at(i));
        // Der Stil gibt jedem beschrifteten Knopf die Breite eines Worts; für "<<" braucht es die
        // nicht. Wird es eng (1280 Punkte breit), geben die Pfeile zuerst nach, statt das Fenster
        // über den Bildschirmrand zu schieben.
        k->setSizePolicy(QSizePolicy::Maximum, k->sizePolicy().verticalPolicy());
        k->setMinimumWidth(k->fontMetrics().horizontalAdvance(QStringLiteral("<<<<")) + 12);
        zeile->addWidget(k);
        // navigieren is captured by copy because the reference may be gone by the time of a click.
        // With fenster as context, kinderTrennen cuts this connection too.
        QObject::connect(k, &QPushButton::clicked, fenster, [navigieren, i] { navigieren(i); });
        nav[std::size_t(i)] = k;
    }
    return nav;
}

void kinderTrennen(QObject* fenster)
{
    // The search is recursive and reaches fields on nested pages. Connections to receivers other
    // than fenster stay.
    for (QObject* kind : fenster->findChildren<QObject*>())
        kind->disconnect(fenster);
}

void PLZVerlassen(const QComboBox* plz, QWidget* ort, QWidget* region)
{
    const QString text = plz->currentText().trimmed();
    if (!text.isEmpty())
        FindeOrt(text, ort, region);
}

void OrtVerlassen(const QComboBox* ort, QComboBox* plz)
{
    const QString text = ort->currentText().trimmed();
    if (!text.isEmpty() && plz->currentText().trimmed().isEmpty())
        plz->setCurrentText(FindePLZ(text));
}

QString bilddateiWaehlen(QWidget* eltern, const QString& titel)
{
    return QFileDialog::getOpenFileName(eltern, titel, QString(),
        QStringLiteral("Bitmaps (*.bmp);;Gif (*.gif *.dib);;Metafile (*.wmf *.emf);;"
                       "JPG-Dateien (*.jpg *.jpeg);;Symbole (*.ico *.cur)"));
}

void bildZeigen(QLabel* feld, const QString& pfad)
{
    const QPixmap bild = !pfad.isEmpty() && QFileInfo::exists(pfad) ? QPixmap(pfad) : QPixmap();
    // Scaling keeps the proportions: 800 x 400 in a minimum of 200 x 200 becomes 200 x 100. A null
    // pixmap clears the previous picture.
    feld->setPixmap(
        bild.isNull() ? QPixmap() : bild.scaled(feld->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
