-- Die Lastschriften eines SEPA-Laufs in der Reihenfolge der Datei.
SELECT p.Pos, p.Empfaenger AS Zahlungspf, p.IBAN, p.bank AS Bank, p.Betrag, p.Verwendungszweck
FROM SepaPositionen p
WHERE p.FirmenID = :prmFirmenID AND p.SepaIndex = :prmSepaIndex
ORDER BY p.Pos;
