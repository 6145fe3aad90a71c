-- Begleitzettel eines SEPA-Laufs: Kopf (Kreditor, Nachricht, Summe) in jeder Zeile, dazu je
-- Transaktion Debitor, Bankverbindung, Betrag und Mandat. Das Mandat ist das der Datei: wie es
-- die Position festhält (etwa "00001"); nur ältere Positionen ohne eines zeigen das des Mitglieds.
-- Der Debitor steht, wie er gespeichert ist: der Inhaber des eingezogenen Kontos (siehe qryrptSepaListe).
SELECT f.Name AS Initiator, k.DatumAnlage, k.AnzahlDatensaetze, k.Kontrollsumme, k.NachrichtenID,
       k.Kontoinhaber, k.IBAN AS KreditorIBAN, k.BIC AS KreditorBIC, p.AusfuehrungDatum,
       CASE WHEN p.Aktiv AND m.MitgliederID IS NOT NULL
            THEN COALESCE(
                (SELECT MIN(COALESCE(NULLIF(TRIM(z.Kontoinhaber), ''), NULLIF(TRIM(m.Kontoinhaber), ''),
                                     NULLIF(TRIM(COALESCE(m.Vorname, '') || ' ' || COALESCE(m.Name, '')), '')))
                 FROM MitgliederZahlungslauf z
                 WHERE z.FirmenID = p.FirmenID AND z.MitgliederID = p.MitgliederID
                 AND REPLACE(UPPER(COALESCE(NULLIF(z.IBAN, ''), m.IBAN, '')), ' ', '') = p.IBAN),
                CASE WHEN REPLACE(UPPER(COALESCE(m.IBAN, '')), ' ', '') = p.IBAN
                     THEN COALESCE(NULLIF(TRIM(m.Kontoinhaber), ''),
                                   NULLIF(TRIM(COALESCE(m.Vorname, '') || ' ' || COALESCE(m.Name, '')), '')) END,
                p.Empfaenger)
            ELSE p.Empfaenger END AS Debitor,
       p.BIC AS DebitorBIC, p.IBAN AS DebitorIBAN, p.Betrag AS Einzugsbetrag,
       p.TransaktionsID,
       CASE WHEN COALESCE(p.MandatsID, '') <> '' THEN p.MandatsID ELSE m.MandatsID END AS MandatsID,
       CASE WHEN COALESCE(p.MandatsID, '') <> '' THEN p.AusgestelltAm ELSE m.AusgestelltAm END AS AusgestelltAm,
       p.Verwendungszweck AS Begleittext
FROM SepaKopf k
INNER JOIN SepaPositionen p ON p.SepaIndex = k.SepaIndex
LEFT JOIN FirmenstammExtern f ON f.FirmenID = p.FirmenID
LEFT JOIN Mitgliederstamm m ON m.FirmenID = p.FirmenID AND m.MitgliederID = p.MitgliederID
WHERE k.SepaIndex = :prmSepaIndex AND p.FirmenID = :prmFirmenID
ORDER BY p.Pos;
