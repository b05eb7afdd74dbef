-- Sets up a PostgreSQL server as fourseat's shared hosted database.
--
-- Run it once, as the server's administrator, in the database the games will use:
--
--     psql -v ON_ERROR_STOP=1 -d DATABASE -f tools/hosted-db.sql
--
-- then give the games a login of their own and put it in the build setting (or the environment
-- variable) FOURSEAT_HOSTED_DB:
--
--     CREATE ROLE fourseat_player LOGIN PASSWORD '...' IN ROLE fourseat_game;
--     FOURSEAT_HOSTED_DB=postgresql://fourseat_player:...@HOST:5432/DATABASE
--
-- Running it again changes nothing that is already set up: it keeps the stored rows and puts the
-- rules back as they are written here. The game itself never creates or alters anything.
--
-- Layout: one row per leaf of the tree. `path` is the leaf's slash-separated path
-- ("deviceinfo/<key>/name"), compared byte by byte (collation "C"), so that everything below a
-- location is one range of the primary key and children come in the order of their keys.
-- `value` is jsonb holding a number or a string: the game writes its integers as numbers and its
-- texts as strings, and reads them back the same way. An administrator may also store a number
-- that is not an integer; a game reads that as its text.
--
-- What a game may do (role fourseat_game, row-level security on nodes):
--   - add rows below deviceinfo/<key>/ and errorLog/<key>/ (one field each, nothing deeper);
--   - read the rows at and below forceVersionUpdate and badDevice, through fourseat_read;
--   - nothing more: no row of another player can be read, changed or removed, and a row that
--     is already stored cannot be added again (the primary key refuses it).
-- A game reads with fourseat_read(location), which refuses a location the game may not read
-- (insufficient_privilege) instead of answering with nothing.

BEGIN;

CREATE TABLE IF NOT EXISTS nodes (
  path  text COLLATE "C" PRIMARY KEY,
  value jsonb NOT NULL CHECK (jsonb_typeof(value) IN ('number', 'string'))
);

DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'fourseat_game') THEN
    CREATE ROLE fourseat_game NOLOGIN;
  END IF;
END
$$;

-- The locations a game may read: forceVersionUpdate and badDevice, and everything below them.
CREATE OR REPLACE FUNCTION fourseat_readable(location text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE
SET search_path = pg_catalog
AS $$
  SELECT location IN ('forceVersionUpdate', 'badDevice')
      OR starts_with(location, 'forceVersionUpdate/')
      OR starts_with(location, 'badDevice/')
$$;

-- The rows a game may add: one field of a record below deviceinfo or errorLog.
CREATE OR REPLACE FUNCTION fourseat_addable(path text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE
SET search_path = pg_catalog
AS $$
  SELECT path ~ '^(deviceinfo|errorLog)/[^/]+/[^/]+$'
$$;

ALTER TABLE nodes ENABLE ROW LEVEL SECURITY;
REVOKE ALL ON nodes FROM PUBLIC;
REVOKE ALL ON nodes FROM fourseat_game;
GRANT SELECT, INSERT ON nodes TO fourseat_game;

DROP POLICY IF EXISTS game_reads ON nodes;
CREATE POLICY game_reads ON nodes FOR SELECT TO fourseat_game
  USING (fourseat_readable(path));
DROP POLICY IF EXISTS game_adds ON nodes;
CREATE POLICY game_adds ON nodes FOR INSERT TO fourseat_game
  WITH CHECK (fourseat_addable(path));

-- Every leaf at `location` and below it, in path order: its path, its jsonb type ("number",
-- "string") and its value as text. Runs with the caller's rights, so the rules above still hold.
-- "location/" up to "location0" is everything below the location: "0" follows "/".
CREATE OR REPLACE FUNCTION fourseat_read(location text)
RETURNS TABLE (path text, kind text, value text)
LANGUAGE plpgsql STABLE SECURITY INVOKER
SET search_path = pg_catalog, public
AS $$
BEGIN
  IF NOT fourseat_readable(location) THEN
    RAISE EXCEPTION 'a game may not read %', location USING ERRCODE = 'insufficient_privilege';
  END IF;
  RETURN QUERY
    SELECT n.path::text, jsonb_typeof(n.value), n.value #>> '{}'
    FROM nodes AS n
    WHERE n.path = location COLLATE "C"
       OR (n.path > (location || '/') COLLATE "C" AND n.path < (location || '0') COLLATE "C")
    ORDER BY n.path;
END
$$;

REVOKE ALL ON FUNCTION fourseat_read(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION fourseat_read(text) TO fourseat_game;

COMMIT;
