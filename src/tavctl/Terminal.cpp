/*
 * Console input and output for the commands: results go to standard output, while messages,
 * progress and the password prompt go to the error output, so redirected results stay free of
 * them.
 */
#include "Terminal.h"

#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

QString kennwortAbfragen(const QString& aufforderung)
{
    if (!isatty(STDIN_FILENO))
        return {};
    std::cerr << aufforderung.toStdString() << std::flush;
    termios alt {};
    tcgetattr(STDIN_FILENO, &alt);
    // The old settings stay untouched in alt, because they are needed to switch the echo back on
    // after the line has been read.
    termios ohneEcho = alt;
    ohneEcho.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &ohneEcho);
    std::string zeile;
    std::getline(std::cin, zeile);
    tcsetattr(STDIN_FILENO, TCSANOW, &alt);
    std::cerr << std::endl;
    return QString::fromStdString(zeile);
}

void fehlerAusgeben(const QString& text) { QTextStream(stderr) << text << Qt::endl; }

void ausgeben(const QString& text) { QTextStream(stdout) << text << Qt::endl; }

Fortschritt fortschrittAufFehlerausgabe(const QString& was)
{
    // The last reported tenth lives inside the closure; it starts at -1 so that the first call
    // prints even at 0.
    return [was, gemeldet = qsizetype(-1)](qsizetype erledigt, qsizetype gesamt) mutable {
        // Integer division gives the tenth: with gesamt 200, erledigt 39 yields 1 and 40 yields 2,
        // so a new line appears at 40. A total of 0 counts as finished and avoids dividing by
        // zero.
        const qsizetype zehntel = gesamt > 0 ? erledigt * 10 / gesamt : 10;
        if (zehntel == gemeldet)
            return;
        gemeldet = zehntel;
        fehlerAusgeben(QStringLiteral("%1: %2 von %3").arg(was).arg(erledigt).arg(gesamt));
    };
}
