#include "StoreSchema.h"

const char *const StoreSchema::CreateSql = R"(
CREATE TABLE IF NOT EXISTS pushes (
    id INTEGER PRIMARY KEY,
    iden TEXT NOT NULL UNIQUE,
    type TEXT, dismissed INTEGER, created REAL, modified REAL,
    title TEXT, body TEXT, url TEXT, name TEXT, address TEXT, items TEXT,
    file_name TEXT, file_type TEXT, file_url TEXT,
    owner_iden TEXT, target_device_iden TEXT,
    sender_iden TEXT, sender_email TEXT, sender_email_normalized TEXT, sender_name TEXT,
    receiver_iden TEXT, receiver_email TEXT, receiver_email_normalized TEXT,
    device_iden TEXT, client_iden TEXT, channel_iden TEXT
);
CREATE INDEX IF NOT EXISTS pushes_created ON pushes(created);
CREATE INDEX IF NOT EXISTS pushes_modified ON pushes(modified);
CREATE INDEX IF NOT EXISTS pushes_sender_email ON pushes(sender_email, created)
    WHERE sender_email IS NOT NULL;
CREATE INDEX IF NOT EXISTS pushes_receiver_email ON pushes(receiver_email, created)
    WHERE receiver_email IS NOT NULL;
CREATE INDEX IF NOT EXISTS pushes_target ON pushes(target_device_iden, created)
    WHERE target_device_iden IS NOT NULL;
CREATE INDEX IF NOT EXISTS pushes_client ON pushes(client_iden, created) WHERE client_iden IS NOT NULL;
CREATE INDEX IF NOT EXISTS pushes_channel ON pushes(channel_iden, created) WHERE channel_iden IS NOT NULL;
-- Folded search text of each push with its creation time, written with the push, so that a
-- search reads only this narrow table (into memory, see PushSearchIndex).
CREATE TABLE IF NOT EXISTS push_search (
    id INTEGER PRIMARY KEY,
    created REAL,
    folded TEXT NOT NULL
);
CREATE TRIGGER IF NOT EXISTS pushes_delete AFTER DELETE ON pushes
BEGIN DELETE FROM push_search WHERE id = old.id; END;
CREATE TABLE IF NOT EXISTS devices (
    id INTEGER PRIMARY KEY,
    iden TEXT NOT NULL UNIQUE,
    lumrikDType INTEGER, created REAL, modified REAL,
    name TEXT, nickname TEXT, manufacturer TEXT, model TEXT, type TEXT, kind TEXT,
    app_version, fingerprint TEXT, pushable INTEGER, has_sms INTEGER,
    email TEXT, email_normalized TEXT, status TEXT, image_url TEXT, website_url TEXT,
    tag TEXT, my_description TEXT, client_iden TEXT, channel_iden TEXT
);
CREATE INDEX IF NOT EXISTS devices_kind_modified ON devices(lumrikDType, modified);
-- Where the file of a file push was saved, by the file's address: another file of the same
-- name in the downloads folder is not it.
CREATE TABLE IF NOT EXISTS downloads (
    file_url TEXT PRIMARY KEY,
    path TEXT NOT NULL
);
)";

const char *const StoreSchema::DropSql = R"(
DROP TABLE IF EXISTS pushes;
DROP TABLE IF EXISTS push_search;
DROP TABLE IF EXISTS devices;
DROP TABLE IF EXISTS downloads;
)";
