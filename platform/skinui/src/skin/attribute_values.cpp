/*
 * Turns attribute text into typed values, giving nullopt for anything that does not fit
 * completely. Rectangles, points, sizes and corners all go through ParseInts, which splits at
 * commas and hands each piece to ParseInt. Blanks around a number are therefore accepted in lists
 * as well.
 */
#include "skin/attribute_values.h"

#include <charconv>

#include "resources/text.h"

namespace skinui {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text, so "12px" is refused, as are an empty text and a value
  // beyond int.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(std::string_view text) {
  text = Trim(text);
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

std::optional<Argb> ParseColor(std::string_view text) {
  text = Trim(text);
  // Seven or nine characters, counting the "#", leave six or eight hex digits.
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text.front() != '#') return std::nullopt;
  uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // "#FF8000" becomes 0xFFFF8000, while "#80FF8000" keeps its own alpha.
  return text.size() == 7 ? (0xFF000000u | value) : value;
}

std::optional<std::vector<int>> ParseInts(std::string_view text, size_t count) {
  std::vector<int> values;
  while (true) {
    size_t comma = text.find(',');
    // Without a comma, the npos count takes the rest of the text. A trailing comma, as in "1,2,",
    // leaves an empty last piece, which fails.
    auto value = ParseInt(text.substr(0, comma));
    if (!value) return std::nullopt;
    values.push_back(*value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (values.size() != count) return std::nullopt;
  return values;
}

std::optional<RECT> ParseRect(std::string_view text) {
  auto v = ParseInts(text, 4);
  if (!v) return std::nullopt;
  return RECT{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
}

std::optional<POINT> ParsePoint(std::string_view text) {
  auto v = ParseInts(text, 2);
  if (!v) return std::nullopt;
  return POINT{(*v)[0], (*v)[1]};
}

std::optional<SIZE> ParseSize(std::string_view text) {
  auto v = ParseInts(text, 2);
  // Sizes may be 0 but not negative; points and rectangles accept negative numbers.
  if (!v || (*v)[0] < 0 || (*v)[1] < 0) return std::nullopt;
  return SIZE{(*v)[0], (*v)[1]};
}

std::optional<Corners> ParseCorners(std::string_view text) {
  auto r = ParseRect(text);
  if (!r) return std::nullopt;
  return Corners{int(r->left), int(r->top), int(r->right), int(r->bottom)};
}

std::wstring ParseText(std::string_view text) { return FromUtf8(text); }

}  // namespace skinui
