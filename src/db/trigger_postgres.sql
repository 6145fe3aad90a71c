-- Trigger des Servers; sie tun dasselbe wie trigger_sqlite.sql und melden den verletzten
-- Verweis mit dem Zustand eines Fremdschlüssels, damit er als Fehler 3200 eingeordnet wird.
-- Der Rumpf einer Funktion steht auf einer Zeile: Anweisungen enden mit ";" am Zeilenende.

CREATE FUNCTION tr_personal_plz_pruefen() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW.plz IS NOT NULL AND NOT EXISTS (SELECT 1 FROM PLZ WHERE PLZ.plz = NEW.plz) THEN RAISE EXCEPTION USING ERRCODE = 'foreign_key_violation', MESSAGE = 'FOREIGN KEY constraint failed'; END IF; RETURN NEW; END $$;

CREATE TRIGGER tr_PersonalstammExtern_plz_neu BEFORE INSERT ON PersonalstammExtern
FOR EACH ROW EXECUTE FUNCTION tr_personal_plz_pruefen();

CREATE TRIGGER tr_PersonalstammExtern_plz_aendern BEFORE UPDATE OF plz ON PersonalstammExtern
FOR EACH ROW EXECUTE FUNCTION tr_personal_plz_pruefen();

-- Die letzte Zeile einer Postleitzahl, die das Personal noch nutzt, bleibt stehen.
CREATE FUNCTION tr_plz_letzte_zeile_halten() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF (TG_OP = 'DELETE' OR NEW.plz IS DISTINCT FROM OLD.plz) AND EXISTS (SELECT 1 FROM PersonalstammExtern WHERE PersonalstammExtern.plz = OLD.plz) AND NOT EXISTS (SELECT 1 FROM PLZ WHERE PLZ.plz = OLD.plz AND PLZ.ID <> OLD.ID) THEN RAISE EXCEPTION USING ERRCODE = 'foreign_key_violation', MESSAGE = 'FOREIGN KEY constraint failed'; END IF; IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$;

CREATE TRIGGER tr_PLZ_loeschen BEFORE DELETE ON PLZ
FOR EACH ROW EXECUTE FUNCTION tr_plz_letzte_zeile_halten();

CREATE TRIGGER tr_PLZ_aendern BEFORE UPDATE OF plz ON PLZ
FOR EACH ROW EXECUTE FUNCTION tr_plz_letzte_zeile_halten();
