#include "gui/core/keyboard_glue.h"

#include <algorithm>

#include "base/buffer.h"
#include "gui/core/display.h"
#include "gui/core/screen_root.h"
#include "gui/core/toolkit.h"
#include "gui/core/toolkit_host.h"
#include "gui/widgets/keyboard_panel.h"
#include "uefi/protocol.h"

namespace vorq::gui {
namespace {

KeyboardGlue& Glue() { return KeyboardGlue::Get(); }

// The keyboard's edges do not count, and neither does a panel that is being dragged.
bool IsOverPanel(const KeyboardGlue& glue, int x, int y) {
  const CKeyboardPanel* panel = glue.panel.Get();
  if (panel == nullptr || panel->IsDragEnabled()) return false;
  const gfx::Rect area = panel->GetKeyboardArea();
  return x > area.left && y > area.top && x < area.right && y < area.bottom;
}

// ---- The keyboard's pointer table

template <typename Protocol>
KeyboardGlue* GlueOf(const Protocol* self) {
  return uefi::OwnedProtocol<Protocol, KeyboardGlue>::OwnerOf(self);
}

EFI_STATUS KeyboardGetPointerPosition(PointerDeviceProtocol* self, int32_t* x, int32_t* y,
                                      int32_t* z) {
  const KeyboardGlue* glue = GlueOf(self);
  if (glue == nullptr) return EFI_INVALID_PARAMETER;
  if (glue->keyboard == nullptr) return EFI_SUCCESS;
  if (glue->keyboard->shown == 0) return EFI_UNSUPPORTED;
  *x = *y = *z = 0;
  if (PointerDeviceProtocol* real = glue->real_pointer) real->GetPosition(real, x, y, z);
  if (glue->real_pointer != nullptr && IsOverPanel(*glue, *x, *y)) return EFI_SUCCESS;
  *x = *y = *z = 0;
  return EFI_NOT_READY;
}

EFI_STATUS KeyboardGetPointerState(PointerDeviceProtocol* self, PointerButtonCode* code) {
  const KeyboardGlue* glue = GlueOf(self);
  if (glue == nullptr) return EFI_INVALID_PARAMETER;
  if (glue->keyboard == nullptr) return EFI_SUCCESS;
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  const EFI_STATUS status = KeyboardGetPointerPosition(self, &x, &y, &z);
  if (status == EFI_SUCCESS) glue->real_pointer->GetButtons(glue->real_pointer, code);
  if (status == EFI_NOT_READY) *code = PointerButtonCode::None;
  return status;
}

// ---- The keyboard's graphics table

EFI_STATUS KeyboardGopQueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL* /*self*/, uint32_t mode, size_t* size,
                                EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** information) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL& real = GetDisplay().GetGraphicsOutput();
  return real.QueryMode(&real, mode, size, information);
}

EFI_STATUS KeyboardGopSetMode(EFI_GRAPHICS_OUTPUT_PROTOCOL* /*self*/, uint32_t mode) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL& real = GetDisplay().GetGraphicsOutput();
  return real.SetMode(&real, mode);
}

// A transfer's rectangle on the screen, and the keyboard's buffer for it.
struct Transfer {
  gfx::Rect area;
  gfx::Color* colors;

  gfx::Color& At(int x, int y) const {
    return colors[ptrdiff_t{y - area.top} * area.Width() + (x - area.left)];
  }
};

// Copies what the picture at `origin` and the transfer have in common.
void CopyFromPicture(const gfx::Bitmap& picture, gfx::Point origin, const Transfer& to) {
  const gfx::Rect common = to.area.Intersection(picture.Bounds().Translated(origin.x, origin.y));
  for (int y = common.top; y < common.bottom; ++y) {
    for (int x = common.left; x < common.right; ++x) {
      to.At(x, y) = gfx::Unpremultiply(picture.At(x - origin.x, y - origin.y));
    }
  }
}

void KeyboardBltFromPanel(CKeyboardPanel& panel, const Transfer& transfer) {
  if (const gfx::Bitmap* picture = panel.GetContent()->GetBackgroundImage()) {
    CopyFromPicture(*picture, panel.GetKeyboardArea().Origin(), transfer);
  }
}

void KeyboardBltToPanel(CKeyboardPanel& panel, const Transfer& transfer) {
  const gfx::Rect keyboard = panel.GetKeyboardArea();
  const gfx::Size size{keyboard.Width(), keyboard.Height()};
  const size_t count = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
  if (size == gfx::Size{transfer.area.Width(), transfer.area.Height()}) {
    panel.Layout(ViewOf(transfer.colors, count * sizeof(gfx::Color)));
    return;
  }

  const gfx::Bitmap* picture = panel.GetContent()->GetBackgroundImage();
  if (picture == nullptr) return;
  Result<Buffer> colors = Buffer::Allocate(count * sizeof(gfx::Color));
  if (!colors) return;
  const Transfer whole{keyboard, reinterpret_cast<gfx::Color*>(colors->data())};
  const ViewGuard guard(&panel.GetView());
  if (picture->GetSize() == size) {
    CopyFromPicture(*picture, keyboard.Origin(), whole);
  } else {
    GetHost().RefreshPageStateImage();
  }
  const gfx::Rect common = transfer.area.Intersection(keyboard);
  for (int y = common.top; y < common.bottom; ++y) {
    std::copy_n(&transfer.At(common.left, y), common.Width(), &whole.At(common.left, y));
  }
  panel.Layout(*colors);
}

// The buffer always starts with the rectangle's first pixel and has rows of its width.
EFI_STATUS KeyboardBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                       EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t source_x,
                       size_t source_y, size_t destination_x, size_t destination_y, size_t width,
                       size_t height, size_t /*delta*/) {
  const KeyboardGlue* glue = GlueOf(self);
  if (glue == nullptr) return EFI_INVALID_PARAMETER;
  CKeyboardPanel* panel = glue->panel.Get();
  if (panel == nullptr) return EFI_NOT_FOUND;
  const auto transfer_at = [&](size_t x, size_t y) {
    return Transfer{ToScreenRect(x, y, width, height), reinterpret_cast<gfx::Color*>(buffer)};
  };
  if (operation == EfiBltVideoToBltBuffer && buffer != nullptr) {
    KeyboardBltFromPanel(*panel, transfer_at(source_x, source_y));
  } else if (operation == EfiBltBufferToVideo) {
    CView& view = panel->GetView();
    if (view.IsVisible() != (buffer != nullptr)) view.SetVisible(buffer != nullptr);
    if (buffer != nullptr) KeyboardBltToPanel(*panel, transfer_at(destination_x, destination_y));
  }
  return EFI_SUCCESS;
}

EFI_STATUS ConnectKeyboard(KeyboardGlue& glue) {
  OnScreenKeyboardProtocol* keyboard = TRY(uefi::LocateProtocol<OnScreenKeyboardProtocol>());
  glue.keyboard = keyboard;
  glue.graphics_table.table = {KeyboardGopQueryMode, KeyboardGopSetMode, KeyboardBlt,
                               GetDisplay().GetGraphicsOutput().Mode};
  glue.real_pointer = uefi::FindProtocol<PointerDeviceProtocol>();
  PointerDeviceProtocol& pointer = glue.pointer_table.table;
  if (glue.real_pointer != nullptr) pointer = *glue.real_pointer;
  pointer.GetPosition = KeyboardGetPointerPosition;
  pointer.GetButtons = KeyboardGetPointerState;

  keyboard->SetPointer(keyboard, &pointer);
  keyboard->SetGraphicsOutput(keyboard, &glue.graphics_table.table, true);
  keyboard->Start(keyboard);
  return EFI_SUCCESS;
}

void PutKeyboardAway() {
  if (OnScreenKeyboardProtocol* keyboard = Glue().keyboard) keyboard->Hide(keyboard);
  if (CKeyboardPanel* panel = Glue().panel.Get()) panel->GetView().SendToBack();
}

}  // namespace

KeyboardGlue::KeyboardGlue() = default;

KeyboardGlue::~KeyboardGlue() {
  panel = nullptr;
  if (keyboard == nullptr) return;
  keyboard->Hide(keyboard);
  keyboard->Stop(keyboard);
  keyboard->SetPointer(keyboard, nullptr);
  keyboard->SetGraphicsOutput(keyboard, nullptr, false);
}

EFI_STATUS InitKeyboardPanel() {
  KeyboardGlue& glue = Glue();
  if (glue.keyboard == nullptr) TRY(ConnectKeyboard(glue));
  if (!glue.panel) {
    glue.panel = &Create<CKeyboardPanel>(GetScreenRoot().GetView(), *glue.keyboard);
    GetScreenRoot().GetCursorView().BringToFront();
  }
  return EFI_SUCCESS;
}

void ShowKeyboardPanel() {
  KeyboardGlue& glue = Glue();
  if (!glue.panel) return;
  glue.keyboard->Show(glue.keyboard);
  glue.panel->GetView().SetVisible(true);
  glue.panel->FetchAndLayout();
}

EFI_STATUS ToggleKeyboardPanel() {
  TRY(InitKeyboardPanel());
  Glue().shown_by_toggle = !IsKeyboardShown();
  if (IsKeyboardShown()) {
    PutKeyboardAway();
  } else {
    ShowKeyboardPanel();
    BringKeyboardPanelToFront();
  }
  return EFI_SUCCESS;
}

void ShowKeyboardForEdit(std::optional<KeyboardMode> mode) {
  if (Failed(InitKeyboardPanel())) return;
  KeyboardGlue& glue = Glue();
  if (mode) glue.keyboard->SetMode(glue.keyboard, *mode);
  glue.shown_by_edit = !glue.shown_by_toggle;
  if (glue.shown_by_edit && !IsKeyboardShown()) ShowKeyboardPanel();
  BringKeyboardPanelToFront();
}

void HideKeyboardPanel() {
  KeyboardGlue& glue = Glue();
  if (std::exchange(glue.shown_by_edit, false)) PutKeyboardAway();
  if (glue.keyboard != nullptr) glue.keyboard->SetMode(glue.keyboard, KeyboardMode::Default);
}

bool IsKeyboardShown() { return Glue().keyboard != nullptr && Glue().keyboard->shown != 0; }

bool IsKeyboardShownByToggle() { return Glue().shown_by_toggle; }

void BringKeyboardPanelToFront() {
  if (CKeyboardPanel* panel = Glue().panel.Get()) panel->GetView().BringToFront();
}

bool RouteKeyboardPointer(int x, int y) {
  KeyboardGlue& glue = Glue();
  if (glue.keyboard == nullptr) return false;
  const bool over = IsKeyboardShown() && IsOverPanel(glue, x, y);
  glue.keyboard->SetPointer(glue.keyboard, over ? &glue.pointer_table.table : nullptr);
  return over;
}

}  // namespace vorq::gui
