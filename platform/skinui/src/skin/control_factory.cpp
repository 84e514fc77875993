/*
 * Creates controls by searching a fixed table that pairs element names with creation functions.
 * Names match exactly, including case, and an unknown one gives nullptr, which lets the dialog
 * builder ask its callback instead.
 */
#include "skin/control_factory.h"

#include "skinui/button.h"
#include "skinui/container.h"
#include "skinui/edit.h"
#include "skinui/horizontal_layout.h"
#include "skinui/label.h"
#include "skinui/option.h"
#include "skinui/progress.h"
#include "skinui/rich_edit.h"
#include "skinui/text.h"
#include "skinui/vertical_layout.h"

namespace skinui {
namespace {

// Each instantiation has the same signature whatever control it makes, so all fit one function
// pointer type in the table. A new element needs only a row there.
template <typename T>
std::unique_ptr<CControlUI> Make() {
  return std::make_unique<T>();
}

struct Entry {
  std::string_view element;
  std::unique_ptr<CControlUI> (*make)();
};

constexpr Entry kControls[] = {
    {"control", Make<CControlUI>},   {"label", Make<CLabelUI>},
    {"text", Make<CTextUI>},         {"button", Make<CButtonUI>},
    {"option", Make<COptionUI>},     {"progress", Make<CProgressUI>},
    {"edit", Make<CEditUI>},         {"richedit", Make<CRichEditUI>},
    {"container", Make<CContainerUI>}, {"column", Make<CVerticalLayoutUI>},
    {"row", Make<CHorizontalLayoutUI>},
};

}  // namespace

std::unique_ptr<CControlUI> MakeControl(std::string_view element) {
  for (const Entry& entry : kControls)
    if (entry.element == element) return entry.make();
  return nullptr;
}

}  // namespace skinui
