// A control's text as set ("#KEY" or plain) and as shown. A "#KEY" is resolved through the
// language table again whenever the language changed since the last look.
#pragma once

#include <cstdint>
#include <string>

namespace skinui {

class LangText {
 public:
  // A text from the skin or from code: "#KEY" is looked up.
  void Set(std::wstring text);
  // A text typed by the user: shown as it is.
  void SetLiteral(std::wstring text);
  const std::wstring& Shown() const;

 private:
  std::wstring raw_;
  bool literal_ = false;
  mutable std::wstring shown_;
  mutable uint64_t generation_ = UINT64_MAX;
};

}  // namespace skinui
