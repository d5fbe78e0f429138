// The classic panel's accent modes on a real form: acNone keeps the parent's colour, an
// accent setting takes the accent at once and stops following the parent, and going back
// to acNone keeps the last accent; a panel read from a description takes its accent too.
#include "lumo/components/CPanel.hpp"

#include <gtest/gtest.h>

#include "platform/graphics/Bitmap.hpp"
#include "platform/streaming/Streaming.hpp"
#include "platform/ui/Form.hpp"

namespace lumo {
namespace {

using platform::TColor;

constexpr TColor kFormColor = 0x123456, kOtherFormColor = 0x654321;

TColor Painted(CPanel& Panel) {
  platform::TBitmap b(Panel.GetWidth(), Panel.GetHeight());
  Panel.PaintTo(b.GetCanvas().GetHandle());
  return b.GetCanvas().GetPixel(Panel.GetWidth() / 2, Panel.GetHeight() / 2);
}

TEST(CPanel, StartsAsAPlainPanelWithoutBevels) {
  CPanel panel(nullptr);
  EXPECT_EQ(panel.GetUseAccentColor(), CAccentColor::acNone);
  EXPECT_EQ(panel.GetBevelOuter(), platform::TPanelBevel::bvNone);
  EXPECT_EQ(panel.GetBevelKind(), platform::TBevelKind::bkNone);
}

TEST(CPanel, AccentModesTakeTheAccentAndLeaveTheParentsColour) {
  for (CAccentColor kind : {CAccentColor::acAccent, CAccentColor::acAccentAdjust, CAccentColor::acAccentCustom}) {
    SCOPED_TRACE(static_cast<int>(kind));
    platform::TForm form(nullptr);
    form.SetColor(kFormColor);
    auto* panel = new CPanel(&form);
    panel->SetParent(&form);
    panel->SetParentBackground(false);
    panel->SetParentColor(true);
    EXPECT_EQ(panel->GetColor(), kFormColor);  // acNone: the parent's colour
    EXPECT_EQ(Painted(*panel), kFormColor);

    panel->SetUseAccentColor(kind);
    const TColor accent = ResolveAccentColor(kind);
    EXPECT_EQ(panel->GetColor(), accent);
    EXPECT_FALSE(panel->GetParentColor());
    EXPECT_EQ(Painted(*panel), accent);
    form.SetColor(kOtherFormColor);
    EXPECT_EQ(panel->GetColor(), accent);  // no longer follows the parent
    panel->Invalidate();
    EXPECT_EQ(panel->GetColor(), accent);

    panel->SetUseAccentColor(CAccentColor::acNone);
    EXPECT_EQ(panel->GetColor(), accent);  // the last accent stays
    panel->SetColor(kFormColor);
    panel->Invalidate();
    EXPECT_EQ(panel->GetColor(), kFormColor);
  }
}

TEST(CPanel, ReadFromADescriptionWithAnAccent) {
  platform::TForm form(nullptr);
  auto* panel = dynamic_cast<CPanel*>(platform::ReadComponentText(
      L"object Page: CPanel\r\n  UseAccentColor = acAccent\r\n  ParentBackground = False\r\nend\r\n", nullptr, &form));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetUseAccentColor(), CAccentColor::acAccent);
  EXPECT_EQ(panel->GetColor(), ResolveAccentColor(CAccentColor::acAccent));
  const std::wstring text = platform::WriteComponentText(*panel);
  EXPECT_NE(text.find(L"UseAccentColor = acAccent"), std::wstring::npos) << platform::ToUtf8(text);
  EXPECT_EQ(text.find(L"BevelOuter"), std::wstring::npos) << platform::ToUtf8(text);  // its own default
}

}  // namespace
}  // namespace lumo
