/*
 * Checks how the stored legacy device order is matched to the boot order and turned into
 * priorities in the table of the BIOS. The fake BIOS lends out its own table and fails each boot
 * after noting the priorities, so a test can see what each attempt would have started. Variables
 * are stored first; LoadWith then loads the options, or RunMain goes through the whole boot.
 */
#include "engine/save.h"
#include "fake/hardware.h"
#include "post/boot/boot_menu.h"
#include "post/boot/launch.h"
#include "post/legacy/device_names.h"
#include "post/legacy/device_order.h"
#include "support/boot_fixture.h"

namespace vorq::post {
namespace {

using Group = LegacyDevOrderGroup;
using Ranks = std::vector<uint16_t>;

constexpr uint16_t kBarred = BBS_DO_NOT_BOOT_FROM;
constexpr uint16_t kUnranked = BBS_UNPRIORITIZED_ENTRY;

Bytes Groups(std::initializer_list<Group> groups) {
  Bytes value;
  for (const Group& group : groups) AppendLegacyGroup(value, group);
  return value;
}
Group Disks(std::vector<uint16_t> entries) { return {0, BBS_HARDDISK, std::move(entries)}; }
Group Discs(std::vector<uint16_t> entries) { return {0, BBS_CDROM, std::move(entries)}; }

// A BIOS with disks 1 to 3 and a CD drive 4, on the SATA ports of those numbers.
class LegacyOrderTest : public BootTest {
 protected:
  struct Bios : EFI_LEGACY_BIOS_PROTOCOL {
    std::vector<BBS_TABLE> table = std::vector<BBS_TABLE>(5);
    std::vector<Ranks> boots;  // The priorities of devices 1 to 4 at each LegacyBoot.
  };

  LegacyOrderTest() {
    for (uint8_t i = 1; i <= 4; ++i) {
      // Entry 0 stays zeroed, so that a device's number is also its index in the table.
      bios_.table[i] = {.BootPriority = kUnranked,
                        .DeviceType = i < 4 ? BBS_HARDDISK : BBS_CDROM,
                        .DeviceHandle = firmware_.handles().InstallPath(Port(i))};
    }
    bios_.GetBbsInfo = [](auto* self, uint16_t* channels, auto, uint16_t* count,
                          BBS_TABLE** table) {
      *channels = 0;
      *count = static_cast<Bios*>(self)->table.size();
      *table = static_cast<Bios*>(self)->table.data();
      return EFI_SUCCESS;
    };
    bios_.LegacyBoot = [](auto* self, auto...) {
      Bios& bios = *static_cast<Bios*>(self);
      Ranks& ranks = bios.boots.emplace_back();
      // The unary plus passes a value, because push_back takes a reference and a field of a packed
      // table cannot be bound to one.
      for (size_t i = 1; i <= 4; ++i) ranks.push_back(+bios.table[i].BootPriority);
      // The failure is what lets the boot go on to further attempts.
      return EFI_DEVICE_ERROR;
    };
    firmware_.handles().Install<EFI_LEGACY_BIOS_PROTOCOL>(bios_);
    AddLegacyOption(1, BBS_HARDDISK);
    AddLegacyOption(2, BBS_CDROM);
  }

  static Bytes Port(uint8_t port) {
    // The body holds three 16-bit numbers, low byte first: port, port multiplier port and LUN.
    return fake::PathNode(MESSAGING_DEVICE_PATH, MSG_SATA_DP, Bytes{port, 0, 0, 0, 0, 0});
  }
  void AddLegacyOption(uint16_t number, uint8_t type) {
    PutOption(number, {.description = u"Legacy",
                       .path = Path(fake::PathNode(BBS_DEVICE_PATH, BBS_BBS_DP, Bytes{type, 0}))});
  }
  void LoadWith(const Bytes& value) {
    PutBytes(kLegacyDevOrder, value);
    Load();
  }
  static Bytes Stored() { return uefi::GetVariableCopy(kLegacyDevOrder).ValueOr({}); }

  Bios bios_ = {};
};

TEST_F(LegacyOrderTest, GroupsFollowTheBootOrderAndAnOptionWithoutOneIsDropped) {
  // Options 1 and 3 both stand for hard disks, but there is one group of disks. Option 1 takes it,
  // and 3 leaves the boot order.
  AddLegacyOption(3, BBS_HARDDISK);
  PutWords(kBootOrder, {2, 1, 3});
  LoadWith(Groups({Disks({3, 1, 2}), Discs({4})}));
  EXPECT_EQ(Stored(), Groups({Discs({4}), Disks({3, 1, 2})}));
  EXPECT_THAT(Words(kBootOrder), ElementsAre(2, 1));
  // The menu counts devices, not options: three disks and one CD drive.
  EXPECT_EQ(CountBootMenuEntries(post_.boot_options()), 4);
  EXPECT_EQ(GetBootOptionDisplayName(*post_.boot_options().boot.Find(1)), u"USB SATA Device 3 HDD");
}

TEST_F(LegacyOrderTest, ADeviceStaysDisabledOnlyWhileItsPathIsListed) {
  // 0xFF in the high byte marks device 1 as disabled. No path is listed yet, so the mark is taken
  // off and the device keeps its place.
  LoadWith(Groups({Disks({3, 0xFF01, 2}), Discs({4})}));
  EXPECT_EQ(Stored(), Groups({Disks({3, 1, 2}), Discs({4})}));
  PutBytes({kDisabledDevsName, kDisabledDevsGuid},
           fake::Join({fake::Ended(Port(4)), fake::Ended(Port(1))}));
  LoadWith(Groups({Disks({3, 0xFF01, 2}), Discs({0xFF04})}));
  // With its path listed, device 1 stays disabled and moves behind the enabled disks, which makes
  // it menu entry 2.
  EXPECT_EQ(Stored(), Groups({Disks({3, 2, 0xFF01}), Discs({0xFF04})}));
  EXPECT_TRUE(IsBootMenuEntryDisabled(post_.boot_options(), 2));
  EXPECT_EQ(GetBootOptionDisplayName(*post_.boot_options().boot.Find(2)), u"Disabled in BBS Order");
  EXPECT_FALSE(CanBoot(post_.boot_options(), 2));
}

TEST_F(LegacyOrderTest, ADamagedValueIsLeftAloneAndWildIndicesTouchNothing) {
  Bytes cut = Groups({Disks({1, 2, 3}), Discs({4, 4})});
  // This removes the last entry but not its share of the length in the group's header, so the
  // group claims more than is there.
  cut.resize(cut.size() - 2);
  LoadWith(cut);
  EXPECT_EQ(Stored(), cut);
  EXPECT_THAT(Words(kBootOrder), ElementsAre(1, 2));

  LoadWith(Groups({Disks({200, 1}), Discs({4})}));
  EXPECT_EQ(BootBootMenuEntry(post_, 0), EFI_UNSUPPORTED);
  BootOptionByNumber(post_, 1);
  // Device 200 has no row in the table and uses up no rank, so device 1 gets 0. The CD drive
  // belongs to another option and stays unranked.
  EXPECT_EQ(bios_.boots.front(), (Ranks{0, kUnranked, kUnranked, kUnranked}));
}

TEST_F(LegacyOrderTest, EachAttemptRanksOnlyTheOptionsThatAreStillToCome) {
  PutBytes(kLegacyDevOrder, Groups({Disks({3, 1, 2}), Discs({4})}));
  RunMain();
  // The ranks are listed by device: the order 3, 1, 2 gives disk 3 rank 0, disk 1 rank 1 and disk
  // 2 rank 2, and the CD drive follows with 3. Once the disk option is behind, the CD drive alone
  // is ranked.
  const Ranks disks_first = {1, 2, 0, 3};
  EXPECT_THAT(bios_.boots, ElementsAre(disks_first, disks_first, disks_first,
                                       Ranks{kUnranked, kUnranked, kUnranked, 0}));
}

TEST_F(LegacyOrderTest, AMenuEntryPutsItsDeviceFirst) {
  LoadWith(Groups({Disks({1, 2, 3}), Discs({4})}));
  bios_.table[4].BootPriority = BBS_IGNORE_ENTRY;
  BootBootMenuEntry(post_, 1);
  // Entry 1 is disk 2, which moves to rank 0 while disks 1 and 3 keep their order behind it. The
  // ignored CD drive is not given a rank.
  EXPECT_EQ(bios_.boots.front(), (Ranks{1, 0, 2, BBS_IGNORE_ENTRY}));
}

TEST_F(LegacyOrderTest, AnEditOnTheGroupsPageReachesTheNextBoot) {
  LoadWith(Groups({Disks({1, 2, 3}), Discs({4})}));
  SelectBbsBootOption(post_.boot_options(), 0);
  // Both edits go to the first entry of the first group: 0xFFFF disables the device there, which
  // is disk 1, and 3 then chooses disk 3 for the place.
  Cache().SetVariableNumber(engine::kVarIndexLegacyDevOrder, Group::kHeaderSize, 2, 0xFFFF);
  Cache().SetVariableNumber(engine::kVarIndexLegacyDevOrder, Group::kHeaderSize, 2, 3);
  std::ignore = engine::SaveChangesNoPrompt(engine::Engine::Get());
  RunMain();
  EXPECT_EQ(Stored(), Groups({Disks({3, 2, 0xFF01}), Discs({4})}));
  // The disabled disk is barred and takes no rank, so the CD drive gets 2 and not 3.
  EXPECT_EQ(bios_.boots.front(), (Ranks{kBarred, 1, 0, 2}));
}

TEST_F(LegacyOrderTest, DefaultsAreBroughtIntoTheStoredSequence) {
  LoadWith(Groups({Disks({3, 1, 2}), Discs({4})}));
  const Bytes defaults = Groups({Discs({4}), Disks({1, 2, 3})});
  // The groups follow the stored sequence, while the devices within each one follow the defaults.
  const Bytes expected = Groups({Disks({1, 2, 3}), Discs({4})});
  EXPECT_EQ(ConvertDefaultLegacyDevOrder(defaults), expected);
  EXPECT_EQ(*SyncLegacyDevOrderToBootOrder(post_.boot_options().boot, defaults), expected);
  EXPECT_EQ(ConvertDefaultLegacyDevOrder(Groups({Disks({1})})), std::nullopt);
  EXPECT_EQ(ConvertDefaultLegacyDevOrder(Groups({Disks({1, 2, 3}), Disks({4})})), Stored());
}

TEST_F(LegacyOrderTest, ADeviceIsNamedByItsDescriptionOrItsBus) {
  Start();
  const auto name_on = [this](uint8_t bus, const Bytes& body) {
    // Assigning the whole row also clears the description's address, so the name has to come from
    // the path. The node after the SATA port decides it, and the device type adds the final "USB".
    bios_.table[0] = {.DeviceType = BBS_USB,
                      .DeviceHandle = firmware_.handles().InstallPath(
                          fake::Join({Port(9), fake::PathNode(MESSAGING_DEVICE_PATH, bus, body)}))};
    return GetBbsDeviceName(firmware_.hardware(), *BbsTable::Open(), 0);
  };
  EXPECT_EQ(name_on(MSG_USB_DP, {3, 0}), u"USB 3 USB");
  EXPECT_EQ(name_on(MSG_MAC_ADDR_DP, {0x52, 0x54, 0, 0x12, 0x34, 0xAB, 0}),
            u"Mac: 5254001234AB USB");
  EXPECT_EQ(name_on(MSG_ATAPI_DP, {1, 0, 0, 0}), u"Secondary Master USB");
  // One byte is too short for a 16-bit target and LUN, so the 7 is not used and both read as 0.
  EXPECT_EQ(name_on(MSG_SCSI_DP, {7}), u"SCSI 0 LUN 0 USB");

  constexpr uint16_t kSegment = 0xE000;
  constexpr uint16_t kOffset = 0x10;
  constexpr uint64_t kParagraph = 16;  // A real-mode segment counts in these.
  bios_.table[0].DescStringSegment = kSegment;
  bios_.table[0].DescStringOffset = kOffset;
  // The address is 0xE000 * 16 + 0x10 = 0xE0010. Four bytes are put there, "CD" and two zeros,
  // which end the string.
  firmware_.hardware().mmio.Put(kSegment * kParagraph + kOffset, 'C' | 'D' << 8, 4);
  EXPECT_EQ(GetBbsDeviceName(firmware_.hardware(), *BbsTable::Open(), 0), u"CD");
}

}  // namespace
}  // namespace vorq::post
