-- Die Mandanten, die einem Hauptmandanten zugeordnet sind, mit dem Zeitpunkt der Zuordnung.
SELECT f.FirmenID, f.Name, f.plz, f.Ort, m.DatumAnlage, m.Anwender
FROM FirmenstammMandanten m INNER JOIN FirmenstammExtern f ON f.FirmenID = m.FirmenID
WHERE m.HauptFirmenID = :prmFirmenID
ORDER BY f.FirmenID;
