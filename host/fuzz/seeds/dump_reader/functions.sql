CREATE FUNCTION f() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN INSERT INTO e2_pat (pat_id, pat_lastname) VALUES (OLD.pat_id, 1); END; $$;
-- l'x
INSERT INTO e2_pat (pat_lastname, pat_firstname, pat_socialid) VALUES ('T', E'A\n', '1
2');
