/*
 * Pins down the socket and lock file names by which copies of the program find each other. The
 * expected socket name is assembled from a letter prefix, a checksum computed by a separate
 * routine and an optional session number. That routine is itself checked against a known value, so
 * a mismatch points at the name and not at the reference.
 */
#include "SingleInstanceNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// CRC-16 of ISO 3309 (reflected 0x1021, initial 0xFFFF, final complement), written out here
// so the names are checked against the standard rather than against Qt.
uint16_t iso3309(const std::string& bytes) {
  uint16_t crc = 0xFFFF;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // 0x8408 is 0x1021 with its 16 bits reversed, which fits shifting right and testing the lowest
    // bit first.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0x8408 : crc >> 1;
  }
  // The complement is computed as an int with the upper bits set, so the cast cuts it back to 16
  // bits.
  return static_cast<uint16_t>(~crc);
}

// Lower case without prefix or padding: 0x2a becomes "2a" and 0 becomes "0".
std::string hex(unsigned long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%lx", value);
  return text;
}

struct NameCase {
  const char* name;
  const char* identifier;
  // No value means that the name ends after the checksum. Session 0 is a value and still adds
  // "-0", as the Punctuation case shows.
  std::optional<unsigned long> session;
  std::string prefix;
};

}  // namespace

TEST(Iso3309Reference, MatchesTheStandardCheckValue) { EXPECT_EQ(iso3309("123456789"), 0x906E); }

class SocketName : public testing::TestWithParam<NameCase> {};

TEST_P(SocketName, PrefixChecksumAndSession) {
  const NameCase& c = GetParam();
  // The checksum covers the identifier's full UTF-8 bytes, including those that the prefix drops.
  std::string expected = "qtsingleapp-" + c.prefix + "-" + hex(iso3309(c.identifier));
  if (c.session) {
    expected += '-';
    expected += hex(*c.session);
  }
  EXPECT_EQ(singleInstanceSocketName(QString::fromUtf8(c.identifier), c.session).toStdString(), expected);
}

// The prefix takes the first six ASCII letters at most: "Corvexa" gives "Corvex", and "ab12" gives
// just "ab".
INSTANTIATE_TEST_SUITE_P(Cases, SocketName,
                         testing::Values(NameCase{"Session1", "Corvexa", 1, "Corvex"},
                                         NameCase{"NoSessionLookup", "Corvexa", std::nullopt, "Corvex"},
                                         NameCase{"SessionInHex", "Corvexa", 0x2a, "Corvex"},
                                         // Digits and punctuation leave the prefix but count in the checksum.
                                         NameCase{"Punctuation", "C0r-v_e x4a!", 0, "Crvexa"},
                                         NameCase{"ShortPrefix", "ab12", 3, "ab"},
                                         NameCase{"NonAscii", "科维萨Corvexa", 1, "Corvex"}),
                         [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(SocketName, SessionsGiveDifferentNames) {
  EXPECT_NE(singleInstanceSocketName("Corvexa", 1), singleInstanceSocketName("Corvexa", 2));
}

TEST(LockFileName, LiesInQtsTemporaryFolder) {
  const char* previous = std::getenv("TMPDIR");
  // Copied before setenv, which may invalidate the pointer from getenv. The pointer is later only
  // compared with null, to tell an unset variable from an empty one.
  std::string saved = previous ? previous : "";
  setenv("TMPDIR", "/tmp", 1);
  EXPECT_EQ(singleInstanceLockFileName("qtsingleapp-Corvex-1f-1"), "/tmp/qtsingleapp-Corvex-1f-1-lockfile");
  if (previous)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}
