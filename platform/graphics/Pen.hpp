/*
 * The setters record values, and the GDI pen is made when GetHandle is called and owned through
 * FHandle.
 */
#pragma once
// A pen description (colour, width, style) and its GDI pen.
#include <windows.h>

#include "platform/graphics/Colors.hpp"
#include "platform/graphics/GraphicsObject.hpp"
#include "platform/core/Handle.hpp"

namespace platform {

// The order matters twice: the names below follow it, and GetHandle uses the value as an index
// into its GDI styles.
enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
PLATFORM_ENUM(TPenStyle, L"psSolid", L"psDash", L"psDot", L"psDashDot", L"psDashDotDot", L"psClear", L"psInsideFrame")

using UniquePen = UniqueHandle<HPEN, DeleteGdiObject>;

class TPen : public TGraphicsObject {
  PLATFORM_CLASS(TPen, TGraphicsObject)

 public:
  TPen() = default;
  void Assign(const TPen& source);
  void Assign(TPersistent* Source) override;

  TColor GetColor() const { return FColor; }
  void SetColor(TColor value);
  int GetWidth() const { return FWidth; }
  void SetWidth(int value);
  TPenStyle GetStyle() const { return FStyle; }
  void SetStyle(TPenStyle value);

  // The pen keeps ownership. A later call may delete this handle and return another, so ask again
  // instead of storing it.
  HPEN GetHandle();

 private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = TPenStyle::psSolid;
  UniquePen FHandle;
};

}  // namespace platform
