-- Die Lastschriften eines SEPA-Laufs in der Reihenfolge der Datei. Der Zahlungspflichtige steht,
-- wie er gespeichert ist: der Einzugslauf hält den Namen so fest, wie er in die Datei für die
-- Bank ging (ohne Umlaute); seine Positionen (Aktiv) zeigen daher Kontoinhaber oder Namen des
-- Mitglieds. Positionen des manuellen Laufs tragen den Namen der Buchung, wie er erfasst wurde.
SELECT p.Pos,
       CASE WHEN p.Aktiv AND m.MitgliederID IS NOT NULL
            THEN COALESCE(NULLIF(TRIM(m.Kontoinhaber), ''),
                          NULLIF(TRIM(COALESCE(m.Vorname, '') || ' ' || COALESCE(m.Name, '')), ''), p.Empfaenger)
            ELSE p.Empfaenger END AS Zahlungspf,
       p.IBAN, p.bank AS Bank, p.Betrag, p.Verwendungszweck
FROM SepaPositionen p
LEFT JOIN Mitgliederstamm m ON m.FirmenID = p.FirmenID AND m.MitgliederID = p.MitgliederID
WHERE p.FirmenID = :prmFirmenID AND p.SepaIndex = :prmSepaIndex
ORDER BY p.Pos;
