// Träger der vorübersetzten Qt-Kopfdateien; enthält selbst nichts.
