#include "screens/kiv/memory_profile.h"

#include <algorithm>

#include "contracts/board_sensors.h"
#include "engine/hii_strings.h"
#include "screens/kiv/kiv_layout.h"
#include "screens/model/item_passes.h"
#include "screens/session/session.h"
#include "strings/kiv.h"
#include "uefi/protocol.h"

namespace vorq::screens {
namespace {

MemoryProfileProtocol* FindProvider() { return uefi::FindProtocol<MemoryProfileProtocol>(); }

std::vector<StringId> ListOptions() {
  const MemoryProfileProtocol* provider = FindProvider();
  const uint8_t support = provider != nullptr ? provider->GetSupport() : 0;
  std::vector<StringId> options;
  if ((support & MemoryProfileProtocol::kFirstProfile) != 0) {
    options.push_back(strings::kKivFirstProfile);
  }
  if ((support & MemoryProfileProtocol::kSecondProfile) != 0) {
    options.push_back(strings::kKivSecondProfile);
  }
  options.push_back(strings::kKivProfileDisabled);
  return options;
}

}  // namespace

KivMemoryProfile::KivMemoryProfile(Session& session, PageItemNode& page)
    : session_(session), page_(page), options_(ListOptions()) {
  OwnItem& list = page[KivId::ProfileList].Own();
  list.descriptor = [this] {
    gui::OptionListDescriptor descriptor;
    for (const StringId id : options_) descriptor.options.push_back(engine::GetOwnString(id));
    return descriptor;
  };
  list.value = [this] { return uint64_t{current_}; };
  list.on_activate = [this](const gui::Value& option) { SelectMemoryProfile(NumberOf(option)); };
  page[KivId::ProfileName].Own().value = [this] { return GetName(); };
}

void KivMemoryProfile::Update() {
  uint8_t option = MemoryProfileProtocol::kNoOption;
  if (const auto* provider = FindProvider(); provider != nullptr && DisabledOption() != 0) {
    static_cast<void>(provider->GetCurrent(&option));
  }
  current_ = std::min<size_t>(option, DisabledOption());
}

void KivMemoryProfile::SelectMemoryProfile(size_t option) {
  session_.current_record = &page_[KivId::ProfileList].Record();
  const MemoryProfileProtocol* provider = FindProvider();
  if (provider != nullptr && option < options_.size() && Succeeded(provider->Apply(option))) {
    current_ = option;
  }
  UpdateItemTree(session_, page_[KivId::DramCard]);
}

gui::Value KivMemoryProfile::GetName() const {
  const MemoryProfileProtocol* provider = FindProvider();
  if (provider == nullptr || current_ == DisabledOption()) {
    return engine::GetOwnString(strings::kKivProfileDisabled);
  }
  const StringView field(provider->name, std::size(provider->name));
  return String(field.substr(0, field.find(u'\0')));
}

}  // namespace vorq::screens
