-- Die Einzugspositionen eines Mitglieds zu einer IBAN, die jüngste zuerst: die erste ist die
-- Lastschrift, die eine Rücklastschrift ohne genauere Zuordnung zurückbucht. Auszahlungen
-- (Überweisungen, Art "G") kommen nicht als Rücklastschrift zurück.
SELECT p.SepaIndex, p.Pos, p.RueckbuchungJN, p.Betrag, p.RueckbuchungsBetrag, p.ZusatzBetrag
FROM SepaPositionen p
WHERE p.FirmenID = :prmFirmenID AND p.MitgliederID = :prmMitgliederID AND p.IBAN = :prmIBAN
  AND COALESCE(p.Art, '') <> 'G'
ORDER BY p.AusfuehrungDatum DESC, p.SepaIndex DESC, p.Pos DESC;
