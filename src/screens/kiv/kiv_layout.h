// The elements of the Kiv Mode page, and where they sit.
#pragma once

#include "gfx/geometry.h"
#include "screens/model/page_table.h"

namespace vorq::screens {

enum class KivId {
  Root,

  Header,
  TopDecoration,
  BoardImage,
  Wordmark,
  ModeName,
  HeaderRule,
  LanguageButton,
  Clock,

  CardTitle,
  InformationCard,
  ModelLine,
  CpuName,
  SpeedLine,
  MemoryLine,

  TemperatureCard,
  TemperatureChart,
  CpuTemperature,

  VoltageCard,
  CoreVoltageTitle,
  CoreVoltage,
  BoardTemperatureTitle,
  BoardTemperature,

  DramCard,
  DimmLines,
  DimmLine,
  ProfileTitle,
  ProfileList,
  ProfileName,

  SataCard,
  SataLines,
  SataLine,

  FanCard,
  CpuFanRow,
  ChassisFanRow,
  FanImage,
  FanLabel,
  FanSpeed,
  ZuvoButton,
  PreviewTitle,
  FanPreview,
  FullSpeedMark,
  StandstillMark,
  ColdMark,
  HotMark,

  TuningCard,
  TuningHint,
  TuningEmblem,
  TuningBars,
  QuietLabel,
  PerformanceLabel,
  EnergyLabel,
  PreviousTuning,
  TuningName,
  NextTuning,

  BootCard,
  BootTitle,
  BootHint,
  SwitchAllButton,
  BootList,
  BootEntry,

  BootMenuButton,

  Footer,
  BottomDecoration,
  FooterRule,
  VersionLine,
  BottomBar,
  BarSeparator,
  DefaultButton,
  SaveButton,
  AdvancedButton,
  FaqButton,
};

// Design pixels. The boot card grows by the height of the tuning card when it takes its place.
inline constexpr int kKivCardsTop = 92;
inline constexpr int kBootCardOffset = 230;
inline constexpr int kBootCardHeight = 311;
inline constexpr int kBootListHeight = 245;
inline constexpr int kTuningCardHeight = 228;
inline constexpr gfx::Size kFanPreviewPlot = {236, 143};

PageTable KivPageTable();
LayoutTable KivLayout();

}  // namespace vorq::screens
