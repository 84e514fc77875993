// winlayer acl PATH: the owner and DACL of a file or folder on the machine's drives: the
// control flags, then each entry with its type, account, access mask and flags. The rights
// are recorded, not enforced on the host.
#include <cstdio>
#include <string>
#include <vector>

#include "command_registry.h"
#include "core/unicode.h"
#include "win32/api.h"

namespace {

// Tries DOMAIN\name first, then the SID in text form, then "?". A name too long for the fixed
// buffers makes the lookup fail and so also shows as a SID.
std::string AccountName(PSID sid) {
  WCHAR name[256], domain[256];
  DWORD nameSize = 256, domainSize = 256;
  SID_NAME_USE use;
  if (LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use))
    return winlayer::ToUtf8(domain[0] ? std::wstring(domain) + L"\\" + name : std::wstring(name));
  LPWSTR text = nullptr;
  if (!ConvertSidToStringSidW(sid, &text)) return "?";
  std::string result = winlayer::ToUtf8(text);
  // ConvertSidToStringSidW allocates the text, and the caller must release it with LocalFree once
  // it has been copied.
  LocalFree(text);
  return result;
}

// Names appear in the order of the list, and bits without a name are left out. AceFlags 0x03
// prints as "OI CI"; no match prints "-", so the column is never blank.
std::string Flags(WORD bits, const std::vector<std::pair<WORD, const char*>>& names) {
  std::string text;
  for (const auto& [bit, name] : names)
    if (bits & bit) text += std::string(text.empty() ? "" : " ") + name;
  return text.empty() ? "-" : text;
}

// The usual short forms of masks people read in Windows' tools.
const char* MaskName(ACCESS_MASK mask) {
  // The whole mask must match. One extra bit gives an empty name, and the reader then relies on
  // the hexadecimal value that PrintAcl prints beside it.
  switch (mask) {
    case FILE_ALL_ACCESS: return "full control";
    case 0x001301BF: return "modify";
    case 0x001200A9: return "read and execute";
    case FILE_GENERIC_READ: return "read";
    case GENERIC_ALL: return "generic all";
    default: return "";
  }
}

int PrintAcl(const std::wstring& path) {
  SECURITY_INFORMATION what = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD needed = 0;
  // The first call passes no buffer and is expected to fail; it only reports the size needed. If
  // the path cannot be read, `needed` stays 0 and the check below reports the error.
  GetFileSecurityW(path.c_str(), what, nullptr, 0, &needed);
  std::vector<BYTE> sd(needed);
  if (needed == 0 || !GetFileSecurityW(path.c_str(), what, sd.data(), needed, &needed)) {
    std::fprintf(stderr, "winlayer acl: cannot read %s (error %u)\n", winlayer::ToUtf8(path).c_str(),
                 unsigned(GetLastError()));
    return 1;
  }
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  GetSecurityDescriptorControl(sd.data(), &control, &revision);
  // The descriptor is self-relative, so the owner and the DACL are pointers into `sd`. They need
  // no freeing, but `sd` must live until printing is done.
  PSID owner = nullptr;
  BOOL defaulted = FALSE, present = FALSE;
  GetSecurityDescriptorOwner(sd.data(), &owner, &defaulted);
  PACL dacl = nullptr;
  GetSecurityDescriptorDacl(sd.data(), &present, &dacl, &defaulted);
  std::printf("%s\n", winlayer::ToUtf8(path).c_str());
  if (owner) std::printf("Owner:    %s\n", AccountName(owner).c_str());
  std::printf("Control:  %s\n", Flags(control, {{SE_DACL_PRESENT, "DACL_PRESENT"},
                                                {SE_DACL_AUTO_INHERITED, "DACL_AUTO_INHERITED"},
                                                {SE_DACL_PROTECTED, "DACL_PROTECTED"},
                                                {SE_SELF_RELATIVE, "SELF_RELATIVE"}})
                                    .c_str());
  // A missing or null DACL grants everything. A DACL with zero entries is the opposite and grants
  // nothing; it gets past this test and simply prints no lines.
  if (!present || !dacl) {
    std::printf("No DACL: everyone has full access.\n");
    return 0;
  }
  // Entries are printed in stored order, which matters because Windows evaluates them from first
  // to last.
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    LPVOID ace = nullptr;
    if (!GetAce(dacl, i, &ace)) break;
    // Allow and deny entries share this layout of header, mask and SID, so one cast serves both.
    auto* entry = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    const char* type = entry->Header.AceType == ACCESS_ALLOWED_ACE_TYPE  ? "ALLOW"
                       : entry->Header.AceType == ACCESS_DENIED_ACE_TYPE ? "DENY"
                                                                         : "OTHER";
    std::string flags = Flags(entry->Header.AceFlags, {{OBJECT_INHERIT_ACE, "OI"},
                                                       {CONTAINER_INHERIT_ACE, "CI"},
                                                       {NO_PROPAGATE_INHERIT_ACE, "NP"},
                                                       {INHERIT_ONLY_ACE, "IO"},
                                                       {INHERITED_ACE, "INHERITED"}});
    // SidStart is just the first DWORD of the SID stored inside the entry, so its address serves
    // as the PSID.
    std::printf("  %-5s %-32s 0x%08X %-17s %s\n", type, AccountName(&entry->SidStart).c_str(), unsigned(entry->Mask),
                MaskName(entry->Mask), flags.c_str());
  }
  return 0;
}

int Run(const winlayer::tool::Arguments& arguments) {
  // Exit code 2 means wrong usage, while PrintAcl returns 1 when the path cannot be read.
  if (arguments.size() != 1) {
    std::fprintf(stderr, "usage: winlayer acl WINPATH\n");
    return 2;
  }
  return PrintAcl(winlayer::FromUtf8(arguments[0]));
}

const winlayer::tool::Registration kAcl{"acl", "acl WINPATH           owner and access-control list of a file or folder", &Run};

}  // namespace
