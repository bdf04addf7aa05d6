#include "screens/session/baseline.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/forms/variable_table.h"
#include "engine/variable_cache.h"
#include "screens/session/screens.h"

namespace vorq::screens {
namespace {

// A variable is known by its name, since its index can differ from one session to the next.
struct ChangeLogBaseline {
  struct Entry {
    EFI_GUID guid;
    String name;
    StringId name_string_id;  // Tells the values of a name/value store apart.
    Bytes value;
  };

  const Entry* Find(const VariableRecord& record) const {
    const auto found = std::ranges::find_if(entries, [&record](const Entry& entry) {
      return entry.guid == record.vendor_guid && entry.name == engine::NameOf(record) &&
             entry.name_string_id == record.name_string_id;
    });
    return found != entries.end() ? &*found : nullptr;
  }

  std::vector<Entry> entries;
};

}  // namespace

void ExtendChangeLogBaseline() {
  auto& baseline = BootPart<ChangeLogBaseline>();
  engine::VariableTable& variables = engine::Engine::Get().variables();
  for (engine::VariableIndex index = 0; index < variables.size(); ++index) {
    const VariableRecord& record = variables[index];
    // Scratch values are never saved, and may be typed passwords.
    if ((record.flags & kVariableScratch) != 0 || baseline.Find(record) != nullptr) continue;
    baseline.entries.push_back({record.vendor_guid, String(engine::NameOf(record)),
                                record.name_string_id, engine::GetCachedVariableCopy(index)});
  }
}

Bytes ReadChangeLogBaseline(engine::VariableIndex index, size_t offset, size_t width) {
  Bytes bytes(width);
  const VariableRecord* record = engine::Engine::Get().variables().Find(index);
  const auto* entry = record != nullptr ? BootPart<ChangeLogBaseline>().Find(*record) : nullptr;
  if (entry != nullptr && offset < entry->value.size()) {
    CopyBytes(bytes, ByteView(entry->value).subspan(offset));
  }
  return bytes;
}

}  // namespace vorq::screens
