-- SPDX-License-Identifier: GPL-3.0-or-later
-- Veltrano database, PostgreSQL edition: structure version 3.
--
-- An appointment's client is a client, its specialist a specialist and its
-- treatment one that exists; each may be empty (NULL, or 0 as the
-- program has written for none). Triggers, as on
-- SQLite: they look at new rows and at ids an UPDATE changes, and leave
-- appointments stored before that name something gone as they are (the
-- upgrade and veltrano-db check name them). The row named is locked
-- FOR KEY SHARE, so a desk deleting it at the same moment either waits for
-- this one or, when it went first, makes this one fail. A person or
-- treatment keeps its id and a person its type while appointments name it.
--
-- An e-mail address takes up to 254 characters.

ALTER TABLE person DROP CONSTRAINT person_email_check;
ALTER TABLE person ADD CONSTRAINT person_email_check CHECK (char_length(email) <= 254);

CREATE FUNCTION guard_appointment_references() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.client_id <> 0 AND (TG_OP = 'INSERT' OR NEW.client_id IS DISTINCT FROM OLD.client_id) THEN
        PERFORM 1 FROM person WHERE id = NEW.client_id AND persontype_id = 2 FOR KEY SHARE;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'appointment.client_id: no such client' USING ERRCODE = 'foreign_key_violation';
        END IF;
    END IF;
    IF NEW.employee_id <> 0 AND (TG_OP = 'INSERT' OR NEW.employee_id IS DISTINCT FROM OLD.employee_id) THEN
        PERFORM 1 FROM person WHERE id = NEW.employee_id AND persontype_id = 1 FOR KEY SHARE;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'appointment.employee_id: no such specialist' USING ERRCODE = 'foreign_key_violation';
        END IF;
    END IF;
    IF NEW.treatment_id <> 0 AND (TG_OP = 'INSERT' OR NEW.treatment_id IS DISTINCT FROM OLD.treatment_id) THEN
        PERFORM 1 FROM treatment WHERE id = NEW.treatment_id FOR KEY SHARE;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'appointment.treatment_id: no such treatment' USING ERRCODE = 'foreign_key_violation';
        END IF;
    END IF;
    RETURN NEW;
END;
$$;
CREATE TRIGGER guard_appointment_references BEFORE INSERT OR UPDATE ON appointment
    FOR EACH ROW EXECUTE FUNCTION guard_appointment_references();

CREATE FUNCTION guard_person_references() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF (NEW.id IS DISTINCT FROM OLD.id OR NEW.persontype_id IS DISTINCT FROM OLD.persontype_id)
       AND EXISTS (SELECT 1 FROM appointment WHERE client_id = OLD.id OR employee_id = OLD.id) THEN
        RAISE EXCEPTION 'person: appointments name this person' USING ERRCODE = 'foreign_key_violation';
    END IF;
    RETURN NEW;
END;
$$;
CREATE TRIGGER guard_person_references BEFORE UPDATE ON person
    FOR EACH ROW EXECUTE FUNCTION guard_person_references();

CREATE FUNCTION guard_treatment_references() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.id IS DISTINCT FROM OLD.id AND EXISTS (SELECT 1 FROM appointment WHERE treatment_id = OLD.id) THEN
        RAISE EXCEPTION 'treatment.id: appointments name this treatment' USING ERRCODE = 'foreign_key_violation';
    END IF;
    RETURN NEW;
END;
$$;
CREATE TRIGGER guard_treatment_references BEFORE UPDATE ON treatment
    FOR EACH ROW EXECUTE FUNCTION guard_treatment_references();
