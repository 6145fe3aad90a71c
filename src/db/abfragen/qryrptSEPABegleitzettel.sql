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
       p.Verwendungszweck AS Begleittext,
       -- Ein Lauf mit mehreren Sequenztypen schrieb eine Datei je Typ, jede mit eigener
       -- Nachrichten-ID (die des Laufs, "-" und der Typ), eigener Anzahl und Summe: so, wie die Bank
       -- sie erhält, steht jede Datei mit ihren Lastschriften.
       (SELECT COUNT(DISTINCT d.SeqTp) FROM SepaPositionen d
        WHERE d.SepaIndex = p.SepaIndex AND d.FirmenID = p.FirmenID) AS Dateianzahl,
       CASE WHEN (SELECT COUNT(DISTINCT d.SeqTp) FROM SepaPositionen d
                  WHERE d.SepaIndex = p.SepaIndex AND d.FirmenID = p.FirmenID) > 1
            THEN k.NachrichtenID || '-' || p.SeqTp ELSE k.NachrichtenID END AS DateiNachrichtenID,
       (SELECT COUNT(*) FROM SepaPositionen d WHERE d.SepaIndex = p.SepaIndex AND d.FirmenID = p.FirmenID
        AND COALESCE(d.SeqTp, '') = COALESCE(p.SeqTp, '')) AS DateiAnzahlDatensaetze,
       (SELECT SUM(d.Betrag) FROM SepaPositionen d WHERE d.SepaIndex = p.SepaIndex AND d.FirmenID = p.FirmenID
        AND COALESCE(d.SeqTp, '') = COALESCE(p.SeqTp, '')) AS DateiKontrollsumme
FROM SepaKopf k
INNER JOIN SepaPositionen p ON p.SepaIndex = k.SepaIndex
LEFT JOIN FirmenstammExtern f ON f.FirmenID = p.FirmenID
LEFT JOIN Mitgliederstamm m ON m.FirmenID = p.FirmenID AND m.MitgliederID = p.MitgliederID
WHERE k.SepaIndex = :prmSepaIndex AND p.FirmenID = :prmFirmenID
ORDER BY CASE p.SeqTp WHEN 'FRST' THEN 1 WHEN 'RCUR' THEN 2 WHEN 'OOFF' THEN 3 WHEN 'FNAL' THEN 4 ELSE 5 END, p.Pos;
