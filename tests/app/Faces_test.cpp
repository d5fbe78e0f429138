// The faces the wizard asks for, as the test prefix's set-up made them: each is found under its
// own name in its own weight, with Segoe UI's vertical metrics, so that a positive (cell)
// height gives the em size it gives on Windows and the designed boxes hold their texts.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/core/Handle.hpp"
#include "platform/core/TextEncoding.hpp"
#include "platform/graphics/Font.hpp"

namespace {

struct Face {
  const wchar_t* Name;
  int Weight;
};
constexpr Face kFaces[] = {{L"Segoe UI", 400}, {L"Segoe UI Semibold", 600}, {L"Segoe UI Bold", 700}};

struct Measured {
  std::wstring FaceName;
  OUTLINETEXTMETRICW Metrics{};
  int WeightClass = 0;  // the font file's own weight (its OS/2 table's usWeightClass)
};

// The face's metrics in a font of Height (positive: the cell, negative: the em).
Measured Measure(const wchar_t* Name, int Height) {
  LOGFONTW lf{};
  lf.lfHeight = Height;
  lf.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(lf.lfFaceName, Name, LF_FACESIZE - 1);
  platform::UniqueFont font(CreateFontIndirectW(&lf));
  platform::WindowDC dc(nullptr);
  platform::SavedDC saved(dc.get());
  SelectObject(dc.get(), font.get());
  Measured m;
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc.get(), LF_FACESIZE, face);
  m.FaceName = face;
  m.Metrics.otmSize = sizeof m.Metrics;
  EXPECT_NE(GetOutlineTextMetricsW(dc.get(), sizeof m.Metrics, &m.Metrics), 0u) << "no outline metrics";
  unsigned char weight[2] = {};
  const DWORD os2 = 'O' | 'S' << 8 | '/' << 16 | '2' << 24;
  if (GetFontData(dc.get(), os2, 4, weight, sizeof weight) == sizeof weight) m.WeightClass = weight[0] << 8 | weight[1];
  return m;
}

}  // namespace

TEST(Faces, EachFaceCarriesSegoeUIsVerticalMetricsInItsOwnWeight) {
  for (const Face& face : kFaces) {
    SCOPED_TRACE(platform::ToUtf8(face.Name));
    // At an em of 2048 pixels the metrics are the font's units.
    const Measured units = Measure(face.Name, -2048);
    EXPECT_EQ(units.FaceName, face.Name) << "another face stands in";
    EXPECT_EQ(units.Metrics.otmEMSquare, 2048u);
    EXPECT_EQ(units.Metrics.otmTextMetrics.tmAscent, 2210);
    EXPECT_EQ(units.Metrics.otmTextMetrics.tmDescent, 514);
    EXPECT_EQ(units.WeightClass, face.Weight);
    EXPECT_EQ(units.Metrics.otmAscent, 2210) << "the typographic ascent";
    EXPECT_EQ(units.Metrics.otmDescent, -514) << "the typographic descent";
  }
}

TEST(Faces, ACellHeightGivesTheEmSizeItGivesOnWindows) {
  // Segoe UI's cell is 2724 / 2048 of its em: the body texts' 24 is an 18-pixel em, the
  // buttons' 21 a 16-pixel one.
  const struct {
    int Cell, Em;
  } cases[] = {{24, 18}, {21, 16}, {32, 24}, {48, 36}};
  for (const Face& face : kFaces)
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << platform::ToUtf8(face.Name) << ", cell " << c.Cell);
      const TEXTMETRICW& tm = Measure(face.Name, c.Cell).Metrics.otmTextMetrics;
      EXPECT_EQ(tm.tmHeight, c.Cell);
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.Em);
    }
}
