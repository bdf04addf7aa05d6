#include "screens/kiv/kiv_layout.h"
#include "strings/advanced.h"
#include "strings/common.h"
#include "strings/kiv.h"

namespace vorq::screens {
namespace {

using enum gui::WidgetType;
using Id = KivId;

// The focus goes round in the order of the rows.
constexpr PageTableRow kPage[] = {
    {Id::Root, kNoParent, SlidePageContainer},

    {Id::Header, Id::Root, StateImage},
    {Id::TopDecoration, Id::Root, AnimatedImage},
    {Id::BoardImage, Id::Root, StateImage},
    {Id::Wordmark, Id::Root, StateImage},
    {Id::ModeName, Id::Root, Label, strings::kKivModeName},
    {Id::HeaderRule, Id::Root, StateImage},
    {Id::LanguageButton, Id::Root, PushButton, strings::kLanguageButton},
    {Id::Clock, Id::Root, Clock},

    {Id::InformationCard, Id::Root, PageContainer},
    {Id::CardTitle, Id::InformationCard, Label, strings::kKivInformation},
    {Id::ModelLine, Id::InformationCard, Label},
    {Id::CpuName, Id::InformationCard, Label},
    {Id::SpeedLine, Id::InformationCard, Label},
    {Id::MemoryLine, Id::InformationCard, Label},

    {Id::TemperatureCard, Id::Root, PageContainer},
    {Id::CardTitle, Id::TemperatureCard, Label, strings::kKivCpuTemperature},
    {Id::TemperatureChart, Id::TemperatureCard, LineChart},
    {Id::CpuTemperature, Id::TemperatureCard, Label},

    {Id::VoltageCard, Id::Root, PageContainer},
    {Id::CoreVoltageTitle, Id::VoltageCard, Label, strings::kKivCoreVoltage},
    {Id::CoreVoltage, Id::VoltageCard, Label},
    {Id::BoardTemperatureTitle, Id::VoltageCard, Label, strings::kKivBoardTemperature},
    {Id::BoardTemperature, Id::VoltageCard, Label},

    {Id::DramCard, Id::Root, PageContainer},
    {Id::CardTitle, Id::DramCard, Label, strings::kKivDramStatus},
    {Id::DimmLines, Id::DramCard, FlowContainer},
    {Id::ProfileTitle, Id::DramCard, Label, strings::kKivMemoryProfile},
    {Id::ProfileName, Id::DramCard, Label},
    {Id::ProfileList, Id::DramCard, ComboBox},

    {Id::SataCard, Id::Root, PageContainer},
    {Id::CardTitle, Id::SataCard, Label, strings::kKivSataInformation},
    {Id::SataLines, Id::SataCard, FlowContainer},

    {Id::FanCard, Id::Root, PageContainer},
    {Id::CardTitle, Id::FanCard, Label, strings::kKivFanProfile},
    {Id::CpuFanRow, Id::FanCard, PageContainer},
    {Id::FanImage, Id::CpuFanRow, AnimatedImage},
    {Id::FanLabel, Id::CpuFanRow, Label, strings::kKivCpuFan},
    {Id::FanSpeed, Id::CpuFanRow, Label},
    {Id::ChassisFanRow, Id::FanCard, PageContainer},
    {Id::FanImage, Id::ChassisFanRow, AnimatedImage},
    {Id::FanLabel, Id::ChassisFanRow, Label, strings::kKivChassisFan},
    {Id::FanSpeed, Id::ChassisFanRow, Label},
    {Id::PreviewTitle, Id::FanCard, Label, strings::kKivPreviewFan},
    {Id::FanPreview, Id::FanCard, LineChart},
    {Id::FullSpeedMark, Id::FanCard, Label},
    {Id::StandstillMark, Id::FanCard, Label},
    {Id::ColdMark, Id::FanCard, Label},
    {Id::HotMark, Id::FanCard, Label},
    {Id::ZuvoButton, Id::FanCard, PushButton, strings::kKivZuvoControl},

    {Id::TuningCard, Id::Root, PageContainer},
    {Id::CardTitle, Id::TuningCard, Label, strings::kKivTuning},
    {Id::TuningHint, Id::TuningCard, Label, strings::kKivTuningHint},
    {Id::QuietLabel, Id::TuningCard, Label, strings::kKivQuiet},
    {Id::PerformanceLabel, Id::TuningCard, Label, strings::kKivPerformance},
    {Id::EnergyLabel, Id::TuningCard, Label, strings::kKivEnergySaving},
    {Id::TuningBars, Id::TuningCard, HoverImageButton},
    {Id::TuningEmblem, Id::TuningCard, HoverImageButton},
    {Id::PreviousTuning, Id::TuningCard, PushButton},
    {Id::TuningName, Id::TuningCard, PushButton},
    {Id::NextTuning, Id::TuningCard, PushButton},

    {Id::BootCard, Id::Root, PageContainer},
    {Id::BootTitle, Id::BootCard, Label, strings::kKivBootPriority},
    {Id::BootHint, Id::BootCard, Label, strings::kKivBootHint},
    {Id::SwitchAllButton, Id::BootCard, PushButton, strings::kKivSwitchAll},
    {Id::BootList, Id::BootCard, DragListContainer},

    {Id::BootMenuButton, Id::Root, PushButton, strings::kKivBootMenu},

    {Id::Footer, Id::Root, StateImage},
    {Id::BottomDecoration, Id::Root, AnimatedImage},
    {Id::FooterRule, Id::Root, StateImage},
    {Id::VersionLine, Id::Root, Label, strings::kVersionLine},
    {Id::BottomBar, Id::Root, FlowContainer},
    {Id::DefaultButton, Id::BottomBar, PushButton, strings::kKivDefault},
    {Id::BarSeparator, Id::BottomBar, StateImage},
    {Id::SaveButton, Id::BottomBar, PushButton, strings::kKivSaveAndExit},
    {Id::BarSeparator, Id::BottomBar, StateImage},
    {Id::AdvancedButton, Id::BottomBar, PushButton, strings::kKivAdvancedMode},
    {Id::BarSeparator, Id::BottomBar, StateImage},
    {Id::FaqButton, Id::BottomBar, PushButton, strings::kFaqButton},
};

}  // namespace

PageTable KivPageTable() { return kPage; }

}  // namespace vorq::screens
