// The user's favourite questions, and the two variables that keep them.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "base/status.h"
#include "engine/forms/records.h"

namespace vorq::engine {
class Engine;
}  // namespace vorq::engine

namespace vorq::screens {

class Session;

// One entry of the variable `Pinny`.
struct PinnyRecord {
  engine::ControlRecordIdentity identity;
  uint16_t form_id = 0;

  bool operator==(const PinnyRecord&) const = default;
};
static_assert(sizeof(PinnyRecord) == 6);

PinnyRecord PinnyRecordOf(engine::Engine& engine, const engine::ControlRecord& question);
// Null when the form or the question is gone, or the question stands for a whole list.
engine::ControlRef FindPinnyQuestion(engine::Engine& engine, const PinnyRecord& record);

// Changes stay in memory until Store, the note that the user wants no defaults too: a session
// whose changes are discarded leaves both variables as it found them.
class PinnyList {
 public:
  // The defaults are questions of the forms that the session can show.
  explicit PinnyList(Session& session) : session_(session) {}

  // How many favourites one session can add to those that it found.
  static constexpr size_t kSpareRecords = 100;

  // The stored list; without one the defaults, unless the user has deleted them all.
  void LoadPinnyList();
  // An empty list deletes the variable. The delete-all note is written once this session set it.
  [[nodiscard]] EFI_STATUS Store() const;

  // Also those whose question is missing at present.
  std::span<const PinnyRecord> records() const { return records_; }

  // False for a duplicate, and when the list is full.
  bool AddPinnyRecord(const PinnyRecord& record);
  bool RemovePinnyRecord(const PinnyRecord& record);
  // Both keep the records whose question is missing: it may come back with its device.
  void DeleteAllPinnyRecords();
  void RecoverDefaultPinnyList();

 private:
  bool Append(const PinnyRecord& record);
  void RestoreDefaultPinnyList();

  Session& session_;
  std::vector<PinnyRecord> records_;
  size_t capacity_ = kSpareRecords;
  std::optional<bool> deleted_all_;  // The note for `CheckFavDelAll`, once this session sets it.
};

}  // namespace vorq::screens
