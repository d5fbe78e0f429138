// The popup menu in real windows: its layout in pixels, the keyboard and the item kinds,
// submenus, placement at the desktop's edge, the flat look, the item tree in the component
// stream, and a right click with xdotool on a Fluent form that opens it and runs an item.
#include "vela/popup/PopupMenu.hpp"
#include "vela/popup/PopupLayout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/streaming/Streaming.hpp"
#include "platform/ui/Screen.hpp"
#include "tests/support/AccessibleWalker.hpp"
#include "tests/support/GuiSupport.hpp"
#include "tests/support/PopupItems.hpp"
#include "tests/support/ThemeScope.hpp"
#include "tests/support/Waits.hpp"
#include "vela/controls/Button.hpp"
#include "vela/forms/Forms.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace vela {
namespace {

using testing_support::AddItem;
using testing_support::PumpUntil;
using testing_support::ThemeScope;

// Opens the menu and waits for its opening animation.
void Open(FXPopupMenu& Menu, TPoint At) {
  // A failed wait ends only this helper and not the test that called it: the failure is recorded
  // and the caller goes on.
  Menu.PopupAtPoint(At);
  // Both conditions are needed: callers read sizes, positions and pixels right after this returns,
  // and those are settled only when the animation has ended.
  ASSERT_TRUE(PumpUntil([&] { return Menu.IsOpen() && !Menu.GetAnimating(); }, "the menu opening"));
  testing_support::PumpFor(30);
}

// Posts the key to the popup's own window and then runs messages, so callers can check the outcome
// on their next line. The popup must have been opened before, since the key goes to its form's
// handle.
void PostKey(FXPopupComponent& Popup, WORD Key) {
  ::PostMessageW(Popup.GetForm()->GetHandle(), WM_KEYDOWN, Key, 0);
  testing_support::PumpFor(30);
}

// At is in client coordinates of the popup's window, the system in which item bounds are kept.
// Only a button-down carries MK_LBUTTON; moves and button-ups report no button held. The real
// pointer stays where it is.
void PostMouse(FXPopupComponent& Popup, UINT Message, TPoint At) {
  ::PostMessageW(Popup.GetForm()->GetHandle(), Message, Message == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                 MAKELPARAM(At.X, At.Y));
  testing_support::PumpFor(30);
}

// Meaningful only once the menu has been opened, because opening sets the bounds. A separator has
// empty bounds and would give {0, 0}.
TPoint CentreOf(const FXPopupItem& Item) {
  const TRect& b = Item.GetBounds();
  return {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
}

TEST(FXPopupMenu, TwoItemsAndASeparatorAre81PixelsHighAndAtLeast215Wide) {
  for (FXAnimateSelection animation :
       {FXAnimateSelection::Instant, FXAnimateSelection::Linear, FXAnimateSelection::Square}) {
    // A new menu on each pass makes every animation start from a first opening, where the window
    // does not exist yet.
    FXPopupMenu menu(nullptr);
    menu.SetAnimationType(animation);
    AddItem(menu, L"Open");
    AddItem(menu, L"-");
    AddItem(menu, L"Close");
    Open(menu, {100, 100});
    // Two bands, a separator's line and a margin above and below.
    const FXPopupMetrics M{};
    // The 81 of the test's name: Margin and ItemHeight add up to 40, so two of each give 80, and
    // the separator's line adds 1.
    const int height = 2 * M.Margin + 2 * M.ItemHeight + 1;
    EXPECT_EQ(menu.GetForm()->GetHeight(), height) << static_cast<int>(animation);
    // The normal height is the menu's full height; with the animation over, the window must have
    // reached exactly that.
    EXPECT_EQ(menu.GetNormalHeight(), height);
    EXPECT_GE(menu.GetForm()->GetWidth(), M.MinWidth);
    EXPECT_EQ(menu.GetForm()->GetLeft(), 100);
    EXPECT_EQ(menu.GetForm()->GetTop(), 100);
    EXPECT_EQ(menu.GetMenuItem(0)->GetBounds(), (TRect{M.Inset, M.Margin, menu.GetNormalWidth(), M.Margin + M.ItemHeight}));
    // The separator takes a line of the window but has empty bounds, so no mouse position falls on
    // it.
    EXPECT_EQ(menu.GetMenuItem(1)->GetBounds(), TRect{});
    // The second band starts one pixel lower than the first one ends, at 41 instead of 40, because
    // of the separator's line between them.
    EXPECT_EQ(menu.GetMenuItem(2)->GetBounds(),
              (TRect{M.Inset, M.Margin + M.ItemHeight + 1, menu.GetNormalWidth(), M.Margin + 2 * M.ItemHeight + 1}));
  }
}

// Columns of the item's band (its rows) where anything but the background is drawn.
std::vector<int> InkColumns(FXPopupComponent& Popup, const FXPopupItem& Item) {
  // Reads the buffer the menu is drawn into and not the screen, so windows lying over the menu
  // cannot disturb the result.
  platform::TCanvas& c = Popup.GetGlassBlur()->GetBuffer().GetCanvas();
  // Comparing with a single colour works only on a flat menu with no highlighted item; otherwise
  // the background itself would count as ink.
  const TColor back = Popup.GetGlassBlur()->GetDrawColors().GetBackGround();
  std::vector<int> columns;
  // The outline and the see-through corners lie within 15 pixels of the edges.
  for (int x = 15; x < Popup.GetForm()->GetWidth() - 15; ++x)
    for (int y = Item.GetBounds().Top + 8; y < Item.GetBounds().Top + 27; ++y)
      if (c.GetPixel(x, y) != back) {
        // A column is noted at its first inked pixel and then left, so the list is ascending
        // without duplicates: front() and back() are the leftmost and rightmost ink.
        columns.push_back(x);
        break;
      }
  return columns;
}

TEST(FXPopupMenu, ShortcutsAndSubmenuArrowsEnd20PixelsBeforeTheRightEdge) {
  // Fixes the theme so that the background colour does not depend on the system's setting.
  ThemeScope light(FXDarkSetting::ForceLight);
  FXPopupMenu menu(nullptr);
  menu.SetFlatMenu(true);  // a plain background: every other pixel is ink
  menu.SetAnimationType(FXAnimateSelection::Instant);
  FXPopupItem* save = AddItem(menu, L"Save", L"Ctrl+S");
  FXPopupItem* recent = AddItem(menu, L"Recent");
  // The sub-item is what gives "Recent" its arrow; the test needs nothing else from it.
  AddItem(*recent, L"a.txt");
  // Without this the first item would be highlighted on opening, and its highlight would be taken
  // for ink.
  menu.SetHoverIndex(-1);
  Open(menu, {100, 100});
  const int w = menu.GetForm()->GetWidth();

  const std::vector<int> saveInk = InkColumns(menu, *save);
  ASSERT_FALSE(saveInk.empty());
  EXPECT_GE(saveInk.front(), 20);  // the caption starts at x 20 (no check or image column)
  EXPECT_LT(saveInk.back(), w - 20);
  // With the check above, the shortcut's last inked column must be one of the four from w - 24 to
  // w - 21; in a window 215 wide these are 191 to 194.
  EXPECT_GE(saveInk.back(), w - 24);
  // A gap between the caption and the shortcut.
  bool gap = false;
  // Looks for two neighbouring inked columns more than 20 apart. The spaces between letters are
  // far narrower, so only the room between caption and shortcut can give such a jump.
  for (size_t i = 1; i < saveInk.size(); ++i) gap = gap || saveInk[i] - saveInk[i - 1] > 20;
  EXPECT_TRUE(gap);

  const std::vector<int> recentInk = InkColumns(menu, *recent);
  ASSERT_FALSE(recentInk.empty());
  EXPECT_LT(recentInk.back(), w - 20);
  // The range is wider than for the shortcut: in a window 215 wide the ink may end anywhere from
  // 156 to 194, which is still well beyond the short caption.
  EXPECT_GT(recentInk.back(), w - 60);  // the arrow, far right of the caption
}

TEST(FXPopupMenu, FlatMenusShowThePlainBackground) {
  for (FXDarkSetting theme : {FXDarkSetting::ForceDark, FXDarkSetting::ForceLight}) {
    ThemeScope scope(theme);
    FXPopupMenu menu(nullptr);
    menu.SetFlatMenu(true);
    AddItem(menu, L"Open");
    // The pixel read below lies in the item's band, so a highlight there would hide the
    // background.
    menu.SetHoverIndex(-1);
    Open(menu, {100, 100});
    EXPECT_EQ(menu.GetGlassBlur()->GetVersion(), FXBlurVersion::None);
    const TColor back = theme == FXDarkSetting::ForceDark ? 0x000000 : 0xFFFFFF;
    // x 200 is right of the short caption yet inside the least width of 215, and y 20 is in the
    // first band, so nothing but background is expected here.
    EXPECT_EQ(menu.GetGlassBlur()->GetBuffer().GetCanvas().GetPixel(200, 20), back);
    // The corner is the see-through key colour; the accent outline is inside it.
    EXPECT_EQ(menu.GetGlassBlur()->GetBuffer().GetCanvas().GetPixel(0, 0), FXPopupWindow::KeyColor);
  }
}

// A window of one colour under where the menus open, top-most so that nothing else shows there.
class Backdrop : public platform::TForm {
 public:
  explicit Backdrop(TColor Colour) : TForm(nullptr) {
    SetBorderStyle(platform::TFormBorderStyle::bsNone);
    // Covers x 300 to 700 and y 300 to 500, which takes in a one-item menu opened at 350, 350
    // together with both points the test reads.
    SetBounds(300, 300, 400, 200);
    SetColor(Colour);
    Show();
    ::SetWindowPos(GetHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Paints at once instead of leaving it to the message queue.
    Update();
  }
};

TEST(FXPopupMenu, TheCornersShowWhatLiesBehindAndTheOpacityOpeningFadesIn) {
  ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceLight);
  constexpr TColor kBack = 0x00FF00, kMenu = 0xFFFFFF;  // a flat light menu is white
  // corner is 351, 351, one pixel inside the window; middle is 450, 370, in the item's band and
  // right of its caption.
  const TPoint at{350, 350}, corner{at.X + 1, at.Y + 1}, middle{at.X + 100, at.Y + 20};
  // White blended over green keeps green at 255 and lifts red and blue from 0 towards 255. At a
  // quarter of full opacity both are near 64. The bare backdrop (0) and the finished menu (255)
  // are both rejected.
  const auto between = [](TColor c) {
    return GetGValue(c) == 0xFF && GetRValue(c) > 0 && GetRValue(c) < 0xFF && GetBValue(c) > 0 && GetBValue(c) < 0xFF;
  };
  // Alone on the display, with and without a compositing manager.
  for (const bool composited : {false, true}) {
    SCOPED_TRACE(composited ? "composited" : "plain X server");
    // Declared outside the condition so that the compositing manager runs to the end of the pass
    // and outlives the backdrop and the menu, which are destroyed before it.
    std::unique_ptr<testing_support::Compositor> compositor;
    if (composited) {
      compositor = std::make_unique<testing_support::Compositor>();
      ASSERT_TRUE(compositor->Running());
    }
    Backdrop backdrop(kBack);
    // The backdrop must really be on the screen first, or the later corner check would say nothing
    // about what shows through the menu.
    ASSERT_TRUE(PumpUntil([&] { return testing_support::ScreenPixel(corner.X, corner.Y) == kBack; }, "the backdrop"));

    FXPopupMenu menu(nullptr);
    menu.SetFlatMenu(true);
    AddItem(menu, L"Open");
    menu.SetHoverIndex(-1);
    menu.SetAnimationType(FXAnimateSelection::Instant);
    Open(menu, at);
    // Kept for the fade below. This relies on CloseMenu(false) leaving the window in existence, so
    // that the next opening uses the same handle.
    const HWND window = menu.GetForm()->GetHandle();
    EXPECT_TRUE(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED);
    // Waiting for the middle proves that the menu has reached the screen. Only then does a
    // backdrop-coloured corner mean see-through and not merely "no menu yet".
    EXPECT_TRUE(PumpUntil([&] { return testing_support::ScreenPixel(middle.X, middle.Y) == kMenu; }, "the menu on the screen"));
    EXPECT_EQ(testing_support::ScreenPixel(corner.X, corner.Y), kBack) << "the corner is not see-through";
    menu.CloseMenu(false);
    // The fade is checked only with a compositing manager running.
    if (!composited) continue;

    // The first frame of the fade, held while no messages run (the next waits for this thread).
    menu.SetAnimationType(FXAnimateSelection::Opacity);
    // Called directly and not through Open, which would return only after the fade had ended.
    menu.PopupAtPoint(at);
    BYTE alpha = 0;
    // Stops running messages as soon as the window has an alpha above 0, which freezes the fade at
    // that step.
    ASSERT_TRUE(PumpUntil(
        [&] {
          COLORREF key = 0;
          DWORD flags = 0;
          return ::GetLayeredWindowAttributes(window, &key, &alpha, &flags) && alpha > 0;
        },
        "the fade's first frame"));
    EXPECT_LT(alpha, 255);
    TColor first = 0;
    // Polls the screen without running messages: pumping here would let the fade move on. The wait
    // is for the display, which shows the new alpha a little later. The last colour read stays in
    // first for the failure text.
    EXPECT_TRUE(testing_support::PollUntil([&] { return between(first = testing_support::ScreenPixel(middle.X, middle.Y)); },
                                           "the first frame between the backdrop and the menu", 3000))
        << std::hex << first << " at alpha " << std::dec << int(alpha);
    EXPECT_EQ(testing_support::ScreenPixel(corner.X, corner.Y), kBack);
    // Messages run again from here, so the held fade can carry on to its end.
    ASSERT_TRUE(PumpUntil([&] { return !menu.GetAnimating(); }, "the end of the fade"));
    EXPECT_TRUE(PumpUntil([&] { return testing_support::ScreenPixel(middle.X, middle.Y) == kMenu; }, "the faded-in menu"));
    menu.CloseMenu(false);
  }
}

TEST(FXPopupMenu, UpAndDownPassOverSeparatorsAndStopAtTheEnds) {
  FXPopupMenu menu(nullptr);
  menu.SetAnimationType(FXAnimateSelection::Instant);
  AddItem(menu, L"One");
  AddItem(menu, L"-");
  AddItem(menu, L"Two");
  // A disabled item must be passed over by the arrow keys just as the separator is.
  AddItem(menu, L"Off")->SetEnabled(false);
  AddItem(menu, L"Three");
  Open(menu, {100, 100});
  EXPECT_EQ(menu.GetHoverIndex(), 0);  // the first item is highlighted when a window first opens
  // The rows follow one another, each starting from the item the last one reached. Down from 0
  // passes the separator at 1 and lands on 2, then passes the disabled 3 and lands on 4. A further
  // Down stays on 4, and Up on 0 stays there: the highlight does not wrap round.
  struct Step {
    WORD key;
    int hovered;
  } steps[] = {{VK_UP, 0}, {VK_DOWN, 2}, {VK_DOWN, 4}, {VK_DOWN, 4}, {VK_UP, 2}, {VK_UP, 0}};
  for (const Step& s : steps) {
    PostKey(menu, s.key);
    EXPECT_EQ(menu.GetHoverIndex(), s.hovered) << s.key;
  }
  PostKey(menu, VK_ESCAPE);
  EXPECT_FALSE(menu.IsOpen());
}

TEST(FXPopupMenu, CheckAndRadioItemsToggleAndStayOpenWithoutCloseOnCheck) {
  FXPopupMenu menu(nullptr);
  menu.SetAnimationType(FXAnimateSelection::Instant);
  FXPopupItem* wrap = AddItem(menu, L"Wrap");
  wrap->SetAutoCheck(true);
  std::vector<FXPopupItem*> radios;
  for (const wchar_t* text : {L"Small", L"Medium", L"Large"}) {
    radios.push_back(AddItem(menu, text));
    radios.back()->SetRadioItem(true);
    // The two settings are separate: one makes the item a radio item, the other lets running it
    // change its check.
    radios.back()->SetAutoCheck(true);
  }
  int checks = 0, itemClicks = 0;
  wrap->OnCheck = [&](platform::TObject*) { ++checks; };
  menu.OnItemClick = [&](platform::TObject*, FXPopupComponent*, int) { ++itemClicks; };
  Open(menu, {100, 100});

  menu.ExecuteItem(0);
  EXPECT_TRUE(wrap->GetChecked());
  EXPECT_TRUE(menu.IsOpen());
  // Return runs the highlighted item, so the highlight is put on "Wrap" first.
  menu.SetHoverIndex(0);
  PostKey(menu, VK_RETURN);  // the keyboard runs the same
  EXPECT_FALSE(wrap->GetChecked());
  // OnCheck counts switching off as well as on: one call from ExecuteItem, one from Return.
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(itemClicks, 2);

  // Shows the three radio items as one string, such as ".x." when only "Medium" is checked, so one
  // comparison also catches a second check left behind.
  auto checked = [&] {
    std::wstring s;
    for (FXPopupItem* r : radios) s += r->GetChecked() ? L'x' : L'.';
    return s;
  };
  // The indices are menu positions, with "Wrap" at 0 and the radio items at 1 to 3. Running 2
  // twice keeps ".x.": a checked radio item is not switched off by running it again.
  struct Step {
    int index;
    const wchar_t* after;
  } steps[] = {{1, L"x.."}, {2, L".x."}, {2, L".x."}, {3, L"..x"}};
  for (const Step& s : steps) {
    menu.ExecuteItem(s.index);
    EXPECT_EQ(checked(), s.after) << s.index;
  }
  EXPECT_TRUE(menu.IsOpen());
  menu.SetCloseOnCheck(true);
  // The same item left the menu open before; the only difference now is CloseOnCheck.
  menu.ExecuteItem(0);
  EXPECT_FALSE(menu.IsOpen());
}

TEST(FXPopupMenu, AnItemWithSubItemsOpensThemOnHoverAndClickAndNeverRuns) {
  FXPopupMenu menu(nullptr);
  menu.SetAnimationType(FXAnimateSelection::Instant);
  AddItem(menu, L"Open");
  FXPopupItem* recent = AddItem(menu, L"Recent");
  FXPopupItem* file = AddItem(*recent, L"a.txt");
  int runs = 0, fileRuns = 0;
  // This handler must stay uncalled: a click on an item with sub-items opens them instead.
  recent->OnClick = [&](platform::TObject*) { ++runs; };
  file->OnClick = [&](platform::TObject*) { ++fileRuns; };
  Open(menu, {100, 100});

  PostMouse(menu, WM_MOUSEMOVE, CentreOf(*recent));
  ASSERT_TRUE(PumpUntil([&] { return recent->IsOpen(); }, "the submenu opening on hover"));
  EXPECT_EQ(menu.GetHoverIndex(), 1);
  EXPECT_EQ(recent->GetParentPopup(), &menu);
  // For a submenu of the first level, the popup it hangs from and the menu of the whole chain are
  // the same object.
  EXPECT_EQ(recent->GetParentMenu(), &menu);
  // Beside its parent, at the item's top edge.
  EXPECT_EQ(recent->GetForm()->GetLeft(), menu.GetForm()->GetLeft() + menu.GetForm()->GetWidth() - 10);
  EXPECT_EQ(recent->GetForm()->GetTop(), menu.GetForm()->GetTop() + recent->GetBounds().Top);

  // Closed first, so that the next wait can succeed only through the click and not because the
  // hover's submenu is still open.
  recent->CloseMenu(false);
  PostMouse(menu, WM_LBUTTONDOWN, CentreOf(*recent));
  PostMouse(menu, WM_LBUTTONUP, CentreOf(*recent));
  ASSERT_TRUE(PumpUntil([&] { return recent->IsOpen(); }, "the submenu opening on a click"));
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(menu.IsOpen());

  // Left closes the submenu only; running its item closes the chain.
  PostKey(*recent, VK_LEFT);
  EXPECT_FALSE(recent->IsOpen());
  // On the top menu Left has no submenu to close and leaves the menu open.
  PostKey(menu, VK_LEFT);
  EXPECT_TRUE(menu.IsOpen());
  // "Recent" is still highlighted, so Right opens its submenu without another mouse move.
  PostKey(menu, VK_RIGHT);
  ASSERT_TRUE(PumpUntil([&] { return recent->IsOpen(); }, "the submenu opening on Right"));
  // The index counts within the submenu, so 0 is "a.txt".
  recent->ExecuteItem(0);
  EXPECT_EQ(fileRuns, 1);
  EXPECT_FALSE(recent->IsOpen());
  EXPECT_FALSE(menu.IsOpen());
}

TEST(FXPopupMenu, NearTheRightEdgeTheMenuOpensLeftOfTheCursor) {
  const TRect desktop = platform::Screen->GetDesktopRect();
  // Only 30 pixels remain to the right, and a menu is at least 215 wide, so it cannot fit on that
  // side.
  const TPoint cursor{desktop.Right - 30, desktop.Top + 200};
  ::SetCursorPos(cursor.X, cursor.Y);
  // The real pointer has to be there because PopupAtCursor, further down, takes its place from it.
  ASSERT_TRUE(PumpUntil([&] { return platform::Screen->GetCursorPos() == cursor; }, "the pointer moving"));
  FXPopupMenu menu(nullptr);
  menu.SetAnimationType(FXAnimateSelection::Instant);
  AddItem(menu, L"Open");
  Open(menu, cursor);  // first opening: the size is known before the placement
  // The menu's right edge meets the pointer: at x 994 a menu 215 wide starts at 779. The vertical
  // place is unchanged.
  EXPECT_EQ(menu.GetForm()->GetLeft(), cursor.X - menu.GetNormalWidth());
  EXPECT_EQ(menu.GetForm()->GetTop(), cursor.Y);
  menu.CloseMenu(false);
  menu.PopupAtCursor();
  EXPECT_EQ(menu.GetForm()->GetLeft(), cursor.X - menu.GetNormalWidth());
  // Unlike CloseMenu(false), this also gives up the window, so there is no form afterwards.
  menu.CloseMenu(true);
  EXPECT_EQ(menu.GetForm(), nullptr);
}

TEST(FXPopupMenu, ADropDownButtonOpensItsMenuBelowItself) {
  FXForm form(nullptr);
  // Keeps the position given to SetBounds when the form is shown.
  form.SetPosition(platform::TPosition::poDesigned);
  form.SetBounds(150, 120, 400, 300);
  // Owned by the form, which destroys the menu and the button with itself; the test deletes
  // neither.
  auto* menu = new FXPopupMenu(&form);
  menu->SetAnimationType(FXAnimateSelection::Instant);
  AddItem(*menu, L"Open");
  auto* button = new FXButton(&form);
  button->SetBounds(40, 30, 140, 35);
  button->SetButtonKind(FXButtonKind::Dropdown);
  button->SetDropDown(menu);
  button->SetParent(&form);
  int dropDowns = 0;
  button->OnDropDown = [&](platform::TObject*) { ++dropDowns; };
  form.Show();
  button->Click();
  ASSERT_TRUE(PumpUntil([&] { return menu->IsOpen(); }, "the drop-down menu opening"));
  EXPECT_EQ(dropDowns, 1);
  // In the button's client coordinates: its height of 35 and a gap of 5, level with its left edge.
  const TPoint below = button->ClientToScreen({0, 35 + 5});
  EXPECT_EQ(menu->GetForm()->GetLeft(), below.X);
  EXPECT_EQ(menu->GetForm()->GetTop(), below.Y);
}

TEST(FXPopupMenu, ARightClickOnAControlOpensItsMenuOnlyWhenItHasOne) {
  FXForm form(nullptr);
  form.SetPosition(platform::TPosition::poDesigned);
  form.SetBounds(150, 120, 400, 300);
  auto* menu = new FXPopupMenu(&form);
  menu->SetAnimationType(FXAnimateSelection::Instant);
  AddItem(*menu, L"Open");
  auto* button = new FXButton(&form);
  button->SetBounds(40, 30, 140, 35);
  button->SetParent(&form);
  form.Show();
  const HWND h = button->GetHandle();
  // Posts a full right click at 20, 10 in the button. It runs messages for a fixed time because
  // the first use expects nothing to happen, and there is no event to wait for.
  auto rightClick = [&] {
    ::PostMessageW(h, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 10));
    ::PostMessageW(h, WM_RBUTTONUP, 0, MAKELPARAM(20, 10));
    testing_support::PumpFor(100);
  };
  // The menu already exists on the same form, but the button has not been given it, so nothing may
  // open.
  rightClick();
  EXPECT_FALSE(menu->IsOpen());
  button->SetPopupMenu(menu);
  rightClick();
  ASSERT_TRUE(PumpUntil([&] { return menu->IsOpen(); }, "the control's menu opening"));
  EXPECT_EQ(menu->GetForm()->GetLeft(), button->ClientToScreen({20, 10}).X);
  EXPECT_EQ(menu->GetForm()->GetTop(), button->ClientToScreen({20, 10}).Y);
}

TEST(FXPopupMenu, TheMenuClosesWhenAnotherWindowIsActivated) {
  platform::TForm other(nullptr);
  other.SetPosition(platform::TPosition::poDesigned);
  other.SetBounds(600, 120, 200, 150);
  other.Show();
  FXPopupMenu menu(nullptr);
  menu.SetAnimationType(FXAnimateSelection::Instant);
  AddItem(menu, L"Open");
  FXPopupItem* recent = AddItem(menu, L"Recent");
  AddItem(*recent, L"a.txt");
  Open(menu, {100, 100});
  // The menu has to be the active window first; otherwise activating the other form would take
  // nothing away from it.
  ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == menu.GetForm()->GetHandle(); }, "the menu active"));
  menu.OpenSubmenu(1);
  ASSERT_TRUE(PumpUntil([&] { return recent->IsOpen(); }, "the submenu opening"));
  // Moving between the chain's own windows keeps it open.
  EXPECT_TRUE(menu.IsOpen());
  ::SetActiveWindow(other.GetHandle());
  EXPECT_TRUE(PumpUntil([&] { return !menu.IsOpen() && !recent->IsOpen(); }, "the chain closing"));
}

// Lists the tree with one line per item, sub-items indented by two more spaces, and marks added
// only where they apply: "Open|Ctrl+O|x", or "  a.txt||off" for a disabled item without a
// shortcut. Comparing two outlines thus compares order, nesting and these properties together.
std::vector<std::wstring> Outline(const FXPopupContainer& Container, const std::wstring& Indent = L"") {
  std::vector<std::wstring> lines;
  for (int i = 0; i < Container.GetMenuItemCount(); ++i) {
    const FXPopupItem* item = Container.GetMenuItem(i);
    lines.push_back(Indent + item->GetText() + L"|" + item->GetShortCut() + (item->GetChecked() ? L"|x" : L"") +
                    (item->GetEnabled() ? L"" : L"|off") + (item->GetRadioItem() ? L"|radio" : L"") +
                    (item->GetImage()->GetEnabled() ? L"|" + item->GetImage()->GetSelectSegoe() : L""));
    for (const std::wstring& line : Outline(*item, Indent + L"  ")) lines.push_back(line);
  }
  return lines;
}

TEST(FXPopupItems, AnItemTreeWrittenAndReadBackIsTheSameTree) {
  FXPopupMenu menu(nullptr);
  AddItem(menu, L"Open", L"Ctrl+O")->SetChecked(true);
  AddItem(menu, L"-");
  // The accented letter checks that text outside ASCII survives the round trip.
  FXPopupItem* recent = AddItem(menu, L"Récent");
  AddItem(*recent, L"a.txt")->SetEnabled(false);
  FXPopupItem* more = AddItem(*recent, L"More");
  AddItem(*more, L"b.txt")->SetRadioItem(true);
  FXPopupItem* icon = AddItem(menu, L"Print");
  icon->GetImage()->SetEnabled(true);
  icon->GetImage()->SetSelectSegoe(L"\uE749");

  const std::string bytes = menu.GetItems()->WriteItems();
  // The explicit length of 4 is needed: built from the literal alone, the string would end at the
  // first zero byte.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x04\0\0\0", 4));
  EXPECT_EQ(bytes.substr(4, 4), "TPF0");
  FXPopupMenu copy(nullptr);
  copy.GetItems()->ReadItems(bytes);
  EXPECT_EQ(Outline(copy), Outline(menu));
  // Read items must belong to the container they were read into: the top ones to the copy, nested
  // ones to their parent item.
  EXPECT_EQ(copy.GetMenuItem(2)->GetOwner(), &copy);
  EXPECT_EQ(copy.GetMenuItem(2)->GetMenuItem(1)->GetOwner(), copy.GetMenuItem(2));
  EXPECT_EQ(copy.GetMenuItem(2)->GetMenuIndex(), 2);

  // The whole menu as one record: the tree is its property Items.Item.
  platform::TMemoryStream stream;
  platform::WriteComponent(stream, menu);
  // Writing leaves the position at the end, so the reader has to be taken back to the start.
  stream.SetPosition(0);
  FXPopupMenu read(nullptr);
  platform::ReadComponent(stream, &read);
  EXPECT_EQ(Outline(read), Outline(menu));
  // The reader must use up exactly what was written; leftover bytes would shift whatever follows
  // in a longer stream.
  EXPECT_EQ(stream.GetPosition(), stream.GetSize());

  // Deleting the last item shortens its list by one.
  FXPopupItems& items = *read.GetItems();
  items.Delete(items.Count() - 1, true);
  EXPECT_EQ(items.Count(), 3);
  // Items before the deleted one keep their index. IndexOf searches by text and gives -1 for one
  // that is gone.
  EXPECT_EQ(items.IndexOf(L"Récent"), 2);
  EXPECT_EQ(items.IndexOf(L"Print"), -1);
  items.Clear(true);
  EXPECT_EQ(items.Count(), 0);
}

TEST(FXPopupMenu, ARightClickOnAFluentFormOpensItsMenuAtThePointerAndAClickRunsAnItem) {
  // The clicks below come from outside the program through the X server, so they need a display.
  if (!testing_support::HaveDisplay()) GTEST_SKIP() << "no X display";
  FXForm form(nullptr);
  form.SetBorderStyle(platform::TFormBorderStyle::bsNone);
  form.SetPosition(platform::TPosition::poDesigned);
  form.SetBounds(200, 150, 400, 300);
  auto* menu = new FXPopupMenu(&form);
  AddItem(*menu, L"Open");
  FXPopupItem* close = AddItem(*menu, L"Close");
  int closes = 0;
  close->OnClick = [&](platform::TObject*) { ++closes; };
  form.SetPopupMenu(menu);
  form.Show();
  form.Update();
  // Gives the window time to appear on the display before the pointer is sent to it.
  testing_support::PumpFor(200);

  const TPoint at = form.ClientToScreen({50, 40});
  // 3 is the right button in X's numbering.
  ASSERT_TRUE(testing_support::ClickAt(form.GetHandle(), POINT{at.X, at.Y}, 3));
  ASSERT_TRUE(PumpUntil([&] { return menu->IsOpen() && !menu->GetAnimating(); }, "the menu opening"));
  EXPECT_EQ(menu->GetForm()->GetLeft(), at.X);
  EXPECT_EQ(menu->GetForm()->GetTop(), at.Y);

  // Item bounds are relative to the popup's window, while the click needs a place on the screen.
  const TPoint item = menu->GetForm()->ClientToScreen(CentreOf(*close));
  ASSERT_TRUE(testing_support::ClickAt(menu->GetForm()->GetHandle(), POINT{item.X, item.Y}));
  // The click comes back through the display and the message queue, so its effect has to be waited
  // for.
  ASSERT_TRUE(PumpUntil([&] { return closes > 0; }, "the item's OnClick"));
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(PumpUntil([&] { return !menu->IsOpen(); }, "the menu closing"));
}

TEST(FXPopupMenu, AScreenReaderReadsItsItemsAndSubmenuAndExecutesAnItem) {
  FXPopupMenu menu(nullptr);
  menu.SetAnimationType(FXAnimateSelection::Instant);
  int saved = 0;
  // The ampersand marks the access key and must not turn up in the name a screen reader gets.
  FXPopupItem* save = AddItem(menu, L"&Save", L"Ctrl+S");
  save->OnClick = [&](platform::TObject*) { ++saved; };
  AddItem(menu, L"-");
  FXPopupItem* wrap = AddItem(menu, L"Word wrap");
  wrap->SetAutoCheck(true);
  wrap->SetChecked(true);
  AddItem(menu, L"Print")->SetEnabled(false);
  FXPopupItem* recent = AddItem(menu, L"Recent");
  AddItem(*recent, L"a.txt");
  AddItem(menu, L"Hidden")->SetVisible(false);
  // Keeps a highlighted item's state out of the lines compared below.
  menu.SetHoverIndex(-1);
  Open(menu, {100, 100});

  const testing_support::AccessibleRef root = testing_support::ClientObject(menu.GetForm()->GetHandle());
  // The indent is the depth in the accessible tree and the brackets hold the states. The hidden
  // item has no line, and "Recent" shows only that it has a popup while its submenu is closed.
  const std::vector<std::wstring> expected = {
      L"menu popup \"\" [focusable focused]",
      L"  menu item \"Save\"",
      L"  separator \"\"",
      L"  menu item \"Word wrap\" [checked]",
      L"  menu item \"Print\" [unavailable]",
      L"  menu item \"Recent\" [has popup]",
  };
  EXPECT_EQ(testing_support::AccessibleLines(root), expected) << "the closed submenu is invisible";

  const VARIANT self = testing_support::SelfChild();
  const testing_support::AccessibleRef saveItem = testing_support::FindAccessible(root, ROLE_SYSTEM_MENUITEM, L"Save");
  ASSERT_TRUE(saveItem);
  BSTR shortcut = nullptr;
  ASSERT_EQ(saveItem->get_accKeyboardShortcut(self, &shortcut), S_OK);
  EXPECT_STREQ(shortcut, L"Ctrl+S");
  ::SysFreeString(shortcut);
  // The item lies where it is drawn, in screen coordinates.
  long x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(saveItem->accLocation(&x, &y, &w, &h, self), S_OK);
  // Item bounds are client coordinates and accLocation answers in screen coordinates, so the
  // corner is converted before comparing.
  const TPoint origin = menu.GetForm()->ClientToScreen({save->GetBounds().Left, save->GetBounds().Top});
  EXPECT_EQ(x, origin.X);
  EXPECT_EQ(y, origin.Y);
  EXPECT_EQ(h, save->GetBounds().Bottom - save->GetBounds().Top);

  // The submenu opened by its item's default action is that item's child, with its items.
  const testing_support::AccessibleRef recentItem =
      testing_support::FindAccessible(root, ROLE_SYSTEM_MENUITEM, L"Recent");
  // The default action depends on the item: one with sub-items opens them, while a plain one, such
  // as "Save" below, is run.
  ASSERT_EQ(recentItem->accDoDefaultAction(self), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return recent->IsOpen() && !recent->GetAnimating(); }, "the submenu opening"));
  const std::vector<std::wstring> lines = testing_support::AccessibleLines(root);
  // The six lines from before and two new ones. "Recent" is the last visible item, so its
  // submenu's lines come at the end, at 6 and 7.
  ASSERT_EQ(lines.size(), expected.size() + 2);
  EXPECT_EQ(lines[6], L"    menu popup \"Recent\"");
  EXPECT_EQ(lines[7], L"      menu item \"a.txt\"");

  // Run while the submenu is still open: the action must close the menu all the same.
  ASSERT_EQ(saveItem->accDoDefaultAction(self), S_OK);
  EXPECT_EQ(saved, 1);
  EXPECT_FALSE(menu.IsOpen()) << "an executed item closes the menu";
}

}  // namespace
}  // namespace vela
