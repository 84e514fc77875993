/*
 * Builds a control tree from a skin file in the registered zip. The window's settings are read
 * first and handed to the manager, then the first usable control element is built with its
 * children. Problems are collected in one list instead of stopping the build, except when the file
 * cannot be read or parsed or its root is not <window>, which yields nullptr.
 */
#include "skinui/dialog_builder.h"

#include <pugixml.hpp>

#include "manager/manager_state.h"
#include "resources/skin_store.h"
#include "resources/text.h"
#include "skin/control_factory.h"
#include "skinui/container.h"
#include "skinui/paint_manager.h"

namespace {

using skinui::FromUtf8;

// Borrows the callback and the problem list, so both must outlive the reader.
class TreeReader {
 public:
  TreeReader(IDialogBuilderCallback* callback, std::vector<std::wstring>& problems)
      : callback_(callback), problems_(problems) {}

  std::unique_ptr<CControlUI> Read(const pugi::xml_node& node) {
    std::unique_ptr<CControlUI> control = skinui::MakeControl(node.name());
    // The callback is asked only for names the built-in table does not know; the control it
    // returns is owned here from then on.
    if (!control && callback_) control.reset(callback_->CreateControl(FromUtf8(node.name()).c_str()));
    if (!control) {
      Problem(L"unknown element <" + FromUtf8(node.name()) + L">");
      return nullptr;
    }
    // A refused attribute is recorded and the control is kept, with its other attributes still
    // applied.
    for (const pugi::xml_attribute& a : node.attributes())
      if (!control->ApplyAttribute(a.name(), a.value()))
        Problem(L"<" + FromUtf8(node.name()) + L"> " + FromUtf8(a.name()) + L"=\"" + FromUtf8(a.value()) + L"\"");
    auto* container = dynamic_cast<CContainerUI*>(control.get());
    for (const pugi::xml_node& child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      // Reported once, at the first child element; the remaining children are skipped.
      if (!container) {
        Problem(L"<" + FromUtf8(node.name()) + L"> holds no controls");
        break;
      }
      // A child that could not be made is left out, and its siblings are still read. The recursion
      // has finished the child's own subtree before it is added.
      if (auto made = Read(child)) container->Add(made.release());
    }
    return control;
  }

  void Problem(std::wstring text) { problems_.push_back(std::move(text)); }

 private:
  IDialogBuilderCallback* callback_;
  std::vector<std::wstring>& problems_;
};

// <window> attributes, <font>, <scrollbar> and <focus> go to the window's settings.
void ReadSettings(const pugi::xml_node& window, skinui::WindowSkin& skin, TreeReader& reader) {
  for (const pugi::xml_attribute& a : window.attributes())
    if (!skin.ApplyWindow(a.name(), a.value())) reader.Problem(L"<window> " + FromUtf8(a.name()));
  for (const pugi::xml_node& font : window.children("font")) {
    skinui::FontSpec fontSpec;
    // Stays -1 until an id is read, so a font with a missing, unparsable or negative id is
    // reported and not stored.
    int id = -1;
    for (const pugi::xml_attribute& a : font.attributes())
      if (!skin.ApplyFont(fontSpec, id, a.name(), a.value())) reader.Problem(L"<font> " + FromUtf8(a.name()));
    if (id < 0) reader.Problem(L"<font> without id");
    else skin.fonts[id] = fontSpec;
  }
  // Several <scrollbar> elements write into the same settings, so a later value wins; <focus>
  // works alike.
  for (const pugi::xml_node& bar : window.children("scrollbar"))
    for (const pugi::xml_attribute& a : bar.attributes())
      if (!skin.ApplyScrollBar(a.name(), a.value())) reader.Problem(L"<scrollbar> " + FromUtf8(a.name()));
  for (const pugi::xml_node& mark : window.children("focus"))
    for (const pugi::xml_attribute& a : mark.attributes())
      if (!skin.ApplyFocusMark(a.name(), a.value())) reader.Problem(L"<focus> " + FromUtf8(a.name()));
}

}  // namespace

CControlUI* CDialogBuilder::Create(LPCWSTR skinFile, IDialogBuilderCallback* callback, CPaintManagerUI* manager) {
  problems_.clear();
  TreeReader reader(callback, problems_);
  auto bytes = skinFile ? skinui::SkinStore::Get().ReadFile(skinFile) : std::nullopt;
  pugi::xml_document doc;
  if (!bytes || !doc.load_buffer(bytes->data(), bytes->size(), pugi::parse_default, pugi::encoding_utf8)) {
    reader.Problem(L"no skin file " + std::wstring(skinFile ? skinFile : L""));
    return nullptr;
  }
  pugi::xml_node window = doc.document_element();
  if (std::string_view(window.name()) != "window") {
    reader.Problem(L"the root element is not <window>");
    return nullptr;
  }
  skinui::WindowSkin skin;
  ReadSettings(window, skin, reader);
  // Replaces the manager's previous settings as a whole, and stays in effect even if no root
  // control can be made afterwards.
  if (manager) manager->State().skin = skin;

  std::unique_ptr<CControlUI> root;
  for (const pugi::xml_node& node : window.children()) {
    std::string_view name = node.name();
    if (node.type() != pugi::node_element || name == "font" || name == "scrollbar" || name == "focus") continue;
    // Only a control that was really made counts as root: after an unknown element, the next one
    // is tried.
    if (root) {
      reader.Problem(L"more than one root control");
      break;
    }
    root = reader.Read(node);
  }
  // The caller takes ownership; nullptr means no control was made.
  return root.release();
}
