/*
 * Keeps the four possible sources of an icon side by side and draws the one selected by FType.
 * Each content setter stores its value and has the owning control repaint only if that source is
 * the active one, while Assign and the inline setters in the header change fields without a
 * repaint. FreeUnusedAssets may release the picture and bitmap stores, so they can be null between
 * calls; the setters and Assign create them again on demand, and DrawIcon checks them before use.
 */
#include "vela/controls/Classes.hpp"

#include "platform/core/ClassBuilder.hpp"
#include "platform/streaming/PictureProperty.hpp"
#include "platform/ui/Control.hpp"
#include "vela/foundation/Graphics.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace vela {

PLATFORM_CLASS_INFO(FXComponent) {}

PLATFORM_CLASS_INFO(FXIconSelect) {
  c.Property(L"Enabled", &FXIconSelect::GetEnabled, &FXIconSelect::SetEnabled, false);
  c.Property(L"IconType", &FXIconSelect::GetIconType, &FXIconSelect::SetIconType, FXIconType::SegoeIcon);
  PictureProperty(c, L"SelectPicture", &FXIconSelect::GetSelectPicture, &FXIconSelect::SetSelectPicture);
  GraphicProperty(c, L"SelectBitmap", &FXIconSelect::GetSelectBitmap, &FXIconSelect::SetSelectBitmap);
  c.Property(L"SelectSegoe", &FXIconSelect::GetSelectSegoe, &FXIconSelect::SetSelectSegoe, std::wstring(L"\uE734"));
  c.Property(L"SelectImageIndex", &FXIconSelect::GetSelectImageIndex, &FXIconSelect::SetSelectImageIndex, 0);
}

namespace {

// Puts the canvas font back however the drawing ends.
class SavedFont {
 public:
  explicit SavedFont(platform::TCanvas& canvas) : canvas_(canvas) { saved_.Assign(canvas.GetFont()); }
  ~SavedFont() { canvas_.GetFont().Assign(saved_); }
  SavedFont(const SavedFont&) = delete;
  SavedFont& operator=(const SavedFont&) = delete;

 private:
  platform::TCanvas& canvas_;
  platform::TFont saved_;
};

}  // namespace

FXIconSelect::FXIconSelect(platform::TPersistent* AOwner)
    : TMPersistent(AOwner),
      FPicture(std::make_unique<platform::TPicture>()),
      FBitMap(std::make_unique<platform::TBitmap>()),
      FSegoeText(L"\uE734") {}

FXIconSelect::~FXIconSelect() = default;

// A source of another class, or null, goes to the inherited Assign. The fields are written
// directly, so the owner isn't invalidated here. The cached fit needs no reset, because its key
// contains the text and no longer matches once that differs.
void FXIconSelect::Assign(platform::TPersistent* Source) {
  auto* source = dynamic_cast<FXIconSelect*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  FEnabled = source->FEnabled;
  FType = source->FType;
  // Either side may have released its stores. A missing source store becomes an empty one here,
  // not a null one.
  if (!FPicture) FPicture = std::make_unique<platform::TPicture>();
  FPicture->SetGraphic(source->FPicture ? source->FPicture->GetGraphic() : nullptr);
  if (!FBitMap) FBitMap = std::make_unique<platform::TBitmap>();
  if (source->FBitMap)
    FBitMap->Assign(*source->FBitMap);
  else
    FBitMap->SetSize(0, 0);
  FSegoeText = source->FSegoeText;
  FImageIndex = source->FImageIndex;
}

// Null empties the picture but keeps the store.
void FXIconSelect::SetSelectPicture(const platform::TPicture* Value) {
  if (!FPicture) FPicture = std::make_unique<platform::TPicture>();
  FPicture->SetGraphic(Value ? Value->GetGraphic() : nullptr);
  if (FType == FXIconType::Image) InvalidateOwner();
}

void FXIconSelect::SetSelectBitmap(const platform::TBitmap* Value) {
  if (!FBitMap) FBitMap = std::make_unique<platform::TBitmap>();
  if (Value)
    FBitMap->Assign(*Value);
  else
    FBitMap->SetSize(0, 0);
  if (FType == FXIconType::BitMap) InvalidateOwner();
}

void FXIconSelect::SetSelectSegoe(const std::wstring& Value) {
  FSegoeText = Value;
  if (FType == FXIconType::SegoeIcon) InvalidateOwner();
}

// DrawIcon paints nothing for an image list, but the owner draws that image itself and so still
// has to repaint.
void FXIconSelect::SetSelectImageIndex(int Value) {
  FImageIndex = Value;
  if (FType == FXIconType::ImageList) InvalidateOwner();
}

// An owner that is not a control, or no owner at all, is ignored without an error.
void FXIconSelect::InvalidateOwner() {
  if (auto* control = dynamic_cast<platform::TControl*>(Owner)) control->Invalidate();
}

// FEnabled is not consulted here; whether to draw at all is the caller's decision.
void FXIconSelect::DrawIcon(platform::TCanvas& Canvas, const TRect& ARectangle) {
  switch (FType) {
    case FXIconType::Image:
      if (FPicture) DrawGraphicInMode(Canvas, ARectangle, FPicture->GetGraphic(), TDrawMode::CenterFit, 0);
      break;
    case FXIconType::BitMap:
      if (FBitMap) DrawGraphicInMode(Canvas, ARectangle, FBitMap.get(), TDrawMode::CenterFit, 0);
      break;
    case FXIconType::ImageList:
      break;
    case FXIconType::SegoeIcon: {
      SavedFont saved(Canvas);
      // The face must be set before the key below is built, since the key reads the name back from
      // the canvas.
      Canvas.GetFont().SetName(ThemeManager->GetIconFont());
      // Fitting measures the glyph at many heights, and an owner draws the same glyph into
      // the same rectangle on every render: the last fit is kept.
      const FittedGlyph fit{Canvas.GetFont().GetName(), FSegoeText, Canvas.GetFont().GetStyle().Bits(),
                            ARectangle.Width(), ARectangle.Height()};
      // Drawing a glyph twice into 24 by 24 measures it once; a change to 32 by 32, another text,
      // face or style gives a different key and a new measurement. A stored height of 0 leaves the
      // canvas height as it is.
      if (FFitted && *FFitted == fit) {
        if (FFittedHeight) Canvas.GetFont().SetHeight(FFittedHeight);
      } else {
        // Nothing on this path sets the height afterwards: the text is drawn at the height
        // GetMaxFontHeight leaves on the canvas.
        FFittedHeight = GetMaxFontHeight(Canvas, FSegoeText, ARectangle.Width(), ARectangle.Height());
        FFitted = fit;
      }
      TRect r = ARectangle;
      using F = platform::TTextFormats;
      Canvas.TextRect(r, FSegoeText, platform::TTextFormat{F::tfSingleLine, F::tfCenter, F::tfVerticalCenter});
      break;
    }
  }
}

// With SegoeIcon active, a loaded picture and a loaded bitmap both go. Switching FType back to a
// released source draws nothing until its setter or Assign fills it again.
void FXIconSelect::FreeUnusedAssets() {
  if (FType != FXIconType::Image && FPicture && FPicture->GetGraphic() && !FPicture->GetGraphic()->GetEmpty())
    FPicture.reset();
  if (FType != FXIconType::BitMap && FBitMap && !FBitMap->GetEmpty()) FBitMap.reset();
}

}  // namespace vela
