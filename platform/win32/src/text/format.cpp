/*
 * Walks a printf format once, copying plain text and parsing each conversion into a Field, then
 * reads the matching argument and appends its text. Numbers are handed to the host's snprintf
 * through a rebuilt narrow format, while strings and characters are converted to the result's
 * width and padded here. Everything is a template on the character type, so wide and narrow
 * formats share one parser. The arguments must be read in the order and at the size the format
 * states, since one wrong read shifts all that follow.
 */
#include "text/format.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string_view>

#include "text/codepage.h"
#include "win32/text.h"

namespace winlayer {
namespace {

// The argument list, passed by reference so every helper advances the same list.
struct Args {
  va_list list;
};

// One parsed conversion. A width or precision of -1 means not given, which differs from a
// precision of 0: "%.0s" prints nothing, "%s" the whole string.
struct Field {
  std::string flags;
  int width = -1;
  int precision = -1;
  enum Size { kDefault, kShort, kChar, kLong, kLongLong, kPointer, kLongDouble } size = kDefault;
  bool wideArg = false, narrowArg = false;  // h / l / w prefixes for strings and chars
  char conversion = 0;
};

// Leaves p on the first character that is not a digit. With no digits it returns 0, so "%.f" gets
// precision 0.
template <class CharT>
int ReadNumber(const CharT*& p) {
  int value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
  return value;
}

// Longer prefixes are tested before their shorter beginnings, or "I64" would be taken as "I" and
// "ll" as "l". Each && stops at the first mismatch, so nothing is read beyond the terminator.
template <class CharT>
void ReadSize(const CharT*& p, Field& field) {
  if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
    field.size = Field::kLongLong;
    p += 3;
  } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
    // The size stays kDefault, which is already read as 32 bits.
    p += 3;
  } else if (p[0] == 'I' || p[0] == 'z' || p[0] == 'j' || p[0] == 't') {
    field.size = Field::kPointer;
    ++p;
  } else if (p[0] == 'h' && p[1] == 'h') {
    field.size = Field::kChar;
    p += 2;
  } else if (p[0] == 'h') {
    field.size = Field::kShort;
    field.narrowArg = true;
    ++p;
  } else if (p[0] == 'l' && p[1] == 'l') {
    field.size = Field::kLongLong;
    p += 2;
  } else if (p[0] == 'l' || p[0] == 'w') {
    // Matters for strings and characters only through wideArg; FormatInteger still reads 32 bits
    // for it.
    field.size = Field::kLong;
    field.wideArg = true;
    ++p;
  } else if (p[0] == 'L') {
    field.size = Field::kLongDouble;
    ++p;
  }
}

// Rebuilds the conversion for the host with its own length prefix, since prefixes such as I64 are
// not standard: "%-8.3I64d" becomes "%-8.3lld".
std::string NumberFormat(const Field& field, const char* length, char conversion) {
  std::string format = "%" + field.flags;
  if (field.width >= 0) format += std::to_string(field.width);
  if (field.precision >= 0) {
    // Appended piece by piece: GCC 12 at -O3 takes "." + a temporary for an overlapping copy.
    format += '.';
    format += std::to_string(field.precision);
  }
  return format + length + conversion;
}

// Reads the argument at its Windows size but always prints it as long long, so one host prefix
// serves every size.
std::string FormatInteger(const Field& field, Args& args) {
  bool isSigned = field.conversion == 'd' || field.conversion == 'i';
  char buffer[128];
  if (field.size == Field::kLongLong || field.size == Field::kPointer) {
    unsigned long long value = field.size == Field::kLongLong ? va_arg(args.list, unsigned long long) : va_arg(args.list, size_t);
    std::snprintf(buffer, sizeof(buffer), NumberFormat(field, "ll", field.conversion).c_str(),
                  isSigned ? static_cast<long long>(value) : value);
    return buffer;
  }
  unsigned int raw = va_arg(args.list, unsigned int);  // 32 bits for default, h, hh and l
  // Going through int extends the sign: 0xFFFFFFFF prints as -1 with d and as 4294967295 with u.
  long long value = isSigned ? static_cast<long long>(static_cast<int>(raw)) : static_cast<long long>(raw);
  // Short arguments arrive promoted to int, so the extra bits are dropped here: 65535 prints as -1
  // with %hd and as 65535 with %hu.
  if (field.size == Field::kShort) value = isSigned ? static_cast<short>(raw) : static_cast<unsigned short>(raw);
  if (field.size == Field::kChar) value = isSigned ? static_cast<signed char>(raw) : static_cast<unsigned char>(raw);
  if (isSigned)
    std::snprintf(buffer, sizeof(buffer), NumberFormat(field, "ll", field.conversion).c_str(), value);
  else
    std::snprintf(buffer, sizeof(buffer), NumberFormat(field, "ll", field.conversion).c_str(),
                  static_cast<unsigned long long>(value));
  return buffer;
}

std::string FormatFloat(const Field& field, Args& args) {
  char buffer[512];
  if (field.size == Field::kLongDouble) {
    // The argument is read at the host's long double size, which keeps the list in step, then
    // printed as a double, the precision that long double has in the Microsoft runtime.
    double value = static_cast<double>(va_arg(args.list, long double));
    std::snprintf(buffer, sizeof(buffer), NumberFormat(field, "", field.conversion).c_str(), value);
  } else {
    std::snprintf(buffer, sizeof(buffer), NumberFormat(field, "", field.conversion).c_str(), va_arg(args.list, double));
  }
  return buffer;
}

// Copies character by character with no code page, which is enough for the ASCII that number
// formatting produces.
template <class CharT>
std::basic_string<CharT> Widen(std::string_view ascii) {
  return std::basic_string<CharT>(ascii.begin(), ascii.end());
}

// Text of another character width, through the ANSI code page.
std::wstring Convert(std::string_view narrow, std::wstring*) { return FromCodePage(narrow, CP_ACP); }
// The second parameter is never read. Its type selects the overload by result width, which is why
// callers pass a typed null pointer.
std::string Convert(std::wstring_view wide, std::string*) { return ToCodePage(wide, CP_ACP); }
std::wstring Convert(std::wstring_view wide, std::wstring*) { return std::wstring(wide); }
std::string Convert(std::string_view narrow, std::string*) { return std::string(narrow); }

// Fills with spaces up to the width, on the right with the '-' flag and otherwise on the left.
// Longer text is never cut.
template <class CharT>
void Pad(std::basic_string<CharT>& out, std::basic_string<CharT> text, const Field& field) {
  // The size is cast to int because in an unsigned comparison a width of -1 would become a huge
  // number.
  if (field.width > static_cast<int>(text.size())) {
    std::basic_string<CharT> fill(field.width - text.size(), ' ');
    text = field.flags.find('-') != std::string::npos ? text + fill : fill + text;
  }
  out += text;
}

// Here wide describes the argument and CharT the result. Precision cuts the argument in its own
// characters before conversion, while the width counts characters of the converted text.
template <class CharT>
void FormatText(std::basic_string<CharT>& out, const Field& field, bool wide, Args& args) {
  using String = std::basic_string<CharT>;
  String text;
  if (wide) {
    const wchar_t* value = va_arg(args.list, const wchar_t*);
    std::wstring_view view = value ? std::wstring_view(value) : std::wstring_view(L"(null)");
    if (field.precision >= 0 && view.size() > static_cast<size_t>(field.precision)) view = view.substr(0, field.precision);
    text = Convert(view, static_cast<String*>(nullptr));
  } else {
    const char* value = va_arg(args.list, const char*);
    std::string_view view = value ? std::string_view(value) : std::string_view("(null)");
    if (field.precision >= 0 && view.size() > static_cast<size_t>(field.precision)) view = view.substr(0, field.precision);
    text = Convert(view, static_cast<String*>(nullptr));
  }
  Pad(out, text, field);
}

// A character argument arrives promoted to int, so it is read as 32 bits and narrowed. The view
// has length 1 rather than relying on a terminator, so a zero character is passed on as a
// character.
template <class CharT>
void FormatChar(std::basic_string<CharT>& out, const Field& field, bool wide, Args& args) {
  using String = std::basic_string<CharT>;
  unsigned int raw = va_arg(args.list, unsigned int);
  String text;
  if (wide) {
    wchar_t c = static_cast<wchar_t>(raw);
    text = Convert(std::wstring_view(&c, 1), static_cast<String*>(nullptr));
  } else {
    char c = static_cast<char>(raw);
    text = Convert(std::string_view(&c, 1), static_cast<String*>(nullptr));
  }
  Pad(out, text, field);
}

template <class CharT>
std::basic_string<CharT> Format(const CharT* format, Args& args) {
  constexpr bool kWideFormat = sizeof(CharT) > 1;
  std::basic_string<CharT> out;
  // A null format gives an empty result.
  for (const CharT* p = format; p && *p;) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    // Keeps the position of the '%' so that an unfinished or unknown conversion can be copied as
    // written.
    const CharT* start = p++;
    if (*p == '%') {
      out += *p++;
      continue;
    }
    Field field;
    while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') field.flags += static_cast<char>(*p++);
    if (*p == '*') {
      // A width given by '*' comes before the precision and the value in the list. A negative one
      // means left alignment: -8 becomes the '-' flag and width 8.
      field.width = va_arg(args.list, int);
      if (field.width < 0) {
        field.flags += '-';
        field.width = -field.width;
      }
      ++p;
    } else if (*p >= '0' && *p <= '9') {
      field.width = ReadNumber(p);
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        // A negative value counts as no precision, because later tests ask for >= 0.
        field.precision = va_arg(args.list, int);
        ++p;
      } else {
        field.precision = ReadNumber(p);
      }
    }
    ReadSize(p, field);
    // The format ended inside a conversion, as in "50%". Leaving the loop here keeps the p++ below
    // from stepping past the terminator.
    if (!*p) {
      out.append(start, p);
      break;
    }
    field.conversion = static_cast<char>(*p++);
    switch (field.conversion) {
      case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
        out += Widen<CharT>(FormatInteger(field, args));
        break;
      case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        out += Widen<CharT>(FormatFloat(field, args));
        break;
      case 's': case 'S': case 'c': case 'C': {
        bool upper = field.conversion == 'S' || field.conversion == 'C';
        // An explicit prefix wins. Without one, the lower-case letter takes the format's own width
        // and the upper-case letter the other.
        bool wide = field.wideArg ? true : field.narrowArg ? false : (upper ? !kWideFormat : kWideFormat);
        if (field.conversion == 's' || field.conversion == 'S')
          FormatText(out, field, wide, args);
        else
          FormatChar(out, field, wide, args);
        break;
      }
      case 'p': {
        char buffer[32];
        // Two hex digits for each byte of a pointer, filled with zeros: with 8-byte pointers,
        // 0x1A2B prints as 0000000000001A2B.
        std::snprintf(buffer, sizeof(buffer), "%0*llX", static_cast<int>(2 * sizeof(void*)),
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(va_arg(args.list, void*))));
        Field padded = field;
        Pad(out, Widen<CharT>(buffer), padded);
        break;
      }
      // The argument is still taken from the list, so that the conversions after it read their
      // own.
      case 'n':
        (void)va_arg(args.list, void*);  // disabled in the Microsoft runtime: writes nothing
        break;
      default:
        out.append(start, p);  // not a conversion: kept as written
    }
  }
  return out;
}

}  // namespace

// Works on a copy of the list, so the caller's list is not advanced and the caller still has to
// end it.
std::wstring FormatWide(const wchar_t* format, va_list args) {
  Args copy;
  va_copy(copy.list, args);
  std::wstring text = Format<wchar_t>(format, copy);
  va_end(copy.list);
  return text;
}

std::string FormatNarrow(const char* format, va_list args) {
  Args copy;
  va_copy(copy.list, args);
  std::string text = Format<char>(format, copy);
  va_end(copy.list);
  return text;
}

}  // namespace winlayer
