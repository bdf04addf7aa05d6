#include "screens/session/baseline.h"

#include <algorithm>
#include <map>

#include "engine/engine.h"
#include "engine/forms/options.h"
#include "engine/forms/page_set.h"
#include "engine/forms/variable_table.h"
#include "engine/variable_cache.h"
#include "screens/session/screens.h"
#include "screens/session/session.h"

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

// Scratch values have no name and are never stored, so they are compared with what this session
// began with. A password question without a varstore may leave typed text there: no copy keeps it.
struct ScratchBaseline {
  std::map<engine::VariableIndex, Bytes> values;
};

bool IsScratch(const VariableRecord& record) { return (record.flags & kVariableScratch) != 0; }

Bytes CopyWithoutPasswords(engine::Engine& engine, engine::VariableIndex index) {
  Bytes value = engine::GetCachedVariableCopy(index);
  for (const engine::PageRef& page : engine::FormPages(engine)) {
    for (const engine::ControlRef& control : page->controls) {
      if (control->type != ControlType::Password || control->variable_index != index) continue;
      const size_t start = std::min<size_t>(control->var_offset, value.size());
      const size_t end = std::min(start + engine::GetControlStorageWidth(*control), value.size());
      std::fill(value.begin() + start, value.begin() + end, 0);
    }
  }
  return value;
}

}  // namespace

void ExtendChangeLogBaseline(Session& session) {
  auto& baseline = session.screens().parts.Get<ChangeLogBaseline>();
  auto& scratch = session.Part<ScratchBaseline>().values;
  engine::VariableTable& variables = session.engine().variables();
  for (engine::VariableIndex index = 0; index < variables.size(); ++index) {
    const VariableRecord& record = variables[index];
    if (IsScratch(record)) {
      if (!scratch.contains(index)) {
        scratch.emplace(index, CopyWithoutPasswords(session.engine(), index));
      }
    } else if (baseline.Find(record) == nullptr) {
      baseline.entries.push_back({record.vendor_guid, String(engine::NameOf(record)),
                                  record.name_string_id, engine::GetCachedVariableCopy(index)});
    }
  }
}

Bytes ReadChangeLogBaseline(Session& session, engine::VariableIndex index, size_t offset,
                            size_t width) {
  Bytes bytes(width);
  const VariableRecord* record = session.engine().variables().Find(index);
  const Bytes* value = nullptr;
  if (record != nullptr && IsScratch(*record)) {
    auto& scratch = session.Part<ScratchBaseline>().values;
    auto found = scratch.find(index);
    if (found == scratch.end()) {
      found = scratch.emplace(index, CopyWithoutPasswords(session.engine(), index)).first;
    }
    value = &found->second;
  } else if (record != nullptr) {
    const auto* entry = session.screens().parts.Get<ChangeLogBaseline>().Find(*record);
    if (entry != nullptr) value = &entry->value;
  }
  if (value != nullptr && offset < value->size())
    CopyBytes(bytes, ByteView(*value).subspan(offset));
  return bytes;
}

}  // namespace vorq::screens
