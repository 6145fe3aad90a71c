-- Die Mitglieder eines Mandanten, für die eine manuelle Buchung erfasst werden kann: alle, die
-- weder storniert noch gekündigt sind. Empfänger ist der Kontoinhaber, sonst Vor- und Nachname;
-- die Provisionssätze gehören zum werbenden Personal.
SELECT m.MitgliederID,
       COALESCE(NULLIF(TRIM(m.Kontoinhaber), ''), TRIM(COALESCE(m.Vorname, '') || ' ' || COALESCE(m.Name, '')))
           AS Empfaenger,
       m.Konto, m.IBAN, m.BIC, m.Bankname, m.blz, m.AusgestelltAm, m.Email, m.Mitgliedsbetrag, m.FirmenID,
       m.PersonalID, m.TeamPersonalID, m.AnredeID, m.ErloeskontoID,
       COALESCE(p.ProvSatz, 0) AS ProvisionAktuell, COALESCE(p.ProvSatzVorjahr, 0) AS ProvisionVorjahr
FROM Mitgliederstamm m
LEFT JOIN PersonalstammExtern p ON p.FirmenID = m.FirmenID AND p.PersonalID = m.PersonalID
WHERE m.FirmenID = :prmFirmenID AND m.Verarbeitungsstatus < 150
ORDER BY m.MitgliederID;
