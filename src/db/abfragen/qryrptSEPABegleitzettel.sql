-- Begleitzettel eines SEPA-Laufs: Kopf (Kreditor, Nachricht, Summe) in jeder Zeile, dazu je
-- Transaktion Debitor, Bankverbindung, Betrag und Mandat. Das Mandat steht am Mitglied.
SELECT f.Name AS Initiator, k.DatumAnlage, k.AnzahlDatensaetze, k.Kontrollsumme, k.NachrichtenID,
       k.Kontoinhaber, k.IBAN AS KreditorIBAN, k.BIC AS KreditorBIC, p.AusfuehrungDatum,
       p.Empfaenger AS Debitor, p.BIC AS DebitorBIC, p.IBAN AS DebitorIBAN, p.Betrag AS Einzugsbetrag,
       p.TransaktionsID, m.MandatsID, m.AusgestelltAm, p.Verwendungszweck AS Begleittext
FROM SepaKopf k
INNER JOIN SepaPositionen p ON p.SepaIndex = k.SepaIndex
LEFT JOIN FirmenstammExtern f ON f.FirmenID = p.FirmenID
LEFT JOIN Mitgliederstamm m ON m.FirmenID = p.FirmenID AND m.MitgliederID = p.MitgliederID
WHERE k.SepaIndex = :prmSepaIndex AND p.FirmenID = :prmFirmenID
ORDER BY p.Pos;
