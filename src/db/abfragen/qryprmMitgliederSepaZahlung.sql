-- Die Zahlungszeilen eines Mitglieds mit dem Namen ihres Einzugsrhythmus, nach Position.
SELECT z.Pos, z.NaechsteFaelligkeit, z.SepaType, e.Einzugsbezeichnung, z.Intervall, z.Beitrag,
       z.Verwendungszweck, z.IBAN, z.BIC, z.Kontoinhaber, z.ErloeskontoID
FROM MitgliederZahlungslauf z
LEFT JOIN Einzugsermaechtigung e ON e.EinzugsID = z.EinzugsID
WHERE z.MitgliederID = :prmMitgliederID AND z.FirmenID = :prmFirmenID
ORDER BY z.Pos;
