// The SIDs of the accounts every Windows machine has.
#pragma once

#include "security/sid_bytes.h"

namespace winlayer {

// S-1-1-0. Like the others here, it builds a new byte vector on each call, so the caller owns the
// result.
inline Bytes EveryoneSid() { return MakeSid(1, {0}); }
inline Bytes CreatorOwnerSid() { return MakeSid(3, {0}); }
inline Bytes CreatorGroupSid() { return MakeSid(3, {1}); }
inline Bytes AuthenticatedUsersSid() { return MakeSid(5, {11}); }
inline Bytes SystemSid() { return MakeSid(5, {18}); }
inline Bytes BuiltinDomainSid() { return MakeSid(5, {32}); }
// S-1-5-32-544: the group's number follows the built-in domain's 32, as for the two below.
inline Bytes AdministratorsSid() { return MakeSid(5, {32, 544}); }
inline Bytes UsersSid() { return MakeSid(5, {32, 545}); }
inline Bytes GuestsSid() { return MakeSid(5, {32, 546}); }

}  // namespace winlayer
