#include <gtest/gtest.h>

#include "engine/values.h"
#include "engine/variable_cache.h"
#include "forms/setup.h"
#include "post/security/passwords.h"
#include "support/setup_fixture.h"

namespace vorq::screens {
namespace {

constexpr forms::FormField kField = forms::setup::field::kAdministratorPassword;

class PasswordDialogTest : public testing::Test, protected test::SetupFixture {
 protected:
  PasswordDialogTest() {
    EnterSetup();
    Open(u"Main", {u"Security", u"Administrator Password"});
  }

  // Enter leads from each field to the next, and from the last to Ok.
  void Submit(std::initializer_list<StringView> fields) {
    for (const StringView text : fields) {
      Type(text);
      Enter();
    }
    Enter();
  }

  static bool PasswordIs(StringView text) {
    Bytes cached(kField.width);
    engine::Values::Get().cache.GetVariableValue(kField.variable.index, kField.offset, cached);
    return cached == post::EncodePasswordCopy(text, kField.width);
  }
};

TEST_F(PasswordDialogTest, ANewPasswordMustFitAndBeConfirmedInAnyCase) {
  EXPECT_FALSE(Shows(u"Enter Current Password"));
  for (const auto& [fresh, again] :
       {std::pair<StringView, StringView>{u"ab", u"ab"}, {u"abc", u"abd"}}) {
    Submit({fresh, again});
    EXPECT_TRUE(Shows(u"Invalid Password"));
    Enter();
  }
  EXPECT_TRUE(PasswordIs(u""));

  // Neither what is erased, nor what is not ASCII, nor what is too long counts.
  Type(u"\babx\bé");
  EXPECT_TRUE(Shows(u"**"));
  Submit({u"cdefghijklmnopqrstuvw", u"ABCDEFGHIJKLMNOPQRST"});
  EXPECT_TRUE(PasswordIs(u"ABCDEFGHIJKLMNOPQRST"));
  EXPECT_EQ(Focused(), u"Administrator Password");
}

TEST_F(PasswordDialogTest, ChangingAndClearingNeedTheCurrentPassword) {
  Submit({u"abc", u"abc"});
  Enter();
  Submit({u"", u"new", u"new"});
  EXPECT_TRUE(Shows(u"Invalid Password"));
  Enter();
  Submit({u"abd", u"new", u"new"});
  EXPECT_TRUE(Shows(u"Invalid Current Password. Retry?"));
  Enter();
  EXPECT_TRUE(PasswordIs(u"ABC"));
  Submit({u"abc", u"new", u"new"});
  EXPECT_TRUE(PasswordIs(u"NEW"));

  Enter();
  Submit({u"new", u"", u""});
  EXPECT_TRUE(Shows(u"Clear Old Password. Continue?"));
  Click(u"Cancel");
  EXPECT_TRUE(PasswordIs(u"NEW"));
  Submit({u"new", u"", u""});
  Enter();
  EXPECT_TRUE(PasswordIs(u""));
}

TEST_F(PasswordDialogTest, ACancelledDialogDoesNotAffectTheNextQuestion) {
  Submit({u"abc", u"abc"});
  Enter();
  Type(u"abc");
  Press(SCAN_ESC);
  GoTo(u"User Password");
  Enter();
  Submit({u"user", u"user"});
  EXPECT_EQ(Focused(), u"User Password");
}

}  // namespace
}  // namespace vorq::screens
