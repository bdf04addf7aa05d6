#pragma once

#include <cstdint>
#include <memory>

#include "base/instance.h"

namespace vorq::engine {

class FormBrowser;
class HiiContext;
class PageSet;
class PostLink;
class ScreensLink;
class VariableTable;
struct CallbackState;
struct DriverHealthList;
struct SetupDatabase;
struct Values;

// Owns the state of the setup engine from the driver's entry on.
class Engine : public Instance<Engine> {
 public:
  // The HII services outlive the engine, which a driver may make again.
  Engine(SetupDatabase database, PostLink& post, HiiContext& hii);
  ~Engine();

  PostLink& post() { return post_; }
  HiiContext& hii() { return hii_; }
  FormBrowser& form_browser() { return *form_browser_; }
  const SetupDatabase& database() const { return *database_; }
  VariableTable& variables() { return *variables_; }
  PageSet& page_set() { return *page_set_; }
  CallbackState& callbacks() { return *callbacks_; }
  Values& values() { return *values_; }
  DriverHealthList& driver_health() { return *driver_health_; }

  // Replaces the variable table and the page set by the database's.
  void ResetTables();

  // A graphical session attaches its screens for its life, and detaches them with null.
  void AttachScreens(ScreensLink* link) { screens = link; }
  // The screens say which form page they show, and under which page other drivers' forms go.
  void ShowingPage(uint16_t page_number) { current_page_number = page_number; }
  void ListOtherFormsUnder(uint16_t page_number) { default_parent_page = page_number; }

  // The screens keep these three, through the calls above. `screens` is null outside a graphical
  // session.
  ScreensLink* screens = nullptr;
  uint16_t current_page_number = kFirstShownPage;
  uint16_t default_parent_page = 0;  // Under which other drivers' top-level forms are listed.

 private:
  static constexpr uint16_t kFirstShownPage = 2;

  PostLink& post_;
  HiiContext& hii_;
  std::unique_ptr<const SetupDatabase> database_;
  std::unique_ptr<VariableTable> variables_;
  std::unique_ptr<Values> values_;
  std::unique_ptr<CallbackState> callbacks_;
  std::unique_ptr<PageSet> page_set_;
  std::unique_ptr<DriverHealthList> driver_health_;
  std::unique_ptr<FormBrowser> form_browser_;
};

}  // namespace vorq::engine
