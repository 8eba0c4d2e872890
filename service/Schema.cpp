#include "Schema.h"

#include "Sqlite.h"

#include <stdexcept>
#include <string>

namespace tendril::service {

namespace {

// Each step moves the schema up by one version; a released step never changes, a change
// is a new step. The first uses IF NOT EXISTS because databases written before versions
// were recorded start there.
const char* const migrations[] = {
    R"sql(
CREATE TABLE IF NOT EXISTS users (
    id INTEGER PRIMARY KEY,
    username TEXT NOT NULL UNIQUE COLLATE NOCASE,
    email TEXT UNIQUE COLLATE NOCASE,
    password_hash TEXT NOT NULL DEFAULT '',
    avatar TEXT NOT NULL DEFAULT '',
    mobile TEXT NOT NULL DEFAULT '',
    mobile_status INTEGER NOT NULL DEFAULT 0,
    album_private INTEGER NOT NULL DEFAULT 0,
    qq_openid TEXT UNIQUE,
    qq_nickname TEXT NOT NULL DEFAULT '',
    logins INTEGER NOT NULL DEFAULT 0,
    failed_logins INTEGER NOT NULL DEFAULT 0,
    locked_until REAL NOT NULL DEFAULT 0,
    created TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
    hash TEXT PRIMARY KEY,
    userid INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    expires REAL NOT NULL
);
CREATE TABLE IF NOT EXISTS babies (
    id INTEGER PRIMARY KEY,
    userid INTEGER NOT NULL UNIQUE REFERENCES users(id) ON DELETE CASCADE,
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
    id INTEGER PRIMARY KEY,
    userid INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    file TEXT NOT NULL,
    thumb TEXT NOT NULL,
    width INTEGER NOT NULL,
    height INTEGER NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    shootplace TEXT NOT NULL DEFAULT '',
    shoottime TEXT NOT NULL,
    viewnum INTEGER NOT NULL DEFAULT 0,
    likenum INTEGER NOT NULL DEFAULT 0,
    source TEXT NOT NULL DEFAULT '1',
    featured REAL NOT NULL DEFAULT 0,
    created TEXT NOT NULL,
    updated TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS photos_by_user ON photos(userid, shoottime DESC, id DESC);
CREATE INDEX IF NOT EXISTS photos_featured ON photos(featured DESC, id DESC);
CREATE TABLE IF NOT EXISTS likes (
    photoid INTEGER NOT NULL REFERENCES photos(id) ON DELETE CASCADE,
    userid INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    PRIMARY KEY (photoid, userid)
);
CREATE TABLE IF NOT EXISTS blessings (
    id INTEGER PRIMARY KEY,
    photoid INTEGER NOT NULL REFERENCES photos(id) ON DELETE CASCADE,
    userid INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    parent INTEGER REFERENCES blessings(id) ON DELETE CASCADE,
    replyuid INTEGER,
    content TEXT NOT NULL,
    created TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS blessings_by_photo ON blessings(photoid, parent, id);
CREATE TABLE IF NOT EXISTS messages (
    id INTEGER PRIMARY KEY,
    userid INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    type INTEGER NOT NULL,
    blessid INTEGER NOT NULL REFERENCES blessings(id) ON DELETE CASCADE,
    replyid INTEGER REFERENCES blessings(id) ON DELETE CASCADE,
    isnew INTEGER NOT NULL DEFAULT 1,
    created TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS messages_by_user ON messages(userid, id DESC);
CREATE TABLE IF NOT EXISTS notices (
    id INTEGER PRIMARY KEY,
    userid INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    type INTEGER NOT NULL,
    fromuid INTEGER REFERENCES users(id) ON DELETE CASCADE,
    photoid INTEGER REFERENCES photos(id) ON DELETE CASCADE,
    source INTEGER NOT NULL DEFAULT 0,
    isnew INTEGER NOT NULL DEFAULT 1,
    created TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS notices_by_user ON notices(userid, id DESC);
CREATE TABLE IF NOT EXISTS follows (
    userid INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    attentuid INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    created TEXT NOT NULL,
    PRIMARY KEY (userid, attentuid)
);
CREATE INDEX IF NOT EXISTS follows_by_target ON follows(attentuid);
CREATE TABLE IF NOT EXISTS family (
    memberid INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
    ownerid INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE
);
CREATE TABLE IF NOT EXISTS verify_codes (
    userid INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
    mobile TEXT NOT NULL,
    code_hash TEXT NOT NULL,
    expires REAL NOT NULL,
    sent REAL NOT NULL,
    attempts INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS phonebook (
    id INTEGER PRIMARY KEY,
    userid INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    mobile TEXT NOT NULL,
    normalized TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS phonebook_by_user ON phonebook(userid, id);
CREATE INDEX IF NOT EXISTS phonebook_by_number ON phonebook(normalized);
CREATE TABLE IF NOT EXISTS invitations (
    userid INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    mobile TEXT NOT NULL,
    created TEXT NOT NULL,
    PRIMARY KEY (userid, mobile)
);
CREATE TABLE IF NOT EXISTS community_invitations (
    userid INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    friendid INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    created TEXT NOT NULL,
    PRIMARY KEY (userid, friendid)
);
CREATE TABLE IF NOT EXISTS feedback (
    id INTEGER PRIMARY KEY,
    userid INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    author TEXT NOT NULL,
    from_team INTEGER NOT NULL DEFAULT 0,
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
    expires REAL NOT NULL
);
)sql",
    // Failed sign-ins are counted within a window that starts with the first of them.
    "ALTER TABLE users ADD COLUMN failed_since REAL NOT NULL DEFAULT 0",
};

} // namespace

int schemaVersion() { return static_cast<int>(std::size(migrations)); }

void createSchema(Sqlite& db) {
    Transaction transaction(db);
    db.execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    auto stored = db.scalar("SELECT MAX(version) FROM schema_version");
    int version = static_cast<int>(stored.value_or(0));
    if (version > schemaVersion())
        throw std::runtime_error("the database has schema version " + std::to_string(version) +
                                 ", newer than this service's " + std::to_string(schemaVersion()) +
                                 "; refusing to start");
    for (int step = version; step < schemaVersion(); ++step) db.execute(migrations[step]);
    if (version != schemaVersion()) {
        db.run("DELETE FROM schema_version");
        db.run("INSERT INTO schema_version(version) VALUES(?)", schemaVersion());
    }
    transaction.commit();
}

} // namespace tendril::service
