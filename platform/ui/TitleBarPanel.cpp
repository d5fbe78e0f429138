#include "platform/ui/TitleBarPanel.hpp"

#include <windowsx.h>

#include "platform/core/ClassBuilder.hpp"
#include "platform/ui/Form.hpp"

namespace platform {

PLATFORM_CLASS_INFO(TCustomTitleBarPanel) {}
PLATFORM_CLASS_INFO(TTitleBarPanel) {}

TCustomTitleBarPanel::TCustomTitleBarPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 300, 30);
  SetControlStyle(GetControlStyle() + TControlStyleFlag::csOpaque);
}

void TCustomTitleBarPanel::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.ClassName = L"PlatformTitleBar";
}

TTitleBar* TCustomTitleBarPanel::Bar() const {
  TCustomForm* form = GetParentForm();
  return form ? form->GetCustomTitleBar() : nullptr;
}

std::vector<std::pair<TCustomTitleBarPanel::TButton, TRect>> TCustomTitleBarPanel::ButtonRects() const {
  std::vector<std::pair<TButton, TRect>> list;
  TCustomForm* form = GetParentForm();
  if (!form || !form->GetBorderIcons().Contains(TBorderIcon::biSystemMenu)) return list;
  int right = GetWidth();
  auto add = [&](TButton b) {
    list.emplace_back(b, TRect{right - kButtonWidth, 0, right, GetHeight()});
    right -= kButtonWidth;
  };
  add(TButton::Close);
  if (form->GetBorderIcons().Contains(TBorderIcon::biMaximize)) add(TButton::Maximize);
  if (form->GetBorderIcons().Contains(TBorderIcon::biMinimize)) add(TButton::Minimize);
  return list;
}

TCustomTitleBarPanel::TButton TCustomTitleBarPanel::ButtonAt(int X, int Y) const {
  for (const auto& [button, rect] : ButtonRects())
    if (PtInRect(rect, TPoint{X, Y})) return button;
  return TButton::None;
}

void TCustomTitleBarPanel::Paint() {
  TCanvas& c = GetCanvas();
  TTitleBar* bar = Bar();
  TCustomForm* form = GetParentForm();
  const bool active = form && form->GetActive();
  const bool own = bar && !bar->GetSystemColors();
  auto pick = [&](TColor slot, TColor system) { return own ? slot : system; };
  const TColor back = active ? pick(bar ? bar->BackgroundColor : 0, clActiveCaption)
                             : pick(bar ? bar->InactiveBackgroundColor : 0, clInactiveCaption);
  const TColor fore = active ? pick(bar ? bar->ForegroundColor : 0, clCaptionText)
                             : pick(bar ? bar->InactiveForegroundColor : 0, clInactiveCaptionText);
  c.GetBrush().SetColor(back);
  c.FillRect(GetClientRect());
  if (form && (!bar || bar->GetShowCaption())) {
    TRect r{8, 0, GetWidth() - 3 * kButtonWidth, GetHeight()};
    c.SetFont(*form->GetFont());
    c.GetFont().SetColor(fore);
    c.GetBrush().SetStyle(TBrushStyle::bsClear);
    c.TextRect(r, form->GetCaption(),
               {TTextFormats::tfSingleLine, TTextFormats::tfVerticalCenter, TTextFormats::tfNoPrefix, TTextFormats::tfEndEllipsis});
  }
  for (const auto& [button, rect] : ButtonRects()) {
    TColor bb, bf;
    if (!active) {
      bb = pick(bar->ButtonInactiveBackgroundColor, clInactiveCaption);
      bf = pick(bar->ButtonInactiveForegroundColor, clInactiveCaptionText);
    } else if (button == FPressed && button == FHot) {
      bb = pick(bar->ButtonPressedBackgroundColor, clBtnShadow);
      bf = pick(bar->ButtonPressedForegroundColor, clBtnText);
    } else if (button == FHot) {
      bb = pick(bar->ButtonHoverBackgroundColor, clBtnFace);
      bf = pick(bar->ButtonHoverForegroundColor, clBtnText);
    } else {
      bb = pick(bar->ButtonBackgroundColor, clActiveCaption);
      bf = pick(bar->ButtonForegroundColor, clCaptionText);
    }
    c.GetBrush().SetColor(bb);
    c.FillRect(rect);
    // Glyphs of 10 pixels, drawn with the pen in the button's foreground colour.
    const int cx = (rect.Left + rect.Right) / 2, cy = (rect.Top + rect.Bottom) / 2;
    c.GetPen().SetColor(bf);
    c.GetPen().SetWidth(1);
    switch (button) {
      case TButton::Close:
        c.MoveTo(cx - 5, cy - 5), c.LineTo(cx + 6, cy + 6);
        c.MoveTo(cx + 5, cy - 5), c.LineTo(cx - 6, cy + 6);
        break;
      case TButton::Maximize:
        c.GetBrush().SetStyle(TBrushStyle::bsClear);
        c.Rectangle(cx - 5, cy - 5, cx + 5, cy + 5);
        break;
      case TButton::Minimize:
        c.MoveTo(cx - 5, cy), c.LineTo(cx + 6, cy);
        break;
      case TButton::None:
        break;
    }
  }
}

void TCustomTitleBarPanel::WndProc(TMessage& Message) {
  if (Message.Msg == WM_NCHITTEST) {
    // Outside the buttons the form sees the point (and makes it its caption, for dragging).
    POINT pt{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    ::ScreenToClient(GetHandle(), &pt);
    Message.Result = ButtonAt(pt.x, pt.y) == TButton::None && Bar() && Bar()->GetEnabled() ? HTTRANSPARENT : HTCLIENT;
    return;
  }
  TCustomControl::WndProc(Message);
}

void TCustomTitleBarPanel::MouseMove(TShiftState Shift, int X, int Y) {
  const TButton hot = ButtonAt(X, Y);
  if (hot != FHot) {
    FHot = hot;
    Invalidate();
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomTitleBarPanel::MouseLeave() {
  if (FHot != TButton::None) {
    FHot = TButton::None;
    Invalidate();
  }
  TCustomControl::MouseLeave();
}

void TCustomTitleBarPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == TMouseButton::mbLeft) {
    FPressed = ButtonAt(X, Y);
    Invalidate();
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomTitleBarPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TButton pressed = FPressed;
  FPressed = TButton::None;
  Invalidate();
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft || pressed == TButton::None || ButtonAt(X, Y) != pressed) return;
  Press(pressed);
}

void TCustomTitleBarPanel::Press(TButton Which) {
  TCustomForm* form = GetParentForm();
  if (!form) return;
  switch (Which) {
    case TButton::Close: form->Close(); break;
    case TButton::Maximize:
      form->SetWindowState(form->GetWindowState() == TWindowState::wsMaximized ? TWindowState::wsNormal
                                                                                : TWindowState::wsMaximized);
      break;
    case TButton::Minimize: form->SetWindowState(TWindowState::wsMinimized); break;
    case TButton::None: break;
  }
}

void TCustomTitleBarPanel::DescribeAccessible(TAccessibleNode& Node) {
  Node.Role = ROLE_SYSTEM_TITLEBAR;
  TCustomForm* form = GetParentForm();
  if (form) Node.Name = form->GetCaption();
  // The caption buttons it draws, left to right, as the push buttons they are.
  const auto buttons = ButtonRects();
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    TAccessibleNode button;
    button.Role = ROLE_SYSTEM_PUSHBUTTON;
    button.Name = it->first == TButton::Close      ? L"Close"
                  : it->first == TButton::Minimize ? L"Minimize"
                  : form && form->GetWindowState() == TWindowState::wsMaximized ? L"Restore"
                                                                                 : L"Maximize";
    button.DefaultAction = L"Press";
    const TPoint origin = ClientToScreen({it->second.Left, it->second.Top});
    button.Bounds = Bounds(origin.X, origin.Y, it->second.Width(), it->second.Height());
    if (it->first == FPressed) button.State |= STATE_SYSTEM_PRESSED;
    if (it->first == FHot) button.State |= STATE_SYSTEM_HOTTRACKED;
    button.Action = [this, which = it->first] { Press(which); };
    Node.Children.push_back(std::move(button));
  }
  // An empty strip says nothing the window's own object does not.
  Node.Hidden = GetControlCount() == 0 && Node.Children.empty();
}

}  // namespace platform
