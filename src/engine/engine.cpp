#include "engine/engine.h"

#include "engine/driver_health_list.h"
#include "engine/form_browser.h"
#include "engine/forms/callback_state.h"
#include "engine/forms/page_set_state.h"
#include "engine/forms/setup_database.h"
#include "engine/forms/variable_table.h"
#include "engine/values.h"

namespace vorq::engine {

Engine::Engine(SetupDatabase database, PostLink& post, HiiContext& hii)
    : post_(post),
      hii_(hii),
      database_(std::make_unique<const SetupDatabase>(std::move(database))),
      values_(std::make_unique<Values>(*this)),
      callbacks_(std::make_unique<CallbackState>()),
      driver_health_(std::make_unique<DriverHealthList>()),
      form_browser_(std::make_unique<FormBrowser>(*this)) {
  ResetTables();
}

Engine::~Engine() = default;

void Engine::ResetTables() {
  variables_ = std::make_unique<VariableTable>(database_->variables);
  page_set_ = std::make_unique<PageSet>(*database_, values_->cache);
}

}  // namespace vorq::engine
