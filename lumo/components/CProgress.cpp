#include "lumo/components/CProgress.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "lumo/foundation/ColorUtils.hpp"
#include "platform/core/ClassBuilder.hpp"
#include "platform/ui/Form.hpp"
#include "platform/ui/Screen.hpp"

namespace lumo {

using platform::TBitmap;
using platform::TCanvas;

// Registered at start-up, so that a description can name the class before any instance exists.
[[maybe_unused]] const bool kRegistered = (platform::RegisterClasses<CProgress>(), true);

PLATFORM_CLASS_INFO(CProgress) {
  c.Object(L"TextOverlay", &CProgress::GetTextOverlay);
  c.Object(L"Colors", &CProgress::GetColors);
  c.Event(L"OnChange", &CProgress::OnChange);
  c.Object(L"Animations", &CProgress::GetAnimations);
  c.Object(L"AnimateProgress", &CProgress::GetAnimateProgress);
  c.Object(L"ProgressbarOptions", &CProgress::GetProgressbarOptions);
  c.Property(L"Presets", &CProgress::GetPresets, &CProgress::SetPresets, CProgressPreset::cprNone);
  c.Property(L"EnableAnimateInIDE", &CProgress::GetEnableAnimateInIDE, &CProgress::SetEnableAnimateInIDE, false);
  c.Property(L"Max", &CProgress::GetMax, &CProgress::SetMax, 100);
  c.Property(L"Min", &CProgress::GetMin, &CProgress::SetMin, 0);
  c.Property(L"Position", &CProgress::GetPosition, &CProgress::SetPosition, 0);
  c.Property(L"AccentColor", &CProgress::GetAccentColor, &CProgress::SetAccentColor, CAccentColor::acAccentAdjust);
  c.Property(L"TrueTransparency", &CProgress::GetTrueTransparency, &CProgress::SetTrueTransparency, true);
}

void RepaintProgress(platform::TPersistent* Owner) {
  if (auto* bar = dynamic_cast<CProgress*>(Owner)) bar->RepaintNow();
}

namespace {

// The system's finest timer: a glow step never takes less.
constexpr unsigned kFinestTimer = 10;
// The bar's frames: 30 a second. Every step due since the last frame is taken at once, so the
// glow and the position keep their paths and speeds at any frame rate; the glow is a soft
// band 200 pixels wide, and its 7-pixel steps at this rate look as smooth as 2-pixel steps at
// 100 frames, at a third of the cost (a frame costs the window system about 1 ms under Wine).
constexpr unsigned kFrameInterval = 33;

// The steps of StepTime that came due since Last, at least one (the timer's own step), and
// Last moved on by them; a late timer does not make up more than a second.
std::int64_t DueSteps(std::chrono::steady_clock::time_point& Last, std::chrono::milliseconds StepTime) {
  const auto now = std::chrono::steady_clock::now();
  if (Last == std::chrono::steady_clock::time_point{}) {
    Last = now;
    return 1;
  }
  const std::int64_t due = std::clamp<std::int64_t>((now - Last) / StepTime, 1, 1000 / StepTime.count() + 1);
  Last += StepTime * due;
  if (now - Last > StepTime) Last = now;
  return due;
}

// An interval setting in milliseconds, a negative one taken as 0.
unsigned Milliseconds(int Interval) { return static_cast<unsigned>(std::max(0, Interval)); }

std::chrono::milliseconds StepTime(unsigned Interval) { return std::chrono::milliseconds(std::max(Interval, kFinestTimer)); }

// The timer's interval for steps of StepInterval: one frame per step, never more than the frame rate.
unsigned FrameTimerInterval(unsigned StepInterval) { return std::max(StepInterval, kFrameInterval); }

constexpr platform::TColor Rgb(int R, int G, int B) { return platform::TColor(R | G << 8 | B << 16); }

struct TPresetValues {
  bool KeepForeground;
  platform::TColor Foreground, Background;
  CProgressAnimTypes Selector;
  int IncSpeed, FadeSizing, BorderRadius;
};

// By CProgressPreset, cprNone first (never applied).
constexpr TPresetValues kPresets[] = {
    {true, 0, 0, CProgressAnimTypes::atyNone, 0, 0, 0},
    {false, Rgb(0, 213, 0), Rgb(255, 255, 255), CProgressAnimTypes::atyFade, 2, 100, 16},
    {false, Rgb(255, 0, 0), Rgb(255, 255, 255), CProgressAnimTypes::atyFade, 2, 100, 16},
    {false, Rgb(16, 82, 190), Rgb(255, 255, 255), CProgressAnimTypes::atyFade, 2, 100, 16},
    {false, Rgb(0, 213, 0), Rgb(255, 255, 255), CProgressAnimTypes::atySolid, 5, 100, 16},
    {false, Rgb(16, 82, 190), Rgb(63, 63, 63), CProgressAnimTypes::atyFade, 2, 100, 16},
    {true, 0, Rgb(255, 255, 255), CProgressAnimTypes::atyFade, 2, 200, 0},
    {false, Rgb(0, 213, 0), Rgb(255, 255, 255), CProgressAnimTypes::atyFade, 2, 100, 1},
};

// A bitmap of Width x Height whose pixels are all zero, as a new one would be; kept when it
// has that size already.
void Prepare(TBitmap& Bitmap, int Width, int Height, bool Clear) {
  if (Bitmap.GetWidth() != Width || Bitmap.GetHeight() != Height) {
    Bitmap.SetSize(0, 0);
    Bitmap.SetSize(Width, Height);
  } else if (Clear && Width > 0 && Height > 0) {
    ::GdiFlush();
    for (int y = 0; y < Height; ++y) std::fill_n(static_cast<std::uint32_t*>(Bitmap.GetScanLine(y)), Width, 0u);
  }
}

void FillRect(TCanvas& Canvas, const TRect& Rect, platform::TColor Color) {
  Canvas.GetBrush().SetStyle(platform::TBrushStyle::bsSolid);
  Canvas.GetBrush().SetColor(Color);
  Canvas.FillRect(Rect);
}

}  // namespace

CProgress::CProgress(platform::TComponent* AOwner)
    : TCustomTransparentControl(AOwner),
      FProgressText(std::make_unique<CProgressText>(this)),
      FColors(std::make_unique<CProgressColors>(this)),
      FAnimation(std::make_unique<CProgressAnimation>(this)),
      FProgAnim(std::make_unique<CProgressAnimate>(this)),
      FProgOptions(std::make_unique<CProgressOptions>(this)) {
  SetInterceptMouse(true);
  SetBounds(0, 0, 200, 20);
  FColors->FForeground = ResolveAccentColor(FAccent);
  FAnimationTimer = std::make_unique<platform::TTimer>(nullptr);
  FAnimationTimer->SetEnabled(false);
  FAnimationTimer->SetInterval(FrameTimerInterval(Milliseconds(FAnimation->FInterval)));
  FAnimationTimer->OnTimer = [this](platform::TObject*) { PositionTick(); };
  FDrawAnim = std::make_unique<platform::TTimer>(nullptr);
  FDrawAnim->SetInterval(FrameTimerInterval(FGlowInterval));
  FDrawAnim->OnTimer = [this](platform::TObject*) { GlowTick(); };
  FActivationListener = platform::Screen->AddActivationListener([this] { ResumeGlow(); });
}

CProgress::~CProgress() {
  platform::Screen->RemoveActivationListener(FActivationListener);
  FAnimationTimer->SetEnabled(false);
  FDrawAnim->SetEnabled(false);
  FAnimationTimer.reset();
  FDrawAnim.reset();
}

void CProgress::Changed() {
  if (OnChange) OnChange(this, FPosition, FMax);
}

void CProgress::SetPosition(int Value) {
  if (Value == FPosition) return;
  if (IsReading()) {
    FPosition = Value;
    return;
  }
  if (Value < FMin || Value > FMax) return;
  if (FAnimation->FAnimations) {
    FAnimationTimer->SetTag(Value < FPosition ? 0 : 1);
    FAnimation->FAnimateTo = Value;
    FAnimationTimer->SetInterval(FrameTimerInterval(Milliseconds(FAnimation->FInterval)));
    if (!FAnimationTimer->GetEnabled()) FLastPositionStep = std::chrono::steady_clock::now();
    FAnimationTimer->SetEnabled(true);
  } else {
    FPosition = Value;
    Changed();
    StepDone();
  }
  RepaintNow();
}

void CProgress::SetValue(int Pos, bool Jump) {
  if (!Jump) return SetPosition(Pos);
  FPosition = Pos;
  Changed();
  StepDone();
  RepaintNow();
}

void CProgress::PositionTick() {
  // Each step that came due raises OnChange; the frame shows the last.
  for (std::int64_t due = DueSteps(FLastPositionStep, StepTime(Milliseconds(FAnimation->FInterval))); due > 0; --due) {
    const int target = FAnimation->FAnimateTo;
    const bool down = FAnimationTimer->GetTag() == 0;
    const bool arrived = down ? target >= FPosition : target <= FPosition;
    if (arrived) {
      FPosition = target;
      FAnimationTimer->SetEnabled(false);
      StepDone();
    } else {
      FPosition += down ? -FAnimation->FStep : FAnimation->FStep;
    }
    Changed();
    if (arrived) break;
  }
  // While the glow runs its next frame (a frame interval away at most) shows the new position:
  // a frame of the position timer's own would double the frames while the bar moves.
  if (!FDrawAnim->GetEnabled() || !GlowMayRun()) RepaintNow();
}

void CProgress::ScaleBy(int M, int D) {
  TCustomTransparentControl::ScaleBy(M, D);
  FProgOptions->FRoundInt = ::MulDiv(FProgOptions->FRoundInt, M, D);
}

// Screen readers hear of a step once the bar stands where it was sent, not of every frame.
void CProgress::StepDone() { platform::NotifyAccessible(this, EVENT_OBJECT_VALUECHANGE); }

void CProgress::DescribeAccessible(platform::TAccessibleNode& Node) {
  Node.Role = ROLE_SYSTEM_PROGRESSBAR;
  Node.State |= STATE_SYSTEM_READONLY;
  const int range = FMax - FMin;
  const long percent = range > 0 ? std::lround(100.0 * (FPosition - FMin) / range) : 0;
  Node.Value = std::to_wstring(percent) + L"%";
}

void CProgress::SetMax(int Value) {
  FMax = Value;
  if (FPosition > FMax) FPosition = FMax;
  RepaintNow();
}

void CProgress::SetMin(int Value) {
  FMin = Value;
  if (FPosition < FMin) FPosition = FMin;
  RepaintNow();
}

void CProgress::SetAccentColor(CAccentColor Value) {
  FAccent = Value;
  if (FAccent != CAccentColor::acNone) FColors->FForeground = ResolveAccentColor(FAccent);
  RepaintNow();
}

void CProgress::SetPresets(CProgressPreset Value) {
  FPreset = Value;
  ApplyPreset();
  RepaintNow();
}

void CProgress::SetTrueTransparency(bool Value) {
  FTrueTransparency = Value;
  if (Value) Invalidate();
}

void CProgress::ApplyPreset() {
  if (FPreset == CProgressPreset::cprNone) return;
  const TPresetValues& p = kPresets[static_cast<int>(FPreset)];
  const bool beacon = FPreset == CProgressPreset::cprBeacon;
  if (!p.KeepForeground) FColors->FForeground = p.Foreground;
  FColors->FBackground = p.Background;
  FProgAnim->FSelectAnimation = p.Selector;
  FProgAnim->aincspeed = p.IncSpeed;
  FProgAnim->fadesize = p.FadeSizing;
  FProgOptions->FRoundInt = p.BorderRadius;
  // Stored only: the glow timer keeps running as it was.
  FProgAnim->FAllowProgressAnimate = true;
  FProgAnim->FCustomRez = false;
  FProgAnim->FCustomX = FProgAnim->FCustomY = 0;
  FProgAnim->timerspeed = beacon ? 10 : 1;
  FAnimation->FAnimations = !beacon;
  if (beacon) SetPosition(100);
}

void CProgress::GlowSettingsChanged() {
  FGlowInterval = Milliseconds(FProgAnim->timerspeed);
  FDrawAnim->SetInterval(FrameTimerInterval(FGlowInterval));
  FGlowWaiting = false;
  FLastGlowFrame = {};
  FDrawAnim->SetEnabled(FProgAnim->FAllowProgressAnimate);
}

bool CProgress::GlowMayRun() const {
  const bool parentShown = AnimateInIDE || (GetParent() && GetParent()->GetVisible());
  // One of the program's forms being active is what the forms' own activation messages tell,
  // so no system call is needed on every tick (asking for the foreground window is one).
  return parentShown && GetVisible() && platform::Screen->GetActiveForm() != nullptr;
}

void CProgress::ResumeGlow() {
  if (!FGlowWaiting || !FProgAnim->FAllowProgressAnimate || !GlowMayRun()) return;
  FGlowWaiting = false;
  FLastGlowFrame = {};
  FDrawAnim->SetEnabled(true);
}

void CProgress::VisibleChanged() {
  TCustomTransparentControl::VisibleChanged();
  ResumeGlow();
}

void CProgress::StepGlow(int AW) {
  const int F = FProgAnim->fadesize;
  int& c = FProgAnim->currentp;
  c += FProgAnim->aincspeed;
  if (FProgAnim->FSelectAnimation == CProgressAnimTypes::atySolid) {
    if (AW < c - F) c = -F;
  } else if (FMax != 0 && c - F > std::trunc(static_cast<double>(AW) / FMax * (FPosition - FMin))) {
    c = -F;
  }
}

// Whether any of the control's window can be seen: a page stacked over it covers it whole.
static bool Uncovered(platform::TCanvas& Surface) {
  RECT box;
  return ::GetClipBox(Surface.GetHandle(), &box) != NULLREGION;
}

void CProgress::GlowTick() {
  if (!GlowMayRun() || !Uncovered(GetCanvas())) {
    // Nothing to see: the timer stops until the bar is painted or shown, or the program is
    // active again.
    FDrawAnim->SetEnabled(false);
    FGlowWaiting = true;
    return;
  }
  // The steps that came due since the last frame; the frame's paint takes the last of them.
  const std::int64_t due = DueSteps(FLastGlowFrame, StepTime(FGlowInterval));
  if (FProgAnim->FSelectAnimation != CProgressAnimTypes::atyNone) {
    const int aw = FProgAnim->FCustomRez ? FProgAnim->FCustomX : GetWidth();
    for (std::int64_t i = 1; i < due; ++i) StepGlow(aw);
  }
  ++FGlowFrames;
  FGlowFrame = true;
  platform::ScopeExit frameDone([this] { FGlowFrame = false; });
  RepaintNow();
}

void CProgress::Invalidate() {
  TCustomTransparentControl::Invalidate();
  if (FAccent != CAccentColor::acNone) FColors->FForeground = ResolveAccentColor(FAccent);
}

void CProgress::RepaintNow() {
  if (!HandleAllocated() || IsReading() || IsLoading() || FPainting) return;
  TCanvas& canvas = GetCanvas();
  canvas.SetFont(*GetFont());
  canvas.GetBrush().SetColor(GetColor());
  Paint();
}

void CProgress::Paint() {
  FPainting = true;
  platform::ScopeExit done([this] { FPainting = false; });
  // A paint that is no glow frame may be the window's own (shown again, uncovered): frames
  // after it copy the whole bar until one is known to be on the screen.
  if (!FGlowFrame) {
    FShown.clear();
    ResumeGlow();
  }
  if (FAccent != CAccentColor::acNone) FColors->FForeground = ResolveAccentColor(FAccent);
  // Without visual styles the default look counts as "Windows": the border takes the form's colour.
  if (FColors->FSyncBgColor)
    if (platform::TCustomForm* form = GetParentForm()) FProgOptions->FBordColor = form->GetColor();
  ApplyPreset();

  const int W = GetWidth(), H = GetHeight();
  std::exception_ptr failure;
  try {
    const bool custom = FProgAnim->FCustomRez;
    const int aw = custom ? FProgAnim->FCustomX : W, ah = custom ? FProgAnim->FCustomY : H;
    // Whatever of A the bar's fill does not cover stays zero, as in a new bitmap.
    Prepare(FImageA, aw, ah, aw > W || ah > H);
    PaintImage(FImageA);
  } catch (...) {
    failure = std::current_exception();
  }

  Prepare(FImageB, W, H, false);
  TCanvas& b = FImageB.GetCanvas();
  b.CopyRect(TRect{0, 0, W, H}, FImageA.GetCanvas(), TRect{0, 0, FImageA.GetWidth(), FImageA.GetHeight()});
  b.GetBrush().SetStyle(platform::TBrushStyle::bsClear);
  b.GetPen().SetStyle(platform::TPenStyle::psSolid);
  b.GetPen().SetWidth(1);
  b.GetPen().SetColor(FProgOptions->FBordColor);
  // Each smaller corner ellipse fills in what the larger ones left outside the rounding.
  for (int i = 1; i <= FProgOptions->FRoundInt; ++i) b.RoundRect(0, 0, W + 1, H + 1, i, i);
  TCanvas& surface = GetCanvas();
  const TRect band = FGlowFrame ? ChangedBand() : TRect{0, 0, W, H};
  if (band.Width() > 0) {
    if (FTrueTransparency) {
      const int r = FProgOptions->FRoundInt;
      FRoundedCopy.Copy(b, MakeRoundedRect(TRect{0, 0, W, H}, r, r), surface, TRect{0, 0, W, H}, 1, &band);
    } else {
      surface.CopyRect(band, b, band);
    }
  }
  if (failure) std::rethrow_exception(failure);
}

TRect CProgress::ChangedBand() {
  const int W = FImageB.GetWidth(), H = FImageB.GetHeight();
  const size_t pixel = static_cast<size_t>(FImageB.BitsPerPixel() / 8), row = pixel * static_cast<size_t>(W);
  ::GdiFlush();
  const bool known = FShown.size() == row * static_cast<size_t>(H);
  int left = known ? W : 0, right = known ? 0 : W;
  for (int y = 0; y < H && known; ++y) {
    const auto* now = static_cast<const std::uint8_t*>(FImageB.GetScanLine(y));
    const std::uint8_t* before = FShown.data() + row * static_cast<size_t>(y);
    int x = 0;
    while (x < left && std::memcmp(now + pixel * x, before + pixel * x, pixel) == 0) ++x;
    left = x;
    x = W;
    while (x > right && std::memcmp(now + pixel * (x - 1), before + pixel * (x - 1), pixel) == 0) --x;
    right = x;
  }
  FShown.resize(row * static_cast<size_t>(H));
  for (int y = 0; y < H; ++y)
    std::memcpy(FShown.data() + row * static_cast<size_t>(y), FImageB.GetScanLine(y), row);
  return left < right ? TRect{left, 0, right, H} : TRect{};
}

void CProgress::PaintImage(TBitmap& A) {
  const int W = GetWidth(), H = GetHeight();
  const int aw = A.GetWidth(), ah = A.GetHeight();
  const int range = FMax - FMin == 0 ? 1 : FMax - FMin;
  TCanvas& a = A.GetCanvas();
  FillRect(a, TRect{0, 0, W, H}, FColors->FBackground);
  // The track's outline keeps a control's contrast (3:1) on the page around the bar, so how much
  // is left shows; the fill then covers it where the bar is done. (The corners' rounding takes
  // the outermost column and row: the outline lies inside them.)
  a.GetBrush().SetStyle(platform::TBrushStyle::bsClear);
  a.GetPen().SetStyle(platform::TPenStyle::psSolid);
  a.GetPen().SetWidth(1);
  a.GetPen().SetColor(ColorWithContrast(FProgOptions->FBordColor, FProgOptions->FBordColor, 3.0));
  a.RoundRect(1, 1, aw, ah, FProgOptions->FRoundInt, FProgOptions->FRoundInt);
  const auto filled = static_cast<std::int64_t>(aw) * (FPosition - FMin) / range;
  FillRect(a, TRect{0, 0, static_cast<int>(std::clamp<std::int64_t>(filled, INT32_MIN, INT32_MAX)), ah},
           FColors->FForeground);
  if (FProgAnim->FAllowProgressAnimate) PaintGlow(A);
  if (FProgressText->FSEnable) PaintText(A);
}

void CProgress::PaintGlow(TBitmap& A) {
  const int aw = A.GetWidth(), ah = A.GetHeight();
  const int range = FMax - FMin == 0 ? 1 : FMax - FMin;
  const int F = FProgAnim->fadesize;
  int& c = FProgAnim->currentp;
  switch (FProgAnim->FSelectAnimation) {
    case CProgressAnimTypes::atyFade: {
      const double fill = std::trunc(static_cast<double>(aw) / range * (FPosition - FMin));
      // One-pixel vertical lines over the whole height, brightest at the centre; written
      // straight into the rows, which is what drawing them with a pen would give.
      std::vector<std::uint32_t*> rows(static_cast<size_t>(std::max(0, ah)));
      for (int y = 0; y < ah; ++y) rows[static_cast<size_t>(y)] = static_cast<std::uint32_t*>(A.GetScanLine(y));
      auto column = [&](int x) {
        if (x + 1 > fill || x < 0 || x >= aw) return;
        const platform::TColor color = ChangeColorBrightness(FColors->FForeground, F - std::abs(x - c));
        const std::uint32_t pixel = platform::BlueOf(color) | platform::GreenOf(color) << 8 | platform::RedOf(color) << 16;
        for (std::uint32_t* row : rows) row[x] = pixel;
      };
      for (int x = c; x <= c + F; ++x) column(x);
      for (int x = c; x >= c - F; --x) column(x);
      StepGlow(aw);
      break;
    }
    case CProgressAnimTypes::atySolid:
      FillRect(A.GetCanvas(), TRect{0, 0, GetWidth(), GetHeight()}, FColors->FBackground);
      FillRect(A.GetCanvas(), TRect{c - F, 0, c + F, ah}, FColors->FForeground);
      StepGlow(aw);
      break;
    case CProgressAnimTypes::atyNone:
      break;
  }
}

std::wstring CProgress::FittedCaption(TCanvas& Measure, int Limit) const {
  const std::wstring reserve = FProgressText->FIncludePerc ? L" " + std::to_wstring(FPosition) + L"%" : L"";
  std::wstring caption = FProgressText->SText;
  const size_t rounds = caption.size() + 1;
  bool cut = false;
  for (size_t i = 0; i < rounds; ++i)
    if (Measure.TextWidth(caption + reserve) > Limit - 10 && !caption.empty()) {
      caption.pop_back();
      cut = true;
    }
  return cut ? caption + L"..." : caption;
}

std::wstring CProgress::OverlayText(TCanvas& Measure) const {
  const int limit = FProgressText->FWidLimit;
  std::wstring text = FProgressText->SText;
  if (limit > 0 || limit == -2) text = FittedCaption(Measure, limit == -2 ? GetWidth() : limit);
  if (FProgressText->FIncludePerc) text += L" " + std::to_wstring(FPosition - FMin) + L"%";
  return text;
}

std::wstring CProgress::GetOverlayText() {
  TBitmap measure(1, 1);
  measure.GetCanvas().SetFont(*GetFont());
  return OverlayText(measure.GetCanvas());
}

void CProgress::PaintText(TBitmap& A) {
  const int W = GetWidth(), H = GetHeight();
  TCanvas& a = A.GetCanvas();
  // Fitting and FitToText measure in the bar's own font, the drawing uses the overlay's.
  a.SetFont(*GetFont());
  const std::wstring text = OverlayText(a);
  if (FProgressText->FFitToTx) SetWidth(a.TextWidth(text) + 25);
  a.GetBrush().SetStyle(platform::TBrushStyle::bsClear);
  a.GetPen().SetStyle(platform::TPenStyle::psClear);
  platform::TFont& font = a.GetFont();
  font.SetName(FProgressText->FTextNm);
  font.SetColor(FProgressText->FTextCol);
  font.SetSize(FProgressText->FTextSz);
  const platform::TSize size = a.TextExtent(text);
  a.TextOut(W / 2 - size.cx / 2, H / 2 - size.cy / 2, text);
}

}  // namespace lumo
