-- Die Positionen eines Laufs in seiner Reihenfolge, mit allem, was eine neue Datei desselben
-- Laufs braucht. Das Mandat steht in der Position, wenn der Lauf es dort vermerkt hat, sonst
-- gilt das des Mitglieds.
SELECT p.Pos, p.TransaktionsID, p.Betrag AS EinzugsBetrag,
       COALESCE(NULLIF(p.MandatsID, ''), m.MandatsID) AS MandatsID,
       COALESCE(p.AusgestelltAm, m.AusgestelltAm) AS AusgestelltAm,
       p.Empfaenger AS Kontoinhaber, p.IBAN, p.BIC, p.Verwendungszweck, p.AusfuehrungDatum,
       k.Kontrollsumme
FROM SepaPositionen p
INNER JOIN SepaKopf k ON k.SepaIndex = p.SepaIndex
LEFT JOIN Mitgliederstamm m ON m.FirmenID = p.FirmenID AND m.MitgliederID = p.MitgliederID
WHERE p.SepaIndex = :prmSepaIndex
ORDER BY p.Pos;
