-- Die Provisionsliste eines Teamleiters: die ihm zugeordneten Personen mit ihren Sätzen, nach Position.
SELECT z.Pos, z.PersonalID, p.Name, p.Vorname, z.ProvisionAktuell, z.ProvisionVorjahr, z.DatumAnlage, z.Anwender
FROM Personalstamm_Provision z
LEFT JOIN PersonalstammExtern p ON p.FirmenID = z.FirmenID AND p.PersonalID = z.PersonalID
WHERE z.HauptPersonalID = :prmPersonalID AND z.FirmenID = :prmFirmenID
ORDER BY z.Pos;
