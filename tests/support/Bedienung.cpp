/*
 * Drives the Stammdateneditor through its own button and measures whether a field shows its whole
 * text.
 */
#include "Bedienung.h"

#include "Meldungsfaenger.h"

#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

bool funktionAusfuehren(Stammdateneditor& editor, Funktion f, Meldungsfaenger* meldungen)
{
    editor.funktionWaehlen(f);
    if (!editor.ausfuehrenKnopf()->isEnabled())
        return false;
    // Emptied after the enabled check and before the click, so gezeigt then holds what this click
    // raised and stays untouched when nothing runs.
    if (meldungen)
        meldungen->gezeigt.clear();
    editor.ausfuehrenKnopf()->click();
    return true;
}

bool textGanzZuSehen(const QLineEdit* feld)
{
    QStyleOptionFrame option;
    option.initFrom(feld);
    option.lineWidth = feld->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, feld);
    // QLineEdit lässt links und rechts je 2 Pixel zwischen Rahmen und Text.
    return feld->fontMetrics().horizontalAdvance(feld->text()) + 4
        <= feld->style()->subElementRect(QStyle::SE_LineEditContents, &option, feld).width();
}
