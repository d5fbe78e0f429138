#include "vela/popup/PopupMenu.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/core/ClassBuilder.hpp"
#include "platform/streaming/Stream.hpp"
#include "platform/streaming/Streaming.hpp"
#include "platform/ui/Accelerator.hpp"
#include "platform/ui/Screen.hpp"
#include "vela/foundation/GDIColor.hpp"
#include "vela/foundation/Graphics.hpp"
#include "vela/theme/ThemeManager.hpp"
#include "vela/foundation/LayeredDrawing.hpp"
#include "vela/popup/PopupLayout.hpp"

namespace vela {

using platform::TTextFormats;

namespace {

constexpr TColor kDisabledColor = 0x808080;
// Both glyphs are private-use code points that have a shape only in the icon font, so PaintItems
// switches the font before it draws them.
const wchar_t* const kRadioGlyph = L"\uE915";
const wchar_t* const kCheckGlyph = L"\uE73E";

const platform::TTextFormat kItemText{TTextFormats::tfSingleLine, TTextFormats::tfCenter,
                                      TTextFormats::tfVerticalCenter};

// Text in the item's band, from Left to Right.
void DrawBandText(platform::TCanvas& Canvas, int Left, int Right, const FXPopupItemPlace& Place, const std::wstring& Text) {
  TRect band{Left, Place.Top, Right, Place.Top + Place.Height};
  Canvas.TextRect(band, Text, kItemText);
}

// The test for the keyboard: the arrow keys stop on such items only, and Enter and Space run no
// others. The mouse goes through ItemAt instead.
bool Selectable(const FXPopupItem* Item) {
  return Item->GetVisible() && Item->GetEnabled() && !Item->GetIsSeparator();
}

// When the unit starts: the classes are registered for loading.
const bool kRegistered = [] {
  platform::RegisterClasses<FXPopupContainer, FXPopupItem, FXPopupMenu>();
  return true;
}();

}  // namespace

// --- FXPopupComponent ---

PLATFORM_CLASS_INFO(FXPopupComponent) {}

FXPopupComponent::FXPopupComponent(platform::TComponent* AOwner)
    : FXPopupContainer(AOwner),
      FCustomColors(std::make_unique<FXColorSets>(false)),
      FDrawColors(std::make_unique<FXColorSet>()) {
  // Only an item owned directly by a menu copies its settings here. An item owned by another item
  // keeps the defaults until UpdateTheme copies the look of its owner.
  if (auto* menu = dynamic_cast<FXPopupMenu*>(AOwner)) {
    FAnimType = menu->GetAnimationType();
    FCustomColors->Assign(menu->GetCustomColors());
  }
  // Owned once filled: each setter would otherwise update the theme.
  FCustomColors->Owner = this;
}

FXPopupComponent::~FXPopupComponent() {
  // Forgetting comes first, so that a pending animation step or a watcher further up the call
  // stack finds null. The window is then freed by hand, while the members its callbacks use still
  // exist: left to the member order, FForm would be destroyed after the colours and the layout.
  FAlive.Forget();
  CloseMenu(true);
}

FXPopupItem::~FXPopupItem() {
  // Leaves the list of the container that owns it (while that container still is one).
  if (auto* owner = dynamic_cast<FXPopupContainer*>(GetOwner())) owner->GetItems()->Forget(this);
}

// A window that was hidden and kept for the next opening counts as closed.
bool FXPopupComponent::IsOpen() const { return FForm && FForm->GetVisible(); }

FXPopupItem* FXPopupComponent::GetOpenSubmenu() const {
  for (int i = 0; i < GetMenuItemCount(); ++i)
    if (GetMenuItem(i)->IsOpen()) return GetMenuItem(i);
  return nullptr;
}

// The values go into the component's own object and the pointer is not kept. Null leaves the
// colours unchanged.
void FXPopupComponent::SetCustomColors(FXColorSets* Value) {
  if (Value) FCustomColors->Assign(Value);
}

// Picks the drawing colours from the first source that applies: the owning popup, then enabled
// custom colours, then the system theme. Custom colours set on a submenu item therefore have no
// effect on how it is drawn while a popup owns it.
void FXPopupComponent::UpdateTheme(bool UpdateChildren) {
  if (auto* owner = dynamic_cast<FXPopupComponent*>(GetOwner())) {
    // A submenu looks like the menu it opens from.
    FAnimType = owner->FAnimType;
    FDrawColors->SetBackGround(owner->FDrawColors->GetBackGround());
    FDrawColors->SetForeGround(owner->FDrawColors->GetForeGround());
    FDrawColors->SetAccent(owner->FDrawColors->GetAccent());
  } else if (FCustomColors->GetEnabled()) {
    FDrawColors->LoadFrom(*FCustomColors, ThemeManager->GetDarkTheme());
    if (FGlassBlur) FGlassBlur->SetCustomColors(FCustomColors.get());
  } else {
    FDrawColors->SetBackGround(ThemeManager->SystemColor->GetBackGroundInterior());
    FDrawColors->SetForeGround(ThemeManager->SystemColor->GetForeGround());
    FDrawColors->SetAccent(ThemeManager->GetAccentColor());
  }
  // While the component is still being loaded from a stream no repaint is requested.
  if (FGlassBlur && !IsReading()) FGlassBlur->Invalidate();
  // Items of a closed menu are left alone, since OpenSubmenu updates an item's theme just before
  // it shows that item's window.
  if (IsOpen() && UpdateChildren)
    for (int i = 0; i < GetMenuItemCount(); ++i)
      if (FXControl* themed = AsFXControl(GetMenuItem(i))) themed->UpdateTheme(UpdateChildren);
}

// Builds the window and the material inside it and connects their events. FParentMenu must be set
// before this runs, because the flat look and the colours are taken from the root. The callbacks
// capture this, which works because the component owns the window and frees it in its destructor.
void FXPopupComponent::CreateMenuWindow() {
  FForm = std::make_unique<FXPopupWindow>(nullptr);
  FForm->GetFont()->SetName(ThemeManager->GetFormFont());
  FForm->GetFont()->SetHeight(ThemeManager->GetFormFontHeight());
  FForm->OnActivation = [this](bool Active, HWND Other) {
    if (Active)
      WindowActivated();
    else
      WindowDeactivated(Other);
  };
  FForm->OnKeyDown = [this](platform::TObject*, WORD& Key, platform::TShiftState) { HandleKey(Key); };
  FForm->OnDescribeAccessible = [this](platform::TAccessibleNode& Node) { DescribeMenu(Node); };
  FForm->OnDpiChange = [this] {
    // Moved to a monitor of another DPI: the window takes the size of its new layout.
    LayoutItems();
    FForm->SetBounds(FForm->GetLeft(), FForm->GetTop(), NormalWidth, NormalHeight);
    FitGlass();
  };
  NormalHeight = NormalWidth = 0;
  // Built at 96 dpi, as forms are designed; ShowPopupAt scales it to its monitor.
  const int designedWidth = FXPopupMetrics{}.MinWidth;
  FForm->SetWidth(designedWidth);

  FXPopupMenu* root = FParentMenu;
  FGlassBlur = new FXBlurMaterial(FForm.get());
  FGlassBlur->SetParent(FForm.get());
  // The material keeps the menu's full size and the window shows as much of it as it has
  // grown to: an opening animation then only moves the window's edge, without painting.
  FGlassBlur->SetBounds(0, 0, designedWidth, FForm->GetClientHeight());
  // Read only when the window is created: changing FlatMenu later shows no effect until
  // CloseMenu(true) has freed the window and the menu opens again.
  FGlassBlur->SetVersion(root && root->GetFlatMenu() ? FXBlurVersion::None : FXBlurVersion::Screenshot);
  // With manual refresh the picture behind the menu is taken where SyncroniseImage is called: once
  // below for a new window, and in ShowPopupAt for a window that is reused.
  FGlassBlur->SetRefreshMode(FXGlassRefreshMode::Manual);
  FGlassBlur->OnPaint = [this](platform::TObject*) { PaintItems(); };
  FGlassBlur->OnMouseMove = [this](platform::TObject*, platform::TShiftState, int X, int Y) { MouseMoveAt(X, Y); };
  FGlassBlur->OnMouseDown = [this](platform::TObject*, platform::TMouseButton, platform::TShiftState, int, int) {
    FItemPressed = true;
    SetHoverIndex(FHoverOver);
  };
  FGlassBlur->OnMouseEnter = [this](platform::TObject*) {
    FItemPressed = false;
    SetHoverIndex(FHoverOver);
  };
  FGlassBlur->OnMouseUp = [this](platform::TObject*, platform::TMouseButton, platform::TShiftState, int, int) {
    // The pressed state ends before the item runs, so a menu that stays open is painted with the
    // normal highlight. ExecuteItem returns at once for an item with sub-items, which leaves
    // opening the submenu to the last step.
    FItemPressed = false;
    SetHoverIndex(FHoverOver);
    if (FHoverOver < 0 || FHoverOver >= GetMenuItemCount()) return;
    FXPopupItem* item = GetMenuItem(FHoverOver);
    const auto alive = FAlive.Watch();
    ExecuteItem(FHoverOver);
    // A click handler may have freed the menu.
    if (*alive && item->HasSubItems() && !item->IsOpen()) OpenSubmenu(FHoverOver);
  };
  // Copying the root's colours updates the material's theme, which captures the screen: once.
  if (root)
    FGlassBlur->SetCustomColors(root->GetCustomColors());
  else
    FGlassBlur->UpdateTheme(false);
  FGlassBlur->SyncroniseImage();
}

void FXPopupComponent::ShowPopupAt(TPoint P) {
  FDropPoint = P;
  if (!FForm)
    CreateMenuWindow();
  else
    // Before the window shows, so that a fresh screenshot does not hold the menu itself.
    FGlassBlur->SyncroniseImage();
  // Laid out for the monitor it opens on, before the placement that needs its size. The
  // material takes the new size at once: its first frame would have the old DPI's.
  const int dpi = platform::Screen->MonitorPixelsPerInchAt(P);
  // Compared before ScaleToDpi, after which the two values would no longer differ.
  const bool rescaled = dpi != FForm->GetPixelsPerInch();
  FForm->ScaleToDpi(dpi);
  LayoutItems();
  if (rescaled) FitGlass();
  // Placement needs NormalWidth and NormalHeight from LayoutItems, and the animation needs the
  // final position to know whether it grows down or up.
  Position();
  FForm->Show();
  ::NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPSTART, FForm->GetHandle(), OBJID_CLIENT, CHILDID_SELF);
  StartOpeningAnimation();
}

// Fills the node from the current items and calls itself for each submenu, so closed submenus are
// described too, marked invisible and without bounds. Item bounds are relative to the window's
// client area and are moved to screen coordinates by its origin.
void FXPopupComponent::DescribeMenu(platform::TAccessibleNode& Node) {
  Node.Role = ROLE_SYSTEM_MENUPOPUP;
  Node.Name = platform::StripAccel(GetText());
  if (!IsOpen()) Node.State |= STATE_SYSTEM_INVISIBLE;
  const TPoint origin = FForm && FForm->HandleAllocated() ? FForm->ClientToScreen({0, 0}) : TPoint{};
  if (IsOpen()) Node.Bounds = platform::Bounds(origin.X, origin.Y, FForm->GetClientWidth(), FForm->GetClientHeight());
  for (int i = 0; i < GetMenuItemCount(); ++i) {
    FXPopupItem* item = GetMenuItem(i);
    if (!item->GetVisible()) continue;
    platform::TAccessibleNode part;
    // Only the invisible flag passes from the menu to its parts; the other states are worked out
    // for each item.
    part.State = Node.State & STATE_SYSTEM_INVISIBLE;
    const TRect r = item->GetBounds();
    if (IsOpen()) part.Bounds = TRect{origin.X + r.Left, origin.Y + r.Top, origin.X + r.Right, origin.Y + r.Bottom};
    if (item->GetIsSeparator()) {
      part.Role = ROLE_SYSTEM_SEPARATOR;
      Node.Children.push_back(std::move(part));
      continue;
    }
    part.Role = ROLE_SYSTEM_MENUITEM;
    part.Name = platform::StripAccel(item->GetText());
    part.KeyboardShortcut = item->GetShortCut();
    if (item->GetChecked()) part.State |= STATE_SYSTEM_CHECKED;
    if (!item->GetEnabled()) part.State |= STATE_SYSTEM_UNAVAILABLE;
    if (IsOpen() && i == FHoverOver) part.State |= STATE_SYSTEM_HOTTRACKED;
    if (item->HasSubItems()) {
      part.State |= STATE_SYSTEM_HASPOPUP;
      part.DefaultAction = L"Open";
      // The action holds the item's index, not its pointer. OpenSubmenu and ExecuteItem check it
      // against the item count at the time of the call.
      part.Action = [this, i] { OpenSubmenu(i); };
      platform::TAccessibleNode submenu;
      item->DescribeMenu(submenu);
      part.Children.push_back(std::move(submenu));
    } else {
      part.DefaultAction = L"Execute";
      part.Action = [this, i] { ExecuteItem(i); };
    }
    Node.Children.push_back(std::move(part));
  }
}

// Keeps the menu on the desktop. It uses the layout's full size, as the window itself may still
// have a smaller one from an earlier animation. With a right edge at 1920, a drop point and cursor
// at 1800 and a width of 200, the menu would end at 2000, so it opens to the left of the cursor,
// at 1600.
void FXPopupComponent::Position() {
  const TRect d = platform::Screen->GetDesktopRect();
  const TPoint cursor = platform::Screen->GetCursorPos();
  int left = FDropPoint.X, top = FDropPoint.Y;
  if (left < d.Left) left = d.Left;
  if (top < d.Top) top = d.Top;
  if (left + NormalWidth > d.Right) left = cursor.X - NormalWidth;
  if (top + NormalHeight > d.Bottom) top = cursor.Y - NormalHeight;
  FForm->SetBounds(left, top, FForm->GetWidth(), FForm->GetHeight());
}

void FXPopupComponent::StartOpeningAnimation() {
  FXPopupWindow& w = *FForm;
  if (FAnimType == FXAnimateSelection::Instant) {
    FAnimating = false;
    w.SetMenuAlpha(255);
    w.SetBounds(w.GetLeft(), w.GetTop(), NormalWidth, NormalHeight);
    return;
  }
  auto* anim = new TIntAni(true, TAniKind::akIn, TAniFunctionKind::afkQuadratic, 0, 0, nullptr, nullptr);
  const auto alive = FAlive.Watch();
  const FXAnimateSelection kind = FAnimType;
  // True when Position moved the window above the drop point. The bottom edge then stays at the
  // drop point while the top rises: with dropY 600, a height of 40 puts the top at 560 and a
  // height of 320 puts it at 280.
  const bool upwards = w.GetTop() < FDropPoint.Y;
  const int dropY = FDropPoint.Y, fullWidth = NormalWidth, fullHeight = NormalHeight;
  const int startWidth = FLayout.Metrics.SquareStartWidth;
  if (kind == FXAnimateSelection::Opacity) {
    w.SetBounds(w.GetLeft(), w.GetTop(), fullWidth, fullHeight);
    w.SetMenuAlpha(0);
    anim->SetStartValue(0);
    anim->SetDeltaValue(255);
  } else {
    w.SetMenuAlpha(255);
    anim->SetStartValue(fullHeight / 8);
    anim->SetEndValue(fullHeight);
    anim->SetDuration(10);
    anim->SetStep(10);
    // The window gets the first frame's size before the animation starts. For Square the width
    // grows in proportion to the height: with a full size of 200 by 320 and a start width of 80,
    // the first height is 40 and the width 40 * 120 / 320 + 80 = 95.
    const int first = fullHeight / 8;
    w.SetBounds(w.GetLeft(), upwards ? dropY - first : w.GetTop(),
                kind == FXAnimateSelection::Square
                    ? first * (fullWidth - startWidth) / std::max(fullHeight, 1) + startWidth
                    : fullWidth,
                first);
  }
  // The callback below captures plain copies of the sizes, so a new layout during the animation
  // does not change its target.
  const int end = anim->GetEndValue();
  anim->SetOnSync([alive, kind, upwards, dropY, fullWidth, startWidth, end](int Value) {
    FXPopupComponent* self = *alive;
    // The component may be gone, or its window freed by CloseMenu(true), while steps are still
    // arriving.
    if (!self || !self->FForm) return;
    FXPopupWindow& window = *self->FForm;
    if (kind == FXAnimateSelection::Opacity) {
      window.SetMenuAlpha(static_cast<std::uint8_t>(std::clamp(Value, 0, 255)));
      return;
    }
    const int width = kind == FXAnimateSelection::Square
                          ? static_cast<int>(static_cast<double>(Value) / std::max(end, 1) * (fullWidth - startWidth)) +
                                startWidth
                          : window.GetWidth();
    window.SetBounds(window.GetLeft(), upwards ? dropY - Value : window.GetTop(), width, Value);
  });
  // Only the latest opening ends the animating state.
  const unsigned run = ++FAnimationRun;
  anim->SetOnDone([alive, run] {
    if (FXPopupComponent* self = *alive; self && self->FAnimationRun == run) self->FAnimating = false;
  });
  // While this is set PaintItems does not correct the window's height, which would make the menu
  // jump to full size in mid-animation.
  FAnimating = true;
  anim->Start();
}

// Needs the window for its font and DPI and the material for a canvas to measure text on. Without
// both it keeps the previous layout. The result holds one entry per item, hidden ones included, so
// item and layout indexes match.
void FXPopupComponent::LayoutItems() {
  if (!FForm || !FGlassBlur) return;
  // The window's font is at the window's DPI already: the form scaled it.
  FLayout = LayoutPopupItems(*this, FGlassBlur->GetBufferCanvas(), *FForm->GetFont(), ThemeManager->GetIconFont(),
                             FForm->GetPixelsPerInch());
  for (int i = 0; i < GetMenuItemCount(); ++i) GetMenuItem(i)->FBounds = FLayout.Items[static_cast<size_t>(i)].Bounds;
  NormalWidth = FLayout.Width;
  NormalHeight = FLayout.Height;
}

// Paints the whole menu on the material's buffer: items first, then the corners and outline over
// them. The layout is renewed on each painting, so a changed text or visibility shows with the
// next repaint, and the window and material sizes follow at the end.
void FXPopupComponent::PaintItems() {
  if (!FForm || !FGlassBlur) return;
  LayoutItems();
  platform::TCanvas& s = FGlassBlur->GetBufferCanvas();
  const int w = FGlassBlur->GetWidth();
  const TColor fg = FDrawColors->GetForeGround();
  FForm->GetFont()->SetColor(fg);
  s.GetFont().Assign(*FForm->GetFont());
  s.GetPen().SetColor(fg);
  s.GetBrush().SetColor(fg);
  const bool dark = ThemeManager->GetDarkTheme();
  // Pressing changes the highlight in opposite directions by theme: in the light theme it goes
  // from 20 to 40, in the dark theme from 40 down to 20.
  auto hoverBrush = MakeGDIBrush(MakeGDIColor(fg, FItemPressed != dark ? 40 : 20));

  const platform::TFont& windowFont = *FForm->GetFont();
  const FXPopupMetrics& m = FLayout.Metrics;
  for (int i = 0; i < GetMenuItemCount(); ++i) {
    FXPopupItem* item = GetMenuItem(i);
    const FXPopupItemPlace& place = FLayout.Items[static_cast<size_t>(i)];
    if (!place.Shown) continue;
    const int y = place.Top;
    if (item->GetIsSeparator()) {
      FillRectLayered(s, TRect{m.Inset, y, w - m.Inset, y + place.Height}, fg, 100);
      continue;
    }
    const TColor textColor = item->GetEnabled() ? fg : kDisabledColor;
    if (i == FHoverOver) {
      const TRect band{m.Inset, y + m.BandInset, w - m.Inset, y + place.Height - m.BandInset};
      RoundRectLayered(s, MakeRoundedRect(band, m.HoverRadius), hoverBrush.get(), nullptr);
    }
    s.GetBrush().SetStyle(platform::TBrushStyle::bsClear);
    // The mark appears only on a checked item without sub-items. It has a fixed column that starts
    // at the metrics' TextLeft, while the item's image and text have positions of their own in the
    // layout.
    if (!item->HasSubItems() && (item->GetAutoCheck() || item->GetChecked() || item->GetRadioItem()) &&
        item->GetChecked()) {
      const std::wstring glyph = item->GetRadioItem() ? kRadioGlyph : kCheckGlyph;
      s.GetFont().SetName(ThemeManager->GetIconFont());
      s.GetFont().SetStyle({});
      GetMaxFontHeight(s, glyph, m.IconSize, place.Height);
      s.GetFont().SetColor(textColor);
      DrawBandText(s, m.TextLeft, m.TextLeft + m.IconSize, place, glyph);
    }
    if (item->GetImage()->GetEnabled()) {
      s.GetFont().Assign(windowFont);
      s.GetFont().SetColor(textColor);
      item->GetImage()->DrawIcon(s, TRect{place.IconLeft, y, place.IconLeft + m.IconSize, y + place.Height});
    }

    // The canvas font is shared by all parts of all items, so it is set again from the window's
    // font before the text. Otherwise the icon font of a check mark or the bold style of a default
    // item would carry over.
    s.GetFont().Assign(windowFont);
    s.GetFont().SetColor(textColor);
    if (item->GetIsDefault()) s.GetFont().SetStyle({platform::TFontStyle::fsBold});
    s.GetBrush().SetStyle(platform::TBrushStyle::bsClear);
    DrawBandText(s, place.TextLeft, place.TextLeft + place.TextWidth, place, item->GetText());

    // Shortcut and submenu arrow share the right-hand edge, so an item with sub-items shows the
    // arrow alone. With a width of 240, a gap of 12 and a shortcut 50 wide, the text runs from 178
    // to 228.
    if (!item->GetShortCut().empty() && !item->HasSubItems()) {
      SetShortCutFont(s.GetFont(), windowFont);
      s.GetFont().SetColor(textColor);
      DrawBandText(s, w - m.Gap - place.ShortCutWidth, w - m.Gap, place, item->GetShortCut());
    }
    if (item->HasSubItems()) {
      SetSubmenuGlyphFont(s.GetFont(), windowFont, ThemeManager->GetIconFont());
      s.GetFont().SetColor(textColor);
      DrawBandText(s, w - m.Gap - place.SubmenuWidth, w - m.Gap, place, kPopupSubmenuGlyph);
    }
  }

  // The corners outside the outline take the key colour, which the window leaves see-through.
  const TRect area{0, 0, FGlassBlur->GetWidth(), FGlassBlur->GetHeight()};
  s.GetPen().SetWidth(1);
  s.GetBrush().SetStyle(platform::TBrushStyle::bsClear);
  if (FEnableRadius) {
    const int radius = m.CornerRadius;
    // The loop draws the same rectangle with ever rounder corners, which together cover the pixels
    // between the square corner and the curve. It also colours the straight edges, so the accent
    // outline has to come afterwards.
    s.GetPen().SetColor(FXPopupWindow::KeyColor);
    for (int i = 0; i < radius; ++i) s.RoundRect(area.Left, area.Top, area.Right, area.Bottom, i, i);
    // The outline, one ring a pixel further in for each pixel of its width.
    s.GetPen().SetColor(FDrawColors->GetAccent());
    for (int k = 0; FEnableBorder && k < m.Line; ++k)
      s.RoundRect(area.Left + k, area.Top + k, area.Right - k, area.Bottom - k, radius, radius);
  }
  // Last: a new size paints the material again, and this painting ends here.
  if (FForm->GetHeight() != NormalHeight && !FAnimating) FForm->SetHeight(NormalHeight);
  FitGlass();
}

void FXPopupComponent::FitGlass() {
  // The size test ends the cycle of painting and fitting: a changed size causes one more painting,
  // which finds the size right and stops here. The flag stops the nested call that SetBounds can
  // cause.
  if ((FGlassBlur->GetWidth() == NormalWidth && FGlassBlur->GetHeight() == NormalHeight) || FSizingGlass) return;
  // The platform invalidates the old bounds first, which paints here again.
  FSizingGlass = true;
  FGlassBlur->SetBounds(0, 0, NormalWidth, NormalHeight);
  FSizingGlass = false;
  FGlassBlur->Invalidate();
}

// An index of -1 means that no item is highlighted. The index is not checked here, so code that
// uses it to fetch an item checks the range first.
void FXPopupComponent::SetHoverIndex(int Index) {
  FHoverOver = Index;
  if (FGlassBlur) FGlassBlur->Invalidate();
}

// Right and bottom edges are exclusive: an item from 10 to 42 covers 10 to 41, and 42 belongs to
// its neighbour. Over a disabled item the result is -1.
int FXPopupComponent::ItemAt(int X, int Y) const {
  for (int i = 0; i < GetMenuItemCount(); ++i) {
    const FXPopupItem* item = GetMenuItem(i);
    const TRect& b = item->GetBounds();
    if (item->GetEnabled() && X >= b.Left && X < b.Right && Y >= b.Top && Y < b.Bottom) return i;
  }
  return -1;
}

void FXPopupComponent::MouseMoveAt(int X, int Y) {
  const int index = ItemAt(X, Y);
  // Movement within one item stops here, so OnHover and the opening of a submenu happen once on
  // entering it.
  if (index == FHoverOver) return;
  SetHoverIndex(index);
  // Leaving the items clears the highlight but keeps an open submenu. It closes when the pointer
  // reaches another item.
  if (index == -1) return;
  // The OnHover handler may free the menu, so this is checked before the submenu opens.
  const auto alive = FAlive.Watch();
  if (FForm->HandleAllocated() && ::GetFocus() != FForm->GetHandle()) ::SetFocus(FForm->GetHandle());
  CloseWindowsForward(false);
  FXPopupItem* item = GetMenuItem(index);
  if (item->OnHover) item->OnHover(item);
  if (*alive && item->HasSubItems() && !item->IsOpen()) OpenSubmenu(index);
}

// Runs an item of this level: check state first, then closing, then the root's OnItemClick and
// finally the item's own OnClick. An index out of range or an item with sub-items does nothing.
void FXPopupComponent::ExecuteItem(int Index) {
  if (Index < 0 || Index >= GetMenuItemCount()) return;
  FXPopupItem* item = GetMenuItem(Index);
  if (item->HasSubItems()) return;
  // A checked radio item stays checked when it is clicked again, and OnCheck is not raised for it.
  // A plain auto-check item toggles each time.
  if (item->GetAutoCheck() && !(item->GetRadioItem() && item->GetChecked())) {
    item->SetChecked(!item->GetChecked());
    if (item->OnCheck) item->OnCheck(item);
  }
  FXPopupMenu* root = FParentMenu;
  if (root) {
    // An OnClick handler outweighs AutoCheck. With the default settings, an auto-check item
    // without OnClick leaves the menu open for further choices, and the same item with OnClick
    // closes it.
    const bool close = item->OnClick       ? root->GetCloseOnExecute()
                       : item->GetAutoCheck() ? root->GetCloseOnCheck()
                                              : root->GetCloseOnNoExecuteClick();
    if (close) CloseWindowsBackwards();
    else if (FGlassBlur) FGlassBlur->Invalidate();
    // The sender is the root menu even for a submenu's item, but the index counts within the
    // submenu that holds the item.
    if (root->OnItemClick) root->OnItemClick(root, item, Index);
  }
  // Kept last because the handler may free the menu: no member may be used after this call.
  if (item->OnClick) item->OnClick(item);
}

void FXPopupComponent::OpenSubmenu(int Index) {
  if (Index < 0 || Index >= GetMenuItemCount() || !FForm) return;
  FXPopupItem* item = GetMenuItem(Index);
  item->FEnableRadius = FEnableRadius;
  item->FEnableBorder = FEnableBorder;
  if (!item->HasSubItems()) return;
  // Theme and parent links are set before ShowPopupAt, because creating the window reads the root
  // and closing the chain follows FParentPopup. The submenu starts at this window's right edge
  // less the overlap: left 100, width 200 and overlap 4 give 296.
  item->UpdateTheme(false);
  item->FParentPopup = this;
  item->FParentMenu = FParentMenu;
  item->ShowPopupAt(TPoint{FForm->GetLeft() + FForm->GetWidth() - FLayout.Metrics.SubmenuOverlap,
                           FForm->GetTop() + item->GetBounds().Top});
}

void FXPopupComponent::CloseMenu(bool FreeMem) {
  if (FreeMem) {
    // A window going away loses the activation: nothing of the menu may react any more.
    if (FForm) FForm->OnActivation = nullptr;
    // The material was created with the window as its owner, so the pointer is cleared before the
    // window goes. LayoutItems, PaintItems and SetHoverIndex test it for null.
    FGlassBlur = nullptr;
    FForm.reset();
  } else if (IsOpen()) {
    FForm->Hide();
    ::NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPEND, FForm->GetHandle(), OBJID_CLIENT, CHILDID_SELF);
  }
}

// The windows are only hidden, so the next ShowPopupAt reuses them. The root has no parent popup,
// which ends the recursion.
void FXPopupComponent::CloseWindowsBackwards() {
  if (IsOpen()) FForm->Hide();
  if (FParentPopup) FParentPopup->CloseWindowsBackwards();
}

void FXPopupComponent::CloseWindowsForward(bool CloseSelf) {
  if (CloseSelf && IsOpen()) FForm->Hide();
  // Still finds the next level after this window was hidden, because the search looks at the
  // items' own windows.
  if (FXPopupItem* sub = GetOpenSubmenu()) sub->CloseWindowsForward(true);
}

void FXPopupComponent::HandleKey(WORD Key) {
  const int count = GetMenuItemCount();
  // The highlight can be -1, or lie past the end after items were removed, so the keys that act on
  // an item need this test.
  const bool valid = FHoverOver >= 0 && FHoverOver < count;
  switch (Key) {
    case VK_RETURN:
    case VK_SPACE:
      if (valid && Selectable(GetMenuItem(FHoverOver))) ExecuteItem(FHoverOver);
      return;
    case VK_ESCAPE:
      if (IsOpen()) FForm->Hide();
      return;
    case VK_LEFT:
      // Left closes a submenu and returns to its parent. The root is its own FParentMenu and stays
      // open, whereas Escape closes any level.
      if (FParentMenu != this && IsOpen()) FForm->Hide();
      return;
    case VK_RIGHT:
      if (valid) OpenSubmenu(FHoverOver);
      return;
    case VK_UP:
    case VK_DOWN: {
      // Separators, hidden and disabled items cannot be run: the highlight passes over them.
      const int step = Key == VK_DOWN ? 1 : -1;
      // Looks for the next selectable item and does not wrap. From item 1 with a separator at 2,
      // Down goes to 3; if nothing selectable follows, the highlight stays where it was. From -1,
      // Down starts at item 0.
      int i = FHoverOver + step;
      while (i >= 0 && i < count && !Selectable(GetMenuItem(i))) i += step;
      if (i >= 0 && i < count) FHoverOver = i;
      if (FGlassBlur) FGlassBlur->Invalidate();
      return;
    }
    default: return;
  }
}

// When a window of the chain becomes active again, the submenus opened from it close.
void FXPopupComponent::WindowActivated() { CloseWindowsForward(false); }

void FXPopupComponent::WindowDeactivated(HWND Other) {
  // Opening a submenu takes the activation from this window, which must not close the menu. The
  // deepest open window decides instead.
  if (GetOpenSubmenu()) return;
  // Closes the whole chain unless the activation went to another of its windows.
  FXPopupComponent* node = FParentMenu ? static_cast<FXPopupComponent*>(FParentMenu) : this;
  FXPopupComponent* deepest = nullptr;
  bool focused = false;
  // Walks the open windows from the root down. If a click moves the activation from a submenu to
  // its parent, the parent's handle equals Other and nothing closes here; the parent's own
  // activation then closes the submenu.
  while (node && node->IsOpen()) {
    deepest = node;
    if (node->FForm->GetHandle() == Other) focused = true;
    node = node->GetOpenSubmenu();
  }
  if (!focused && deepest) deepest->CloseWindowsBackwards();
}

// --- FXPopupItem ---

PLATFORM_CLASS_INFO(FXPopupItem) {
  c.Property(L"Text", &FXPopupItem::GetText, &FXPopupItem::SetText);
  c.Property(L"Hint", &FXPopupItem::GetHint, &FXPopupItem::SetHint);
  c.Object(L"Image", &FXPopupItem::GetImage);
  c.Property(L"Shortcut", &FXPopupItem::GetShortCut, &FXPopupItem::SetShortCut);
  c.Property(L"Enabled", &FXPopupItem::GetEnabled, &FXPopupItem::SetEnabled, true);
  c.Property(L"Checked", &FXPopupItem::GetChecked, &FXPopupItem::SetChecked, false);
  c.Property(L"AutoCheck", &FXPopupItem::GetAutoCheck, &FXPopupItem::SetAutoCheck, false);
  c.Property(L"RadioItem", &FXPopupItem::GetRadioItem, &FXPopupItem::SetRadioItem, false);
  c.Property(L"IsDefault", &FXPopupItem::GetIsDefault, &FXPopupItem::SetIsDefault, false);
  c.Property(L"Visible", &FXPopupItem::GetVisible, &FXPopupItem::SetVisible, true);
  c.Object(L"Items", &FXPopupItem::GetItems);
  c.Property(L"IsSeparator", &FXPopupItem::GetIsSeparator, &FXPopupItem::SetIsSeparator, false);
  // The null setter makes this property read-only.
  c.Property(L"MenuIndex", &FXPopupItem::GetMenuIndex, nullptr, -1);
  // OnClick, OnHover and OnCheck are inherited, so their member pointers have the base class's
  // type. The cast turns them into pointers to members of FXPopupItem.
  c.Event(L"OnClick", static_cast<platform::TNotifyEvent FXPopupItem::*>(&FXPopupItem::OnClick));
  c.Event(L"OnHover", static_cast<platform::TNotifyEvent FXPopupItem::*>(&FXPopupItem::OnHover));
  c.Event(L"OnCheck", static_cast<platform::TNotifyEvent FXPopupItem::*>(&FXPopupItem::OnCheck));
}

// --- FXPopupMenu ---

PLATFORM_CLASS_INFO(FXPopupMenu) {
  c.Object(L"CustomColors", &FXPopupMenu::GetCustomColors);
  // The default values given here equal the members' initial values in the class. Change both
  // together.
  c.Property(L"FlatMenu", &FXPopupMenu::GetFlatMenu, &FXPopupMenu::SetFlatMenu, false);
  c.Property(L"AnimationType", &FXPopupMenu::GetAnimationType, &FXPopupMenu::SetAnimationType,
             FXAnimateSelection::Linear);
  c.Property(L"EnableBorder", &FXPopupMenu::GetEnableBorder, &FXPopupMenu::SetEnableBorder, true);
  c.Property(L"EnableRadius", &FXPopupMenu::GetEnableRadius, &FXPopupMenu::SetEnableRadius, true);
  c.Object(L"Items", &FXPopupMenu::GetItems);
  c.Property(L"CloseOnCheck", &FXPopupMenu::GetCloseOnCheck, &FXPopupMenu::SetCloseOnCheck, false);
  c.Property(L"CloseOnExecute", &FXPopupMenu::GetCloseOnExecute, &FXPopupMenu::SetCloseOnExecute, true);
  c.Property(L"CloseOnNoExecuteClick", &FXPopupMenu::GetCloseOnNoExecuteClick,
             &FXPopupMenu::SetCloseOnNoExecuteClick, true);
  c.Event(L"OnPopup", &FXPopupMenu::OnPopup);
  c.Event(L"OnBeforePopup", &FXPopupMenu::OnBeforePopup);
  c.Event(L"OnItemClick", &FXPopupMenu::OnItemClick);
}

FXPopupMenu::FXPopupMenu(platform::TComponent* AOwner) : FXPopupComponent(AOwner) {
  // A menu is its own root, which is how HandleKey recognises the top level. For items the link
  // stays null until OpenSubmenu sets it.
  FParentMenu = this;
  UpdateTheme(false);
}

void FXPopupMenu::PopupAtCursor() { PopupAtPoint(platform::Screen->GetCursorPos()); }

void FXPopupMenu::PopupAtPoint(TPoint Point) {
  bool canPopup = true;
  // The handler gets both values by reference: it can cancel the opening or move the point.
  // OnPopup follows once the window is shown, when an opening animation may still be running.
  if (OnBeforePopup) OnBeforePopup(this, canPopup, Point);
  if (!canPopup) return;
  ShowPopupAt(Point);
  if (OnPopup) OnPopup(this);
}

}  // namespace vela
