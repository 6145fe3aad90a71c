-- Die fälligen Beiträge eines Mandanten: eine Zeile je Zahlungszeile eines Mitglieds, deren
-- Fälligkeit im Zeitraum liegt. Mitgliederbuchhaltung und Einzugslauf lesen damit dieselben
-- Zeilen; nach Mitglied und Zeile ordnet sie das Programm nach dem Lesen (eine Sortierung hier
-- kostete bei 100.000 Zeilen mehr als das Lesen selbst, weil die Suche über die Fälligkeit läuft).
-- Betrag und Bankverbindung stehen in der Zahlungszeile (ein Mitglied kann mehrere Zeilen mit
-- eigenem Betrag haben); ist dort keine IBAN eingetragen, gilt die Bankverbindung des Mitglieds.
-- Die Bankverbindung kommt als Ganzes aus einer Quelle: IBAN, BIC, Kontoinhaber, Bank, BLZ und
-- Konto nie Feld für Feld gemischt (eine österreichische IBAN mit der deutschen BIC des Mitglieds
-- bucht die Bank falsch oder gar nicht).
-- Auch Beiträge ohne IBAN oder ohne Betrag sind dabei: der Einzugslauf nennt sie und hält an,
-- statt sie stillschweigend auszulassen.
-- Gebühr, Erstabbuchung und Zweck gehören zum Mitglied, die Provisionssätze zu seinem Personal:
-- steht die Person in der Provisionsliste des Teamleiters des Mitglieds, gelten die Sätze dieser
-- Zeile, sonst ihre eigenen, wenn sie Provision erhält; der Teamleiter erhält seine eigenen,
-- wenn er Provision erhält. Sonst 0.
-- prmAbbuchungJN wahr: nur Mitglieder mit dem Kennzeichen "Abbuchung"; falsch: alle.
-- prmSepaType "*": jeder Sequenztyp.
-- AuftragsDatum: "Mitglied seit", sonst der Tag der Anlage (MitgliedSeit bzw. DatumAnlage).
SELECT m.MitgliederID AS AuftragsNr, m.MitgliederID, z.Pos, z.NaechsteFaelligkeit AS Einzugsdatum,
       z.NaechsteFaelligkeit, m.MitgliedSeit, m.DatumAnlage,
       a.Anrede, m.Name, m.Vorname, m.plz, m.Ort, m.Verarbeitungsstatus,
       m.PersonalID, m.TeamPersonalID,
       m.Strasse, m.Land, m.Austrittsdatum,
       CASE WHEN TRIM(COALESCE(z.IBAN, '')) <> '' THEN z.Kontoinhaber ELSE m.Kontoinhaber END AS Kontoinhaber,
       CASE WHEN TRIM(COALESCE(z.IBAN, '')) <> '' THEN '' ELSE m.Konto END AS Konto,
       CASE WHEN TRIM(COALESCE(z.IBAN, '')) <> '' THEN z.blz ELSE m.blz END AS blz,
       CASE WHEN TRIM(COALESCE(z.IBAN, '')) <> '' THEN z.Bankname ELSE m.Bankname END AS Bankname,
       CASE WHEN TRIM(COALESCE(z.IBAN, '')) <> '' THEN z.IBAN ELSE m.IBAN END AS IBAN,
       CASE WHEN TRIM(COALESCE(z.IBAN, '')) <> '' THEN z.BIC ELSE m.BIC END AS BIC,
       COALESCE(z.ErloeskontoID, m.ErloeskontoID) AS ErloeskontoID,
       m.ErstAbbuchungJN, z.Beitrag, m.Bearbeitungsbetrag, m.SepaZweck, z.Verwendungszweck, z.SepaType,
       COALESCE(z.Intervall, e.Intervall) AS Intervall,
       COALESCE(NULLIF(z.MandatsID, ''), m.MandatsID) AS MandatsID, m.AusgestelltAm,
       COALESCE(s.ProvisionAktuell, CASE WHEN p.ProvJN THEN p.ProvSatz END, 0) AS ProvisionAktuell,
       COALESCE(s.ProvisionVorjahr, CASE WHEN p.ProvJN THEN p.ProvSatzVorjahr END, 0) AS ProvisionVorjahr,
       COALESCE(CASE WHEN t.ProvJN THEN t.ProvSatz END, 0) AS TeamProvAktuell,
       COALESCE(CASE WHEN t.ProvJN THEN t.ProvSatzVorjahr END, 0) AS TeamProvVorjahr
FROM MitgliederZahlungslauf z
INNER JOIN Mitgliederstamm m ON m.FirmenID = z.FirmenID AND m.MitgliederID = z.MitgliederID
LEFT JOIN Anreden a ON a.AnredeID = m.AnredeID
LEFT JOIN Einzugsermaechtigung e ON e.EinzugsID = z.EinzugsID
LEFT JOIN PersonalstammExtern p ON p.FirmenID = m.FirmenID AND p.PersonalID = m.PersonalID
LEFT JOIN PersonalstammExtern t ON t.FirmenID = m.FirmenID AND t.PersonalID = m.TeamPersonalID
LEFT JOIN Personalstamm_Provision s ON s.FirmenID = m.FirmenID AND s.HauptPersonalID = m.TeamPersonalID
     AND s.PersonalID = m.PersonalID
WHERE z.FirmenID = :prmFirmenID
AND m.Verarbeitungsstatus BETWEEN :prmStatusVon AND :prmStatusBis
AND z.NaechsteFaelligkeit BETWEEN :prmDatumVon AND :prmDatumBis
AND z.EinzugsID = :prmIntervall
AND (:prmSepaType = '*' OR z.SepaType = :prmSepaType)
AND (NOT :prmAbbuchungJN OR m.AbbuchungJN);
