// The elements of the Zuvo page and how they look.
#pragma once

#include "screens/model/node.h"

namespace vorq::screens {

enum class ZuvoId {
  Root,
  Header,
  HeaderRule,
  Emblem,
  Wordmark,
  Icon,
  Title,
  Help,

  FanPanel,
  CpuButton,
  CpuMark,
  ChassisButton,
  ChassisMark,
  FanRule,
  OptimizeAll,

  CurvePanel,
  Plot,
  GridLine,
  AxisLabel,
  CpuCurve,
  ChassisCurve,
  Point,
  Veil,  // Dims the chart while the fan list has the focus.
  DcLabel,
  DriveSwitch,
  PwmLabel,
  FanOffToggle,
  FanOffLabel,
  Standard,
  Silent,
  Turbo,
  FullSpeed,
  Manual,
  StandardMark,
  SilentMark,
  TurboMark,
  FullSpeedMark,
  ManualMark,

  Footer,
  FooterRule,
  Undo,
  Apply,
  Exit,
};

// The whole tree, with the points of both curves. Its items have texts and no behaviour.
NodeRef BuildZuvoPageTree();

}  // namespace vorq::screens
