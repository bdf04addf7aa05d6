#include "screens/pinny/pinny_tab.h"

#include "post/post.h"
#include "screens/pinny/pinny_list.h"
#include "screens/rows/control_rows.h"
#include "screens/session/session.h"

namespace vorq::screens {

void BuildPinnyTabContent(Session& session, PageItemNode& body) {
  for (const PinnyRecord& record : session.Part<PinnyList>().records()) {
    if (const engine::ControlRef question = FindPinnyQuestion(session.engine(), record)) {
      BuildControlRow(session.engine(), body, question);
    }
  }
}

}  // namespace vorq::screens
