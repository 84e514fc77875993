/*
 * Reads, builds, compares and prints SIDs held as raw bytes: an 8-byte header followed by 4-byte
 * subauthorities. ValidSidLength is the gate, since SubAuthorities and SidToString trust the count
 * byte and must be given a SID that has passed it. Text parsing goes the other way, from an
 * abbreviation or the S-1 form through ReadNumber to MakeSid, which lays out the bytes.
 */
#include "security/sid_bytes.h"

#include <cstring>
#include <cwctype>

#include "core/unicode.h"
#include "win32/security.h"

namespace winlayer {
namespace {

constexpr size_t kSidHeader = 8;  // revision, count, 6-byte authority

// The authority is stored big-endian in bytes 2 to 7, unlike the subauthorities: 00 00 00 00 00 05
// reads as 5.
uint64_t AuthorityOf(const BYTE* sid) {
  uint64_t value = 0;
  for (int i = 2; i < 8; ++i) value = (value << 8) | sid[i];
  return value;
}

DWORD SubAuthorityOf(const BYTE* sid, size_t index) {
  DWORD value;
  // Copied rather than read through a DWORD pointer, because the SID may start at an unaligned
  // address.
  std::memcpy(&value, sid + kSidHeader + 4 * index, 4);
  return value;
}

struct Abbreviation {
  const wchar_t* code;
  uint64_t authority;
  std::vector<DWORD> subs;
};

const std::vector<Abbreviation>& Abbreviations() {
  static const std::vector<Abbreviation> table = {
      {L"WD", 1, {SECURITY_WORLD_RID}},
      {L"CO", 3, {SECURITY_CREATOR_OWNER_RID}},
      {L"CG", 3, {SECURITY_CREATOR_GROUP_RID}},
      {L"AU", 5, {SECURITY_AUTHENTICATED_USER_RID}},
      {L"SY", 5, {SECURITY_LOCAL_SYSTEM_RID}},
      {L"BA", 5, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}},
      {L"BU", 5, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS}},
      {L"BG", 5, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_GUESTS}},
  };
  return table;
}

// Reads an unsigned number (decimal, or hexadecimal after "0x") up to `limit`.
std::optional<uint64_t> ReadNumber(std::wstring_view& text, uint64_t limit) {
  int base = 10;
  // A digit must follow the prefix. A bare "0x" is read as decimal 0 and leaves "x" in the text,
  // which SidFromString then rejects because it wants a dash there.
  if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  uint64_t value = 0;
  size_t used = 0;
  for (; used < text.size(); ++used) {
    wchar_t c = text[used];
    int digit;
    if (c >= L'0' && c <= L'9') digit = c - L'0';
    else if (base == 16 && std::iswxdigit(c)) digit = 10 + (std::towupper(c) - L'A');
    else break;
    value = value * base + digit;
    // Tested after each digit, so the value cannot wrap: it is at most 48 bits wide before the
    // next multiplication.
    if (value > limit) return std::nullopt;
  }
  if (used == 0) return std::nullopt;
  // The caller's view moves past the digits, leaving it at the next dash or at the end.
  text.remove_prefix(used);
  return value;
}

}  // namespace

size_t ValidSidLength(const void* sid, size_t available) {
  // The header must fit before the count in byte 1 may be read.
  if (!sid || available < kSidHeader) return 0;
  auto* bytes = static_cast<const BYTE*>(sid);
  if (bytes[0] != SID_REVISION || bytes[1] > SID_MAX_SUB_AUTHORITIES) return 0;
  size_t length = kSidHeader + 4 * size_t(bytes[1]);
  return length <= available ? length : 0;
}

// An invalid or null SID gives an empty vector.
Bytes SidBytes(const void* sid) {
  auto* bytes = static_cast<const BYTE*>(sid);
  return Bytes(bytes, bytes + ValidSidLength(sid));
}

// A malformed SID equals nothing, not even itself.
bool SameSid(const void* a, const void* b) {
  size_t length = ValidSidLength(a);
  return length != 0 && length == ValidSidLength(b) && std::memcmp(a, b, length) == 0;
}

std::vector<DWORD> SubAuthorities(const void* sid) {
  auto* bytes = static_cast<const BYTE*>(sid);
  std::vector<DWORD> subs;
  for (size_t i = 0; i < bytes[1]; ++i) subs.push_back(SubAuthorityOf(bytes, i));
  return subs;
}

Bytes MakeSid(uint64_t authority, const std::vector<DWORD>& subAuthorities) {
  Bytes sid(kSidHeader + 4 * subAuthorities.size());
  sid[0] = SID_REVISION;
  sid[1] = static_cast<BYTE>(subAuthorities.size());
  // Fills the authority from its last byte backwards, low byte first, which gives the big-endian
  // order AuthorityOf expects.
  for (int i = 7; i >= 2; --i, authority >>= 8) sid[i] = static_cast<BYTE>(authority & 0xFF);
  for (size_t i = 0; i < subAuthorities.size(); ++i) std::memcpy(&sid[kSidHeader + 4 * i], &subAuthorities[i], 4);
  return sid;
}

Bytes MakeSid(uint64_t authority, std::initializer_list<DWORD> subAuthorities) {
  return MakeSid(authority, std::vector<DWORD>(subAuthorities));
}

std::wstring SidToString(const void* sid) {
  auto* bytes = static_cast<const BYTE*>(sid);
  std::wstring text = L"S-1-";
  uint64_t authority = AuthorityOf(bytes);
  // Authorities of 2^32 and above are printed as twelve hex digits, so 2^32 becomes
  // 0x000100000000; smaller ones are decimal. ReadNumber accepts both.
  if (authority >> 32) {
    wchar_t hex[20];
    swprintf(hex, 20, L"0x%012llX", static_cast<unsigned long long>(authority));
    text += hex;
  } else {
    text += std::to_wstring(authority);
  }
  for (size_t i = 0; i < bytes[1]; ++i) text += L"-" + std::to_wstring(SubAuthorityOf(bytes, i));
  return text;
}

std::optional<Bytes> SidFromString(std::wstring_view text) {
  for (const auto& abbreviation : Abbreviations())
    if (EqualNoCase(text, abbreviation.code)) return MakeSid(abbreviation.authority, abbreviation.subs);
  if (text.size() < 4 || std::towupper(text[0]) != L'S' || text.substr(1, 3) != L"-1-") return std::nullopt;
  text.remove_prefix(4);
  auto authority = ReadNumber(text, 0xFFFFFFFFFFFFull);
  if (!authority) return std::nullopt;
  std::vector<DWORD> subs;
  // Each round needs a dash and a number, so "S-1-5-" fails, while "S-1-5" passes as a SID with no
  // subauthorities.
  while (!text.empty()) {
    if (text[0] != L'-' || subs.size() == SID_MAX_SUB_AUTHORITIES) return std::nullopt;
    text.remove_prefix(1);
    auto sub = ReadNumber(text, 0xFFFFFFFFull);
    if (!sub) return std::nullopt;
    subs.push_back(static_cast<DWORD>(*sub));
  }
  return MakeSid(*authority, subs);
}

}  // namespace winlayer
