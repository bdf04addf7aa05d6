// The firmware's HII services, the driver's own strings in them, and the language state.
#pragma once

#include <map>

#include "base/instance.h"
#include "engine/languages.h"
#include "uefi/abi/hii.h"

namespace vorq::engine {

// Keeps the driver's own string packages registered for as long as it lives.
class HiiContext : public Instance<HiiContext> {
 public:
  HiiContext();
  ~HiiContext();

  // Finds the four services below; the driver does not start without them.
  EFI_STATUS LocateProtocols();

  // Null when the packages could not be registered.
  EFI_HII_HANDLE own_handle = nullptr;

  // Set by LocateProtocols.
  EFI_HII_FONT_PROTOCOL* font = nullptr;
  EFI_HII_DATABASE_PROTOCOL* database = nullptr;
  EFI_HII_STRING_PROTOCOL* strings = nullptr;
  EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = nullptr;

  Languages languages;
  std::map<char16_t, uint8_t> glyph_widths;
};

}  // namespace vorq::engine
