#include "support/setup_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/byte_writer.h"
#include "driver/driver.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "fake/display.h"
#include "fake/hardware.h"
#include "fake/images.h"
#include "fake/keyboard.h"
#include "fake/pointer.h"
#include "fake/runner.h"
#include "fake/variables.h"
#include "gui/core/animation.h"
#include "gui/core/focus_manager.h"
#include "gui/core/text_element.h"
#include "gui/core/timers.h"
#include "gui/widgets/switch.h"
#include "reference_board/setup_forms/setup_forms.h"
#include "screens/rows/control_rows.h"
#include "screens/session/session.h"
#include "support/board_artwork.h"
#include "uefi/protocol.h"
#include "uefi/variable.h"

namespace vorq::test {
namespace {

using screens::PageItemNode;
using screens::Session;

constexpr char kLanguages[] = "en-US;fr-FR;zh-cht;chs;ja-JP;de-DE;es-ES;ru-RU;ko-KR";
constexpr uint16_t kResetControlPort = 0xCF9;
constexpr int kMostRows = 100;
// Without this, an animation would draw a frame for every millisecond.
constexpr fake::Microseconds kFrameTime = 50 * fake::kMillisecond;

struct ShownText {
  String text;
  gfx::Rect in_sight;
};

String Trimmed(const String& text) {
  return text.substr(std::min(text.find_first_not_of(u' '), text.size()));
}

void CollectTexts(const gui::CView& view, gfx::Rect clip, std::vector<ShownText>& texts) {
  if (!view.IsVisible()) return;
  if (const auto* element = dynamic_cast<const gui::CTextElement*>(view.GetHandler())) {
    const String text = Trimmed(element->GetText());
    if (!text.empty()) texts.push_back({text, clip.Intersection(view.GetBounds())});
  }
  if (view.GetClipChildren()) clip = clip.Intersection(view.GetBounds());
  for (const auto& child : view.Children()) CollectTexts(*child, clip, texts);
}

std::vector<ShownText> TextsOf(const gui::CView* view) {
  std::vector<ShownText> texts;
  if (view == nullptr) return texts;
  CollectTexts(*view, gfx::Rect::FromSize(0, 0, gui::ScreenWidth(), gui::ScreenHeight()), texts);
  return texts;
}

std::vector<ShownText> TextsOfPage() {
  const Session* session = Session::Find();
  const bool has_page = session != nullptr && session->current_page_node;
  return TextsOf(has_page ? session->current_page_node->GetView() : nullptr);
}

const screens::EngineItem* RowItemOf(const PageItemNode* node) {
  const screens::EngineItem* item = node != nullptr ? node->Record().AsEngineItem() : nullptr;
  return item != nullptr && item->kind == screens::ItemKind::ControlRow ? item : nullptr;
}

const gui::CView* FocusedViewOrRow() {
  if (Session::Find() == nullptr) return nullptr;
  const gui::CView* view = gui::GetFocusManager().FindTarget(gui::FocusTarget::Current);
  const gui::CWidget* widget = gui::WidgetOf(view);
  const auto* record = widget ? static_cast<screens::ItemRecord*>(widget->GetItem()) : nullptr;
  const PageItemNode* parent = record != nullptr && record->node ? record->node->parent : nullptr;
  return RowItemOf(parent) != nullptr ? parent->GetView() : view;
}

Bytes PathOfOption(uint16_t number) {
  constexpr uint8_t kHardware = 1;
  constexpr uint8_t kController = 5;
  return ByteWriter().U8(kHardware).U8(kController).U16(8).U32(number).Take();
}

}  // namespace

struct SetupFixture::Board {
  Board(fake::Firmware& firmware, const settings::UpdateServers& servers)
      : artwork(firmware), driver(servers) {}

  BoardArtwork artwork;
  board::SetupForms forms;
  Driver driver;
};

SetupFixture::SetupFixture() {
  firmware.variables().Put(u"PlatformLang", EFI_GLOBAL_VARIABLE, ToVector(BytesOf("en-US")));
  firmware.hardware().ports.Put(kResetControlPort, 0);
  PrepareFirmware();
}

SetupFixture::~SetupFixture() { PowerOff(); }

void SetupFixture::PrepareFirmware() {
  firmware.variables().Put(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE, ToVector(BytesOf(kLanguages)),
                           uefi::kVolatileRuntime);
  firmware.pointer().protocol().Refresh = [](PointerDeviceProtocol*) {
    if (gui::Toolkit::Find() != nullptr && Session::Get().current_page_node &&
        gui::GetAnimationManager().IsRunning()) {
      fake::Firmware::Get().clock().Advance(kFrameTime);
    }
    return EFI_SUCCESS;
  };
}

void SetupFixture::AddBootOption(StringView name, uint32_t attributes) {
  const auto number = static_cast<uint16_t>(boot_options_.size());
  boot_options_.emplace_back(name);
  const Bytes path = ByteWriter().Append(PathOfOption(number)).U32(0x0004FF7F).Take();
  ByteWriter option;
  option.U32(attributes).U16(path.size()).Append(TerminatedBytes(name)).Append(path);
  firmware.variables().Put(BootOptionName(number), EFI_GLOBAL_VARIABLE, option.Take());
  firmware.variables().Put(u"BootOrder", EFI_GLOBAL_VARIABLE,
                           ByteWriter().Append(Stored(u"BootOrder")).U16(number).Take());
}

void SetupFixture::PowerOn() {
  if (board_) return;
  if (Stored(u"BootOrder").empty()) AddBootOption(u"Disk");
  for (uint16_t number = 0; number < boot_options_.size(); ++number) {
    firmware.images().DefineAt(PathOfOption(number), [this, number](EFI_HANDLE) -> EFI_STATUS {
      booted.push_back(boot_options_[number]);
      while (true) firmware.runner().NoteEmptyPoll();
    });
  }
  board_ = std::make_unique<Board>(firmware, update_servers);
  Require(board_->forms.Start() == EFI_SUCCESS, "the board's form owner did not start");
  Require(board_->driver.SetupEngineEntry() == EFI_SUCCESS, "the driver did not start");
}

void SetupFixture::EnterSetup(uint16_t key) {
  PowerOn();
  firmware.runner().Start([] { uefi::FindProtocol<PostManagerProtocol>()->PostBootMain(); });
  Press(key);
  firmware.runner().RunUntil([this] { return InSetup() || !booted.empty(); });
  firmware.runner().RunUntilIdle();
}

void SetupFixture::PowerOff() {
  firmware.runner().Stop();
  board_.reset();
  while (!residents_.empty()) residents_.pop_back();
}

void SetupFixture::Reboot() {
  PowerOff();
  firmware.Reboot();
  driver_file_.OfferStrings();
  PrepareFirmware();
}

bool SetupFixture::InSetup() { return Session::Find() != nullptr; }
bool SetupFixture::WasReset() { return firmware.runner().reset().has_value(); }

void SetupFixture::Press(uint16_t scan_code, uint32_t shift) {
  firmware.keyboard().Press(scan_code, shift);
}

void SetupFixture::Type(StringView text) { firmware.keyboard().Type(text); }
void SetupFixture::MoveTo(gfx::Point position) {
  firmware.pointer().MoveTo(position.x, position.y);
}

void SetupFixture::Click(gfx::Point position, PointerButtonCode button) {
  firmware.pointer().Click(position.x, position.y, button);
}

void SetupFixture::GoTo(StringView text) {
  for (int row = 0; row < kMostRows; ++row) {
    const std::vector<ShownText> focused = TextsOf(FocusedViewOrRow());
    if (std::ranges::count(focused, text, &ShownText::text) != 0) return;
    Press(SCAN_DOWN);
  }
  ADD_FAILURE() << "Down never leads to \"" << Narrow(text) << "\" on "
                << testing::PrintToString(Texts());
}

void SetupFixture::Open(StringView tab, const std::vector<String>& rows) {
  // The tab bar lies above everything else that could have a tab's name.
  std::vector<ShownText> texts = TextsOfPage();
  std::erase_if(texts, [&](const ShownText& t) { return t.text != tab || t.in_sight.IsEmpty(); });
  ASSERT_FALSE(texts.empty()) << "there is no tab " << Narrow(tab);
  const gfx::Rect top =
      std::ranges::min(texts, {}, [](auto& t) { return t.in_sight.top; }).in_sight;
  Click({top.left + top.Width() / 2, top.top + top.Height() / 2});
  for (const String& row : rows) {
    GoTo(row);
    Enter();
  }
}

void SetupFixture::Choose(StringView prompt, StringView option) {
  GoTo(prompt);
  Enter();
  Click(option);
}

void SetupFixture::Advance(int milliseconds) {
  firmware.runner().RunFor(milliseconds * fake::kMillisecond);
  firmware.runner().RunUntilIdle();
}

void SetupFixture::InLoop(std::function<void()> code) {
  auto timer = std::make_shared<gui::Timer>();
  bool started = false;
  timer->Start(1, [&started, &timer, code = std::move(code)] {
    const std::function<void()> once = code;
    started = true;
    timer.reset();
    once();
  });
  firmware.runner().RunUntil([&started] { return started; });
  firmware.runner().RunUntilIdle();
}

std::vector<String> SetupFixture::Texts() {
  std::vector<String> texts;
  for (const ShownText& shown : TextsOfPage()) texts.push_back(shown.text);
  return texts;
}

bool SetupFixture::Shows(StringView text) { return std::ranges::count(Texts(), text) != 0; }

std::optional<gfx::Point> SetupFixture::FindInSight(StringView text) {
  const std::vector<ShownText> texts = TextsOfPage();
  for (auto shown = texts.rbegin(); shown != texts.rend(); ++shown) {
    const gfx::Rect& area = shown->in_sight;
    if (shown->text != text || area.IsEmpty()) continue;
    return gfx::Point{area.left + area.Width() / 2, area.top + area.Height() / 2};
  }
  return std::nullopt;
}

gfx::Point SetupFixture::Locate(StringView text) {
  if (const std::optional<gfx::Point> place = FindInSight(text)) return *place;
  ADD_FAILURE() << "\"" << Narrow(text) << "\" is not in sight on "
                << testing::PrintToString(Texts());
  return {};
}

String SetupFixture::Focused() {
  String joined;
  for (const ShownText& shown : TextsOf(FocusedViewOrRow())) {
    joined += (joined.empty() ? u"" : u" | ") + shown.text;
  }
  return joined;
}

PageItemNode* SetupFixture::Row(StringView prompt) {
  PageItemNode* found = nullptr;
  if (!InSetup() || !Session::Get().current_form_page_node) return found;
  screens::ForEachNode(*Session::Get().current_form_page_node, [&](PageItemNode& node) {
    const screens::EngineItem* item = RowItemOf(&node);
    if (found == nullptr && item != nullptr && Trimmed(item->GetPrompt()) == prompt) found = &node;
  });
  return found;
}

String SetupFixture::ValueOf(StringView prompt) {
  const PageItemNode* row = Row(prompt);
  if (row == nullptr) return u"(no such row)";
  const PageItemNode& value = *row->children.back();
  if (const auto* toggle = dynamic_cast<const gui::CSwitch*>(value.widget.Get())) {
    return toggle->IsOn() ? u"On" : u"Off";
  }
  const std::vector<ShownText> texts = TextsOf(value.GetView());
  return texts.empty() ? String() : texts.front().text;
}

uint32_t SetupFixture::PixelAt(gfx::Point position) {
  return firmware.display().Pixel(position.x, position.y);
}

void SetupFixture::SaveScreenshot(const std::string& name) {
  std::filesystem::create_directories(VORQ_BUILD_DIR "/screens");
  firmware.display().SavePng(VORQ_BUILD_DIR "/screens/" + name + ".png");
}

Bytes SetupFixture::Stored(StringView name, const EFI_GUID& guid) {
  return firmware.variables().Data(name, guid).value_or(Bytes());
}

uint64_t SetupFixture::Stored(const forms::FormField& field) {
  const Bytes value = Stored(field.variable.name, field.variable.guid);
  return LoadUnsigned(*Slice(value, field.offset, field.width));
}

void SetupFixture::Store(const forms::FormField& field, uint64_t value) {
  const forms::FormVariable& variable = field.variable;
  Bytes data = Stored(variable.name, variable.guid);
  data.resize(std::max(data.size(), variable.size));
  StoreUnsigned(MutableByteView(data).subspan(field.offset, field.width), value);
  firmware.variables().Put(variable.name, variable.guid, data, variable.attributes);
}

uint64_t SetupFixture::Cached(const forms::FormField& field) {
  return *engine::Values::Get().cache.GetVariableNumber(field.variable.index, field.offset,
                                                        field.width);
}

}  // namespace vorq::test
