#pragma once
// A brush description (colour, style) and its GDI brush. A clear brush paints nothing: shape
// interiors stay as they are and text is drawn without a background.
#include <windows.h>

#include "platform/graphics/Colors.hpp"
#include "platform/graphics/GraphicsObject.hpp"
#include "platform/core/Handle.hpp"

namespace platform {

enum class TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
PLATFORM_ENUM(TBrushStyle, L"bsSolid", L"bsClear", L"bsHorizontal", L"bsVertical", L"bsFDiagonal", L"bsBDiagonal",
              L"bsCross", L"bsDiagCross")

using UniqueBrush = UniqueHandle<HBRUSH, DeleteGdiObject>;

class TBrush : public TGraphicsObject {
  PLATFORM_CLASS(TBrush, TGraphicsObject)

 public:
  TBrush() = default;
  void Assign(const TBrush& source);
  void Assign(TPersistent* Source) override;

  TColor GetColor() const { return FColor; }
  void SetColor(TColor value);
  TBrushStyle GetStyle() const { return FStyle; }
  void SetStyle(TBrushStyle value);

  HBRUSH GetHandle();

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = TBrushStyle::bsSolid;
  UniqueBrush FHandle;
};

}  // namespace platform
