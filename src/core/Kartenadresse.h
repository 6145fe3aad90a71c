#pragma once

#include <QString>
#include <QUrl>

/**
 * Der Text, den der Routenplaner als Startadresse erhält: PLZ, Ort und Straße durch
 * Leerzeichen getrennt, ohne Straße nur der Ort. Leer, wenn PLZ oder Ort fehlen: dann
 * bleibt die Karte zu.
 */
QString kartenadresseText(const QString& plz, const QString& ort, const QString& strasse);

/**
 * Die Seite des Routenplaners mit der Adresse als Start. Der Dienst steht in der
 * Einstellung "Kartendienst" (Vorgabe "https://maps.google.com"); die Adresse wird
 * vollständig URL-kodiert, damit "&", "#" oder Umlaute die Abfrage nicht verändern.
 */
QUrl kartenadresse(const QString& adresse);
