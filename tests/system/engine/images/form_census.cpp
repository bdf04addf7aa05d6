// Runs the form engine over whatever the firmware publishes once every device is connected, and
// logs the packages beside what the engine made of them.
#include "contracts/config_string.h"
#include "engine/config_routing.h"
#include "engine/engine.h"
#include "engine/forms/conditions.h"
#include "engine/forms/formset_parser.h"
#include "engine/forms/hii_packages.h"
#include "engine/forms/options.h"
#include "engine/forms/page_set.h"
#include "engine/forms/variable_table.h"
#include "engine/hii_context.h"
#include "engine/hooks.h"
#include "engine/ifr/readers.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "reference_board/common/board_events.h"
#include "reference_board/common/log.h"
#include "support/plain_post.h"
#include "tests/system/harness/run_at_signal.h"
#include "uefi/event.h"
#include "uefi/pool.h"

namespace vorq::engine {
namespace {

using board::Log;

// Each line carries the package's number, so that the pieces can be joined again: 150 bytes give
// lines of 64, 64 and 22 bytes.
void LogPackage(size_t number, ByteView package) {
  constexpr size_t kBytesPerLine = 64;
  for (size_t start = 0; start < package.size(); start += kBytesPerLine) {
    String digits;
    for (const uint8_t byte :
         package.subspan(start, std::min(kBytesPerLine, package.size() - start))) {
      digits += Format(u"%02x", byte);
    }
    Log(u"census: bytes %d %s", number, digits);
  }
}

void LogParse(size_t number, const IfrCode& package) {
  // Only counts are logged, so each string can be resolved to an empty one.
  const Result<ParsedFormset> parsed = ParseFormsPackage(package, [](StringId) { return u""; });
  size_t questions = 0;
  // A package that fails to parse counts as having no forms; it still gets its line, with zeros
  // and the error.
  for (const ParsedForm& form : parsed ? parsed->forms : std::vector<ParsedForm>()) {
    for (const ControlRef& control : form.page.controls) questions += IsQuestion(control->question);
  }
  Log(u"census: parsed %d forms=%d questions=%d %r", number, parsed ? parsed->forms.size() : 0,
      questions, parsed.Status());
}

// Whether the owner, asked for all that it has, lists its stores and not this one.
bool IsUnknownToOwner(const VariableRecord& record) {
  const auto owner = GetFormOwner(record.hii_handle);
  const char16_t* progress = nullptr;
  uefi::PoolPtr<char16_t> all;
  // A null request asks the owner for its whole configuration. `all` stays null when there is no
  // owner or it hands nothing back, and the answer is then false.
  if (owner) (*owner)->ExtractConfig(*owner, nullptr, &progress, uefi::OutPtr(all));
  // Configuration strings carry a store's name as hexadecimal text, so that is the form to search
  // for.
  return all && !StringView(all.get()).contains(NameToHexText(NameOf(record)));
}

// Reads the same bytes through the owner and from the cache, and puts the outcome in a word:
// "read" when they agree, "differs" when not. A failed read gives "disowned" if the owner does not
// know the store, else the status.
String DescribeRead(const ControlRecord& control, const VariableRecord& record, size_t width) {
  const Result<Bytes> routed =
      ExtractVarStoreConfig(Engine::Get(), record, control.var_offset, width);
  if (!routed) return IsUnknownToOwner(record) ? u"disowned" : Format(u"%r", routed.Status());
  Bytes cached(width);
  Values::Get().cache.GetVariableValue(control.variable_index, control.var_offset, cached);
  return *routed == cached ? u"read" : u"differs";
}

void LogStoredValue(size_t number, const ControlRecord& control) {
  const size_t width = GetControlStorageWidth(control);
  const VariableRecord& record = Engine::Get().variables()[control.variable_index];
  // Controls without storage and those in scratch stores have no value to compare with an owner's.
  if (width == 0 || (record.flags & kVariableScratch) != 0) return;
  Log(u"census: value %d %d %s", number, control.question_id, DescribeRead(control, record, width));
}

// The engine holds the pages of all form sets together, so those of this handle are picked out
// here.
void LogPages(size_t number, EFI_HII_HANDLE handle) {
  for (const PageRef& page : FormPages(Engine::Get())) {
    if (page->hii_handle != handle) continue;
    Log(u"census: page %d form=%d", number, page->form_id);
    for (const ControlRef& control : page->controls) {
      // The result is not used; the call puts the condition of each control through the engine.
      EvaluateControlCondition(Engine::Get(), *control);
      LogStoredValue(number, *control);
    }
  }
}

void TakeCensus() {
  const HookTable no_hooks;
  const Hooks hooks(no_hooks);
  HiiContext hii;
  hii.LocateProtocols();
  test::PlainPost post;
  // The functions below reach this engine through Engine::Get(), so it has to live until the
  // census ends.
  const Engine engine(test::MakeBareDatabase(), post, hii);
  Log(u"census: built %r", BuildDynamicPages(Engine::Get()));
  // Must come before the loop, because DescribeRead compares with cached bytes, and after the
  // pages are built.
  Values::Get().cache.Load();

  size_t number = 0;
  for (EFI_HII_HANDLE handle : ListHiiHandles()) {
    const IfrCode package = GetFormsPackage(handle);
    if (!package) continue;
    // Only handles with a forms package are counted, so the numbers have no gaps. The same number
    // ties together the lines for bytes, parse, pages and values.
    LogPackage(++number, *package);
    LogParse(number, package);
    LogPages(number, handle);
  }
  // Without this line in the log, the census did not get to its end.
  Log(u"census: done");
}

void Run() {
  // Form owners expect to be called at the level that setup runs at.
  const uefi::ScopedTpl level(TPL_APPLICATION);
  TakeCensus();
}

}  // namespace
}  // namespace vorq::engine

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::RunAtSignal<vorq::board::kBeforePostMain, vorq::engine::Run>();
}
