// Entry names and the paths the extraction writes them to below C:\dest, null where the
// name is refused: checked against the layer's path functions and, under Wine, against
// Windows' own.
#pragma once

struct NameCase {
  const wchar_t* name;
  const wchar_t* path;
};

inline const NameCase kNames[] = {
    {L"Launch.exe", L"C:\\dest\\Launch.exe"},
    {L"2.25.0.337\\Corvexa.exe", L"C:\\dest\\2.25.0.337\\Corvexa.exe"},
    {L"a/b/c.txt", L"C:\\dest\\a\\b\\c.txt"},
    {L"a..b\\c", L"C:\\dest\\a..b\\c"},
    {L".config", L"C:\\dest\\.config"},
    {L"x.y.z", L"C:\\dest\\x.y.z"},
    {L"console.txt", L"C:\\dest\\console.txt"},
    {L"COM10", L"C:\\dest\\COM10"},
    {L"LPT0.txt", L"C:\\dest\\LPT0.txt"},
    {L"a\\nul-x", L"C:\\dest\\a\\nul-x"},
    {L"科维萨.lnk", L"C:\\dest\\科维萨.lnk"},
    // Climbing, and names that only look harmless before Windows trims or resolves them.
    {L"..", nullptr},
    {L"..\\evil.txt", nullptr},
    {L"a\\..\\b.txt", nullptr},
    {L"a/../../evil.txt", nullptr},
    {L"..x", nullptr},
    {L"...", nullptr},
    {L"...\\x", nullptr},
    {L".. \\evil.txt", nullptr},
    {L".", nullptr},
    {L".\\a.txt", nullptr},
    {L"a\\.\\b", nullptr},
    {L"x.", nullptr},
    {L"x..", nullptr},
    {L"x ", nullptr},
    {L"a \\b.txt", nullptr},
    {L"Launch.exe.", nullptr},
    // Absolute, drive, stream and empty components.
    {L"", nullptr},
    {L"\\Windows\\evil.dll", nullptr},
    {L"/etc/evil", nullptr},
    {L"\\\\server\\share\\x", nullptr},
    {L"C:\\evil.exe", nullptr},
    {L"C:evil.exe", nullptr},
    {L"Launch.exe:stream", nullptr},
    {L"a\\b.txt:Zone.Identifier", nullptr},
    {L"a\\\\b", nullptr},
    {L"a\\", nullptr},
    // Devices, with and without an extension, in any case.
    {L"CON", nullptr},
    {L"con.txt", nullptr},
    {L"a\\NUL", nullptr},
    {L"nul .txt", nullptr},
    {L"Aux.tar.gz", nullptr},
    {L"prn", nullptr},
    {L"COM1", nullptr},
    {L"com9.dll", nullptr},
    {L"LPT1", nullptr},
    {L"lpt9.log", nullptr},
    {L"COM\u00B9", nullptr},
    {L"CONOUT$", nullptr},
    // Characters Windows refuses in names or reads as wildcards.
    {L"a?b", nullptr},
    {L"a*", nullptr},
    {L"a<b>", nullptr},
    {L"a|b", nullptr},
    {L"a\"b", nullptr},
    {L"a\tb", nullptr},
};
