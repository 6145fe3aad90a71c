-- Die Lastschriften eines SEPA-Laufs in der Reihenfolge der Datei. Der Zahlungspflichtige steht,
-- wie er gespeichert ist: der Einzugslauf hält den Namen so fest, wie er in die Datei für die
-- Bank ging (ohne Umlaute); seine Positionen (Aktiv) zeigen daher den Inhaber des Kontos, von dem
-- eingezogen wurde, wie er am Mitglied steht: den einer Zahlungszeile mit diesem Konto, sonst den
-- des Mitglieds, solange es noch dieses Konto hat. Hat es seither ein anderes, bleibt der Name des
-- Laufs, nicht der des neuen Inhabers. Positionen des manuellen Laufs tragen den Namen der Buchung,
-- wie er erfasst wurde.
SELECT p.Pos,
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
            ELSE p.Empfaenger END AS Zahlungspf,
       p.IBAN, p.bank AS Bank, p.Betrag, p.Verwendungszweck
FROM SepaPositionen p
LEFT JOIN Mitgliederstamm m ON m.FirmenID = p.FirmenID AND m.MitgliederID = p.MitgliederID
WHERE p.FirmenID = :prmFirmenID AND p.SepaIndex = :prmSepaIndex
ORDER BY p.Pos;
