#include "gui/core/view_listener.h"

#include <algorithm>

#include "gui/core/toolkit.h"
#include "gui/core/view.h"

namespace vorq::gui {
namespace {

// Listeners that keep waking each other go on in the next turn, so that input is still taken.
constexpr int kMaxPassesPerFlush = 64;

}  // namespace

CViewListener::CViewListener(CView& view, ViewEvent mask, std::function<void()> on_view_event)
    : view_(view),
      mask_(mask),
      on_view_event_(std::move(on_view_event)),
      serial_(GetViewListenerList().next_serial_++) {}

bool CViewListener::Watches(ViewEvent event) const {
  return (std::to_underlying(mask_) & std::to_underlying(event)) != 0;
}

void CViewListener::MarkPending() {
  if (!std::exchange(pending_, true)) GetViewListenerList().pending_.emplace_back(this);
}

CViewListenerList::CViewListenerList() = default;
CViewListenerList::~CViewListenerList() = default;

void CViewListenerList::DeferLayout(CView& view) {
  deferred_layouts_.push_back(std::make_unique<LayoutBatch>(view));
}

void CViewListenerList::Flush() {
  for (int pass = 0; pass < kMaxPassesPerFlush && !pending_.empty(); ++pass) {
    std::vector<WeakPtr<CViewListener>> due = std::exchange(pending_, {});
    std::erase(due, nullptr);
    std::sort(due.begin(), due.end(),
              [](const auto& a, const auto& b) { return a->serial_ > b->serial_; });
    for (const WeakPtr<CViewListener>& entry : due) {
      if (!entry) continue;
      const ViewGuard guard(&entry->view_);
      const RefPtr<CViewListener> listener = entry.Lock();
      listener->pending_ = false;
      listener->on_view_event_();
    }
    deferred_layouts_.clear();
  }
}

void FlushPendingListeners() { GetViewListenerList().Flush(); }

}  // namespace vorq::gui
