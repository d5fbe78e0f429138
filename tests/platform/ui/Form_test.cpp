// Forms on real windows: modal results and the close query, placement, a click at a control's
// screen position under Xvfb, a form read from a description, and a transparent control.
#include "platform/ui/Form.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Application.hpp"
#include "platform/graphics/Bitmap.hpp"
#include "platform/core/ClassBuilder.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Panel.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/streaming/Streaming.hpp"
#include "platform/ui/TitleBarPanel.hpp"
#include "tests/support/GuiSupport.hpp"
#include "tests/support/Waits.hpp"

namespace platform {
namespace {

using testing_support::PaintedPixel;
using testing_support::PostClick;
using testing_support::PumpUntil;

// Forms run here with live windows and message queues, so most tests post or inject input and then
// look at what the handlers recorded. A modal show blocks its caller, which is why its input is
// queued from OnShow and a watchdog limits the wait. One test reads a form from text and compares
// it with a twin built by calls, and the last reads painted pixels to see what a transparent
// control lets through. Handlers capture locals by reference, so forms and counters must live
// until the pumping ends.
TEST(Form, ModalShowReturnsTheResultThatEndedIt) {
  for (TModalResult wanted : {mrOk, mrCancel, mrYes, mrAll}) {
    TForm form(nullptr);
    auto* button = new TPanel(&form);
    button->SetParent(&form);
    // Setting the result from inside the modal loop is what ends it; ShowModal then returns this
    // same value.
    button->OnClick = [&](TObject*) { form.SetModalResult(wanted); };
    // ShowModal doesn't return until the form closes, so the click is posted from OnShow and waits
    // in the queue for the modal loop.
    form.OnShow = [&](TObject*) { PostClick(button->GetHandle(), 5, 5); };
    testing_support::Watchdog guard(testing_support::kWaitMs, "the modal result");
    EXPECT_EQ(form.ShowModal(), wanted);
    EXPECT_FALSE(form.GetVisible());
    EXPECT_FALSE(form.IsModal());
  }
}

TEST(Form, CloseQueryCanKeepAModalFormOpen) {
  TForm form(nullptr);
  auto* button = new TPanel(&form);
  button->SetParent(&form);
  int asked = 0;
  // The first request compares 1 > 1 and is refused, the second compares 2 > 1 and is accepted. A
  // refusal must leave the form modal, or the second click would have no loop to handle it.
  form.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++asked > 1; };
  button->OnClick = [&](TObject*) { form.SetModalResult(mrOk); };
  form.OnShow = [&](TObject*) {
    PostClick(button->GetHandle(), 5, 5);  // refused
    PostClick(button->GetHandle(), 5, 5);  // accepted
  };
  {
    // The inner block ends this watchdog before the second modal show starts one of its own.
    testing_support::Watchdog guard(testing_support::kWaitMs, "the accepted close");
    EXPECT_EQ(form.ShowModal(), mrOk);
  }
  EXPECT_EQ(asked, 2);

  // Closing by the system (WM_CLOSE) is a cancel; OnClose may refuse it.
  TForm closing(nullptr);
  int closes = 0;
  // The first close is turned into no action. The second leaves the action as it was passed in,
  // and the form closes.
  closing.OnClose = [&](TObject*, TCloseAction& action) {
    if (++closes == 1) action = TCloseAction::caNone;
  };
  closing.OnShow = [&](TObject*) {
    ::PostMessageW(closing.GetHandle(), WM_CLOSE, 0, 0);
    ::PostMessageW(closing.GetHandle(), WM_CLOSE, 0, 0);
  };
  testing_support::Watchdog guard(testing_support::kWaitMs, "the second WM_CLOSE");
  // No handler sets a modal result here, so mrCancel comes from the system close itself.
  EXPECT_EQ(closing.ShowModal(), mrCancel);
  EXPECT_EQ(closes, 2);
}

TEST(Form, PositionBorderAndClientSize) {
  TForm form(nullptr);
  form.SetBorderStyle(TFormBorderStyle::bsSingle);
  form.SetBorderIcons({TBorderIcon::biSystemMenu});
  // These set the inner area; the border and caption are added around it, so the window as a whole
  // is larger.
  form.SetClientWidth(734);
  form.SetClientHeight(461);
  form.SetPosition(TPosition::poScreenCenter);
  form.SetCaption(L"Some Uninstaller");
  form.Show();
  RECT client;
  ::GetClientRect(form.GetHandle(), &client);
  // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
  EXPECT_EQ(client.right, 734);
  EXPECT_EQ(client.bottom, 461);
  const LONG style = ::GetWindowLongW(form.GetHandle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  // A single border has no sizing frame, and the icon set names just the system menu, so neither
  // the minimise nor the maximise box may appear.
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  wchar_t text[64];
  ::GetWindowTextW(form.GetHandle(), text, 64);
  EXPECT_STREQ(text, L"Some Uninstaller");
  RECT work;
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // Halving odd sizes drops half a pixel on either side of the comparison, hence the tolerance of
  // 1.
  EXPECT_NEAR(form.GetLeft() + form.GetWidth() / 2, (work.left + work.right) / 2, 1);
  EXPECT_NEAR(form.GetTop() + form.GetHeight() / 2, (work.top + work.bottom) / 2, 1);
  EXPECT_EQ(Screen->GetForm(0), &form);
  EXPECT_FALSE(IsRectEmpty(Screen->GetDesktopRect()));
  EXPECT_GE(Screen->GetMonitorCount(), 1);
}

TEST(Form, AClickAtAControlsScreenPositionReachesItsHandler) {
  // The clicks below are made at screen positions, which needs a display; elsewhere the test is
  // skipped, not failed.
  if (!::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0)) GTEST_SKIP() << "no X display";
  TForm form(nullptr);
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(200, 150, 300, 200);
  auto* panel = new TPanel(&form);
  panel->SetBounds(40, 30, 100, 60);
  panel->SetParent(&form);
  auto* label = new TLabel(&form);  // a control without a window of its own
  label->SetCaption(L"label");
  label->SetBounds(160, 100, 80, 40);
  label->SetAutoSize(false);
  label->SetParent(&form);
  TPoint panelClick, labelClick;
  int panelClicks = 0, labelClicks = 0;
  // OnMouseUp records where the control thinks the click fell, in its own coordinates, while
  // OnClick counts it. Both are needed to tell a wrong offset from a lost click.
  panel->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) { panelClick = {x, y}; };
  panel->OnClick = [&](TObject*) { ++panelClicks; };
  label->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) { labelClick = {x, y}; };
  label->OnClick = [&](TObject*) { ++labelClicks; };
  form.Show();
  form.Update();
  // With the borderless form at (200, 150) and the panel at (40, 30), this comes to (265, 195) on
  // the screen. The handler must turn it back into (25, 15).
  const TPoint p = panel->ClientToScreen({25, 15});
  ASSERT_TRUE(testing_support::ClickAt(panel->GetHandle(), {p.X, p.Y}));
  ASSERT_TRUE(PumpUntil([&] { return panelClicks > 0; }, "the panel's OnClick"));
  EXPECT_EQ(panelClicks, 1);
  EXPECT_EQ(panelClick, (TPoint{25, 15}));
  const TPoint l = label->ClientToScreen({10, 20});
  // The label has no window, so the form's handle is the target. The form has to find the label
  // under the point and subtract its position.
  ASSERT_TRUE(testing_support::ClickAt(form.GetHandle(), {l.X, l.Y}));
  ASSERT_TRUE(PumpUntil([&] { return labelClicks > 0; }, "the label's OnClick"));
  EXPECT_EQ(labelClicks, 1);
  EXPECT_EQ(labelClick, (TPoint{10, 20}));
  // The second click must not count for the panel as well.
  EXPECT_EQ(panelClicks, 1);
}

// A form whose fields and click handler can be found by name. The pointers start as null and are
// filled while the description is read; the components they point to aren't deleted by this class.
class TDescribedForm : public TForm {
  PLATFORM_CLASS(TDescribedForm, TForm)

 public:
  explicit TDescribedForm(TComponent* AOwner) : TForm(AOwner) {}
  TPanel* Panel1 = nullptr;
  TLabel* Label1 = nullptr;
  TTitleBarPanel* TitleBarPanel1 = nullptr;
  int Clicks = 0;
  void Panel1Click(TObject*) { ++Clicks; }
};
// These names are the link between text and class: a field is matched by the object's name and the
// handler by the value of OnClick. Renaming one side alone breaks the link.
PLATFORM_CLASS_INFO(TDescribedForm) {
  c.Field(L"Panel1", &TDescribedForm::Panel1);
  c.Field(L"Label1", &TDescribedForm::Label1);
  c.Field(L"TitleBarPanel1", &TDescribedForm::TitleBarPanel1);
  c.Method(L"Panel1Click", &TDescribedForm::Panel1Click);
}

// CustomTitleBar.Control names TitleBarPanel1 before that object appears in the text, so the
// reference can be resolved only once the child exists.
constexpr const wchar_t* kDescription = LR"(object DescribedForm: TDescribedForm
  Caption = 'Described'
  BorderStyle = bsSingle
  ClientWidth = 400
  ClientHeight = 300
  CustomTitleBar.Enabled = True
  CustomTitleBar.Height = 22
  CustomTitleBar.Control = TitleBarPanel1
  object TitleBarPanel1: TTitleBarPanel
    Left = 0
    Top = 0
    Width = 400
    Height = 22
  end
  object Panel1: TPanel
    Left = 10
    Top = 40
    Width = 200
    Height = 100
    Anchors = [akLeft, akTop, akRight]
    Caption = 'Panel'
    Color = $00F3F3F3
    ParentBackground = False
    TabOrder = 1
    OnClick = Panel1Click
    object Label1: TLabel
      AlignWithMargins = True
      Align = alTop
      Caption = 'Heading'
      Margins.Left = 5
      Font.Height = -19
      Font.Style = [fsBold]
    end
  end
end
)";

TEST(Form, AFormReadFromADescriptionShowsTheSameControlsAsOneBuiltInCode) {
  TDescribedForm read(nullptr);
  ReadComponentText(kDescription, &read);

  // The twin gets the same settings through calls. Its controls are made in the order of the text,
  // so that child count and tab order can be compared.
  TForm built(nullptr);
  built.SetCaption(L"Described");
  built.SetBorderStyle(TFormBorderStyle::bsSingle);
  built.GetCustomTitleBar()->SetEnabled(true);
  built.GetCustomTitleBar()->SetHeight(22);
  built.SetClientWidth(400);
  built.SetClientHeight(300);
  // The bar gets no bounds here, yet it is expected to match the one read with a width of 400 and
  // a height of 22.
  auto* bar = new TTitleBarPanel(&built);
  bar->SetParent(&built);
  built.GetCustomTitleBar()->SetControl(bar);
  auto* panel = new TPanel(&built);
  panel->SetBounds(10, 40, 200, 100);
  panel->SetAnchors({TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight});
  panel->SetCaption(L"Panel");
  // The same value as $00F3F3F3 in the description, whose leading byte is zero.
  panel->SetColor(0xF3F3F3);
  panel->SetParentBackground(false);
  panel->SetParent(&built);
  auto* label = new TLabel(&built);
  label->SetAlignWithMargins(true);
  label->GetMargins()->SetLeft(5);
  label->GetFont()->SetHeight(-19);
  label->GetFont()->SetStyle({TFontStyle::fsBold});
  label->SetCaption(L"Heading");
  label->SetParent(panel);
  label->SetAlign(TAlign::alTop);

  // Fatal checks, because the comparisons below go through these pointers.
  ASSERT_NE(read.Panel1, nullptr);
  ASSERT_NE(read.Label1, nullptr);
  EXPECT_EQ(read.GetCustomTitleBar()->GetControl(), read.TitleBarPanel1);
  EXPECT_EQ(read.GetClientWidth(), built.GetClientWidth());
  EXPECT_EQ(read.GetClientHeight(), built.GetClientHeight());
  EXPECT_EQ(read.GetControlCount(), built.GetControlCount());
  EXPECT_EQ(read.Panel1->GetBoundsRect(), panel->GetBoundsRect());
  EXPECT_EQ(read.Label1->GetBoundsRect(), label->GetBoundsRect());
  EXPECT_EQ(read.TitleBarPanel1->GetBoundsRect(), bar->GetBoundsRect());
  EXPECT_EQ(read.Label1->GetParent(), read.Panel1);
  // The text says TabOrder = 1; in the twin the panel gets its place by being the second child
  // added, after the bar.
  EXPECT_EQ(read.Panel1->GetTabOrder(), panel->GetTabOrder());
  // And they paint alike.
  for (TPoint p : {TPoint{5, 5}, TPoint{100, 60}, TPoint{8, 30}, TPoint{300, 200}}) {
    // Dividing by 2 and 3 brings the points inside the 200 x 100 panel: (300, 200) becomes (150,
    // 66).
    EXPECT_EQ(PaintedPixel(*read.Panel1, p.X / 2, p.Y / 3), PaintedPixel(*panel, p.X / 2, p.Y / 3)) << p.X << "," << p.Y;
  }
  // Goes through the panel's window, so it shows that the handler named in the text was bound to
  // this form object.
  PostClick(read.Panel1->GetHandle(), 50, 50);
  ASSERT_TRUE(PumpUntil([&] { return read.Clicks > 0; }, "the click on the panel read from the description"));
  EXPECT_EQ(read.Clicks, 1);
}

// A test control that fills a 10 x 10 corner and leaves the rest of its area alone, so pixels
// outside the corner show what lies beneath.
class TClearControl : public TCustomTransparentControl {
 public:
  using TCustomTransparentControl::TCustomTransparentControl;

 protected:
  void Paint() override {
    GetCanvas().GetBrush().SetColor(clBlue);
    GetCanvas().FillRect({0, 0, 10, 10});  // paints only its corner
  }
};

TEST(TransparentControl, ShowsItsParentsPaintingWhereItPaintsNothing) {
  TForm form(nullptr);
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(0, 0, 200, 200);
  form.SetColor(clLime);
  auto* panel = new TPanel(&form);
  panel->SetBounds(0, 0, 200, 200);
  // No bevel and no parent background, so the panel is plain red wherever no child covers it.
  panel->SetBevelOuter(TPanelBevel::bvNone);
  panel->SetParentBackground(false);
  panel->SetColor(clRed);
  panel->SetParent(&form);
  auto* label = new TLabel(&form);  // a non-windowed sibling under the control
  label->SetAutoSize(false);
  label->SetBounds(50, 50, 40, 40);
  label->SetColor(clYellow);
  label->SetParent(panel);
  auto* clear = new TClearControl(&form);
  clear->SetBounds(40, 40, 100, 100);
  clear->SetParent(panel);
  // The control sits at (40, 40) in the panel. Its point (20, 20) is therefore (60, 60) there,
  // inside the label, which covers 50 to 90; its point (80, 80) is (120, 120), clear of the label.
  EXPECT_EQ(PaintedPixel(*clear, 5, 5), clBlue);     // its own painting
  EXPECT_EQ(PaintedPixel(*clear, 80, 80), clRed);    // the parent's colour
  EXPECT_EQ(PaintedPixel(*panel, 60, 60), clYellow);
  EXPECT_EQ(PaintedPixel(*clear, 20, 20), clYellow); // the label under it
  // HTTRANSPARENT makes the system offer the mouse to the window beneath, so the control doesn't
  // block clicks until it is told to intercept them.
  EXPECT_EQ(::SendMessageW(clear->GetHandle(), WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  clear->SetInterceptMouse(true);
  EXPECT_NE(::SendMessageW(clear->GetHandle(), WM_NCHITTEST, 0, 0), HTTRANSPARENT);
}

}  // namespace
}  // namespace platform
