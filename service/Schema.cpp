/*
 * Creates or upgrades the database schema by running numbered migration steps inside one
 * transaction. migrations holds the steps in order and schemaVersion is their count, so a
 * database's version is the number of steps applied to it. createSchema reads the stored version
 * from schema_version and runs each later step through the dialect, which fills in the column-type
 * placeholders. It then records the new version. A database with a version newer than this code
 * knows makes it throw.
 */
#include "Schema.h"

#include "Connection.h"
#include "Dialect.h"

#include <stdexcept>
#include <string>

namespace tendril::service {

namespace {

// Each step moves the schema up by one version; a released step never changes, a change
// is a new step. The first uses IF NOT EXISTS because databases written before versions
// were recorded start there. {id}, {int}, {real} and {nocase} are the column types each
// backend spells its own way (Dialect).
const char* const migrations[] = {
    R"sql(
CREATE TABLE IF NOT EXISTS users (
    id {id},
    username {nocase} NOT NULL UNIQUE,
    email {nocase} UNIQUE,
    password_hash TEXT NOT NULL DEFAULT '',
    avatar TEXT NOT NULL DEFAULT '',
    mobile TEXT NOT NULL DEFAULT '',
    mobile_status {int} NOT NULL DEFAULT 0,
    album_private {int} NOT NULL DEFAULT 0,
    qq_openid TEXT UNIQUE,
    qq_nickname TEXT NOT NULL DEFAULT '',
    logins {int} NOT NULL DEFAULT 0,
    failed_logins {int} NOT NULL DEFAULT 0,
    locked_until {real} NOT NULL DEFAULT 0,
    created TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
    hash TEXT PRIMARY KEY,
    userid {int} NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    expires {real} NOT NULL
);
CREATE TABLE IF NOT EXISTS babies (
    id {id},
    userid {int} NOT NULL UNIQUE REFERENCES users(id) ON DELETE CASCADE,
    nickname TEXT NOT NULL DEFAULT '',
    birthday TEXT NOT NULL DEFAULT '',
    gender TEXT NOT NULL DEFAULT 'male',
    province TEXT NOT NULL DEFAULT '',
    city TEXT NOT NULL DEFAULT '',
    birthheight TEXT NOT NULL DEFAULT '',
    birthweight TEXT NOT NULL DEFAULT '',
    photo TEXT NOT NULL DEFAULT '',
    photo_small TEXT NOT NULL DEFAULT '',
    quality TEXT NOT NULL DEFAULT '0'
);
CREATE TABLE IF NOT EXISTS photos (
    id {id},
    userid {int} NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    file TEXT NOT NULL,
    thumb TEXT NOT NULL,
    width {int} NOT NULL,
    height {int} NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    shootplace TEXT NOT NULL DEFAULT '',
    shoottime TEXT NOT NULL,
    viewnum {int} NOT NULL DEFAULT 0,
    likenum {int} NOT NULL DEFAULT 0,
    source TEXT NOT NULL DEFAULT '1',
    featured {real} NOT NULL DEFAULT 0,
    created TEXT NOT NULL,
    updated TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS photos_by_user ON photos(userid, shoottime DESC, id DESC);
CREATE INDEX IF NOT EXISTS photos_featured ON photos(featured DESC, id DESC);
CREATE TABLE IF NOT EXISTS likes (
    photoid {int} NOT NULL REFERENCES photos(id) ON DELETE CASCADE,
    userid {int} NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    PRIMARY KEY (photoid, userid)
);
CREATE TABLE IF NOT EXISTS blessings (
    id {id},
    photoid {int} NOT NULL REFERENCES photos(id) ON DELETE CASCADE,
    userid {int} NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    parent {int} REFERENCES blessings(id) ON DELETE CASCADE,
    replyuid {int},
    content TEXT NOT NULL,
    created TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS blessings_by_photo ON blessings(photoid, parent, id);
CREATE TABLE IF NOT EXISTS messages (
    id {id},
    userid {int} NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    type {int} NOT NULL,
    blessid {int} NOT NULL REFERENCES blessings(id) ON DELETE CASCADE,
    replyid {int} REFERENCES blessings(id) ON DELETE CASCADE,
    isnew {int} NOT NULL DEFAULT 1,
    created TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS messages_by_user ON messages(userid, id DESC);
CREATE TABLE IF NOT EXISTS notices (
    id {id},
    userid {int} NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    type {int} NOT NULL,
    fromuid {int} REFERENCES users(id) ON DELETE CASCADE,
    photoid {int} REFERENCES photos(id) ON DELETE CASCADE,
    source {int} NOT NULL DEFAULT 0,
    isnew {int} NOT NULL DEFAULT 1,
    created TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS notices_by_user ON notices(userid, id DESC);
CREATE TABLE IF NOT EXISTS follows (
    userid {int} NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    attentuid {int} NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    created TEXT NOT NULL,
    PRIMARY KEY (userid, attentuid)
);
CREATE INDEX IF NOT EXISTS follows_by_target ON follows(attentuid);
CREATE TABLE IF NOT EXISTS family (
    memberid {int} PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
    ownerid {int} NOT NULL REFERENCES users(id) ON DELETE CASCADE
);
CREATE TABLE IF NOT EXISTS verify_codes (
    userid {int} PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
    mobile TEXT NOT NULL,
    code_hash TEXT NOT NULL,
    expires {real} NOT NULL,
    sent {real} NOT NULL,
    attempts {int} NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS phonebook (
    id {id},
    userid {int} NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    mobile TEXT NOT NULL,
    normalized TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS phonebook_by_user ON phonebook(userid, id);
CREATE INDEX IF NOT EXISTS phonebook_by_number ON phonebook(normalized);
CREATE TABLE IF NOT EXISTS invitations (
    userid {int} NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    mobile TEXT NOT NULL,
    created TEXT NOT NULL,
    PRIMARY KEY (userid, mobile)
);
CREATE TABLE IF NOT EXISTS community_invitations (
    userid {int} NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    friendid {int} NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    created TEXT NOT NULL,
    PRIMARY KEY (userid, friendid)
);
CREATE TABLE IF NOT EXISTS feedback (
    id {id},
    userid {int} NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    author TEXT NOT NULL,
    from_team {int} NOT NULL DEFAULT 0,
    content TEXT NOT NULL,
    created TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS qq_tokens (
    token_hash TEXT PRIMARY KEY,
    openid TEXT NOT NULL,
    nickname TEXT NOT NULL,
    figureurl TEXT NOT NULL,
    expires {real} NOT NULL
);
)sql",
    // Failed sign-ins are counted within a window that starts with the first of them.
    "ALTER TABLE users ADD COLUMN failed_since {real} NOT NULL DEFAULT 0",
};

} // namespace

// Adding a step to migrations raises this by one; with the two steps shown it is 2.
int schemaVersion() { return static_cast<int>(std::size(migrations)); }

void createSchema(Connection& db) {
    // commit is reached only when every step and the version update have succeeded; an exception
    // thrown before it skips the commit.
    Transaction transaction(db);
    const Dialect& dialect = db.dialect();
    // The preamble runs only when the dialect gives a non-empty one; a NUL first character marks
    // it empty.
    if (*dialect.schemaPreamble) db.execute(dialect.schemaPreamble);
    // The version table itself goes through schemaStep, so its {int} becomes the backend's integer
    // type.
    db.execute(dialect.schemaStep("CREATE TABLE IF NOT EXISTS schema_version (version {int} NOT NULL)"));
    auto stored = db.scalar("SELECT MAX(version) FROM schema_version");
    // With no row yet, as on a new database or one written before versions were recorded, the
    // version reads 0 and every step runs from the first.
    int version = static_cast<int>(stored.value_or(0));
    // Refusing here keeps this service from running against tables from a later schema.
    if (version > schemaVersion())
        throw std::runtime_error("the database has schema version " + std::to_string(version) +
                                 ", newer than this service's " + std::to_string(schemaVersion()) +
                                 "; refusing to start");
    // step is the version before the step runs. A database at version 1 runs only migrations[1],
    // which adds failed_since, and ends at 2; at 2 nothing runs.
    for (int step = version; step < schemaVersion(); ++step) db.execute(dialect.schemaStep(migrations[step]));
    // The table is emptied before the insert, so it keeps a single row holding the current count.
    // An up-to-date database is not written to.
    if (version != schemaVersion()) {
        db.run("DELETE FROM schema_version");
        db.run("INSERT INTO schema_version(version) VALUES(?)", schemaVersion());
    }
    transaction.commit();
}

} // namespace tendril::service
