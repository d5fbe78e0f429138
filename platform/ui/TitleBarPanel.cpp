#include "platform/ui/TitleBarPanel.hpp"

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/ClassBuilder.hpp"
#include "platform/ui/Form.hpp"

namespace platform {

PLATFORM_CLASS_INFO(TCustomTitleBarPanel) {}
PLATFORM_CLASS_INFO(TTitleBarPanel) {}

namespace {

// A straight stroke from (X1, Y1) to (X2, Y2), in pixels with fractions, with flat ends.
struct TStroke {
  double X1, Y1, X2, Y2;
};

bool Covers(const TStroke& S, double HalfWidth, double X, double Y) {
  const double dx = S.X2 - S.X1, dy = S.Y2 - S.Y1, length2 = dx * dx + dy * dy;
  const double t = length2 == 0 ? 0 : ((X - S.X1) * dx + (Y - S.Y1) * dy) / length2;
  if (t < 0 || t > 1) return false;
  const double px = S.X1 + t * dx - X, py = S.Y1 + t * dy - Y;
  return px * px + py * py <= HalfWidth * HalfWidth;
}

// The strokes drawn over Back in Fore with smoothed edges (4 x 4 samples a pixel), as the
// system draws its caption glyphs from its icon font.
void DrawSmoothStrokes(TCanvas& Canvas, const std::vector<TStroke>& Strokes, double Width, TColor Fore, TColor Back) {
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  for (const TStroke& s : Strokes) {
    left = std::min({left, s.X1, s.X2}), right = std::max({right, s.X1, s.X2});
    top = std::min({top, s.Y1, s.Y2}), bottom = std::max({bottom, s.Y1, s.Y2});
  }
  const TColor fore = ColorToRGB(Fore), back = ColorToRGB(Back);
  auto mix = [](int b, int f, int n) { return b + (f - b) * n / 16; };
  constexpr int kSamples = 4;
  for (int y = static_cast<int>(std::floor(top - Width)); y <= static_cast<int>(std::ceil(bottom + Width)); ++y)
    for (int x = static_cast<int>(std::floor(left - Width)); x <= static_cast<int>(std::ceil(right + Width)); ++x) {
      int covered = 0;
      for (int i = 0; i < kSamples; ++i)
        for (int j = 0; j < kSamples; ++j) {
          const double sx = x + (i + 0.5) / kSamples, sy = y + (j + 0.5) / kSamples;
          if (std::any_of(Strokes.begin(), Strokes.end(), [&](const TStroke& s) { return Covers(s, Width / 2, sx, sy); }))
            ++covered;
        }
      if (covered == 0) continue;
      Canvas.SetPixel(x, y, RGBColor(mix(RedOf(back), RedOf(fore), covered), mix(GreenOf(back), GreenOf(fore), covered),
                                     mix(BlueOf(back), BlueOf(fore), covered)));
    }
}

}  // namespace

TCustomTitleBarPanel::TCustomTitleBarPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 300, 30);
  // Paint fills the whole client area, so TWinControl::PaintWindow can leave out the background.
  SetControlStyle(GetControlStyle() + TControlStyleFlag::csOpaque);
}

void TCustomTitleBarPanel::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // Set after the base has filled Params, so that this name wins; CreateWnd registers the class
  // under the name it finds here.
  Params.ClassName = L"PlatformTitleBar";
}

int TCustomTitleBarPanel::Dpi() const {
  TCustomForm* form = GetParentForm();
  return form ? form->GetPixelsPerInch() : 96;
}

int TCustomTitleBarPanel::ButtonWidth() const { return ::MulDiv(kButtonWidth, Dpi(), 96); }
int TCustomTitleBarPanel::GlyphSize() const { return ::MulDiv(kGlyphSize, Dpi(), 96); }

TTitleBar* TCustomTitleBarPanel::Bar() const {
  TCustomForm* form = GetParentForm();
  return form ? form->GetCustomTitleBar() : nullptr;
}

std::vector<std::pair<TCustomTitleBarPanel::TButton, TRect>> TCustomTitleBarPanel::ButtonRects() const {
  std::vector<std::pair<TButton, TRect>> list;
  TCustomForm* form = GetParentForm();
  if (!form || !form->GetBorderIcons().Contains(TBorderIcon::biSystemMenu)) return list;
  int right = GetWidth();
  const int width = ButtonWidth();
  auto add = [&](TButton b) {
    list.emplace_back(b, TRect{right - width, 0, right, GetHeight()});
    right -= width;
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
    TRect r{::MulDiv(8, Dpi(), 96), 0, GetWidth() - 3 * ButtonWidth(), GetHeight()};
    c.SetFont(*form->GetFont());
    c.GetFont().SetColor(fore);
    c.GetBrush().SetStyle(TBrushStyle::bsClear);
    c.TextRect(r, form->GetCaption(),
               {TTextFormats::tfSingleLine, TTextFormats::tfVerticalCenter, TTextFormats::tfNoPrefix, TTextFormats::tfEndEllipsis});
  }
  for (const auto& [button, rect] : ButtonRects()) {
    TColor bb, bf;
    // The close button turns red under the pointer, in either theme and also while inactive.
    if (button == TButton::Close && button == FPressed && button == FHot) {
      bb = kClosePressedColor, bf = clWhite;
    } else if (button == TButton::Close && button == FHot && FPressed == TButton::None) {
      bb = kCloseHoverColor, bf = clWhite;
    } else if (!active) {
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
    PaintGlyph(button, rect, bf, bb);
  }
}

void TCustomTitleBarPanel::PaintGlyph(TButton Button, const TRect& Rect, TColor Fore, TColor Back) {
  // Centred in the button, the size and stroke of the system's caption glyphs scaled with the DPI.
  const double scale = Dpi() / 96.0, half = GlyphSize() / 2.0, stroke = scale;
  const double cx = (Rect.Left + Rect.Right) / 2.0, cy = (Rect.Top + Rect.Bottom) / 2.0;
  std::vector<TStroke> strokes;
  switch (Button) {
    case TButton::Close:
      strokes = {{cx - half, cy - half, cx + half, cy + half}, {cx + half, cy - half, cx - half, cy + half}};
      break;
    case TButton::Maximize: {
      const double l = cx - half + stroke / 2, r = cx + half - stroke / 2, t = cy - half + stroke / 2, b = cy + half - stroke / 2;
      strokes = {{l, t, r, t}, {r, t, r, b}, {r, b, l, b}, {l, b, l, t}};
      break;
    }
    case TButton::Minimize:
      // On a row's middle, so that a one-pixel line stays one pixel high.
      strokes = {{cx - half, std::floor(cy) + stroke / 2, cx + half, std::floor(cy) + stroke / 2}};
      break;
    case TButton::None:
      return;
  }
  DrawSmoothStrokes(GetCanvas(), strokes, stroke, Fore, Back);
}

void TCustomTitleBarPanel::WndProc(TMessage& Message) {
  if (Message.Msg == WM_NCHITTEST) {
    // Outside the buttons the form sees the point (and makes it its caption, for dragging).
    POINT pt{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    ::ScreenToClient(GetHandle(), &pt);
    // HTTRANSPARENT makes Windows offer the point to the window beneath. Over a button, or with no
    // enabled title bar, HTCLIENT keeps the mouse messages here. The coordinates are read as
    // signed, as screen positions left of or above the primary monitor are negative.
    Message.Result = ButtonAt(pt.x, pt.y) == TButton::None && Bar() && Bar()->GetEnabled() ? HTTRANSPARENT : HTCLIENT;
    return;
  }
  TCustomControl::WndProc(Message);
}

void TCustomTitleBarPanel::MouseMove(TShiftState Shift, int X, int Y) {
  const TButton hot = ButtonAt(X, Y);
  // Repaints on a change of button, not on each move within the same one.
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
    // A press outside the buttons stores None, which makes the matching release do nothing.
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
