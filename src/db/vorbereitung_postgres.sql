-- Läuft auf dem Server vor schema.sql.
-- NOCASE: Anmeldenamen gleichen einander ohne Rücksicht auf Groß- und Kleinschreibung, auch
-- bei Umlauten ("JÜRGEN" = "jürgen"), wie die Sortierfolge NOCASE der eingebetteten Datei.
CREATE COLLATION nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false);
