#include "screens/rows/row_prompt.h"

#include "base/format.h"
#include "post/boot/option_list.h"
#include "strings/setup.h"
#include "uefi/abi/legacy_bios.h"

namespace vorq::screens {
namespace {

constexpr StringView kPercentSign = u"%%";
constexpr StringView kIntegerConversions = u"dixX";
// A width of more digits is no number that anyone wants to see.
constexpr size_t kLongestConversion = StringView(u"%000ld").size();

// The length of the integer conversion that the text starts with; 0 when it starts with none.
size_t IntegerConversionLength(StringView text) {
  if (!text.starts_with(u'%')) return 0;
  const size_t letter = text.find_first_not_of(u"0123456789l", 1);
  if (letter >= kLongestConversion) return 0;
  return kIntegerConversions.find(text[letter]) != StringView::npos ? letter + 1 : 0;
}

}  // namespace

String FormatRowPrompt(StringView prompt, size_t number) {
  if (prompt.empty()) return u" ";
  String text;
  for (bool numbered = false; !prompt.empty();) {
    const size_t conversion = numbered ? 0 : IntegerConversionLength(prompt);
    if (conversion != 0) {
      text += Format(prompt.substr(0, conversion), number);
      prompt.remove_prefix(conversion);
      numbered = true;
    } else {
      text += prompt.front();
      prompt.remove_prefix(prompt.starts_with(kPercentSign) ? kPercentSign.size() : 1);
    }
  }
  return text;
}

StringId GetLegacyGroupPrompt(const post::BootOptionEntry& option) {
  switch (GetBbsDeviceType(option.path).value_or(0)) {
    case BBS_FLOPPY: return strings::kFloppyPriorities;
    case BBS_HARDDISK:
      return option.description == u"USB" ? strings::kUsbPriorities : strings::kHardDrivePriorities;
    case BBS_CDROM: return strings::kOpticalPriorities;
    case BBS_PCMCIA: return strings::kPcmciaPriorities;
    case BBS_USB: return strings::kUsbPriorities;
    case BBS_EMBED_NETWORK: return strings::kNetworkPriorities;
    case BBS_BEV_DEVICE: return strings::kBevPriorities;
    default: return strings::kUnknownPriorities;
  }
}

}  // namespace vorq::screens
