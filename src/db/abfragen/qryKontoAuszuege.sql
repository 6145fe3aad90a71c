-- Die eingelesenen Kontoauszugszeilen eines Mandanten, deren Einlesetag im Zeitraum liegt, mit
-- dem Mitglied der Zeile: dem der zugeordneten Einzugsposition, sonst dem Mitglied des Mandanten
-- mit derselben IBAN (teilen sich mehrere eine IBAN, das mit der kleinsten Nummer).
SELECT k.ID, m.MitgliederID,
       TRIM(COALESCE(m.Vorname, '') || ' ' || COALESCE(m.Name, '')) AS MitgliedsName,
       k.IBAN, k.Verwendungszweck, k.Betrag, m.Verarbeitungsstatus,
       k.Zahlungspflichtiger, k.Buchungstag, k.Buchungscode, k.Rueckgabegrund, k.SepaIndex, k.SepaPos
FROM Kontoauszuege k
LEFT JOIN Mitgliederstamm m ON m.FirmenID = k.FirmenID AND m.MitgliederID = COALESCE(k.MitgliederID,
    (SELECT MIN(x.MitgliederID) FROM Mitgliederstamm x
     WHERE x.FirmenID = k.FirmenID AND k.IBAN <> '' AND REPLACE(x.IBAN, ' ', '') = k.IBAN))
WHERE k.FirmenID = :prmFirmenID AND k.DatumErstellt BETWEEN :prmDatumVon AND :prmDatumBis
ORDER BY k.ID;
