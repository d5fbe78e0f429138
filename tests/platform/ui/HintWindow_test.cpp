// The hint window on real windows: the class reference decides which window shows a hint.
#include "platform/ui/HintWindow.hpp"

#include <gtest/gtest.h>

#include "platform/core/ClassBuilder.hpp"
#include "platform/ui/Form.hpp"
#include "platform/ui/Panel.hpp"
#include "tests/support/Waits.hpp"

namespace platform {
namespace {

using testing_support::PumpUntil;

// A hint class with a fixed size stands beside the standard one, so that the window's class and
// width show which was used. The test points the global class reference at each in turn, enters
// the panel as the mouse would, pumps messages until a hint appears, and leaves again. The class
// reference and the pause are globals, saved first and put back at the end.
class TWideHint : public THintWindow {
  PLATFORM_CLASS(TWideHint, THintWindow)

 public:
  explicit TWideHint(TComponent* AOwner) : THintWindow(AOwner) {}
  TRect CalcHintRect(int, const std::wstring&, void*) override { return TRect{0, 0, 200, 40}; }
};
PLATFORM_CLASS_INFO(TWideHint) {}

TEST(HintWindow, TheClassReferenceDecidesWhichWindowShowsAHint) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 200, 100);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetHint(L"Removes the program");
  panel->SetShowHint(true);
  form.Show();
  const unsigned pause = HintPause;
  // A short pause keeps the wait for the hint brief.
  HintPause = 10;
  const TClass* saved = HintWindowClass;
  // The second round must use the other class, so a hint window kept from the first round can't
  // simply be shown again.
  for (const TClass* cls : {&TWideHint::StaticClass(), &THintWindow::StaticClass()}) {
    HintWindowClass = cls;
    panel->MouseEnter();  // as the mouse arriving does
    ASSERT_TRUE(PumpUntil([] { return CurrentHintWindow() != nullptr; }, "the hint window"));
    THintWindow* hint = CurrentHintWindow();
    ASSERT_NE(hint, nullptr);
    // Compares addresses: a class is identified by its single class object.
    EXPECT_EQ(&hint->ClassType(), cls);
    EXPECT_EQ(hint->GetCaption(), L"Removes the program");
    EXPECT_TRUE(::IsWindowVisible(hint->GetHandle()));
    if (cls == &TWideHint::StaticClass()) {
      EXPECT_EQ(hint->GetWidth(), 200);
    }
    panel->MouseLeave();
    EXPECT_EQ(CurrentHintWindow(), nullptr);
    // The pointer is still used after the mouse has left, so leaving must hide the window without
    // freeing it.
    EXPECT_FALSE(::IsWindowVisible(hint->GetHandle()));
  }
  HintWindowClass = saved;
  HintPause = pause;
}

}  // namespace
}  // namespace platform
