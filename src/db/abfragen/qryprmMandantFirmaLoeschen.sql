-- Art: Aktion
-- Löst die Zuordnung eines Mandanten; nur beim genannten Hauptmandanten, denn derselbe
-- Mandant kann mehreren Hauptmandanten zugeordnet sein.
DELETE FROM FirmenstammMandanten WHERE HauptFirmenID = :prmHauptFirmenID AND FirmenID = :prmFirmenID;
