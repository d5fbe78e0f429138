#pragma once
// Small bases of the Fluent library: the non-visual component, the option object that knows
// its owner, and the icon selection behind every icon property.
//
//   FXIconSelect Image(button);              // button repaints when the active source changes
//   Image.SetIconType(FXIconType::Image);
//   Image.SetSelectPicture(&picture);        // copied; the button re-renders
//   Image.DrawIcon(canvas, TRect{0, 0, 24, 24});
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "lumo/foundation/Components.hpp"
#include "platform/graphics/Bitmap.hpp"
#include "platform/core/Component.hpp"
#include "platform/graphics/Picture.hpp"
#include "vela/foundation/Types.hpp"

namespace vela {

class FXComponent : public platform::TComponent {
  PLATFORM_CLASS(FXComponent, TComponent)

 public:
  explicit FXComponent(platform::TComponent* AOwner) : TComponent(AOwner) {}
};

// One class serves both libraries.
using lumo::TMPersistent;

class FXIconSelect : public TMPersistent {
  PLATFORM_CLASS(FXIconSelect, TMPersistent)

 public:
  explicit FXIconSelect(platform::TPersistent* AOwner);
  ~FXIconSelect() override;

  // Copies another icon selection, picture and bitmap content included.
  void Assign(platform::TPersistent* Source) override;

  // Read by the owner only; never repaints.
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  FXIconType GetIconType() const { return FType; }
  void SetIconType(FXIconType Value) { FType = Value; }
  // Null once FreeUnusedAssets has released it.
  platform::TPicture* GetSelectPicture() const { return FPicture.get(); }
  void SetSelectPicture(const platform::TPicture* Value);
  platform::TBitmap* GetSelectBitmap() const { return FBitMap.get(); }
  void SetSelectBitmap(const platform::TBitmap* Value);
  const std::wstring& GetSelectSegoe() const { return FSegoeText; }
  void SetSelectSegoe(const std::wstring& Value);
  int GetSelectImageIndex() const { return FImageIndex; }
  void SetSelectImageIndex(int Value);

  // The active source into ARectangle; ImageList draws nothing (owners draw from their list).
  void DrawIcon(platform::TCanvas& Canvas, const TRect& ARectangle);
  // Frees the non-empty stores the active source does not use.
  void FreeUnusedAssets();

 private:
  void InvalidateOwner();

  bool FEnabled = false;
  FXIconType FType = FXIconType::SegoeIcon;
  std::unique_ptr<platform::TPicture> FPicture;
  std::unique_ptr<platform::TBitmap> FBitMap;
  std::wstring FSegoeText;
  int FImageIndex = 0;
  struct FittedGlyph {
    std::wstring Face, Text;
    std::uint64_t Style;
    int Width, Height;
    friend bool operator==(const FittedGlyph&, const FittedGlyph&) = default;
  };
  std::optional<FittedGlyph> FFitted;
  int FFittedHeight = 0;
};

}  // namespace vela
