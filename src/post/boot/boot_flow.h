// What each boot flow does before the boot wait, and when nothing boots.
#pragma once

#include "base/status.h"
#include "contracts/post_manager.h"

namespace vorq::post {

class Post;

// The BootFlow variable, which carries the flow between steps and from other drivers.
BootFlow ReadBootFlowVariable();
EFI_STATUS WriteBootFlowVariable(BootFlow flow);
// Returns to the normal flow, here and in the variable.
void ClearBootFlow(Post& post);

enum class FlowVerdict : uint8_t { Continue, SkipWait, SetupOnly };
struct FlowOutcome {
  FlowVerdict verdict = FlowVerdict::Continue;
  EFI_STATUS status = EFI_SUCCESS;
};
FlowOutcome ProcessBootFlow(Post& post);

enum class FailureAction : uint8_t { GiveUp, Retry };
FailureAction ProcessBootFlowOnBootFailure(Post& post);

// Offers operating systems the reboot into setup, and turns such a request into its flow.
void HandleOsIndications();

}  // namespace vorq::post
