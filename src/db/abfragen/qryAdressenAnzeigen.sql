-- Briefkopf eines Mandanten; gefiltert wird beim Lesen nach FirmenID.
SELECT FirmenID, Name, Strasse, plz, Ort, UStNr, Telefon, Telefax, Internet, Logo
FROM FirmenstammExtern;
