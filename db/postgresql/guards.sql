-- SPDX-License-Identifier: GPL-3.0-or-later
-- Veltrano database, PostgreSQL edition: structure version 2, the guards
-- against values the program never writes. The column types already refuse
-- wrong types, dates that do not exist and text holding a NUL character;
-- these add the ranges.
--
-- Triggers, as on SQLite: they look at new rows and at values an UPDATE
-- changes, so a value stored before them never blocks an edit of another
-- column of its row. A NULL is always let through.

CREATE FUNCTION guard_treatment() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF (TG_OP = 'INSERT' OR NEW.price IS DISTINCT FROM OLD.price)
       AND NOT (NEW.price >= 0 AND NEW.price <= 100000) THEN
        RAISE EXCEPTION 'treatment.price: a number from 0 to 100000' USING ERRCODE = 'check_violation';
    END IF;
    IF (TG_OP = 'INSERT' OR NEW.duration IS DISTINCT FROM OLD.duration)
       AND NOT (NEW.duration BETWEEN 0 AND 1440) THEN
        RAISE EXCEPTION 'treatment.duration: whole minutes from 0 to 1440' USING ERRCODE = 'check_violation';
    END IF;
    RETURN NEW;
END;
$$;
CREATE TRIGGER guard_treatment BEFORE INSERT OR UPDATE ON treatment FOR EACH ROW EXECUTE FUNCTION guard_treatment();

CREATE FUNCTION guard_appointment() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF (TG_OP = 'INSERT' OR NEW.price IS DISTINCT FROM OLD.price)
       AND NOT (NEW.price >= 0 AND NEW.price <= 100000) THEN
        RAISE EXCEPTION 'appointment.price: a number from 0 to 100000' USING ERRCODE = 'check_violation';
    END IF;
    IF (TG_OP = 'INSERT' OR NEW.duration IS DISTINCT FROM OLD.duration)
       AND NOT (NEW.duration BETWEEN 1 AND 1440) THEN
        RAISE EXCEPTION 'appointment.duration: whole minutes from 1 to 1440' USING ERRCODE = 'check_violation';
    END IF;
    RETURN NEW;
END;
$$;
CREATE TRIGGER guard_appointment BEFORE INSERT OR UPDATE ON appointment FOR EACH ROW EXECUTE FUNCTION guard_appointment();
