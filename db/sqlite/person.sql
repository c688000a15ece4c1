-- SPDX-License-Identifier: GPL-3.0-or-later
-- Veltrano database, SQLite edition: what hangs on the person table, made
-- whenever the table is (re)built (the step to structure version 3 and
-- every later rebuild run it after their own script), so new and upgraded
-- files get the same text: its triggers, the guards against values the
-- program never writes (see guards.sql) and the two person views.
--
-- A deleted person takes its appointments as a client with it; as a
-- specialist it leaves its appointments without one.
CREATE TRIGGER person_deleted AFTER DELETE ON person
BEGIN
    DELETE FROM appointment WHERE client_id = OLD.id;
    UPDATE appointment SET employee_id = NULL WHERE employee_id = OLD.id;
END;

CREATE TRIGGER person_referenced BEFORE UPDATE OF id, persontype_id ON person
WHEN NEW.id IS NOT OLD.id OR NEW.persontype_id IS NOT OLD.persontype_id
BEGIN
    SELECT RAISE(ABORT, 'person: appointments name this person') WHERE EXISTS (SELECT 1 FROM appointment WHERE client_id = OLD.id OR employee_id = OLD.id);
END;

CREATE TRIGGER guard_person_insert BEFORE INSERT ON person
BEGIN
    SELECT RAISE(ABORT, 'person.lastname: text only, no NUL character') WHERE NEW.lastname IS NOT NULL AND (typeof(NEW.lastname) <> 'text' OR instr(CAST(NEW.lastname AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.firstname: text only, no NUL character') WHERE NEW.firstname IS NOT NULL AND (typeof(NEW.firstname) <> 'text' OR instr(CAST(NEW.firstname AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.initials: text only, no NUL character') WHERE NEW.initials IS NOT NULL AND (typeof(NEW.initials) <> 'text' OR instr(CAST(NEW.initials AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.prefix: text only, no NUL character') WHERE NEW.prefix IS NOT NULL AND (typeof(NEW.prefix) <> 'text' OR instr(CAST(NEW.prefix AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.title: text only, no NUL character') WHERE NEW.title IS NOT NULL AND (typeof(NEW.title) <> 'text' OR instr(CAST(NEW.title AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.birthday: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.birthday IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.birthday, '+0 days') IS NOT NEW.birthday);
    SELECT RAISE(ABORT, 'person.tel_private: text only, no NUL character') WHERE NEW.tel_private IS NOT NULL AND (typeof(NEW.tel_private) <> 'text' OR instr(CAST(NEW.tel_private AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.fax_private: text only, no NUL character') WHERE NEW.fax_private IS NOT NULL AND (typeof(NEW.fax_private) <> 'text' OR instr(CAST(NEW.fax_private AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.tel_work: text only, no NUL character') WHERE NEW.tel_work IS NOT NULL AND (typeof(NEW.tel_work) <> 'text' OR instr(CAST(NEW.tel_work AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.fax_work: text only, no NUL character') WHERE NEW.fax_work IS NOT NULL AND (typeof(NEW.fax_work) <> 'text' OR instr(CAST(NEW.fax_work AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.mobile: text only, no NUL character') WHERE NEW.mobile IS NOT NULL AND (typeof(NEW.mobile) <> 'text' OR instr(CAST(NEW.mobile AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.email: text only, no NUL character') WHERE NEW.email IS NOT NULL AND (typeof(NEW.email) <> 'text' OR instr(CAST(NEW.email AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.website: text only, no NUL character') WHERE NEW.website IS NOT NULL AND (typeof(NEW.website) <> 'text' OR instr(CAST(NEW.website AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.address: text only, no NUL character') WHERE NEW.address IS NOT NULL AND (typeof(NEW.address) <> 'text' OR instr(CAST(NEW.address AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.city: text only, no NUL character') WHERE NEW.city IS NOT NULL AND (typeof(NEW.city) <> 'text' OR instr(CAST(NEW.city AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.zip: text only, no NUL character') WHERE NEW.zip IS NOT NULL AND (typeof(NEW.zip) <> 'text' OR instr(CAST(NEW.zip AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.state: text only, no NUL character') WHERE NEW.state IS NOT NULL AND (typeof(NEW.state) <> 'text' OR instr(CAST(NEW.state AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.country: text only, no NUL character') WHERE NEW.country IS NOT NULL AND (typeof(NEW.country) <> 'text' OR instr(CAST(NEW.country AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.note: text only, no NUL character') WHERE NEW.note IS NOT NULL AND (typeof(NEW.note) <> 'text' OR instr(CAST(NEW.note AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.time_stamp: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.time_stamp IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.time_stamp, '+0 days') IS NOT NEW.time_stamp);
END;

CREATE TRIGGER guard_person_update BEFORE UPDATE ON person
BEGIN
    SELECT RAISE(ABORT, 'person.lastname: text only, no NUL character') WHERE NEW.lastname IS NOT OLD.lastname AND NEW.lastname IS NOT NULL AND (typeof(NEW.lastname) <> 'text' OR instr(CAST(NEW.lastname AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.firstname: text only, no NUL character') WHERE NEW.firstname IS NOT OLD.firstname AND NEW.firstname IS NOT NULL AND (typeof(NEW.firstname) <> 'text' OR instr(CAST(NEW.firstname AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.initials: text only, no NUL character') WHERE NEW.initials IS NOT OLD.initials AND NEW.initials IS NOT NULL AND (typeof(NEW.initials) <> 'text' OR instr(CAST(NEW.initials AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.prefix: text only, no NUL character') WHERE NEW.prefix IS NOT OLD.prefix AND NEW.prefix IS NOT NULL AND (typeof(NEW.prefix) <> 'text' OR instr(CAST(NEW.prefix AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.title: text only, no NUL character') WHERE NEW.title IS NOT OLD.title AND NEW.title IS NOT NULL AND (typeof(NEW.title) <> 'text' OR instr(CAST(NEW.title AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.birthday: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.birthday IS NOT OLD.birthday AND NEW.birthday IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.birthday, '+0 days') IS NOT NEW.birthday);
    SELECT RAISE(ABORT, 'person.tel_private: text only, no NUL character') WHERE NEW.tel_private IS NOT OLD.tel_private AND NEW.tel_private IS NOT NULL AND (typeof(NEW.tel_private) <> 'text' OR instr(CAST(NEW.tel_private AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.fax_private: text only, no NUL character') WHERE NEW.fax_private IS NOT OLD.fax_private AND NEW.fax_private IS NOT NULL AND (typeof(NEW.fax_private) <> 'text' OR instr(CAST(NEW.fax_private AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.tel_work: text only, no NUL character') WHERE NEW.tel_work IS NOT OLD.tel_work AND NEW.tel_work IS NOT NULL AND (typeof(NEW.tel_work) <> 'text' OR instr(CAST(NEW.tel_work AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.fax_work: text only, no NUL character') WHERE NEW.fax_work IS NOT OLD.fax_work AND NEW.fax_work IS NOT NULL AND (typeof(NEW.fax_work) <> 'text' OR instr(CAST(NEW.fax_work AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.mobile: text only, no NUL character') WHERE NEW.mobile IS NOT OLD.mobile AND NEW.mobile IS NOT NULL AND (typeof(NEW.mobile) <> 'text' OR instr(CAST(NEW.mobile AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.email: text only, no NUL character') WHERE NEW.email IS NOT OLD.email AND NEW.email IS NOT NULL AND (typeof(NEW.email) <> 'text' OR instr(CAST(NEW.email AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.website: text only, no NUL character') WHERE NEW.website IS NOT OLD.website AND NEW.website IS NOT NULL AND (typeof(NEW.website) <> 'text' OR instr(CAST(NEW.website AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.address: text only, no NUL character') WHERE NEW.address IS NOT OLD.address AND NEW.address IS NOT NULL AND (typeof(NEW.address) <> 'text' OR instr(CAST(NEW.address AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.city: text only, no NUL character') WHERE NEW.city IS NOT OLD.city AND NEW.city IS NOT NULL AND (typeof(NEW.city) <> 'text' OR instr(CAST(NEW.city AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.zip: text only, no NUL character') WHERE NEW.zip IS NOT OLD.zip AND NEW.zip IS NOT NULL AND (typeof(NEW.zip) <> 'text' OR instr(CAST(NEW.zip AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.state: text only, no NUL character') WHERE NEW.state IS NOT OLD.state AND NEW.state IS NOT NULL AND (typeof(NEW.state) <> 'text' OR instr(CAST(NEW.state AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.country: text only, no NUL character') WHERE NEW.country IS NOT OLD.country AND NEW.country IS NOT NULL AND (typeof(NEW.country) <> 'text' OR instr(CAST(NEW.country AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.note: text only, no NUL character') WHERE NEW.note IS NOT OLD.note AND NEW.note IS NOT NULL AND (typeof(NEW.note) <> 'text' OR instr(CAST(NEW.note AS BLOB), x'00') > 0);
    SELECT RAISE(ABORT, 'person.time_stamp: a real date and time as yyyy-MM-ddTHH:mm:ss.zzz') WHERE NEW.time_stamp IS NOT OLD.time_stamp AND NEW.time_stamp IS NOT NULL AND (strftime('%Y-%m-%dT%H:%M:%f', NEW.time_stamp, '+0 days') IS NOT NEW.time_stamp);
END;

-- The two person row sources. Writing through a view always writes that
-- view's person type. SQLite forgets last_insert_rowid() and the change
-- count made inside a trigger, so code that needs the new id or the number
-- of changed rows writes the person table itself.
CREATE VIEW Clients AS
    SELECT id, persontype_id, lastname, firstname, initials, prefix, title, birthday,
           tel_private, fax_private, tel_work, fax_work, mobile, email, website,
           address, city, zip, state, country, note, time_stamp, ResourceID
    FROM person WHERE persontype_id = 2;

CREATE VIEW Hairdressers AS
    SELECT id, persontype_id, lastname, firstname, initials, prefix, title, birthday,
           tel_private, fax_private, tel_work, fax_work, mobile, email, website,
           address, city, zip, state, country, note, time_stamp, ResourceID
    FROM person WHERE persontype_id = 1;

CREATE TRIGGER Clients_insert INSTEAD OF INSERT ON Clients
BEGIN
    INSERT INTO person (id, persontype_id, lastname, firstname, initials, prefix, title, birthday,
                        tel_private, fax_private, tel_work, fax_work, mobile, email, website,
                        address, city, zip, state, country, note, time_stamp, ResourceID)
    VALUES (NEW.id, 2, NEW.lastname, NEW.firstname, NEW.initials, NEW.prefix, NEW.title, NEW.birthday,
            NEW.tel_private, NEW.fax_private, NEW.tel_work, NEW.fax_work, NEW.mobile, NEW.email, NEW.website,
            NEW.address, NEW.city, NEW.zip, NEW.state, NEW.country, NEW.note, NEW.time_stamp,
            coalesce(NEW.ResourceID, 1));
END;

CREATE TRIGGER Clients_update INSTEAD OF UPDATE ON Clients
BEGIN
    UPDATE person SET id = NEW.id, lastname = NEW.lastname, firstname = NEW.firstname,
        initials = NEW.initials, prefix = NEW.prefix, title = NEW.title, birthday = NEW.birthday,
        tel_private = NEW.tel_private, fax_private = NEW.fax_private, tel_work = NEW.tel_work,
        fax_work = NEW.fax_work, mobile = NEW.mobile, email = NEW.email, website = NEW.website,
        address = NEW.address, city = NEW.city, zip = NEW.zip, state = NEW.state,
        country = NEW.country, note = NEW.note, time_stamp = NEW.time_stamp,
        ResourceID = NEW.ResourceID
    WHERE id = OLD.id;
END;

CREATE TRIGGER Clients_delete INSTEAD OF DELETE ON Clients
BEGIN
    DELETE FROM person WHERE id = OLD.id;
END;

CREATE TRIGGER Hairdressers_insert INSTEAD OF INSERT ON Hairdressers
BEGIN
    INSERT INTO person (id, persontype_id, lastname, firstname, initials, prefix, title, birthday,
                        tel_private, fax_private, tel_work, fax_work, mobile, email, website,
                        address, city, zip, state, country, note, time_stamp, ResourceID)
    VALUES (NEW.id, 1, NEW.lastname, NEW.firstname, NEW.initials, NEW.prefix, NEW.title, NEW.birthday,
            NEW.tel_private, NEW.fax_private, NEW.tel_work, NEW.fax_work, NEW.mobile, NEW.email, NEW.website,
            NEW.address, NEW.city, NEW.zip, NEW.state, NEW.country, NEW.note, NEW.time_stamp,
            coalesce(NEW.ResourceID, 1));
END;

CREATE TRIGGER Hairdressers_update INSTEAD OF UPDATE ON Hairdressers
BEGIN
    UPDATE person SET id = NEW.id, lastname = NEW.lastname, firstname = NEW.firstname,
        initials = NEW.initials, prefix = NEW.prefix, title = NEW.title, birthday = NEW.birthday,
        tel_private = NEW.tel_private, fax_private = NEW.fax_private, tel_work = NEW.tel_work,
        fax_work = NEW.fax_work, mobile = NEW.mobile, email = NEW.email, website = NEW.website,
        address = NEW.address, city = NEW.city, zip = NEW.zip, state = NEW.state,
        country = NEW.country, note = NEW.note, time_stamp = NEW.time_stamp,
        ResourceID = NEW.ResourceID
    WHERE id = OLD.id;
END;

CREATE TRIGGER Hairdressers_delete INSTEAD OF DELETE ON Hairdressers
BEGIN
    DELETE FROM person WHERE id = OLD.id;
END;
