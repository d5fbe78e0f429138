#include "vela/blur/BlurMaterial.hpp"

#include <windows.h>

#include <algorithm>
#include <cmath>

#include "platform/core/ClassBuilder.hpp"
#include "platform/core/Handle.hpp"
#include "platform/ui/Screen.hpp"
#include "vela/blur/BlurFunctions.hpp"
#include "vela/theme/ThemeManager.hpp"
#include "vela/foundation/SystemQueries.hpp"
#include "vela/foundation/LayeredDrawing.hpp"

namespace vela {

using platform::TBitmap;
using Clock = std::chrono::steady_clock;

namespace {

// A desktop image in desktop coordinates. A blurred one is kept shrunk: a paint enlarges only
// the part it shows (enlarging a whole 1920 x 1080 screen costs a quarter of a second).
struct TDesktopImage {
  TBitmap Pixels;  // shrunk and blurred, or the plain image itself
  // The size of the capture, not of Pixels: a 1920 x 1080 screen shrunk by 8 still records 1920 x
  // 1080, the size EnlargeBlurredPart has to enlarge to.
  int Width = 0, Height = 0;
  bool Blurred = false;

  bool Ready() const { return Width > 0 && Height > 0 && !Pixels.GetEmpty(); }
  void Clear() {
    Pixels.SetSize(0, 0);
    Width = Height = 0;
  }
};

// Used without a lock, so captures and paints must stay on one thread.
struct TSharedImages {
  bool Rebuilding = false;
  TDesktopImage BlurredWallpaper, Wallpaper, Screenshot;
  // Starts at 0, while the lookup gives -1 for a missing file, so the first SyncroniseImage finds
  // a difference and captures.
  int WallpaperSize = 0;
  Clock::time_point LastRebuild{};
  unsigned Rebuilds = 0;
  // Changes with every rebuild, so cut-outs of an older image are taken again.
  unsigned Generation = 0;
};

TSharedImages& Shared() {
  static TSharedImages images;
  return images;
}

// The pointers lead into the static set and stay valid for the process. None has no image, so
// callers must test for null.
TDesktopImage* ImageOf(FXBlurVersion Version) {
  switch (Version) {
    case FXBlurVersion::WallpaperBlurred: return &Shared().BlurredWallpaper;
    case FXBlurVersion::Wallpaper: return &Shared().Wallpaper;
    case FXBlurVersion::Screenshot: return &Shared().Screenshot;
    case FXBlurVersion::None: return nullptr;
  }
  return nullptr;
}

// Width x Height pixels of DC from (X, Y) into Bitmap (24 bits).
void Capture(HDC DC, int X, int Y, int Width, int Height, TBitmap& Bitmap) {
  Bitmap.SetPixelFormat(platform::TPixelFormat::pf24bit);
  // A zero or negative extent gives an empty bitmap and no copy; the image built from it is then
  // not Ready.
  Bitmap.SetSize(std::max(Width, 0), std::max(Height, 0));
  if (Bitmap.GetEmpty() || !DC) return;
  ::BitBlt(Bitmap.GetCanvas().GetHandle(), 0, 0, Width, Height, DC, X, Y, SRCCOPY);
}

void StoreBlurred(TBitmap& Captured, int Downscale, double Radius, TDesktopImage& Image) {
  Image.Width = Captured.GetWidth();
  Image.Height = Captured.GetHeight();
  Image.Blurred = true;
  // An empty capture also drops the previous picture, so an old one is not shown as if it were
  // current.
  if (Captured.GetEmpty()) {
    Image.Clear();
    return;
  }
  ShrinkAndBlur(Captured, Downscale, false, Radius, Image.Pixels);
}

// Brackets a rebuild. While it lives, PaintBuffer draws the plain background instead of reading
// half-built images; the destructor lowers the flag on every way out, exceptions included. Declare
// it first in a rebuild, so that it is destroyed last and the new generation is announced after
// the images are stored.
class TRebuilding {
 public:
  TRebuilding() { Shared().Rebuilding = true; }
  ~TRebuilding() {
    TSharedImages& s = Shared();
    s.Rebuilding = false;
    s.LastRebuild = Clock::now();
    ++s.Rebuilds;
    ++s.Generation;
  }
};

// One capture serves both wallpaper versions, so switching between them needs no second one.
void RebuildWallpaper() {
  TRebuilding rebuilding;
  TSharedImages& s = Shared();
  // The window that shows the wallpaper without any other window; where there is none (a
  // desktop without a shell), the desktop window.
  HWND desktop = ::FindWindowW(nullptr, L"Program Manager");
  if (!desktop) desktop = ::GetDesktopWindow();
  RECT r{};
  ::GetWindowRect(desktop, &r);
  TBitmap captured;
  {
    platform::WindowDC dc(desktop);
    // The origin is (0, 0) because the DC's coordinates start at the window's own corner; only the
    // extent comes from the screen rectangle.
    Capture(dc.get(), 0, 0, r.right - r.left, r.bottom - r.top, captured);
  }
  s.Wallpaper.Pixels.Assign(captured);
  s.Wallpaper.Width = captured.GetWidth();
  s.Wallpaper.Height = captured.GetHeight();
  s.Wallpaper.Blurred = false;
  // Shrunk by 10 and blurred by 8, this looks like a blur of about 80 pixels; the screenshot's 8
  // and 3 give about 24.
  StoreBlurred(captured, 10, 8, s.BlurredWallpaper);
  // Stored even when it is -1, so a missing file compares equal next time and does not cause a
  // rebuild at every refresh.
  s.WallpaperSize = GetCurrentWallpaperSize();
}

void RebuildScreenshot() {
  TRebuilding rebuilding;
  const TRect desktop = platform::Screen->GetDesktopRect();
  TBitmap captured;
  {
    platform::WindowDC dc(nullptr);
    // Passing Left and Top puts the desktop's top left corner at pixel (0, 0), which the
    // subtraction in PaintBuffer relies on.
    Capture(dc.get(), desktop.Left, desktop.Top, desktop.Width(), desktop.Height(), captured);
  }
  StoreBlurred(captured, 8, 3, Shared().Screenshot);
}

// Reads the attributes without opening the file. Size is left untouched when the result is false,
// as for a missing file or a directory.
bool FileSize(const std::wstring& Path, int& Size) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(Path.c_str(), GetFileExInfoStandard, &data)) return false;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  Size = static_cast<int>(data.nFileSizeLow);
  return true;
}

}  // namespace

std::wstring GetWallpaperPath() {
  const std::wstring themes = GetUserShellFolder(1) + L"\\Microsoft\\Windows\\Themes\\";
  // Up to 6.1 (Windows 7) the name ends in .jpg. Only the numbered file is tested for existence,
  // so the path returned may name nothing.
  if (GetWindowsVersion() <= 6.1f) return themes + L"TranscodedWallpaper.jpg";
  const std::wstring numbered = themes + L"Transcoded_999";
  int size = 0;
  return FileSize(numbered, size) ? numbered : themes + L"TranscodedWallpaper";
}

int GetCurrentWallpaperSize() {
  int size = 0;
  return FileSize(GetWallpaperPath(), size) ? size : -1;
}

int FXBlurImages::StoredWallpaperSize() { return Shared().WallpaperSize; }
unsigned FXBlurImages::RebuildCount() { return Shared().Rebuilds; }
Clock::time_point FXBlurImages::LastRebuildTime() { return Shared().LastRebuild; }
bool FXBlurImages::Ready(FXBlurVersion Version) {
  const TDesktopImage* image = ImageOf(Version);
  return image && image->Ready();
}

// The last argument of each property repeats the field's initial value in the class; change both
// together.
PLATFORM_CLASS_INFO(FXBlurMaterial) {
  c.Property(L"RefreshMode", &FXBlurMaterial::GetRefreshMode, &FXBlurMaterial::SetRefreshMode,
             FXGlassRefreshMode::Manual);
  c.Property(L"InvalidateAbove", &FXBlurMaterial::GetInvalidateAbove, &FXBlurMaterial::SetInvalidateAbove, false);
  c.Property(L"Version", &FXBlurMaterial::GetVersion, &FXBlurMaterial::SetVersion, FXBlurVersion::WallpaperBlurred);
  c.Property(L"DarkTintOpacity", &FXBlurMaterial::GetDarkTintOpacity, &FXBlurMaterial::SetDarkTintOpacity, 75);
  c.Property(L"WhiteTintOpacity", &FXBlurMaterial::GetWhiteTintOpacity, &FXBlurMaterial::SetWhiteTintOpacity, 200);
  c.Object(L"CustomColors", &FXBlurMaterial::GetCustomColors);
  c.Property(L"EnableTinting", &FXBlurMaterial::GetEnableTinting, &FXBlurMaterial::SetEnableTinting, true);
  c.Event(L"OnPaint", &FXBlurMaterial::OnPaint);
}

FXBlurMaterial::FXBlurMaterial(platform::TComponent* AOwner)
    : FXBufferGraphicControl(AOwner),
      FCutOut(std::make_unique<TBitmap>()),
      Tick(std::make_unique<platform::TTimer>(nullptr)),
      FCustomColors(std::make_unique<FXColorSets>(false)),
      FDrawColors(std::make_unique<FXColorSet>(this)) {
  // Owned only once set: each setter would otherwise update the theme, which captures.
  FCustomColors->SetDarkBackGround(0x000000);
  FCustomColors->SetLightBackGround(0xFFFFFF);
  FCustomColors->SetAccent(ThemeManager->GetAccentColor());
  FCustomColors->Owner = this;
  SetControlStyle(GetControlStyle() + platform::TControlStyleFlag::csReplicatable +
                  platform::TControlStyleFlag::csPannable);
  Tick->SetEnabled(false);
  // The short interval does not set the capture rate: a tick mostly just invalidates, and
  // SyncroniseImage decides whether a capture is due.
  Tick->SetInterval(1);
  Tick->OnTimer = [this](platform::TObject*) {
    if (!IsDesignerStyle()) SyncroniseImage();
  };
  // Called directly rather than through UpdateTheme, which would capture the desktop for every
  // control constructed.
  UpdateColors();
  SetBounds(GetLeft(), GetTop(), 150, 200);
}

FXBlurMaterial::~FXBlurMaterial() {
  // The tick handler holds this, and by declaration order the colour objects would be destroyed
  // before the timer, so it is stopped and freed first.
  Tick->SetEnabled(false);
  Tick.reset();
}

void FXBlurMaterial::UpdateColors() {
  const bool dark = ThemeManager->GetDarkTheme();
  if (FCustomColors->GetEnabled()) {
    FDrawColors->LoadFrom(*FCustomColors, dark);
  } else {
    FDrawColors->SetAccent(ThemeManager->GetAccentColor());
    FDrawColors->SetBackGround(dark ? 0x000000 : 0xFFFFFF);
  }
}

void FXBlurMaterial::UpdateTheme(bool) {
  UpdateColors();
  // Skipped while properties are being read, so loading a form does not capture. Otherwise the
  // rebuild happens whether or not the image is stale.
  if (!IsReading()) RebuildImage();
}

void FXBlurMaterial::RebuildImage() {
  switch (FVersion) {
    case FXBlurVersion::WallpaperBlurred:
    case FXBlurVersion::Wallpaper: RebuildWallpaper(); break;
    case FXBlurVersion::Screenshot: RebuildScreenshot(); break;
    case FXBlurVersion::None: break;
  }
}

void FXBlurMaterial::SyncroniseImage() {
  ReDraw();
  switch (FVersion) {
    case FXBlurVersion::WallpaperBlurred:
    case FXBlurVersion::Wallpaper:
      if (GetCurrentWallpaperSize() != Shared().WallpaperSize) RebuildImage();
      break;
    case FXBlurVersion::Screenshot:
      // A missing image is captured at once. With one present, calls 0.4 and 0.9 seconds after the
      // last rebuild reuse it, and one after 1.0 second captures again.
      if (!Shared().Screenshot.Ready() || Clock::now() - Shared().LastRebuild >= std::chrono::seconds(1))
        RebuildImage();
      break;
    case FXBlurVersion::None: break;
  }
  // Unlike ReDraw, this invalidates even while a paint is under way.
  if (FInvalidateAbove) Invalidate();
}

void FXBlurMaterial::ReDraw() {
  // A request made during PaintBuffer is dropped, since it would make each paint ask for the next.
  if (!FDrawing) Invalidate();
}

void FXBlurMaterial::InvalidateControl() {
  Invalidate();
  Update();
}

// Inflate(1, 2, 3, 4) turns bounds at (10, 10) of 100 x 50 into (6, 9) of 106 x 54.
void FXBlurMaterial::Inflate(int up, int right, int down, int lft) {
  SetBounds(GetLeft() - lft, GetTop() - up, GetWidth() + lft + right, GetHeight() + up + down);
}

void FXBlurMaterial::PaintAtOnce() { Repaint(); }

void FXBlurMaterial::SetRefreshMode(FXGlassRefreshMode Value) {
  FRefreshMode = Value;
  if (!IsDesigning()) Tick->SetEnabled(Value == FXGlassRefreshMode::Timer);
}

// Repaints without capturing: if the new version's image is not there yet, the plain background
// shows until a refresh builds it.
void FXBlurMaterial::SetVersion(FXBlurVersion Value) {
  if (Value == FVersion) return;
  FVersion = Value;
  PaintAtOnce();
}

void FXBlurMaterial::SetEnableTinting(bool Value) {
  if (Value == FEnableTinting) return;
  FEnableTinting = Value;
  PaintAtOnce();
}

void FXBlurMaterial::SetDarkTintOpacity(int Value) {
  if (Value == FDarkTintOpacity) return;
  FDarkTintOpacity = Value;
  PaintAtOnce();
}

void FXBlurMaterial::SetWhiteTintOpacity(int Value) {
  if (Value == FWhiteTintOpacity) return;
  FWhiteTintOpacity = Value;
  PaintAtOnce();
}

void FXBlurMaterial::SetCustomColors(FXColorSets* Value) {
  // Null copies nothing, but the colours and the image are still refreshed.
  if (Value) FCustomColors->Assign(Value);
  UpdateTheme(false);
}

void FXBlurMaterial::VisibleChanged() {
  FXBufferGraphicControl::VisibleChanged();
  if (GetVisible()) SyncroniseImage();
}

// Source is in the image's own coordinates, with the desktop's corner at (0, 0).
bool FXBlurMaterial::DrawCutOut(const TRect& Source) {
  TDesktopImage* image = ImageOf(FVersion);
  if (!image || !image->Ready()) return false;
  const int width = GetWidth(), height = GetHeight();
  // Hover highlights and other repaints in place reuse the cut-out: only a move, a resize or
  // a newer image takes it again.
  if (FCutOutSource != Source || FCutOutGeneration != Shared().Generation || FCutOut->GetWidth() != width ||
      FCutOut->GetHeight() != height) {
    FCutOut->SetPixelFormat(platform::TPixelFormat::pf24bit);
    FCutOut->SetSize(width, height);
    platform::TCanvas& c = FCutOut->GetCanvas();
    c.GetBrush().SetStyle(platform::TBrushStyle::bsSolid);
    c.GetBrush().SetColor(FDrawColors->GetBackGround());
    // Laid down first, so whatever the image leaves undrawn shows the theme's background.
    c.FillRect(TRect{0, 0, width, height});
    if (image->Blurred)
      EnlargeBlurredPart(image->Pixels, image->Width, image->Height, Source, c);
    else
      c.CopyRect(TRect{0, 0, width, height}, image->Pixels.GetCanvas(), Source);
    // Recorded after the drawing, so a cut-out whose drawing raised is not taken for a finished
    // one.
    FCutOutSource = Source;
    FCutOutGeneration = Shared().Generation;
  }
  GetBufferCanvas().Draw(0, 0, *FCutOut);
  return true;
}

void FXBlurMaterial::PaintBuffer() {
  if (!FXBlurImages::Ready(FVersion) && !IsDesigning()) Tick->SetEnabled(FRefreshMode == FXGlassRefreshMode::Timer);
  const bool wasDrawing = FDrawing;
  FDrawing = true;
  // Runs on the early return too, so OnPaint draws over the plain fill as well. FDrawing is
  // restored before the call, so a handler may ask for a redraw.
  platform::ScopeExit done([this, wasDrawing] {
    FDrawing = wasDrawing;
    if (OnPaint) OnPaint(this);
  });
  platform::TCanvas& s = GetBufferCanvas();
  const TRect area{0, 0, GetWidth(), GetHeight()};
  s.GetBrush().SetStyle(platform::TBrushStyle::bsSolid);
  s.GetBrush().SetColor(FDrawColors->GetBackGround());
  if (Shared().Rebuilding || !FXBlurImages::Ready(FVersion)) {
    s.FillRect(area);
    return;
  }
  const TRect desktop = platform::Screen->GetDesktopRect();
  const TPoint origin = ClientToScreen({0, 0});
  // With a desktop starting at -1920, a control at screen x 100 reads from image x 2020.
  const TRect source = platform::Bounds(origin.X - desktop.Left, origin.Y - desktop.Top, GetWidth(), GetHeight());
  if (!DrawCutOut(source)) s.FillRect(area);
  if (FEnableTinting) {
    const int alpha = ThemeManager->GetDarkTheme() ? FDarkTintOpacity : FWhiteTintOpacity;
    // Clamped because the cast to a byte would wrap: 300 would become 44. The rectangle reaches
    // one pixel past each edge, so the buffer's border pixels lie inside it.
    FillRectLayered(s, TRect{-1, -1, area.Right + 1, area.Bottom + 1}, FDrawColors->GetBackGround(),
                    static_cast<std::uint8_t>(std::clamp(alpha, 0, 255)));
  }
}

}  // namespace vela
