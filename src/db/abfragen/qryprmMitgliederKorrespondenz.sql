-- Die Notizen eines Mitglieds, nach Position.
SELECT Pos, Beschreibung, Wichtigkeit, ErledigtJN, DatumAnlage, Anwender
FROM MitgliederKorrespondenz
WHERE MitgliederID = :prmMitgliederID AND FirmenID = :prmFirmenID
ORDER BY Pos;
