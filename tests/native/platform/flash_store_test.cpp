#include "reference_board/common/flash_store.h"

#include <gtest/gtest.h>

#include "fake/firmware.h"

namespace vorq::board {
namespace {

class FlashStoreTest : public testing::Test {
 protected:
  static constexpr size_t kSlotSize = 8 * FlashStore::kBlockSize;

  static Bytes Image(uint8_t version) {
    return Bytes(3 * FlashStore::kBlockSize + version, version);
  }
  static Bytes StartsWith(Bytes chip) {
    return ToVector(FlashStore(chip).CurrentImage().ValueOr({}));
  }

  fake::Firmware firmware_;
  Bytes chip_ = Bytes(2 * kSlotSize, 0xFF);
  FlashStore store_{chip_};
};

TEST_F(FlashStoreTest, APowerCutAtAnyBlockLeavesTheOldImage) {
  EXPECT_EQ(store_.CurrentImage().Status(), EFI_VOLUME_CORRUPTED);
  ASSERT_EQ(store_.Rewrite(Image(1), [] {}), EFI_SUCCESS);
  for (uint8_t version = 2; version <= 4; ++version) {
    size_t blocks = 0;
    const auto cut_power = [&] {
      EXPECT_EQ(StartsWith(chip_), Image(version - 1));
      ++blocks;
    };
    ASSERT_EQ(store_.Rewrite(Image(version), cut_power), EFI_SUCCESS);
    EXPECT_EQ(blocks, FlashStore::BlockCount(Image(version)));
    EXPECT_EQ(StartsWith(chip_), Image(version));
  }
}

TEST_F(FlashStoreTest, AFailedRewriteOrADamagedSlotLeavesTheOldImage) {
  ASSERT_EQ(store_.Rewrite(Image(1), [] {}), EFI_SUCCESS);
  uint8_t& cell_of_second_image = chip_[kSlotSize + FlashStore::kBlockSize];

  EXPECT_EQ(store_.Rewrite(Bytes(kSlotSize), [] {}), EFI_BAD_BUFFER_SIZE);
  EXPECT_EQ(store_.Rewrite(Image(2), [&] { cell_of_second_image = 0; }), EFI_DEVICE_ERROR);
  EXPECT_EQ(StartsWith(chip_), Image(1));

  ASSERT_EQ(store_.Rewrite(Image(2), [] {}), EFI_SUCCESS);
  cell_of_second_image ^= 1;
  EXPECT_EQ(StartsWith(chip_), Image(1));
}

}  // namespace
}  // namespace vorq::board
