/*
 * Builds the resource paths once, at construction, so the path pointers handed out stay valid as
 * long as the service lives.
 */
#include "SkinService.h"

SkinService::SkinService(const std::string& programFolder)
    : light_(programFolder + "/SkinResource/LightMode.rcc"),
      dark_(programFolder + "/SkinResource/DarkMode.rcc"),
      common_(programFolder + "/SkinResource/Quillet.rcc") {}

const char* SkinService::SkinFile(int index) {
  if (index == 1) return light_.c_str();
  if (index == 2) return dark_.c_str();
  return "";
}
