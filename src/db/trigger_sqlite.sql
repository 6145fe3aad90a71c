-- Trigger der eingebetteten Datei; trigger_postgres.sql tut auf dem Server dasselbe.

-- Die Postleitzahl des Personals muss existieren; die Meldung gleicht der eines verletzten
-- Fremdschlüssels, damit sie als Fehler 3200 eingeordnet wird.
CREATE TRIGGER tr_PersonalstammExtern_plz_neu BEFORE INSERT ON PersonalstammExtern
FOR EACH ROW WHEN NEW.plz IS NOT NULL AND NOT EXISTS (SELECT 1 FROM PLZ WHERE PLZ.plz = NEW.plz)
BEGIN SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed'); END;

CREATE TRIGGER tr_PersonalstammExtern_plz_aendern BEFORE UPDATE OF plz ON PersonalstammExtern
FOR EACH ROW WHEN NEW.plz IS NOT NULL AND NOT EXISTS (SELECT 1 FROM PLZ WHERE PLZ.plz = NEW.plz)
BEGIN SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed'); END;

-- Die letzte Zeile einer Postleitzahl, die das Personal noch nutzt, bleibt stehen.
CREATE TRIGGER tr_PLZ_loeschen BEFORE DELETE ON PLZ
FOR EACH ROW WHEN EXISTS (SELECT 1 FROM PersonalstammExtern WHERE PersonalstammExtern.plz = OLD.plz)
AND NOT EXISTS (SELECT 1 FROM PLZ WHERE PLZ.plz = OLD.plz AND PLZ.ID <> OLD.ID)
BEGIN SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed'); END;

CREATE TRIGGER tr_PLZ_aendern BEFORE UPDATE OF plz ON PLZ
FOR EACH ROW WHEN NEW.plz IS NOT OLD.plz
AND EXISTS (SELECT 1 FROM PersonalstammExtern WHERE PersonalstammExtern.plz = OLD.plz)
AND NOT EXISTS (SELECT 1 FROM PLZ WHERE PLZ.plz = OLD.plz AND PLZ.ID <> OLD.ID)
BEGIN SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed'); END;
