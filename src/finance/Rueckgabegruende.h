#pragma once

#include <QString>

/// Der deutsche Text zu einem ISO-Rückgabegrund einer Lastschrift (AC04 …); leer bei unbekanntem Code.
QString rueckgabegrundText(const QString& code);

/// "AC04 Konto erloschen": Code und Text für die Anzeige; nur der Code, wenn er unbekannt ist.
QString rueckgabegrundAnzeige(const QString& code);

/// Der erste bekannte Rückgabegrund, der als eigenes Wort im Text steht (Auszüge ohne Codefeld).
QString rueckgabegrundImText(const QString& text);
