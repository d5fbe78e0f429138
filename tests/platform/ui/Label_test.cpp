// The label on a real form: size from the caption, word wrap, mnemonics, colour and layout.
#include "platform/ui/Label.hpp"

#include <gtest/gtest.h>

#include "platform/ui/Form.hpp"
#include "tests/support/GuiSupport.hpp"

namespace platform {
namespace {

using testing_support::PaintedPixel;

TEST(Label, SizesWrapsAndPaintsItsCaption) {
  TForm form(nullptr);
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(0, 0, 300, 200);
  form.SetColor(clWhite);
  auto* label = new TLabel(&form);
  label->GetFont()->SetName(L"Liberation Sans");
  label->GetFont()->SetHeight(-16);
  label->SetParent(&form);
  label->SetCaption(L"Uninstall");
  const int oneLine = label->GetHeight();
  const int width = label->GetWidth();
  EXPECT_GT(width, 40);
  label->SetCaption(L"&Uninstall");  // the mnemonic marker takes no room
  EXPECT_EQ(label->GetWidth(), width);
  label->SetShowAccelChar(false);
  EXPECT_GT(label->GetWidth(), width);

  label->SetWordWrap(true);
  label->SetWidth(120);
  label->SetCaption(L"This application will help you uninstall this program");
  EXPECT_EQ(label->GetWidth(), 120);
  EXPECT_GE(label->GetHeight(), 3 * oneLine);

  // Opaque labels fill their colour; transparent ones show the parent's.
  label->SetCaption(L"");
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 50, 30);
  label->SetColor(clRed);
  EXPECT_EQ(PaintedPixel(form, 30, 25), clRed);
  label->SetTransparent(true);
  EXPECT_EQ(PaintedPixel(form, 30, 25), clWhite);
  label->SetTransparent(false);
  label->SetCaption(L"\x2588\x2588\x2588");  // full blocks: ink at the centre
  label->GetFont()->SetColor(clBlue);
  label->SetLayout(TTextLayout::tlCenter);
  label->SetAlignment(TAlignment::taCenter);
  EXPECT_EQ(PaintedPixel(form, 35, 25), clBlue);
}

}  // namespace
}  // namespace platform
