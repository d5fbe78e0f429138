// Where a form shows and how large it may become: size constraints against every way of
// resizing, and the position rules that centre a form on the main form or the screen.
#include <gtest/gtest.h>

#include "platform/ui/Application.hpp"
#include "platform/ui/Form.hpp"
#include "platform/ui/Screen.hpp"

namespace platform {
namespace {

// Forms are resized and shown, and what the form object reports is compared with the rectangle the
// system gives for its window. The first test sends the same sizes through SetBounds and through
// SetWindowPos, since limits must hold on both paths. The second shows a new form for each
// position rule and compares centre points. It changes the application's main form as it goes,
// which is shared state and is cleared at the end.
TSize WindowSize(TCustomForm& form) {
  RECT r;
  ::GetWindowRect(form.GetHandle(), &r);
  return TSize{r.right - r.left, r.bottom - r.top};
}

TEST(SizeConstraints, HoldWhicheverWayTheFormIsResized) {
  TForm form(nullptr);
  form.SetBounds(50, 50, 300, 200);
  // The window exists before the limits are set, so later resizes act on it and not just on stored
  // numbers.
  form.HandleNeeded();
  TSizeConstraints& c = *form.GetConstraints();
  c.SetMinWidth(200);
  c.SetMinHeight(150);
  c.SetMaxWidth(400);
  c.SetMaxHeight(300);

  struct Case {
    int Width, Height;
    // Width and height are limited separately: 100 x 500 is raised to 200 in width and cut to 300
    // in height.
    TSize Held;
  } cases[] = {{100, 100, {200, 150}}, {500, 500, {400, 300}}, {250, 180, {250, 180}},
               {100, 500, {200, 300}}, {400, 150, {400, 150}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.Width << " x " << k.Height);
    form.SetBounds(50, 50, k.Width, k.Height);
    EXPECT_EQ((TSize{form.GetWidth(), form.GetHeight()}), k.Held) << "the program's resize";
    EXPECT_EQ(WindowSize(form), k.Held);
    // Back to a size inside the limits, so that the system's resize doesn't start from the size it
    // is expected to end with.
    form.SetBounds(50, 50, 300, 200);
    ::SetWindowPos(form.GetHandle(), nullptr, 0, 0, k.Width, k.Height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(WindowSize(form), k.Held) << "the system's resize";
    EXPECT_EQ((TSize{form.GetWidth(), form.GetHeight()}), k.Held);
  }

  // The structure starts zeroed, so the limits read below must have been filled in while the
  // message was handled.
  MINMAXINFO info{};
  ::SendMessageW(form.GetHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 200);
  EXPECT_EQ(info.ptMaxTrackSize.y, 300);

  // 380 fits the old maximum of 400, so the lower limit of 320 has to shrink the form by itself,
  // with no further resize.
  form.SetBounds(50, 50, 380, 280);
  c.SetMaxWidth(320);
  EXPECT_EQ(form.GetWidth(), 320) << "a new limit applies at once";
  c.SetMaxWidth(0);
  form.SetWidth(900);
  EXPECT_EQ(form.GetWidth(), 900) << "0 is no limit";
}

// Halves are rounded down by integer division. For the main form below, 100 + 600 / 2 and 80 + 400
// / 2 give (400, 280).
TPoint Centre(const TRect& r) { return TPoint{r.Left + r.Width() / 2, r.Top + r.Height() / 2}; }

TEST(Position, CentresOnTheMainFormOrTheScreen) {
  TForm main(nullptr);
  main.SetBounds(100, 80, 600, 400);
  main.Show();
  const TRect work = Screen->GetWorkAreaRect();
  struct Case {
    TPosition Position;
    bool WithMainForm;
    // This member shares its name with the function above, but the initialisers stand outside the
    // struct and so call the function.
    TPoint Centre;
  } cases[] = {
      {TPosition::poMainFormCenter, true, Centre(main.GetBoundsRect())},
      {TPosition::poOwnerFormCenter, true, Centre(main.GetBoundsRect())},
      {TPosition::poMainFormCenter, false, Centre(work)},
      {TPosition::poScreenCenter, true, Centre(work)},
      {TPosition::poDesigned, true, Centre(Bounds(30, 40, 200, 100))},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(k.Position) << (k.WithMainForm ? " with" : " without")
                                    << " a main form");
    // Set before the form is shown. With no main form, poMainFormCenter falls back to the centre
    // of the work area.
    Application->SetMainForm(k.WithMainForm ? &main : nullptr);
    TForm form(nullptr);
    form.SetBounds(30, 40, 200, 100);
    form.SetPosition(k.Position);
    form.Show();
    EXPECT_EQ(Centre(form.GetBoundsRect()), k.Centre);
    RECT r;
    ::GetWindowRect(form.GetHandle(), &r);
    EXPECT_EQ((TPoint{r.left, r.top}), (TPoint{form.GetLeft(), form.GetTop()})) << "the window is where it says";
    // Placing the form must move it without changing its size.
    EXPECT_EQ(form.GetWidth(), 200);
  }
  // The main form is a local of this test, so the application has to drop its pointer before that
  // form is destroyed.
  Application->SetMainForm(nullptr);
}

}  // namespace
}  // namespace platform
