#pragma once

#include <QStringList>

/// tavctl datenbank-anlegen --programmordner DIR
int datenbankAnlegenBefehl(const QStringList& argumente);
