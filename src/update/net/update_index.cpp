#include "update/net/update_index.h"

#include <algorithm>

#include "update/net/trace.h"

namespace vorq::net {
namespace {

constexpr int kMostRecords = 20;
constexpr uint64_t kFirstYear = 2000;
constexpr size_t kNowhere = std::string_view::npos;
constexpr uint8_t kFirstPrintable = 0x20;
constexpr char kDelete = 0x7F;

// The rest of the line after the next `tag`. `text` then starts just after that tag.
std::optional<std::string_view> NextValue(std::string_view& text, std::string_view tag) {
  const size_t start = text.find(tag);
  if (start == kNowhere) {
    NetDebugPrint("can't find %a\n", tag);
    return std::nullopt;
  }
  text.remove_prefix(start + tag.size());
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

std::optional<uint64_t> LeadingNumber(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
  return ParseUnsigned(Widen(text.substr(0, text.find_first_not_of("0123456789"))));
}

void ParseReleaseDate(std::string_view value, IdxRecord& record) {
  std::vector<std::string_view> fields = Split(value, '/');
  fields.resize(3);
  record.day = LeadingNumber(fields[0]).value_or(0);
  record.month = LeadingNumber(fields[1]).value_or(0);
  record.years_since_2000 = LeadingNumber(fields[2]).value_or(kFirstYear) - kFirstYear;
  NetDebugPrint("Day=%d    Month=%d    Year=%d\n", record.day, record.month,
                record.years_since_2000);
}

bool IsControl(char c) { return static_cast<uint8_t>(c) < kFirstPrintable || c == kDelete; }

// False when the value names no file. A control character would cut the name on the screen short
// of what is asked for.
bool GetPath(std::string_view value, IdxRecord& record) {
  const char separator = value.find('\\') != kNowhere ? '\\' : '/';
  const size_t first = value.find(separator);
  if (first == kNowhere) {
    NetDebugPrint("GetPath: can't find symbol\n");
    return false;
  }
  if (std::ranges::any_of(value.substr(first), IsControl)) {
    NetDebugPrint("GetPath: control character\n");
    return false;
  }
  const size_t last = value.rfind(separator);
  record.rom_path = Widen(value.substr(first, last - first));
  record.name = Widen(value.substr(last + 1));
  NetDebugPrint("Rom path is %s\n", record.rom_path);
  NetDebugPrint("Rom name is %s\n", record.name);
  return !record.name.empty();
}

void Collect(std::vector<IdxRecord>& records, const IdxRecord& record) {
  records.push_back(record);
  IdxRecord& newest = records.front();
  if (record.version <= newest.version) return;
  newest.version = record.version;
  newest.rom_path = record.rom_path;
  newest.name = record.name;
  NetDebugPrint("Now version is :%04d\n", newest.version);
}

}  // namespace

std::vector<IdxRecord> AnalyzeIdx(std::string_view text) {
  std::vector<IdxRecord> records;
  for (int count = 0; count < kMostRecords; ++count) {
    const auto version = NextValue(text, "<version>");
    const auto date = version ? NextValue(text, "<release-date>") : std::nullopt;
    const auto path = date ? NextValue(text, "<path>") : std::nullopt;
    if (!path) break;

    const std::optional<uint64_t> number = LeadingNumber(*version);
    if (!number) continue;
    IdxRecord record = {.version = *number};
    NetDebugPrint("Version=%04d\n", record.version);
    ParseReleaseDate(*date, record);
    if (GetPath(*path, record)) Collect(records, record);
  }
  return records;
}

}  // namespace vorq::net
