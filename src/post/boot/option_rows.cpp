#include "post/boot/option_rows.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/forms/control_copy.h"
#include "engine/hii_context.h"
#include "engine/hii_strings.h"
#include "engine/languages.h"
#include "post/legacy/device_order.h"
#include "post/post.h"
#include "strings/common.h"

namespace vorq::post {
namespace {

using engine::ControlOption;
using engine::ControlRecord;

// HII never frees a string, so a text that was added before keeps its id.
StringId ShareString(std::vector<OptionNameStrings::Shared>& shared, EFI_HII_HANDLE package,
                     const String& text) {
  using Shared = OptionNameStrings::Shared;
  const auto found = std::ranges::find_if(
      shared, [&](const Shared& known) { return known.package == package && known.text == text; });
  // The owner may have replaced the package since.
  if (found != shared.end() && engine::GetHiiString(package, found->id) == text) return found->id;
  if (found != shared.end()) shared.erase(found);
  return shared.emplace_back(Shared{package, text, engine::NewStringAllLanguages(package, text)})
      .id;
}

StringId GetOptionNameStringId(OptionNameStrings::Ids& ids, size_t position, StringView name) {
  StringId& id = ids.by_position[position];
  if (id == kNoString) {
    id = engine::NewStringAllLanguages(ids.package, name);
  } else if (engine::GetHiiString(ids.package, id) != name) {
    engine::SetStringAllLanguages(ids.package, id, name);
  }
  return id;
}

void SetOptionsAndDisabled(OptionNameStrings& names, ControlRecord& control,
                           std::vector<ControlOption> options, uint16_t placeholder,
                           size_t default_index) {
  const bool has_default = default_index < options.size();
  const String disabled = engine::GetOwnString(strings::kDisabled);
  options.push_back({ShareString(names.shared, control.hii_handle, disabled), placeholder});
  engine::SetControlOptions(control, options,
                            has_default ? std::optional(default_index) : std::nullopt);
}

void FillOrderOptions(Post& post, ControlRecord& control, size_t default_index,
                      const OptionList& list, OptionNameStrings::Ids& ids) {
  OptionNameStrings& names = post.option_names();
  if (ids.package != control.hii_handle) ids = {control.hii_handle, {}};
  ids.by_position.resize(list.entries.size(), kNoString);
  std::vector<ControlOption> options;
  for (const BootOptionEntry& entry : list.entries) {
    const String name = GetBootOptionDisplayName(post.cache(), entry);
    options.push_back({GetOptionNameStringId(ids, options.size(), name), entry.number});
  }
  SetOptionsAndDisabled(names, control, std::move(options), list.placeholder, default_index);
}

StringId CopyToOwnPackage(OptionNameStrings& names, const ControlRecord& control, StringId id) {
  return ShareString(names.shared, engine::kOwnPackage,
                     engine::GetHiiString(control.hii_handle, id).value_or(u""));
}

}  // namespace

void FillBootOrderOptions(Post& post, ControlRecord& control, size_t default_index) {
  FillOrderOptions(post, control, default_index, post.boot_options().boot,
                   post.option_names().boot);
}

void FillDriverOrderOptions(Post& post, ControlRecord& control, size_t default_index) {
  FillOrderOptions(post, control, default_index, post.boot_options().drivers,
                   post.option_names().drivers);
}

void FillLegacyGroupOptions(Post& post, ControlRecord& control, size_t default_index) {
  std::vector<ControlOption> options;
  size_t first_entry = LegacyDevOrderGroup::kHeaderSize;
  OptionNameStrings& names = post.option_names();
  BootOptions& boot_options = post.boot_options();
  if (const BootOptionEntry* selected = CurrentBbsBootOption(boot_options)) {
    first_entry += selected->group_offset;
    for (const BbsDeviceEntry& device : selected->devices) {
      options.push_back(
          {ShareString(names.shared, control.hii_handle, device.name), device.bbs_index});
    }
  }
  if (control.type == ControlType::OneOf) {
    engine::SetControlVarOffset(control, static_cast<uint16_t>(control.var_offset + first_entry));
  }
  SetOptionsAndDisabled(names, control, std::move(options), boot_options.boot.placeholder,
                        default_index);
}

void FillLanguageOptions(Post& post, ControlRecord& control) {
  OptionNameStrings& names = post.option_names();
  std::vector<ControlOption> options;
  for (const engine::LanguageEntry& language : post.engine().hii().languages.LanguageList()) {
    options.push_back({language.name_id, options.size()});
  }
  engine::SetControlOptions(control, options);
  engine::SetControlPrompt(control, CopyToOwnPackage(names, control, control.prompt_id));
  engine::SetControlHelp(control, CopyToOwnPackage(names, control, control.help_id));
  control.hii_handle = post.engine().hii().own_handle;
}

}  // namespace vorq::post
