/*
 * Creates the Qt application, sets its names and passes control to Main, with the command
 * registration as callback.
 */
#include "Befehle.h"
#include "Start.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TAV"));
    QApplication::setOrganizationName(QStringLiteral("TAV"));
    return Main(QApplication::arguments(), programmBefehleRegistrieren);
}
