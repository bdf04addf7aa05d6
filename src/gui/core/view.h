#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/ref_ptr.h"
#include "base/weak_ptr.h"
#include "contracts/key_action.h"
#include "gfx/bitmap.h"
#include "gfx/geometry.h"
#include "gfx/paint.h"
#include "gui/core/image_ref.h"
#include "gui/core/view_events.h"
#include "gui/core/view_layout.h"

namespace vorq::gui {

class CLayer;
class CViewHandler;
class CViewListener;

// Where a view sits in its parent along one axis.
enum class Alignment : uint8_t {
  Near = 0,  // At the margin from the left or top.
  Centre = 1,
  Far = 2,  // At the margin from the right or bottom.
  None = 3,
};

// A rectangle on the screen and a node of the view tree. The last child is drawn on top and is hit
// first. A view neither draws nor reacts by itself: that is its handler's work.
//
// Parents own their children; hold any other view through a WeakPtr. Every Deliver* call keeps the
// view and its ancestors alive until it returns, so a handler may remove its own subtree.
class CView final : public RefCounted, public WeakTarget {
 public:
  // A view without a parent; see AddChild for the usual case.
  CView();
  ~CView() override;

  // ---- Tree

  // Appends a plain view, which takes over the foreground colour. The layout is not told.
  CView& AddChild();
  CView& AppendChild(RefPtr<CView> child);
  void NotifyLayoutChildAdded(CView& child);
  void RemoveChild(CView& child);
  void BringChildToFront(CView& child);
  void SendChildToBack(CView& child);
  void BringToFront();
  void SendToBack();
  // Stacks the listed children in the given order, above any that are not listed.
  void SetChildOrder(std::span<CView* const> order);

  CView* GetParent() const { return parent_; }
  CView* GetFirstChild() const { return children_.empty() ? nullptr : children_.front().Get(); }
  CView* GetLastChild() const { return children_.empty() ? nullptr : children_.back().Get(); }
  CView* GetNextSibling() const;
  CView* GetPrevSibling() const;
  // Bottom first. Children must not be added, removed or restacked while this is walked.
  std::span<const RefPtr<CView>> Children() const { return children_; }
  bool IsAncestorOf(const CView& view) const;
  CView* FindById(int id);
  int GetId() const { return id_; }
  void SetId(int id) { id_ = id; }

  CViewHandler* GetHandler() const { return handler_.get(); }
  // Null unless the handler carries exactly this class's type tag.
  template <typename Handler>
  Handler* GetHandlerAs() const;
  // Destroys the earlier handler, if any.
  void SetHandler(std::unique_ptr<CViewHandler> handler);

  // ---- Geometry. The four setters notify the handler and the listeners even without a change.

  int GetX() const { return position_.x; }
  int GetY() const { return position_.y; }
  int GetWidth() const { return size_.width; }
  int GetHeight() const { return size_.height; }
  void SetX(int x);
  void SetY(int y);
  void SetWidth(int width);
  void SetHeight(int height);
  void SetPosition(int x, int y);
  void SetSize(int width, int height);

  int GetAbsoluteX() const { return absolute_.x; }
  int GetAbsoluteY() const { return absolute_.y; }
  int GetOffsetXOf(const CView& other) const { return other.absolute_.x - absolute_.x; }
  int GetOffsetYOf(const CView& other) const { return other.absolute_.y - absolute_.y; }
  // In screen coordinates.
  gfx::Rect GetBounds() const {
    return gfx::Rect::FromSize(absolute_.x, absolute_.y, size_.width, size_.height);
  }
  bool ContainsPoint(int x, int y) const { return GetBounds().Contains(gfx::Point{x, y}); }
  bool IntersectsScreen() const;
  bool IsOffScreen() const;
  // The topmost view at a screen position. With `targets_only`, descendants that are not hit
  // targets are passed over.
  CView* HitTest(int x, int y, bool targets_only);
  CView& GetClipAncestor() const;
  void ScrollIntoView();

  // The view that the position is relative to: the parent, or the one that the parent names for
  // its children when they are appended.
  CView* GetOriginProvider() const;
  void SetOriginProvider(CView* provider);
  CView* GetChildOriginProvider() const { return child_origin_provider_.Get(); }
  void SetChildOriginProvider(CView* provider) { child_origin_provider_ = provider; }
  bool GetOwnOrigin() const { return own_origin_; }
  void SetOwnOrigin(bool own) { own_origin_ = own; }

  // ---- Layout. It is eager: a move or resize lays the parent out before the setter returns.

  CViewLayout* GetLayout() const { return layout_.get(); }
  // Replaces the earlier layout and arranges the children.
  template <typename Layout>
  Layout& SetLayout(std::unique_ptr<Layout> layout) {
    Layout& installed = *layout;
    InstallLayout(std::move(layout));
    return installed;
  }
  void Arrange();
  // Arranges, then fires ViewEvent::LaidOut.
  void Layout();
  // Fits the view to its visible children, along the axes that are switched on.
  void AutoSize();
  void AutoSizeAndLayout(bool also_layout);

  Alignment GetHAlign() const { return h_align_; }
  Alignment GetVAlign() const { return v_align_; }
  void SetHAlign(Alignment alignment);
  void SetVAlign(Alignment alignment);
  int GetMarginX() const { return margin_.x; }
  int GetMarginY() const { return margin_.y; }
  void SetMarginX(int margin) { margin_.x = margin; }
  void SetMarginY(int margin) { margin_.y = margin; }
  bool GetAutoSize() const { return auto_size_; }
  bool GetAutoWidth() const { return auto_width_; }
  bool GetAutoHeight() const { return auto_height_; }
  void SetAutoSize(bool on) { auto_size_ = on; }
  void SetAutoWidth(bool on) { auto_width_ = on; }
  void SetAutoHeight(bool on) { auto_height_ = on; }
  // Room that auto-sizing leaves to the right of the children and below them.
  void SetAutoPadX(int pixels) { auto_pad_.x = pixels; }
  void SetAutoPadY(int pixels) { auto_pad_.y = pixels; }
  // A move or resize makes the parent only auto-size, and layouts leave the view where it is.
  bool GetNoParentRelayout() const { return no_parent_relayout_; }
  void SetNoParentRelayout(bool on) { no_parent_relayout_ = on; }
  void SetScrollIntoViewOnResize(bool on) { scroll_into_view_on_resize_ = on; }

  // ---- Appearance

  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible);
  uint8_t GetAlpha() const { return alpha_; }
  // Together with that of the ancestors, up to but without `top`.
  uint8_t GetEffectiveAlpha(const CView* top = nullptr) const;
  void SetAlpha(uint8_t alpha);
  int GetRotation() const { return rotation_; }
  // In degrees about the pivot. The descendants turn with the view.
  void SetRotation(int degrees);
  int GetPivotX() const { return pivot_.x; }
  int GetPivotY() const { return pivot_.y; }
  void SetPivotX(int x);
  void SetPivotY(int y);
  bool GetClipChildren() const { return clip_children_; }
  void SetClipChildren(bool clip);

  // Only a view with content is painted. The colour and decoration setters switch it on.
  bool HasContent() const { return has_content_; }
  void SetHasContent(bool has_content);
  gfx::Color GetBackgroundColor() const { return background_color_; }
  gfx::Color GetForegroundColor() const { return foreground_color_; }
  void SetBackgroundColor(gfx::Color color);
  void SetForegroundColor(gfx::Color color);
  // The parts of an element's decoration.
  bool GetDrawShadow() const { return draw_shadow_; }
  bool GetDrawOutline() const { return draw_outline_; }
  bool GetDrawBody() const { return draw_body_; }
  void SetDrawShadow(bool draw);
  void SetDrawOutline(bool draw);
  void SetDrawBody(bool draw);
  gfx::BlurStyle GetTextBlurStyle() const { return text_blur_style_; }
  void SetTextBlurStyle(gfx::BlurStyle style) { text_blur_style_ = style; }

  // The picture is stretched over the view while DrawBackgroundImage is on. Null: there is none.
  const gfx::Bitmap* GetBackgroundImage() const { return background_image_; }
  void SetBackgroundImage(const ImageRef& image);
  void SetBackgroundImageFile(std::string_view name);
  // Pixels for the view's present size. They replace what the image cache holds under `key`.
  void SetBackgroundPixels(ByteView pixels, const EFI_GUID& key);
  bool GetDrawBackgroundImage() const { return draw_background_image_; }
  void SetDrawBackgroundImage(bool draw);
  // Sets the picture and switches it on.
  void ShowImage(const ImageRef& image);

  // Composites the subtree from one flattened picture, which is rebuilt when something changes.
  void SetCacheAsBitmap(bool cache);
  // Blurs the whole screen beneath the view.
  void SetBlurBehind(bool blur);
  void SetColorMatrix(const gfx::ColorMatrix& matrix);
  void SetUseColorMatrix(bool use);
  // Scales what is painted into the layer, not the view.
  void SetScale(float scale);
  // Widens the screen area that a change of the view repaints.
  void SetShadowExtent(int pixels);
  void SetHasShadowExtent(bool on);
  void SetOpaqueLayer(bool opaque) { opaque_layer_ = opaque; }
  void SetKeepLayerContents(bool keep) { keep_layer_contents_ = keep; }

  // ---- Painting

  // Has the handler paint the view again.
  void Invalidate();
  // Has the screen area of the view and its descendants composited again.
  void InvalidateRect();
  void InvalidateCache();
  void MarkContentDirty();
  bool IsContentDirty() const { return content_dirty_; }
  // The render pass: repaints the layers of the subtree that are out of date.
  void Render();
  // Frees the layers of the subtree. They are painted again when they are needed.
  void ReleaseBackBuffers();
  const CLayer* GetLayer() const { return layer_.get(); }
  // The layer's own pixels, to write to; null when the view has no area or memory is short.
  gfx::Bitmap* GetPixels();

  // ---- Focus

  bool IsFocusable() const { return focusable_; }
  void SetFocusable(bool focusable) { focusable_ = focusable; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IsHitTarget() const { return hit_target_; }
  void SetHitTarget(bool target) { hit_target_ = target; }
  // While the view has the focus, keys go to the next view of the focus list.
  bool GetForwardKeysToNext() const { return forward_keys_to_next_; }
  void SetForwardKeysToNext(bool forward) { forward_keys_to_next_ = forward; }

  // The descendant that has the focus, or had it last, on this view's behalf.
  CView* GetFocusProxy() const { return focus_proxy_.Get(); }
  void SetFocusProxy(CView* proxy) { focus_proxy_ = proxy; }
  // The end of the chain of focus proxies; null without a proxy.
  CView* GetInnermostFocusProxy() const;
  // The first view that can take the focus within `start` or its later (earlier) siblings.
  static CView* FindNextFocusable(CView* start);
  static CView* FindPrevFocusable(CView* start);

  // With TrackSelection on, moves the Selected mark to the innermost focus proxy.
  void UpdateSelectedProxy();
  CView* GetSelectedProxy() const { return selected_proxy_.Get(); }
  void SetTrackSelection(bool track) { track_selection_ = track; }
  bool IsSelected() const { return selected_; }
  void SetSelected(bool selected) { selected_ = selected; }

  // ---- Events

  // The view owns the listener. See CViewListener for when it is called.
  CViewListener& AddListener(ViewEvent mask, std::function<void()> on_view_event);
  void RemoveListener(CViewListener& listener);
  void FireEvent(ViewEvent event);

  // Without a handler these go to the parent.
  void DeliverPress(const PointerEvent& event);
  void DeliverRelease(const PointerEvent& event);
  void DeliverReleaseOutside(const PointerEvent& event);
  void DeliverPointerEnter(const PointerEvent& event);
  void DeliverPointerLeave(const PointerEvent& event);
  // Without a handler these end here.
  void DeliverClick(const PointerEvent& event);
  void DeliverMiddleButton(const PointerEvent& event);
  void DeliverDrag(const PointerEvent& event);
  bool DeliverKey(const KeyEvent& event);
  void DeliverFocusGained();
  void DeliverFocusLost();
  void DeliverTimer(int parameter);
  void DeliverNotification(NotifyCode code);

  // To the nearest ancestor that has a handler.
  void PostNotification(NotifyCode code);
  // To the view and all its descendants.
  void BroadcastNotification(NotifyCode code);
  // To each ancestor, nearest first, until one handles the key. `limit` is not asked.
  bool OfferKeyToAncestors(const KeyEvent& event, const CView* limit = nullptr);

 private:
  friend class Compositor;
  friend class CPaintManager;
  friend class LayoutBatch;

  struct Effects;
  // While Deferring, requests for a layout are noted for later; while Arranging, only those that
  // come from a real change are.
  enum class LayoutPhase : uint8_t { Idle, Deferring, Arranging };

  void SetParent(CView* parent);
  void MoveChild(CView& child, size_t index);
  void NumberChildren(size_t first);
  void InstallLayout(std::unique_ptr<CViewLayout> layout);
  void InvalidatePlacement();
  bool MoveTo(gfx::Point position);
  bool ResizeTo(gfx::Size size);
  void UpdateAbsolutePosition();
  void FinishResize(ViewEvent event, void (CViewHandler::*notify)(), bool changed);
  void FinishGeometryChange(ViewEvent event, void (CViewHandler::*notify)(), bool changed);
  void ApplyAlignment();
  void RunDueLayout();
  void FitToChildren();
  void UpdateScreenPresence();
  void FlagAncestorsForRender();
  void InvalidateAncestorCaches();
  void PaintLayer();
  void ShowBitmap(const gfx::Bitmap* image);
  Effects& GetEffects();
  template <typename T>
  void SetPlacement(T& property, T value);
  template <typename T>
  void SetContent(T& property, T value, bool gives_content);
  template <typename Operation, typename... Arguments>
  void CallHandler(Operation operation, const Arguments&... arguments);
  void DeliverBubbling(void (CViewHandler::*operation)(const PointerEvent&),
                       const PointerEvent& event);

  CView* parent_ = nullptr;
  size_t index_in_parent_ = 0;
  std::vector<RefPtr<CView>> children_;
  std::unique_ptr<CViewHandler> handler_;
  std::unique_ptr<CViewLayout> layout_;
  std::unique_ptr<CLayer> layer_;
  std::unique_ptr<Effects> effects_;  // Rarely used, so kept out of line.
  std::vector<RefPtr<CViewListener>> listeners_;
  WeakPtr<CView> focus_proxy_;
  WeakPtr<CView> selected_proxy_;
  WeakPtr<CView> origin_provider_;  // Only when it is not the parent.
  WeakPtr<CView> child_origin_provider_;
  const gfx::Bitmap* background_image_ = nullptr;  // The image cache owns it.

  int id_ = 0;
  gfx::Point position_;
  gfx::Point absolute_;
  gfx::Size size_;
  gfx::Point margin_;
  gfx::Point auto_pad_;
  gfx::Point pivot_;
  int rotation_ = 0;
  gfx::Color background_color_ = gfx::kTransparent;
  gfx::Color foreground_color_ = gfx::kTransparent;
  uint8_t alpha_ = gfx::kOpaque;
  Alignment h_align_ = Alignment::None;
  Alignment v_align_ = Alignment::None;
  gfx::BlurStyle text_blur_style_ = gfx::BlurStyle::Normal;

  bool visible_ = true;
  bool clip_children_ = false;
  bool has_content_ = false;
  bool draw_shadow_ = false;
  bool draw_outline_ = true;
  bool draw_body_ = true;
  bool draw_background_image_ = false;
  bool opaque_layer_ = false;
  bool keep_layer_contents_ = false;
  bool own_origin_ = false;
  bool auto_size_ = false;
  bool auto_width_ = false;
  bool auto_height_ = false;
  bool no_parent_relayout_ = false;
  bool scroll_into_view_on_resize_ = false;
  bool focusable_ = false;
  bool enabled_ = false;
  bool hit_target_ = false;
  bool forward_keys_to_next_ = false;
  bool track_selection_ = false;
  bool selected_ = false;

  bool content_dirty_ = false;
  bool subtree_needs_render_ = false;  // The render pass visits only views that have this set.
  bool off_screen_ = false;            // As last seen; such a subtree holds no layers.
  LayoutPhase layout_phase_ = LayoutPhase::Idle;
  bool auto_size_due_ = false;
  bool layout_due_ = false;
};

// The properties that few views use. Only the view and the painting code see them.
struct CView::Effects {
  bool cache_as_bitmap = false;
  std::optional<gfx::Bitmap> cached_bitmap;  // Missing while it is out of date.
  bool blur_behind = false;
  bool use_color_matrix = false;
  gfx::ColorMatrix color_matrix{};
  float scale = 1;
  bool has_shadow_extent = false;
  int shadow_extent = 0;
};

// Keeps a view, its ancestors and all that they own alive. Needed only where a call that may
// rebuild the tree is made outside a delivery, as from a timer.
class ViewGuard {
 public:
  // Null guards nothing.
  explicit ViewGuard(CView* view);

 private:
  std::vector<RefPtr<CView>> views_;
};

// Puts off a view's layout and auto-sizing to the end of the scope. Without it, filling a list
// costs a pass over all rows for every row.
class LayoutBatch : Pinned {
 public:
  explicit LayoutBatch(CView& view);
  ~LayoutBatch();

 private:
  RefPtr<CView> view_;  // Null when the layout was already held.
};

}  // namespace vorq::gui
