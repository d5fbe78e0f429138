/*
 * Lends the control's canvas the parent's DC for the length of one Paint call, with the control's
 * own font and colour set first.
 */
#include "platform/ui/GraphicControl.hpp"

#include "platform/core/ClassBuilder.hpp"

namespace platform {

PLATFORM_CLASS_INFO(TGraphicControl) {}

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(*this)) {}

TGraphicControl::~TGraphicControl() { FCanvas->FreeHandle(); }

void TGraphicControl::PaintOn(HDC DC) {
  FCanvas->BeginPaint(DC);
  // EndPaint runs even when Paint throws, so each BeginPaint is matched.
  ScopeExit end([this] { FCanvas->EndPaint(); });
  FCanvas->SetFont(*GetFont());
  FCanvas->GetBrush().SetColor(GetColor());
  Paint();
}

void TGraphicControl::DescribeAccessible(TAccessibleNode& Node) {
  Node.Role = ROLE_SYSTEM_GRAPHIC;
  Node.State |= STATE_SYSTEM_READONLY;
  Node.Hidden = GetAccessibleName().empty();
}

}  // namespace platform
