// The icon selection on real controls and bitmaps: which setters repaint the owner, the
// glyph sized to its rectangle in the icon font, pictures and bitmaps placed to fit, and
// the stores FreeUnusedAssets lets go of.
#include "vela/controls/Classes.hpp"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.hpp"
#include "platform/core/ClassBuilder.hpp"
#include "platform/ui/Form.hpp"
#include "platform/graphics/PngImage.hpp"
#include "platform/streaming/Streaming.hpp"
#include "vela/controls/Controls.hpp"
#include "vela/foundation/Graphics.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace vela {
namespace {

using platform::TBitmap;

// TColor keeps red in the low byte and blue in the third (0x00BBGGRR), so 0x0000FF is pure red and
// not blue.
constexpr TColor kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0x0000FF;

// A control that only counts its renders. PaintBuffer draws nothing, so Renders rises by one for
// each time the base class asks for a new buffer, and the tests can read a setter's effect as a
// difference of two counts.
class Counting : public FXWindowsControl {
 public:
  explicit Counting(platform::TWinControl* parent) : FXWindowsControl(parent) {
    SetBoundsRect(TRect{0, 0, 20, 20});
    SetParent(parent);
  }
  int Renders = 0;

 protected:
  void PaintBuffer() override { ++Renders; }
};

// Makes b a w by h bitmap of a single colour. The rectangle is half-open, so {0, 0, w, h} covers
// the last row and column exactly. The canvas keeps the solid brush in that colour afterwards; a
// test that needs another brush style sets it after this call.
void Fill(TBitmap& b, int w, int h, TColor color) {
  b.SetPixelFormat(platform::TPixelFormat::pf24bit);
  b.SetSize(w, h);
  b.GetCanvas().GetBrush().SetStyle(platform::TBrushStyle::bsSolid);
  b.GetCanvas().GetBrush().SetColor(color);
  b.GetCanvas().FillRect(TRect{0, 0, w, h});
}

// A component owning an icon selection, as the Fluent controls publish theirs.
class TIconHolder : public platform::TComponent {
  PLATFORM_CLASS(TIconHolder, TComponent)

 public:
  explicit TIconHolder(platform::TComponent* AOwner) : TComponent(AOwner), FImage(this) {}
  FXIconSelect* GetImage() { return &FImage; }

 private:
  FXIconSelect FImage;
};

// Publishes the selection as an object property, which makes the streaming code write its fields
// under a dotted prefix such as "Image.SelectPicture". The description test searches for those
// names, so renaming the property here breaks it.
PLATFORM_CLASS_INFO(TIconHolder) { c.Object(L"Image", &TIconHolder::GetImage); }

// Each comparison adds 0 or 1, so the sum is the number of pixels that differ from color, and 0
// means the bitmap is uniformly that colour.
int CountNot(TBitmap& b, TColor color) {
  int n = 0;
  for (int y = 0; y < b.GetHeight(); ++y)
    for (int x = 0; x < b.GetWidth(); ++x) n += b.GetCanvas().GetPixel(x, y) != color;
  return n;
}

TEST(FXIconSelect, StartsAsTheDefaultGlyph) {
  FXIconSelect icon(nullptr);
  EXPECT_FALSE(icon.GetEnabled());
  EXPECT_EQ(icon.GetIconType(), FXIconType::SegoeIcon);
  EXPECT_EQ(icon.GetSelectSegoe(), std::wstring(L"\uE734"));
  EXPECT_EQ(icon.GetSelectImageIndex(), 0);
  ASSERT_NE(icon.GetSelectPicture(), nullptr);
  ASSERT_NE(icon.GetSelectBitmap(), nullptr);
  // Both stores exist from construction but hold nothing yet, so a caller may load straight into
  // them without going through a setter.
  EXPECT_TRUE(icon.GetSelectBitmap()->GetEmpty());
}

TEST(FXIconSelect, RepaintsTheOwnerOnlyForTheActiveSource) {
  platform::TForm form(nullptr);
  auto* owner = new Counting(&form);
  FXIconSelect icon(owner);
  platform::TPicture picture;
  Fill(picture.GetBitmap(), 4, 4, kRed);
  TBitmap bitmap;
  Fill(bitmap, 4, 4, kRed);

  // Pairs each setter with the one icon type it feeds. Run against the four types this gives
  // sixteen checks, of which exactly four expect a render.
  struct Case {
    const char* setter;
    std::function<void()> set;
    FXIconType feeds;
  };
  const Case cases[] = {
      {"SelectPicture", [&] { icon.SetSelectPicture(&picture); }, FXIconType::Image},
      {"SelectBitmap", [&] { icon.SetSelectBitmap(&bitmap); }, FXIconType::BitMap},
      {"SelectImageIndex", [&] { icon.SetSelectImageIndex(3); }, FXIconType::ImageList},
      {"SelectSegoe", [&] { icon.SetSelectSegoe(L"\uE710"); }, FXIconType::SegoeIcon},
  };
  for (FXIconType active : {FXIconType::Image, FXIconType::BitMap, FXIconType::ImageList, FXIconType::SegoeIcon}) {
    // The type is set before the count is read, so the differences below belong to the setters
    // alone.
    icon.SetIconType(active);
    for (const Case& c : cases) {
      const int before = owner->Renders;
      c.set();
      // The four rounds pass the same values again: the index is already 3 when ImageList becomes
      // the active type in the third round, and one render is still expected. A setter that
      // returned early on an equal value would fail here.
      EXPECT_EQ(owner->Renders - before, c.feeds == active ? 1 : 0) << c.setter << " with type " << int(active);
    }
  }
  // Enabled and IconType never repaint.
  const int before = owner->Renders;
  // Both calls are real changes: Enabled starts false, and the loop above ended with SegoeIcon as
  // the type. The unchanged count is therefore not the result of setting a value that was already
  // there.
  icon.SetEnabled(true);
  icon.SetIconType(FXIconType::Image);
  EXPECT_EQ(owner->Renders, before);
  // Copies were taken, not references.
  Fill(bitmap, 4, 4, kBlack);
  // The caller's bitmap has just been filled with black, so a red pixel here can only come from
  // the selection's own copy.
  EXPECT_EQ(icon.GetSelectBitmap()->GetCanvas().GetPixel(1, 1), kRed);
}

TEST(FXIconSelect, AnOwnerThatIsNoControlIsNeverTouched) {
  FXIconSelect other(nullptr);
  // The two owners are no owner at all and a persistent object that is not a control. The casts
  // give both list entries the same type, which the braced list needs.
  for (platform::TPersistent* owner : {static_cast<platform::TPersistent*>(nullptr), static_cast<platform::TPersistent*>(&other)}) {
    FXIconSelect icon(owner);
    // A new selection has SegoeIcon as its type, so this setter feeds the active source and
    // reaches the code that would repaint an owner. The switch to ImageList below does the same
    // for the index setter.
    icon.SetSelectSegoe(L"x");
    icon.SetIconType(FXIconType::ImageList);
    icon.SetSelectImageIndex(2);
    EXPECT_EQ(icon.GetSelectSegoe(), L"x");
  }
}

TEST(FXIconSelect, GlyphFillsTheRectangleInTheIconFontAndTheFontIsRestored) {
  TBitmap target;
  Fill(target, 48, 48, kWhite);
  platform::TCanvas& canvas = target.GetCanvas();
  canvas.GetBrush().SetStyle(platform::TBrushStyle::bsClear);
  canvas.GetFont().SetName(L"Tahoma");
  canvas.GetFont().SetHeight(-11);
  canvas.GetFont().SetColor(kBlack);

  FXIconSelect icon(nullptr);
  icon.SetSelectSegoe(L"W");  // a glyph the prefix's stand-in for the icon font has
  // The rectangle is 32 x 32 with a border of 8 white pixels around it, so ink that spills over
  // any side shows up in the scan below.
  icon.DrawIcon(canvas, TRect{8, 8, 40, 40});
  EXPECT_EQ(canvas.GetFont().GetName(), L"Tahoma");
  EXPECT_EQ(canvas.GetFont().GetHeight(), -11);

  // Inked only inside the rectangle, and at a height far beyond the canvas's 11 pixels.
  int top = 48, bottom = -1, left = 48, right = -1;
  // Finds the bounding box of everything that is not white, including the blended pixels at the
  // glyph's edges. The start values are inverted, so the first such pixel sets all four sides.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x)
      if (canvas.GetPixel(x, y) != kWhite) {
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x), right = std::max(right, x);
      }
  // Must stop the test, because an untouched box (top 48, bottom -1) would pass the four range
  // checks below without a single pixel drawn.
  ASSERT_GE(bottom, 0) << "nothing drawn";
  EXPECT_GE(top, 8);
  EXPECT_LT(bottom, 40);
  EXPECT_GE(left, 8);
  EXPECT_LT(right, 40);
  EXPECT_GT(right - left, 20);  // a wide glyph fills most of the width

  // The same text in the icon font at the fitted height measures within the rectangle.
  TBitmap probe;
  Fill(probe, 4, 4, kWhite);
  probe.GetCanvas().GetFont().SetName(ThemeManager->GetIconFont());
  // Font heights are negative here, so a larger font has a smaller number: -24 would pass the
  // check below and -9 would not.
  const int height = GetMaxFontHeight(probe.GetCanvas(), L"W", 32, 32);
  EXPECT_LT(height, -11);
}

TEST(FXIconSelect, PicturesAndBitmapsAreFittedAndCentredImageListDrawsNothing) {
  platform::TPicture picture;
  Fill(picture.GetBitmap(), 80, 40, kRed);
  TBitmap bitmap;
  Fill(bitmap, 80, 40, kRed);
  for (FXIconType type : {FXIconType::Image, FXIconType::BitMap}) {
    FXIconSelect icon(nullptr);
    icon.SetIconType(type);
    icon.SetSelectPicture(&picture);
    icon.SetSelectBitmap(&bitmap);
    TBitmap target;
    Fill(target, 40, 40, kWhite);
    // The sample points lie above the fitted picture (row 5), inside it (row 12), near its lower
    // left corner (column 2, row 27) and below it (row 34). The corner point shows that the full
    // width of 40 is used.
    icon.DrawIcon(target.GetCanvas(), TRect{0, 0, 40, 40});
    // 80 x 40 fits as 40 x 20, centred: rows 10 to 29.
    for (auto [x, y, expected] : {std::tuple{20, 5, kWhite}, std::tuple{20, 12, kRed}, std::tuple{2, 27, kRed},
                                  std::tuple{20, 34, kWhite}})
      EXPECT_EQ(target.GetCanvas().GetPixel(x, y), expected) << int(type) << " at " << x << "," << y;
  }
  FXIconSelect icon(nullptr);
  icon.SetIconType(FXIconType::ImageList);
  // The bitmap store is filled although the type is ImageList, so a fallback to another source
  // would leave red pixels in the target.
  icon.SetSelectBitmap(&bitmap);
  TBitmap target;
  Fill(target, 40, 40, kWhite);
  icon.DrawIcon(target.GetCanvas(), TRect{0, 0, 40, 40});
  EXPECT_EQ(CountNot(target, kWhite), 0);
}

TEST(FXIconSelect, PictureAndBitmapAreStoredInADescription) {
  const std::wstring png = testing_support::FixturePath(L"translucent.png");
  TIconHolder source(nullptr);
  // Loads into the store itself and not through SetSelectPicture, so it is the selection's own
  // picture that gets written below.
  source.GetImage()->GetSelectPicture()->LoadFromFile(png);
  Fill(*source.GetImage()->GetSelectBitmap(), 6, 4, kRed);
  const std::wstring text = platform::WriteComponentText(source);
  EXPECT_NE(text.find(L"Image.SelectPicture = {"), std::wstring::npos) << platform::ToUtf8(text);
  EXPECT_NE(text.find(L"Image.SelectBitmap = {"), std::wstring::npos);

  TIconHolder copy(nullptr);
  platform::ReadComponentText(text, &copy);
  // Writing the copy again must give the same text, which covers every published value at once,
  // including those not checked one by one below.
  EXPECT_EQ(platform::WriteComponentText(copy), text);
  ASSERT_NE(dynamic_cast<platform::TPngImage*>(copy.GetImage()->GetSelectPicture()->GetGraphic()), nullptr);
  // Compares with the file byte for byte, which a picture that was decoded and encoded again would
  // not be sure to match.
  EXPECT_EQ(copy.GetImage()->GetSelectPicture()->GetGraphic()->SaveToBytes(), platform::ReadFileBytes(png));
  EXPECT_EQ(copy.GetImage()->GetSelectBitmap()->GetCanvas().GetPixel(5, 3), kRed);
}

TEST(FXIconSelect, FreeUnusedAssetsKeepsEmptyStoresAndSettersRecreateFreedOnes) {
  TBitmap bitmap;
  Fill(bitmap, 4, 4, kRed);
  platform::TPicture picture;
  Fill(picture.GetBitmap(), 4, 4, kRed);

  FXIconSelect icon(nullptr);
  icon.SetIconType(FXIconType::BitMap);
  icon.SetSelectBitmap(&bitmap);
  // A store is freed only when it is both filled and inactive. The picture is inactive but empty
  // and the bitmap is filled but active, so this call frees neither.
  icon.FreeUnusedAssets();
  EXPECT_NE(icon.GetSelectPicture(), nullptr);  // empty: kept
  EXPECT_NE(icon.GetSelectBitmap(), nullptr);   // active: kept

  icon.SetSelectPicture(&picture);
  icon.FreeUnusedAssets();
  EXPECT_EQ(icon.GetSelectPicture(), nullptr);  // filled and unused: freed
  icon.SetSelectPicture(&picture);
  ASSERT_NE(icon.GetSelectPicture(), nullptr);
  EXPECT_EQ(icon.GetSelectPicture()->GetWidth(), 4);

  // With the glyph active, both filled stores are unused, so the next call leaves two null
  // pointers. Code that reads a store after FreeUnusedAssets has to allow for null.
  icon.SetIconType(FXIconType::SegoeIcon);
  icon.FreeUnusedAssets();
  EXPECT_EQ(icon.GetSelectPicture(), nullptr);
  EXPECT_EQ(icon.GetSelectBitmap(), nullptr);
  // Drawing and copying cope with the freed stores.
  TBitmap target;
  Fill(target, 8, 8, kWhite);
  // Makes the freed bitmap the active source, so DrawIcon meets a null store on the path it really
  // takes.
  icon.SetIconType(FXIconType::BitMap);
  icon.DrawIcon(target.GetCanvas(), TRect{0, 0, 8, 8});
  FXIconSelect copy(nullptr);
  // The source's bitmap is null here, yet the copy must end with an empty bitmap and not a null
  // one, since the next line dereferences it.
  copy.Assign(&icon);
  EXPECT_TRUE(copy.GetSelectBitmap()->GetEmpty());
}

TEST(FXIconSelect, AssignCopiesEverySourceAndRefusesOtherClasses) {
  TBitmap bitmap;
  Fill(bitmap, 6, 3, kRed);
  platform::TPicture picture;
  Fill(picture.GetBitmap(), 5, 2, kRed);
  FXIconSelect source(nullptr);
  source.SetEnabled(true);
  // With ImageList active, the bitmap, picture and glyph are all inactive, so the checks below
  // show that Assign copies sources that are not in use. The widths 6 and 5 differ so that a
  // mix-up of the two stores would be noticed.
  source.SetIconType(FXIconType::ImageList);
  source.SetSelectBitmap(&bitmap);
  source.SetSelectPicture(&picture);
  source.SetSelectSegoe(L"\uE710");
  source.SetSelectImageIndex(7);

  FXIconSelect copy(nullptr);
  copy.Assign(&source);
  EXPECT_TRUE(copy.GetEnabled());
  EXPECT_EQ(copy.GetIconType(), FXIconType::ImageList);
  EXPECT_EQ(copy.GetSelectBitmap()->GetWidth(), 6);
  EXPECT_EQ(copy.GetSelectPicture()->GetWidth(), 5);
  // Equal content in different objects: each selection has its own picture, so changing or freeing
  // one leaves the other intact.
  EXPECT_NE(copy.GetSelectPicture(), source.GetSelectPicture());
  EXPECT_EQ(copy.GetSelectSegoe(), std::wstring(L"\uE710"));
  EXPECT_EQ(copy.GetSelectImageIndex(), 7);

  // A component is a valid argument for Assign but holds no icon data, so the call has to throw
  // and not quietly copy nothing.
  FXComponent component(nullptr);
  EXPECT_THROW(copy.Assign(&component), platform::EConvertError);
}

}  // namespace
}  // namespace vela
