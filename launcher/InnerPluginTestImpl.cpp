/*
 * Reads the argument block by method number into locals that end with the call; other method
 * numbers read nothing.
 */
#include "InnerPluginTestImpl.h"

#include <string>

#include "ArgBlock.h"

namespace Plugins {

void InnerPluginTestImpl::Invoke(int method, const char* data, int length, Application::Completion) {
  ArgReader reader(data, length);
  int32_t number = 0;
  std::string text;
  if (method == 1) {
    if (reader.left() >= 4) reader.readInt32(number);
    reader.readString(text);
  } else if (method == 2) {
    reader.readString(text);
  }
}

}  // namespace Plugins
