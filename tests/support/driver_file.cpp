/*
 * Adds the setup database to the fake volume and installs the string packages on the image handle.
 */
#include "support/driver_file.h"

#include "fake/handles.h"
#include "fake/volume.h"
#include "forms/setup.h"
#include "support/files.h"
#include "uefi/abi/hii.h"

namespace vorq::test {

DriverFile::DriverFile(fake::Firmware& firmware)
    : firmware_(firmware), strings_(ReadBuildFile("generated/strings/packages.bin")) {
  firmware.volume().AddSection(fake::kImageFile, EFI_SECTION_FREEFORM_SUBTYPE_GUID,
                               forms::setup::kDatabase);
  OfferStrings();
}

void DriverFile::OfferStrings() {
  // Passes a pointer into strings_, so those bytes must stay in place while it is in use.
  firmware_.handles().Install(EFI_HII_PACKAGE_LIST_HEADER::kGuid, strings_.data(),
                              firmware_.image_handle());
}

}  // namespace vorq::test
