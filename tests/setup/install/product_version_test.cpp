// The version is written once, as the project version, and generated into the code: the
// setup's version, the one its log records and the client's folder name are that value.
#include <gtest/gtest.h>

#include "corvexa_version.h"
#include "install/product.h"
#include "install_machine.h"

TEST(ProductVersion, SetupAndLogCarryTheProjectVersion) {
  EXPECT_STREQ(CORVEXA_VERSION, "2.25.0.337");
  EXPECT_STREQ(kSetupVersion, CORVEXA_VERSION_W);
  InstallMachine machine;  // opens the setup log
  EXPECT_TRUE(machine.WaitForLogLine("OXVersion:[" CORVEXA_VERSION "]"));
}
