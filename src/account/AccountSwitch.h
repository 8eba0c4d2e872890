#pragma once

namespace tendril {

class StoreStack;

// Signing out to change account. The next account must see nothing of this one, so besides
// the session and the credentials (the password leaves the keychain) this forgets:
// - the account values in user defaults (baby, e-mail, avatar, album privacy, binding);
// - the store's copies of lists that are the signed-in account's view of the service but
//   carry no owner to select by: the account row (with its session id), the baby profile,
//   the followed and show feeds, received blessings and notices;
// - the downloaded pictures in "Documents/cache", which are found by file name alone, and
//   the decoded ones kept in memory.
// It keeps what is scoped by owner and what the user made: the own photos (read by baby or
// user), above all the pending ones and the local album, and blessings under a photo, which
// every viewer of the photo sees alike.
//
// Main thread (the store is main-thread only).
void signOutOfAccount(StoreStack& store);

} // namespace tendril
