/*
 * Keeps a picture, works out where it goes in the control and paints it there. Changes to the
 * picture arrive through its OnChange handler in PictureChanged, which fits the size, sets the
 * opaque style, asks for a repaint and reapplies the GIF settings. Paint then leads to
 * DrawPicture, which takes its rectangles from PlacementRects and, when the cache is on, draws a
 * second time into the cache bitmap.
 */
#include "lumo/components/CImage.hpp"

#include "lumo/foundation/Graphics.hpp"
#include "platform/core/ClassBuilder.hpp"
#include "platform/streaming/PictureProperty.hpp"
#include "platform/core/Errors.hpp"
#include "platform/graphics/GifImage.hpp"
#include "platform/graphics/Icon.hpp"
#include "platform/graphics/JpegImage.hpp"
#include "platform/graphics/PngImage.hpp"
#include "platform/streaming/PictureProperty.hpp"

namespace lumo {

using platform::TControlStyleFlag;

namespace {

// Whether the picture's own pixels can let what is behind show: alpha in a PNG or a bitmap,
// and anything of the classes that may carry it (GIF, icon). The graphic's transparency
// flag alone does not tell, since the control sets it from TransparentGraphic.
bool HasSeeThroughPixels(const platform::TGraphic& Graphic) {
  if (auto* png = dynamic_cast<const platform::TPngImage*>(&Graphic))
    return png->GetTransparencyMode() != platform::TPNGTransparencyMode::ptmNone;
  if (auto* bitmap = dynamic_cast<const platform::TBitmap*>(&Graphic))
    return bitmap->GetAlphaFormat() != platform::TAlphaFormat::afIgnored;
  // Of the remaining classes only JPEG counts as solid; an unknown class is taken as see-through,
  // so the control goes without csOpaque.
  return !dynamic_cast<const platform::TJPEGImage*>(&Graphic);
}

}  // namespace

// Registered at start-up, so that a description can name the class before any instance exists.
[[maybe_unused]] const bool kRegistered = (platform::RegisterClasses<CImage>(), true);

// The last argument of each plain property equals the field's initial value in the class; change
// both together.
PLATFORM_CLASS_INFO(CImage) {
  platform::PictureProperty(c, L"Picture", &CImage::GetPicture, &CImage::SetPicture);
  c.Event(L"OnProgress", &CImage::OnProgress);
  c.Event(L"OnFindGraphicClass", &CImage::OnFindGraphicClass);
  c.Property(L"IncrementalDisplay", &CImage::GetIncrementalDisplay, &CImage::SetIncrementalDisplay, false);
  c.Property(L"Transparent", &CImage::GetTransparent, &CImage::SetTransparent, true);
  c.Property(L"DrawMode", &CImage::GetDrawMode, &CImage::SetDrawMode, TDrawMode::CenterFit);
  c.Object(L"GifSettings", &CImage::GetGifSettings);
  c.Property(L"Opacity", &CImage::GetOpacity, &CImage::SetOpacity, std::uint8_t{255});
  c.Property(L"Smooth", &CImage::GetSmooth, &CImage::SetSmooth, true);
  c.Property(L"TransparentGraphic", &CImage::GetTransparentGraphic, &CImage::SetTransparentGraphic, false);
  c.Property(L"InflationValue", &CImage::GetInflationValue, &CImage::SetInflationValue, 0);
  c.Property(L"RotationAngle", &CImage::GetRotationAngle, &CImage::SetRotationAngle, 0);
  c.Property(L"DrawCache", &CImage::GetDrawCache, &CImage::SetDrawCache, false);
  c.Property(L"AutoSize", &CImage::GetAutoSize, &CImage::SetAutoSize, false);
}

CImage::CImage(platform::TComponent* AOwner)
    : TGraphicControl(AOwner),
      FPicture(std::make_unique<platform::TPicture>()),
      FGifSettings(std::make_unique<CImageGif>(this)) {
  SetControlStyle(GetControlStyle() + TControlStyleFlag::csReplicatable + TControlStyleFlag::csPannable);
  FPicture->OnChange = [this](platform::TObject*) { PictureChanged(); };
  FPicture->OnProgress = [this](platform::TObject*, platform::TProgressStage Stage, std::uint8_t Percent, bool Redraw,
                                const TRect& R, const std::wstring& Msg) {
    PictureProgress(Stage, Percent, Redraw, R, Msg);
  };
  FPicture->OnFindGraphicClass = [this](platform::TObject*, const std::wstring& Context,
                                        platform::TGraphicClass& GraphicClass) {
    // The handler is looked up at the time of the call, so it may be assigned after construction.
    if (OnFindGraphicClass) OnFindGraphicClass(this, Context, GraphicClass);
  };
  SetBounds(0, 0, 150, 100);
}

// FGifSettings is declared after FPicture and is destroyed first, so a late change notice would
// run ApplyGifSettings without its settings.
CImage::~CImage() {
  // The picture's notifications must not reach a control that is going away.
  FPicture->OnChange = nullptr;
  FPicture->OnProgress = nullptr;
}

// Repainting is left to the OnChange handler set in the constructor.
void CImage::SetPicture(const platform::TPicture* Value) {
  FPicture->SetGraphic(Value ? Value->GetGraphic() : nullptr);
}

// Drawing does not read this flag; WndProc does. The graphic's own flag comes from
// TransparentGraphic.
void CImage::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  PictureChanged();
}

// There is no test for an equal value, so setting it again puts the flag on the present graphic
// once more.
void CImage::SetTransparentGraphic(bool Value) {
  FTransparentGraphic = Value;
  PictureChanged();
}

void CImage::SetDrawMode(TDrawMode Value) {
  if (Value == FDrawMode) return;
  FDrawMode = Value;
  Repaint();
}

void CImage::SetGifSettings(CImageGif* Value) {
  if (Value && Value != FGifSettings.get()) FGifSettings->Assign(Value);
  // Assign from another object has already applied the settings; this call serves null and the
  // control's own object.
  ApplyGifSettings();
}

void CImage::SetOpacity(std::uint8_t Value) {
  if (Value == FOpacity) return;
  FOpacity = Value;
  Repaint();
}

void CImage::SetSmooth(bool Value) {
  if (Value == FSmoothPicure) return;
  FSmoothPicure = Value;
  Invalidate();
}

void CImage::SetInflationValue(int Value) {
  if (Value == FInflationValue) return;
  FInflationValue = Value;
  Repaint();
}

void CImage::SetRotationAngle(int Value) {
  if (Value == FRotationValue) return;
  FRotationValue = Value;
  Repaint();
}

void CImage::SetDrawCache(bool Value) {
  if (Value == FDrawCache) return;
  FDrawCache = Value;
  // A new cache does not hold the picture until the next paint.
  UpdateCache();
}

void CImage::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  // Switching off leaves the control at its present size.
  if (FAutoSize) PictureChanged();
}

platform::TCanvas& CImage::GetCanvas() {
  platform::TGraphic* graphic = FPicture->GetGraphic();
  if (!graphic) {
    auto bitmap = std::make_unique<platform::TBitmap>(GetWidth(), GetHeight());
    FPicture->SetGraphic(std::move(bitmap));
    // Read back from the picture, because the local pointer has been moved from.
    graphic = FPicture->GetGraphic();
  }
  auto* bitmap = dynamic_cast<platform::TBitmap*>(graphic);
  if (!bitmap) throw platform::EGraphicError(L"Can only modify an image if it contains a bitmap");
  return bitmap->GetCanvas();
}

platform::TCanvas& CImage::GetCachedCanvas() { return FCacheCreated ? FCached->GetCanvas() : GetCanvas(); }

// The size grows by both sides because the origin moves too: left 10 and width 100 with Lft 5 and
// Right 3 become left 5 and width 108, so the right edge goes from 110 to 113.
void CImage::Inflate(int Up, int Right, int Down, int Lft) {
  SetBounds(GetLeft() - Lft, GetTop() - Up, GetWidth() + Right + Lft, GetHeight() + Down + Up);
}

void CImage::InvalidateControl() {
  Invalidate();
  Update();
}

std::vector<TRect> CImage::PlacementRects() const {
  const TRect whole{0, 0, GetWidth(), GetHeight()};
  const platform::TGraphic* graphic = FPicture->GetGraphic();
  if (!graphic || graphic->GetEmpty()) return {whole};
  std::vector<TRect> rects;
  GetDrawModeRects(whole, graphic, FDrawMode, 0, rects);
  // The result is never empty; PictureChanged relies on this when it takes front().
  if (rects.empty()) rects.push_back(whole);
  return rects;
}

void CImage::ApplyGifSettings() {
  if (auto* gif = dynamic_cast<platform::TGIFImage*>(FPicture->GetGraphic())) {
    // Loop and speed are set before SetAnimate, so an animation that starts here already has them.
    gif->SetAnimateLoop(platform::TGIFAnimationLoop::glContinously);
    gif->SetAnimationSpeed(FGifSettings->GetAnimationSpeed());
    gif->SetAnimate(FGifSettings->GetEnable());
  }
}

void CImage::PictureChanged() {
  // Sizing comes first because the placement below is measured against the control's bounds. A
  // picture without a size leaves them alone.
  if (FAutoSize && FPicture->GetWidth() >= 1 && FPicture->GetHeight() >= 1)
    SetBounds(GetLeft(), GetTop(), FPicture->GetWidth(), FPicture->GetHeight());
  platform::TControlStyle style = GetControlStyle() - TControlStyleFlag::csOpaque;
  if (platform::TGraphic* graphic = FPicture->GetGraphic()) {
    // Icons keep their own mask.
    if (!dynamic_cast<platform::TIcon*>(graphic)) graphic->SetTransparent(FTransparentGraphic);
    const TRect r = PlacementRects().front();
    // The opaque style comes back only if the first rectangle covers the whole control. In a 150 x
    // 100 control, a rectangle from 25 to 125 across fails, since the parent must show at both
    // sides.
    if (!graphic->GetTransparent() && !HasSeeThroughPixels(*graphic) && r.Left <= 0 && r.Top <= 0 && r.Right >= GetWidth() && r.Bottom >= GetHeight())
      style = style + TControlStyleFlag::csOpaque;
  }
  SetControlStyle(style);
  // A change raised while painting must not ask for another paint, or painting could keep
  // triggering itself.
  if (!FDrawing) Invalidate();
  ApplyGifSettings();
}

void CImage::PictureProgress(platform::TProgressStage Stage, std::uint8_t PercentDone, bool RedrawNow, const TRect& R,
                             const std::wstring& Msg) {
  // OnProgress is told of each stage, whether or not the control repaints.
  if (FIncrementalDisplay && RedrawNow) Repaint();
  if (OnProgress) OnProgress(this, Stage, PercentDone, RedrawNow, R, Msg);
}

void CImage::Paint() {
  const bool drawing = FDrawing;
  FDrawing = true;
  // Restores the earlier value rather than false, so a nested Paint does not end the outer one's
  // guard; it also runs when drawing throws.
  platform::ScopeExit restore([this, drawing] { FDrawing = drawing; });
  // The base class is named because CImage::GetCanvas returns the picture's own bitmap, not the
  // control's surface.
  DrawPicture(TGraphicControl::GetCanvas(), FOpacity);
}

void CImage::DrawPicture(platform::TCanvas& Surface, std::uint8_t Opacity) {
  platform::TGraphic* graphic = FPicture->GetGraphic();
  if (!graphic) return;
  std::vector<TRect> rects = PlacementRects();
  for (TRect& r : rects) r.Inflate(FInflationValue);
  const bool highQuality = !FSmoothPicure;
  for (const TRect& r : rects) {
    // The setting decides, not the class of the picture: with GIF animation enabled, a PNG takes
    // the plain drawing too.
    if (FGifSettings->GetEnable())
      DrawGraphicPlain(Surface, r, graphic, Opacity);
    else
      DrawGraphicGdip(Surface, r, *graphic, Opacity, highQuality);
  }
  // The picture is drawn again instead of copied from Surface, which may also hold the parent's
  // background. This pass uses GDI+ even when the first one was plain.
  if (FDrawCache && FCacheCreated)
    for (const TRect& r : rects) DrawGraphicGdip(FCached->GetCanvas(), r, *graphic, Opacity, highQuality);
}

void CImage::Resize() {
  // The cache is resized before the base class runs, so code called from there finds it at the new
  // size.
  if (FDrawCache) UpdateCache();
  TGraphicControl::Resize();
}

// FCached and FCacheCreated change together, as the cache getters test only the flag. Switching
// the cache off frees the bitmap, and pointers from GetCachedBitmap end with it.
void CImage::UpdateCache() {
  if (FDrawCache) {
    if (!FCacheCreated) {
      FCached = std::make_unique<platform::TBitmap>();
      FCacheCreated = true;
    }
    FCached->SetSize(GetWidth(), GetHeight());
  } else if (FCacheCreated) {
    FCached.reset();
    FCacheCreated = false;
  }
}

void CImage::WndProc(platform::TMessage& Message) {
  TGraphicControl::WndProc(Message);
  if (Message.Msg != platform::CM_STYLECHANGED || !FTransparent) return;
  platform::TGraphic* graphic = FPicture->GetGraphic();
  // Switching the flag off and on has the graphic rebuild its mask.
  if (graphic && !dynamic_cast<platform::TIcon*>(graphic) && graphic->GetTransparent()) {
    graphic->SetTransparent(false);
    graphic->SetTransparent(true);
  }
}

}  // namespace lumo
