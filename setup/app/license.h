// The end-user agreement: built into the program, Chinese (resource 135 "License",
// UTF-16LE) under a Chinese UI language, else English (resource 134 "License_en", UTF-8,
// its last byte dropped); replaced by "license.txt" / "license_en.txt" beside the program
// when such a file exists.
#pragma once

#include <string>

std::wstring BuiltInLicenseText();
// True when the replacement file exists; text is then its content, empty when it cannot be
// read.
bool ReadLicenseFile(std::wstring& text);
