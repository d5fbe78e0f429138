/*
 * Runs the two GetDrawModeRects functions, lumo's and vela's, on the same areas, graphic sizes and
 * modes and compares the rectangles they put in a list. Without an inset they agree on the cases
 * of the table and on the tiles. They differ in when the inset is applied and in how the centre of
 * a negative odd span is rounded, and those differences are fixed here as expected results, so one
 * function cannot simply replace the other.
 */
#include "lumo/foundation/DrawModes.hpp"

#include <gtest/gtest.h>

#include "vela/foundation/DrawModes.hpp"

namespace {

using lumo::TDrawMode;
using platform::TRect;

std::vector<TRect> One(int Left, int Top, int Right, int Bottom) { return {TRect{Left, Top, Right, Bottom}}; }

// The list starts empty, so the result holds just what this one call added.
std::vector<TRect> Classic(TRect Area, int GW, int GH, TDrawMode Mode, int Inset = 0) {
  std::vector<TRect> r;
  lumo::GetDrawModeRects(Area, GW, GH, Mode, Inset, r);
  return r;
}

std::vector<TRect> Fluent(TRect Area, int GW, int GH, TDrawMode Mode, int Inset = 0) {
  std::vector<TRect> r;
  vela::GetDrawModeRects(Area, GW, GH, Mode, Inset, r);
  return r;
}

struct Case {
  const char* Name;
  TRect Area;
  int GW, GH;
  TDrawMode Mode;
  TRect Expected;
};

// In "center" the odd sizes lose a pixel: half of 101 is 50, taken to both sides of the centre at
// 100, which gives 50 to 150. In "center3 fill" the scaled graphic is 100 too wide and a third of
// that, 33, hangs over on the left.
const Case kSingleRectCases[] = {
    {"center", {0, 0, 200, 100}, 101, 51, TDrawMode::Center, {50, 25, 150, 75}},
    {"fit", {0, 0, 100, 100}, 200, 100, TDrawMode::Fit, {0, 0, 100, 50}},
    {"fit tall", {0, 0, 100, 100}, 100, 200, TDrawMode::Fit, {0, 0, 50, 100}},
    {"center fit", {0, 0, 100, 100}, 200, 100, TDrawMode::CenterFit, {0, 25, 100, 75}},
    {"fill", {0, 0, 100, 100}, 200, 100, TDrawMode::Fill, {0, 0, 200, 100}},
    {"fill tall", {0, 0, 100, 100}, 100, 200, TDrawMode::Fill, {0, 0, 100, 200}},
    {"center fill", {0, 0, 100, 100}, 200, 100, TDrawMode::CenterFill, {-50, 0, 150, 100}},
    {"center3 fill", {0, 0, 100, 100}, 200, 100, TDrawMode::Center3Fill, {-33, 0, 167, 100}},
    {"stretch", {3, 4, 50, 60}, 7, 9, TDrawMode::Stretch, {3, 4, 50, 60}},
    {"normal", {5, 7, 100, 100}, 20, 10, TDrawMode::Normal, {5, 7, 25, 17}},
};

TEST(DrawModes, BothTwinsPlaceAlikeWithoutInset) {
  for (const auto& c : kSingleRectCases) {
    EXPECT_EQ(Classic(c.Area, c.GW, c.GH, c.Mode), std::vector<TRect>{c.Expected}) << c.Name;
    EXPECT_EQ(Fluent(c.Area, c.GW, c.GH, c.Mode), std::vector<TRect>{c.Expected}) << c.Name;
  }
}

TEST(DrawModes, TileCoversTheAreaRowByRow) {
  // Tiles of 15 start at the area's corner at 10, so 10 and 25 begin inside it and 40 does not.
  // The last ones run past the edge at 30 and are not cut.
  const std::vector<TRect> fourTiles = {{10, 10, 25, 25}, {25, 10, 40, 25}, {10, 25, 25, 40}, {25, 25, 40, 40}};
  EXPECT_EQ(Fluent({10, 10, 30, 30}, 15, 15, TDrawMode::Tile), fourTiles);
  EXPECT_EQ(Classic({10, 10, 30, 30}, 15, 15, TDrawMode::Tile), fourTiles);

  // A width of 100 takes four tiles of 30 and a height of 50 takes two rows. Index 3 ends the
  // first row and index 4 begins the second.
  const auto eight = Classic({0, 0, 100, 50}, 30, 30, TDrawMode::Tile);
  ASSERT_EQ(eight.size(), 8u);
  EXPECT_EQ(eight[3], (TRect{90, 0, 120, 30}));
  EXPECT_EQ(eight[4], (TRect{0, 30, 30, 60}));
  // Even a graphic larger than the area gives its one tile.
  EXPECT_EQ(Classic({0, 0, 10, 10}, 30, 30, TDrawMode::Tile), One(0, 0, 30, 30));
}

TEST(DrawModes, InsetShrinksTheAreaInTheClassicTwinAndTheResultInTheFluentOne) {
  // Classic: the graphic is placed at its natural size inside the shrunk area.
  EXPECT_EQ(Classic({0, 0, 100, 100}, 20, 10, TDrawMode::Normal, 5), One(5, 5, 25, 15));
  // Fluent: placed in the whole area, then shrunk.
  EXPECT_EQ(Fluent({0, 0, 100, 100}, 20, 10, TDrawMode::Normal, 5), One(5, 5, 15, 5));
  // The area shrinks to 80 x 80 first, and the 2:1 graphic fits into it as 80 x 40.
  EXPECT_EQ(Classic({0, 0, 100, 100}, 200, 100, TDrawMode::Fit, 10), One(10, 10, 90, 50));
  // Here the graphic is fitted as 100 x 50 first and then loses 10 on each side, which leaves 80 x
  // 30.
  EXPECT_EQ(Fluent({0, 0, 100, 100}, 200, 100, TDrawMode::Fit, 10), One(10, 10, 90, 40));
  // A negative inset grows the classic area.
  EXPECT_EQ(Classic({0, 0, 10, 10}, 4, 4, TDrawMode::Stretch, -2), One(-2, -2, 12, 12));
  // Each tile is shrunk on its own, so gaps open between them: the last goes from 25..40 to
  // 26..39.
  const auto tiles = Fluent({10, 10, 30, 30}, 15, 15, TDrawMode::Tile, 1);
  ASSERT_EQ(tiles.size(), 4u);
  EXPECT_EQ(tiles[3], (TRect{26, 26, 39, 39}));
}

// Integer division truncates toward zero, so the two formulas part only when the sum of the edges
// is negative and odd.
TEST(DrawModes, TheTwinsFindTheCentreOfNegativeOddSpansDifferently) {
  // Centre x: Fluent (-5 + 0) / 2 = -2, classic -5 + 5 / 2 = -3.
  EXPECT_EQ(Fluent({-5, 0, 0, 10}, 2, 2, TDrawMode::Center), One(-3, 4, -1, 6));
  EXPECT_EQ(Classic({-5, 0, 0, 10}, 2, 2, TDrawMode::Center), One(-4, 4, -2, 6));
}

TEST(DrawModes, AnEmptyGraphicLeavesTheListAlone) {
  // The list is filled beforehand, so that both clearing it and adding to it would show.
  const std::vector<TRect> before = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  for (auto size : {std::pair{0, 10}, std::pair{10, 0}}) {
    auto classic = before, fluent = before;
    lumo::GetDrawModeRects({0, 0, 50, 50}, size.first, size.second, TDrawMode::Tile, 0, classic);
    vela::GetDrawModeRects({0, 0, 50, 50}, size.first, size.second, TDrawMode::Fill, 0, fluent);
    EXPECT_EQ(classic, before);
    EXPECT_EQ(fluent, before);
  }
}

}  // namespace
