-- Die Notizen einer Person, nach Position.
SELECT Pos, Beschreibung, Wichtigkeit, ErledigtJN, DatumAnlage, Anwender
FROM PersonalKorrespondenz
WHERE PersonalID = :prmPersonalID AND FirmenID = :prmFirmenID
ORDER BY Pos;
