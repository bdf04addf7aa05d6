#include "screens/tools/language_popup.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/hii_context.h"
#include "engine/languages.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "gui/core/view.h"
#include "screens/advanced/advanced_page.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/hint.h"
#include "screens/model/restyle.h"
#include "screens/model/show_page.h"
#include "screens/session/session.h"
#include "screens/theme.h"
#include "strings/advanced.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;
using enum gui::WidgetType;

enum class Id { Root, List };

constexpr int kRowHeight = 28;
constexpr int kFrameHeight = 8;
constexpr int kMaxRowsInSight = 12;
constexpr int kGapBelowButton = 3;

// The root covers the screen, so that the page beneath takes no clicks.
constexpr PageTableRow kPopup[] = {
    {Id::Root, kNoParent, PageContainer},
    {Id::List, Id::Root, ListBox},
};
constexpr LayoutRow kLayout[] = {
    {Id::Root, {theme::kFullScreen}},
    {Id::List, {{Width, 200}, theme::kListBox, {MinHeight, kRowHeight}}},
};

struct LanguagePopup {
  explicit LanguagePopup(Session& owner) : session(owner) {}

  engine::Languages& languages() const { return session.engine().hii().languages; }

  Session& session;
  NodeRef page;
};

gui::Descriptor LanguageNames(engine::Languages& languages) {
  gui::OptionListDescriptor names;
  for (const engine::LanguageEntry& entry : languages.LanguageList()) {
    names.options.push_back(entry.name);
  }
  return names;
}

gui::Value CurrentLanguageRow(engine::VariableCache& cache, engine::Languages& known) {
  const Bytes code = cache.GetCachedVariableCopy(engine::kVarIndexLanguage);
  const std::span<const engine::LanguageEntry> languages = known.LanguageList();
  const auto row = std::ranges::find(languages, AsciiFromBytes(code), &engine::LanguageEntry::code);
  return static_cast<uint64_t>(row != languages.end() ? row - languages.begin() : 0);
}

void CloseLanguagePopup(LanguagePopup& popup) {
  popup.page = nullptr;
  ShowCurrentScreen(popup.session);
}

void OnLanguageSelect(LanguagePopup& popup, const gui::Value& choice) {
  const auto row = static_cast<uint16_t>(NumberOf(choice));
  engine::VariableCache& cache = popup.session.engine().values().cache;
  // When the language cannot be stored, it still holds for this session.
  static_cast<void>(cache.SetVariableValue(engine::kVarIndexLanguage, 0, BytesOf(row)));
  if (Failed(cache.SetVariableValueQuiet(engine::kVarIndexLanguage, 0, BytesOf(row)))) {
    return CloseLanguagePopup(popup);
  }
  engine::Languages& languages = popup.languages();
  languages.SetCurrentLanguageCode(languages.LanguageList()[row].code);
  Session& session = popup.session;
  RefreshBootScreens(session);
  CloseLanguagePopup(popup);
  if (IsCurrentPage(session, AdvancedModePage(session))) ShowAdvancedModePage(session);
}

NodeRef BuildLanguagePopup(LanguagePopup& popup) {
  NodeRef page = BuildItemTree(kPopup, kLayout);
  const int rows =
      std::min(static_cast<int>(popup.languages().LanguageList().size()), kMaxRowsInSight);
  AddStyles((*page)[Id::List], {{Height, rows * kRowHeight + kFrameHeight}});
  OwnItem& list = (*page)[Id::List].Own();
  list.descriptor = [&popup] { return LanguageNames(popup.languages()); };
  list.value = [&popup] {
    return CurrentLanguageRow(popup.session.engine().values().cache, popup.languages());
  };
  list.on_activate = [&popup](const gui::Value& choice) { OnLanguageSelect(popup, choice); };
  list.on_cancel = [&popup] { CloseLanguagePopup(popup); };
  page->Own().on_cancel = [&popup] { CloseLanguagePopup(popup); };
  return page;
}

void OpenLanguagePopup(LanguagePopup& popup, const gui::CView& button) {
  const int x = button.GetAbsoluteX();
  const int y = button.GetAbsoluteY() + button.GetHeight() + kGapBelowButton;
  const NodeRef page = BuildLanguagePopup(popup);
  popup.page = page;
  ShowDialog(popup.session, *page);
  gui::CView& list = *(*page)[Id::List].GetView();
  list.SetPosition(std::min(x, page->GetView()->GetWidth() - list.GetWidth()), y);
}

}  // namespace

void BindLanguageButton(Session& session, OwnItem& button) {
  button.on_hover = HintOnHover(strings::kLanguageHint, HintAtEdge::LeaveOut);
  button.on_activate = [&session, &button](const gui::Value&) {
    session.current_record = &button;
    OpenLanguagePopup(session.Part<LanguagePopup>(), *button.node->GetView());
  };
}

}  // namespace vorq::screens
