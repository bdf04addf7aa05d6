// The legacy BIOS boots the device with the lowest priority first; these rank its table.
#pragma once

#include <span>

#include "post/boot/boot_options.h"

namespace vorq::post {

class Post;

// Ranks the devices of the legacy options in `order`, or without an order those of `option`.
EFI_STATUS UpdateBbsPriorityForBoot(const OptionList& list, const BootOptionEntry& option,
                                    std::span<const uint16_t> order);

// Puts one device of the option first, and the others behind it in the boot order.
EFI_STATUS SetBbsBootPriority(const OptionList& list, const BootOptionEntry& option, size_t device);

// After a legacy boot came back: lets the BIOS try each further device of the group.
void BootRemainingBbsGroupDevices(Post& post);

}  // namespace vorq::post
