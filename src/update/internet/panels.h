// The pages of the internet update: one panel at a time, in the middle of an empty screen.
#pragma once

#include <functional>
#include <vector>

#include "screens/session/session.h"
#include "update/net/network.h"

namespace vorq::update {

using PanelAction = std::function<void()>;

// Each of these replaces the panel that is showing and returns. An action may do the same.
// Escape acts like the button that leads back.

struct Choice {
  StringId text;
  PanelAction action;
};

struct ChoicePanel {
  StringId title;
  StringId text;
  // The first press on a choice only selects it; a second one, or Next, acts on it.
  std::vector<Choice> choices;
  PanelAction cancel;
  bool has_cancel_button = true;
};
void ShowChoicePanel(screens::Session& session, ChoicePanel panel);

struct PppoeLogin : Pinned {
  ~PppoeLogin() { Clear(); }
  void Clear() {
    ForgetTyped();
    Wipe(MutableElementBytes(password));
    account.clear();
    password.clear();
  }
  // What was typed in the panel becomes the password by OK, and is forgotten by Back.
  void TakeTyped() {
    password.swap(typed_password);
    ForgetTyped();
  }
  void ForgetTyped() {
    Wipe(MutableElementBytes(typed_password));
    typed_password.clear();
  }

  String account;
  String password;
  String typed_password;
};

// These two edit the value that they are given, which must outlive the panel.
void ShowPppoePanel(screens::Session& session, PppoeLogin& login, PanelAction ok, PanelAction back);
void ShowFixedIpPanel(screens::Session& session, net::FixedIpLink& link, PanelAction ok,
                      PanelAction back);

// It says that it is downloading before it calls `download`.
void ShowLatestBiosPanel(screens::Session& session, String file_name, PanelAction download,
                         PanelAction cancel);
void ShowMessagePanel(screens::Session& session, uint16_t picture, StringId title, StringId text,
                      PanelAction ok);

// Takes the panel off the screen, once another page has been shown.
void ClosePanel(screens::Session& session);

}  // namespace vorq::update
