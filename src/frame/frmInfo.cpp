/*
 * Shows a given text in a modal, read-only window; Aufruf() returns once the user has closed it.
 */
#include "frmInfo.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Without a parent the active window takes that role, so the dialog still belongs to the window in
// use; if none is active, it has no parent.
frmInfo::frmInfo(const QString& sInhalt, QWidget* eltern)
    : QDialog(eltern ? eltern : QApplication::activeWindow())
{
    setWindowTitle(QStringLiteral("Information"));
    setModal(true);
    auto* text = new QPlainTextEdit(sInhalt, this);
    text->setObjectName(QStringLiteral("txtInhalt"));
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* knoepfe = new QDialogButtonBox(this);
    knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(knoepfe);
    resize(520, 360);
}

void frmInfo::Aufruf(const QString& sInhalt, QWidget* eltern)
{
    frmInfo fenster(sInhalt, eltern);
    fenster.exec();
}
