#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/ref_ptr.h"
#include "base/weak_ptr.h"
#include "gui/core/view_events.h"

namespace vorq::gui {

class LayoutBatch;

// Watches one view, which owns it (CView::AddListener). Events are not delivered at once: however
// many happen in a turn of the loop, the listener is called once, at the end of that turn.
class CViewListener : public RefCounted, public WeakTarget {
 public:
  CViewListener(CView& view, ViewEvent mask, std::function<void()> on_view_event);

  bool Watches(ViewEvent event) const;
  void MarkPending();

 private:
  friend class CViewListenerList;

  CView& view_;
  ViewEvent mask_;
  std::function<void()> on_view_event_;
  uint64_t serial_;
  bool pending_ = false;
};

// The listeners that are waiting for their call.
class CViewListenerList {
 public:
  CViewListenerList();
  ~CViewListenerList();

  // Calls them, the newest first, and then those that were marked meanwhile.
  void Flush();
  // For a listener that resizes one of many children: the view is laid out once, after the
  // listeners that are due with this one.
  void DeferLayout(CView& view);

 private:
  friend class CViewListener;

  std::vector<WeakPtr<CViewListener>> pending_;
  std::vector<std::unique_ptr<LayoutBatch>> deferred_layouts_;
  uint64_t next_serial_ = 0;
};

void FlushPendingListeners();

}  // namespace vorq::gui
