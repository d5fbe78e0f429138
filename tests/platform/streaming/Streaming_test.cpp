/*
 * Takes a small family of test classes through the component streaming: text to components and
 * back, the binary form, resources, and copying between objects. The PLATFORM_CLASS_INFO blocks
 * publish properties, events, fields and methods by name, and the reader and writer work from
 * those names alone. Most tests write what they have read and compare it with the source, so the
 * order of registration, the defaults and the literal texts have to agree. Separate tests cover
 * error lines, the syntax of single values and the exactness of floats.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ClassBuilder.hpp"
#include "platform/graphics/Colors.hpp"
#include "platform/streaming/Streaming.hpp"

#ifdef _WIN32
#include <windows.h>

#include "platform/core/Handle.hpp"
#include "platform/streaming/ComponentResource.hpp"
#endif

namespace platform {
namespace {

enum class TShape { stNone, stRound, stSquare };
// The names are listed in the order of the enumerators, and they are what a description contains:
// stRound in the form text becomes TShape::stRound.
PLATFORM_ENUM(TShape, L"stNone", L"stRound", L"stSquare")
enum class TSide { sdLeft, sdTop, sdRight, sdBottom };
PLATFORM_ENUM(TSide, L"sdLeft", L"sdTop", L"sdRight", L"sdBottom")
using TSides = Set<TSide>;

// A sub-object whose setters log, as colour sets notify their owner.
class TPalette : public TPersistent {
  PLATFORM_CLASS(TPalette, TPersistent)

 public:
  TColor GetAccent() const { return FAccent; }
  // Logs before storing and does so even for an unchanged value, so the log shows each call of a
  // setter in order.
  void SetAccent(TColor v) { Log.push_back(L"Accent"), FAccent = v; }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool v) { Log.push_back(L"Enabled"), FEnabled = v; }
  TColor GetBackGround() const { return FBackGround; }
  void SetBackGround(TColor v) { Log.push_back(L"BackGround"), FBackGround = v; }
  // Any palette, derived ones included, is copied through the properties both sides publish.
  // Everything else, null included, goes to the base class, which refuses a plain component with
  // EConvertError.
  void Assign(TPersistent* Source) override {
    if (dynamic_cast<TPalette*>(Source)) return AssignProperties(*this, *Source);
    TPersistent::Assign(Source);
  }
  std::vector<std::wstring> Log;

 private:
  // The accent's initial value has to match the default in the registration below. The writer
  // omits values equal to the registered default, so a mismatch would lose or change a colour on
  // the way.
  TColor FAccent = 0xD47800, FBackGround = 0;
  bool FEnabled = false;
};
// Enabled is registered first on purpose of contrast with Assign, which is expected to go by name
// and start with Accent.
PLATFORM_CLASS_INFO(TPalette) {
  c.Property(L"Enabled", &TPalette::GetEnabled, &TPalette::SetEnabled);
  c.Color(L"Accent", &TPalette::GetAccent, &TPalette::SetAccent, 0xD47800);
  c.Color(L"BackGround", &TPalette::GetBackGround, &TPalette::SetBackGround);
}

// A second palette shape sharing some names (as a resolved colour set shares with its sets).
class TDualPalette : public TPalette {
  PLATFORM_CLASS(TDualPalette, TPalette)

 public:
  // Published as a plain field, so it is read and written without a setter and leaves no entry in
  // Log.
  TColor DarkBackGround = 0;
};
PLATFORM_CLASS_INFO(TDualPalette) { c.Color(L"DarkBackGround", &TDualPalette::DarkBackGround, &TDualPalette::DarkBackGround); }

// A visual-like component: nests in a parent widget, as controls do.
class TWidget : public TComponent {
  PLATFORM_CLASS(TWidget, TComponent)

 public:
  explicit TWidget(TComponent* AOwner) : TComponent(AOwner) {}
  // The order matters. Owned widgets go first, while FKids still exists, because their destructors
  // remove themselves from it; the base destructor would come too late. Then this widget leaves
  // its parent's list. Kids that remain belong to other owners and only lose their pointer to this
  // one.
  ~TWidget() override {
    DestroyComponents();
    SetParentWidget(nullptr);
    for (TWidget* k : FKids) k->FParent = nullptr;
  }

  std::wstring Caption;
  int Count = 0;
  double Ratio = 0;
  bool Visible = true;
  // This and the other non-zero initial values are repeated as defaults in the registration and
  // have to stay equal to them.
  std::uint8_t Opacity = 255;
  TShape Shape = TShape::stNone;
  TSides Sides;
  TColor Color = clBtnFace;
  // A reference to another widget, not owned; a description stores it as that component's name.
  TWidget* Buddy = nullptr;
  TNotifyEvent OnClick;
  TPalette* GetPalette() { return &FPalette; }
  std::vector<std::wstring> LoadLog;  // shared by the test through the root

  TWidget* GetParentWidget() const { return FParent; }
  // Leaves the old parent's list before joining the end of the new one, so a widget is in one list
  // at most and the kids stand in the order they were attached. Null only detaches.
  void SetParentWidget(TWidget* p) {
    if (FParent) std::erase(FParent->FKids, this);
    FParent = p;
    if (p) p->FKids.push_back(this);
  }
  const std::vector<TWidget*>& Kids() const { return FKids; }

  bool HasParent() const override { return FParent != nullptr; }
  TComponent* GetParentComponent() const override { return FParent; }
  // A parent that is not a widget becomes null through the cast, which leaves this widget without
  // a parent.
  void SetParentComponent(TComponent* Value) override { SetParentWidget(dynamic_cast<TWidget*>(Value)); }
  // Reports only the direct kids that Root owns. With the form as Root, Panel1 reports both
  // buttons, since the form owns them although the panel is their parent.
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override {
    for (TWidget* k : FKids)
      if (k->GetOwner() == Root) Proc(k);
  }

  // Static because the reader creates the widgets itself and the test cannot hand each one a log.
  // Null switches logging off.
  static std::vector<std::wstring>* Loads;

 protected:
  void Loaded() override {
    TComponent::Loaded();
    // The suffix would appear if Loaded ran while the widget was still being read; the expected
    // list has none.
    if (Loads) Loads->push_back(GetName() + (IsReading() ? L" reading" : L""));
  }

 private:
  TPalette FPalette;
  TWidget* FParent = nullptr;
  std::vector<TWidget*> FKids;
};
std::vector<std::wstring>* TWidget::Loads = nullptr;
// The writer follows this order, so the properties in kFormText have to appear in it too. The
// third argument is the value that is not written, for instance 255 for Opacity.
PLATFORM_CLASS_INFO(TWidget) {
  c.Property(L"Caption", &TWidget::Caption, &TWidget::Caption);
  c.Property(L"Count", &TWidget::Count, &TWidget::Count);
  c.Property(L"Ratio", &TWidget::Ratio, &TWidget::Ratio);
  c.Property(L"Visible", &TWidget::Visible, &TWidget::Visible, true);
  c.Property(L"Opacity", &TWidget::Opacity, &TWidget::Opacity, 255);
  c.Property(L"Shape", &TWidget::Shape, &TWidget::Shape);
  c.Property(L"Sides", &TWidget::Sides, &TWidget::Sides);
  c.Color(L"Color", &TWidget::Color, &TWidget::Color, clBtnFace);
  // There is only a getter: the sub-object stays in place and its properties are addressed with a
  // prefix, as in Palette.Enabled.
  c.Object(L"Palette", &TWidget::GetPalette);
  c.Property(L"Buddy", &TWidget::Buddy, &TWidget::Buddy);
  c.Event(L"OnClick", &TWidget::OnClick);
}

class TBox : public TWidget {
  PLATFORM_CLASS(TBox, TWidget)

 public:
  using TWidget::TWidget;
  bool Framed = false;
  bool FramedWhileReading = false;
  bool GetFramed() const { return Framed; }
  // Records whether the reader was the caller, which lets the test check that the component's
  // state is already visible inside a setter.
  void SetFramed(bool v) {
    Framed = v;
    FramedWhileReading = IsReading() && IsLoading();
  }
};
PLATFORM_CLASS_INFO(TBox) { c.Property(L"Framed", &TBox::GetFramed, &TBox::SetFramed); }

// A non-visual component, as a timer is: owned by the form, no parent.
class TTicker : public TComponent {
  PLATFORM_CLASS(TTicker, TComponent)

 public:
  explicit TTicker(TComponent* AOwner) : TComponent(AOwner) {}
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  unsigned GetInterval() const { return FInterval; }
  void SetInterval(unsigned Value) { FInterval = Value; }
  TNotifyEvent OnTimer;

 private:
  // Both initial values equal the registered defaults, so an untouched ticker writes no
  // properties.
  bool FEnabled = true;
  unsigned FInterval = 1000;
};
PLATFORM_CLASS_INFO(TTicker) {
  c.Property(L"Enabled", &TTicker::GetEnabled, &TTicker::SetEnabled, true);
  c.Property(L"Interval", &TTicker::GetInterval, &TTicker::SetInterval, 1000u);
  c.Event(L"OnTimer", &TTicker::OnTimer);
}

// A form: publishes its parts as fields and its handlers as methods.
class TTestForm : public TWidget {
  PLATFORM_CLASS(TTestForm, TWidget)

 public:
  explicit TTestForm(TComponent* AOwner) : TWidget(AOwner) {}
  TBox* Panel1 = nullptr;
  TWidget* Button1 = nullptr;
  TTicker* Timer1 = nullptr;
  std::vector<std::wstring> Clicks;
  // The cast is unchecked, so Sender has to be a component. Its name tells which of the widgets
  // sharing this handler was clicked.
  void Button1Click(TObject* Sender) { Clicks.push_back(static_cast<TComponent*>(Sender)->GetName()); }
  void Tick(TObject*) {}
  // Published by name but with the wrong parameter type, for the error case of a method that
  // exists and still does not fit the event.
  void NotAHandler(int) {}

  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override {
    GetOwnedChildren(Proc);  // the non-visual ones, then the nested widgets
    TWidget::GetChildren(Proc, Root);
  }
};
// A read object whose name matches a field is stored in that field. Button2 has none, so the test
// has to look it up by name.
PLATFORM_CLASS_INFO(TTestForm) {
  c.Field(L"Panel1", &TTestForm::Panel1);
  c.Field(L"Button1", &TTestForm::Button1);
  c.Field(L"Timer1", &TTestForm::Timer1);
  c.Method(L"Button1Click", &TTestForm::Button1Click);
  c.Method(L"Tick", &TTestForm::Tick);
  c.Method(L"NotAHandler", &TTestForm::NotAHandler);
}

// Serves as input and as expected output, so it must be spelled exactly as the writer does it:
// CRLF line ends, two spaces per level, registration order, and no value that equals its default.
const wchar_t kFormText[] =
    L"object Form1: TTestForm\r\n"
    L"  Caption = 'It''s'#13#10'done'\r\n"
    L"  Ratio = 1.5\r\n"
    L"  Palette.Enabled = True\r\n"
    L"  Palette.BackGround = $00202020\r\n"
    L"  object Timer1: TTicker\r\n"
    L"    Enabled = False\r\n"
    L"    Interval = 250\r\n"
    L"    OnTimer = Tick\r\n"
    L"  end\r\n"
    L"  object Panel1: TBox\r\n"
    L"    Count = -7\r\n"
    L"    Shape = stRound\r\n"
    L"    Sides = [sdLeft, sdBottom]\r\n"
    L"    Framed = True\r\n"
    L"    object Button1: TWidget\r\n"
    L"      Visible = False\r\n"
    L"      Opacity = 128\r\n"
    L"      Color = $000000FF\r\n"
    L"      OnClick = Button1Click\r\n"
    L"    end\r\n"
    L"    object Button2: TWidget\r\n"
    L"      Buddy = Button1\r\n"
    L"      OnClick = Button1Click\r\n"
    L"    end\r\n"
    L"  end\r\n"
    L"end\r\n";

TEST(FormText, ReadsTheTreeItsValuesAndBindingsAndWritesTheSameText) {
  std::vector<std::wstring> loads;
  // Points at a local, so it is reset as soon as the reading is over; widgets of later tests would
  // otherwise write into a dead vector.
  TWidget::Loads = &loads;
  TTestForm form(nullptr);
  ReadComponentText(kFormText, &form);
  TWidget::Loads = nullptr;

  EXPECT_EQ(form.GetName(), L"Form1");
  EXPECT_EQ(form.Caption, L"It's\r\ndone");
  EXPECT_EQ(form.Ratio, 1.5);
  EXPECT_TRUE(form.GetPalette()->GetEnabled());
  EXPECT_EQ(form.GetPalette()->GetBackGround(), 0x202020u);
  // Creation order is the description's order; nesting became the parent relation.
  ASSERT_EQ(form.GetComponentCount(), 4);
  EXPECT_EQ(form.GetComponent(0), form.Timer1);
  EXPECT_EQ(form.GetComponent(1), form.Panel1);
  EXPECT_EQ(form.GetComponent(2), form.Button1);
  auto* button2 = dynamic_cast<TWidget*>(form.FindComponent(L"Button2"));
  ASSERT_TRUE(form.Panel1 && form.Button1 && form.Timer1 && button2);
  EXPECT_EQ(form.Panel1->Kids(), (std::vector<TWidget*>{form.Button1, button2}));
  EXPECT_EQ(form.Panel1->GetParentWidget(), &form);
  EXPECT_EQ(form.Panel1->Count, -7);
  EXPECT_EQ(form.Panel1->Shape, TShape::stRound);
  EXPECT_EQ(form.Panel1->Sides, (TSides{TSide::sdLeft, TSide::sdBottom}));
  EXPECT_TRUE(form.Panel1->Framed);
  EXPECT_TRUE(form.Panel1->FramedWhileReading);  // setters can tell they run for a description
  EXPECT_FALSE(form.Button1->Visible);
  EXPECT_EQ(form.Button1->Opacity, 128);
  // The value $000000FF is red because the lowest byte of a colour holds the red part.
  EXPECT_EQ(form.Button1->Color, clRed);
  EXPECT_EQ(button2->Buddy, form.Button1);
  EXPECT_FALSE(form.Timer1->GetEnabled());
  EXPECT_EQ(form.Timer1->GetInterval(), 250u);
  EXPECT_TRUE(form.Timer1->OnTimer);

  // Both events were bound to the same method of the form, so only the sender distinguishes the
  // two calls.
  form.Button1->OnClick(form.Button1);
  button2->OnClick(button2);
  EXPECT_EQ(form.Clicks, (std::vector<std::wstring>{L"Button1", L"Button2"}));
  // Loaded runs once per widget, root first, after the whole description is read.
  EXPECT_EQ(loads, (std::vector<std::wstring>{L"Form1", L"Panel1", L"Button1", L"Button2"}));
  for (int i = 0; i < form.GetComponentCount(); ++i) {
    EXPECT_FALSE(form.GetComponent(i)->IsLoading());
    EXPECT_FALSE(form.GetComponent(i)->IsReading());
  }

  EXPECT_EQ(WriteComponentText(form), kFormText);
}

TEST(FormText, ReportsWhatItCannotReadWithItsLine) {
  struct Case {
    std::wstring body;  // inside "object Form1: TTestForm"
    int line;
    std::wstring message;
  };
  // Names are compared without regard to case, so b collides with B, and the error names the line
  // of the second object.
  const Case cases[] = {
      {L"  Colour = 5\n", 2, L"Property Colour does not exist in class TTestForm"},
      {L"  Caption = 'x'\n  Palette.Tint = 1\n", 3, L"Property Palette.Tint does not exist in class TPalette"},
      {L"  object B: TGadget\n  end\n", 2, L"Class TGadget not found"},
      {L"  Shape = stOval\n", 2, L"Invalid value for property Shape"},
      {L"  Sides = [sdLeft, sdMiddle]\n", 2, L"Invalid set member sdMiddle of property Sides"},
      {L"  Opacity = 300\n", 2, L"Value 300 out of range for property Opacity"},
      {L"  Count = 'three'\n", 2, L"Invalid value for property Count"},
      {L"  OnClick = Missing\n", 2, L"Method Missing not found in class TTestForm"},
      {L"  OnClick = NotAHandler\n", 2, L"Method NotAHandler does not fit event OnClick"},
      {L"\n\n  Buddy = Nobody\n", 4, L"Component Nobody not found"},
      {L"  object B: TWidget\n  end\n  object b: TWidget\n  end\n", 4, L"A component named b already exists"},
      {L"  Caption = 'open\n", 2, L"Unterminated string"},
      {L"  Caption 'x'\n", 2, L"'=' expected"},
  };
  for (const Case& c : cases) {
    TTestForm form(nullptr);
    try {
      ReadComponentText(L"object Form1: TTestForm\n" + c.body + L"end\n", &form);
      ADD_FAILURE() << "read: " << ToUtf8(c.message);
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Line, c.line) << ToUtf8(c.message);
      EXPECT_EQ(e.Message(), L"Line " + std::to_wstring(c.line) + L": " + c.message);
    }
    // A failed read must also leave the reading state, or the form's setters would go on believing
    // they run for a description.
    EXPECT_FALSE(form.IsReading());
  }
  // Without an instance the root is created, and freed again when the reading fails.
  EXPECT_THROW(ReadComponentText(L"object X: TUnknownForm\nend\n"), EReadError);
  // Without an instance the reader creates the root from its class name, and the caller owns the
  // result.
  std::unique_ptr<TComponent> made(ReadComponentText(L"object Made: TBox\n  Framed = True\nend\n"));
  ASSERT_TRUE(dynamic_cast<TBox*>(made.get()));
  EXPECT_TRUE(static_cast<TBox*>(made.get())->Framed);
}

#ifdef _WIN32
// UniqueHandle takes its closing function as a template argument; this wraps FreeLibrary in one
// that returns nothing.
void ReleaseLibrary(HMODULE m) { FreeLibrary(m); }

// A description compiled into a program as RCDATA, in either form, builds the same window.
TEST(FormResource, ReadsTheTextAndTheBinaryForm) {
  // Produced by the writer from the same text, so both resources describe the same form.
  std::string binary;
  {
    TTestForm source(nullptr);
    ReadComponentText(kFormText, &source);
    TMemoryStream s;
    WriteComponent(s, source);
    binary = s.GetBytes();
  }
  wchar_t self[MAX_PATH], temp[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  GetTempPathW(MAX_PATH, temp);
  // The program file in use cannot be rewritten while it runs, so the resources go into a copy.
  const std::wstring copy = std::wstring(temp) + L"form_resources.exe";
  ASSERT_TRUE(CopyFileW(self, copy.c_str(), FALSE));
  // Declared before module, so it runs after the module is released; a file that is still mapped
  // could not be deleted.
  ScopeExit removeCopy([&] { DeleteFileW(copy.c_str()); });
  // The text starts with the UTF-8 byte order mark, which the resource reader has to accept.
  const std::string text = "\xEF\xBB\xBF" + ToUtf8(kFormText);
  HANDLE update = BeginUpdateResourceW(copy.c_str(), FALSE);
  ASSERT_TRUE(update);
  const WORD language = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
  // The call takes a non-const pointer, hence the cast; the text is only read. Nothing reaches the
  // file until EndUpdateResourceW is called with FALSE, which means do not discard.
  UpdateResourceW(update, RT_RCDATA, L"TEXTFORM", language, const_cast<char*>(text.data()), static_cast<DWORD>(text.size()));
  UpdateResourceW(update, RT_RCDATA, L"BINARYFORM", language, binary.data(), static_cast<DWORD>(binary.size()));
  ASSERT_TRUE(EndUpdateResourceW(update, FALSE));

  // Mapped as data only, so none of the copy's code runs.
  UniqueHandle<HMODULE, ReleaseLibrary> module(LoadLibraryExW(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  ASSERT_TRUE(module);
  for (const wchar_t* name : {L"TEXTFORM", L"BINARYFORM"}) {
    TTestForm form(nullptr);
    ReadComponentRes(name, &form, module.get());
    EXPECT_EQ(WriteComponentText(form), kFormText) << ToUtf8(name);
  }
  TTestForm form(nullptr);
  // A resource that does not exist is reported with the same exception as a description that
  // cannot be read.
  EXPECT_THROW(ReadComponentRes(L"NOFORM", &form, module.get()), EReadError);
}
#endif

TEST(FormText, ValueSyntax) {
  using K = TFormValue::TKind;
  // Hex marks a number that was spelled with a dollar sign.
  auto integer = [](std::int64_t i, bool hex = false) {
    TFormValue v;
    v.Kind = K::Integer;
    v.Int = i;
    v.Hex = hex;
    return v;
  };
  auto text = [](K kind, std::wstring t) {
    TFormValue v;
    v.Kind = kind;
    v.Text = std::move(t);
    return v;
  };
  TFormValue real;
  real.Kind = K::Float;
  // The expected value of -1.5E3, that is -1.5 times 1000.
  real.Float = -1500;
  TFormValue set;
  set.Kind = K::Set;
  TFormValue data;
  data.Kind = K::Binary;
  data.Data = "\x0A\xBC";
  struct Case {
    std::wstring source;
    TFormValue value;
  };
  // Adjacent string parts join into one value, even across a line break after a plus: 'It''s', '
  // long' and #$21, the exclamation mark, give It's long! Inside braces, spaces, line breaks and
  // the case of the digits do not matter.
  const Case cases[] = {
      {L"-42", integer(-42)},
      {L"$00FF00", integer(0xFF00, true)},
      {L"-1.5E3", real},
      {L"'It''s' +\n    ' long'#$21", text(K::String, L"It's long!")},
      {L"#13#10", text(K::String, L"\r\n")},
      {L"Form1.Menu", text(K::Ident, L"Form1.Menu")},
      {L"[ ]", set},
      {L"{\n  0A bc}", data},
  };
  for (const Case& c : cases) {
    // Only parsing is tested, so the class T needs no registration.
    const TFormObject o = TextToForm(L"object A: T\n  P = " + c.source + L"\nend");
    ASSERT_EQ(o.Properties.size(), 1u) << ToUtf8(c.source);
    EXPECT_EQ(o.Properties[0].Value, c.value) << ToUtf8(c.source);
  }
  // Floats stay floats when written and read again.
  TFormObject o;
  o.ClassName = L"T";
  o.Properties.push_back({L"P", real, 0});
  // A whole number is the critical case: written as 2 it would come back as an Integer, so the
  // text has to keep a decimal point.
  o.Properties.back().Value.Float = 2;
  EXPECT_EQ(TextToForm(FormToText(o)).Properties[0].Value.Kind, K::Float);
}

TEST(FormText, WritesFloatsInTheirShortestFormAndReadsThemBackExactly) {
  struct Case {
    double value;
    std::wstring text;
  };
  const Case cases[] = {
      {1.0, L"1.0"},
      {3.0, L"3.0"},
      {-1500, L"-1500.0"},
      {0.1, L"0.1"},
      {1.0 / 3, L"0.3333333333333333"},
      {2.5e-5, L"2.5e-05"},
      {123456.789, L"123456.789"},
      {1e20, L"1e+20"},
      {1e16, L"1e+16"},
      {9007199254740993.0, L"9007199254740992.0"},  // the nearest double
      {5e-324, L"5e-324"},
      {1.7976931348623157e308, L"1.7976931348623157e+308"},
  };
  for (const Case& c : cases) {
    TFormObject o;
    o.ClassName = L"T";
    o.Properties.push_back({L"P", {}, 0});
    o.Properties.back().Value.Kind = TFormValue::TKind::Float;
    o.Properties.back().Value.Float = c.value;
    const std::wstring text = FormToText(o);
    // The search includes the line end, so a longer number that merely begins with the expected
    // digits does not pass.
    EXPECT_NE(text.find(L"P = " + c.text + L"\r\n"), std::wstring::npos) << ToUtf8(text);
    const TFormValue back = TextToForm(text).Properties[0].Value;
    EXPECT_EQ(back.Kind, TFormValue::TKind::Float) << ToUtf8(c.text);
    // Compared exactly and without tolerance, since the shortest form still has to identify one
    // double, down to the smallest at 5e-324.
    EXPECT_EQ(back.Float, c.value) << ToUtf8(c.text);
  }
}

// An item with a nested list of items, stored as the binary property Items.Item the way a
// popup menu stores its tree: a count, then one binary component record per item.
class TItem;
class TItemList : public TPersistent {
  PLATFORM_CLASS(TItemList, TPersistent)

 public:
  // Owner becomes the owner of the items that Read creates.
  explicit TItemList(TComponent* Owner) : FOwner(Owner) {}
  // Holds plain pointers; the items are freed by the component that owns them, not by this list.
  std::vector<TItem*> Items;
  std::string Write();
  void Read(std::string_view Data);

 private:
  TComponent* FOwner;
};

class TItem : public TComponent {
  PLATFORM_CLASS(TItem, TComponent)

 public:
  // The list only stores the pointer to this item here, which is fine while the item is still
  // being constructed.
  explicit TItem(TComponent* AOwner) : TComponent(AOwner), FItems(this) {}
  std::wstring Text;
  bool Checked = false;
  TItemList* GetItems() { return &FItems; }

 private:
  TItemList FItems;
};

// Recursion happens through the streaming: writing an item writes its Items.Item property, which
// calls Write on the nested list. An empty list still yields the 4 bytes of a zero count.
std::string TItemList::Write() {
  TMemoryStream s;
  const auto n = static_cast<std::int32_t>(Items.size());
  s.WriteBuffer(&n, 4);
  for (TItem* item : Items) WriteComponent(s, *item);
  return s.GetBytes();
}

// Mirrors Write: a 4-byte count, then that many records. The records carry no separators, so each
// ReadComponent has to stop exactly at the end of its own. Clearing drops the pointers only.
void TItemList::Read(std::string_view Data) {
  TMemoryStream s{std::string(Data)};
  std::int32_t n = 0;
  s.ReadBuffer(&n, 4);
  Items.clear();
  for (int i = 0; i < n; ++i) {
    auto* item = new TItem(FOwner);
    ReadComponent(s, item);
    Items.push_back(item);
  }
}

PLATFORM_CLASS_INFO(TItemList) {
  // Makes the list appear as one block of bytes, so the items never show up as nested objects in
  // the text form.
  c.Binary(L"Item", [](TItemList& l) { return l.Write(); }, [](TItemList& l, std::string_view d) { l.Read(d); });
}
PLATFORM_CLASS_INFO(TItem) {
  c.Property(L"Text", &TItem::Text, &TItem::Text);
  c.Property(L"Checked", &TItem::Checked, &TItem::Checked);
  c.Object(L"Items", &TItem::GetItems);
}

// The new item is owned by Parent as well as listed in it, so freeing the root frees the whole
// tree.
TItem* AddItem(TItem& Parent, const std::wstring& Text, bool Checked = false) {
  auto* item = new TItem(&Parent);
  item->Text = Text;
  item->Checked = Checked;
  Parent.GetItems()->Items.push_back(item);
  return item;
}

// Flattens the tree depth first, with two more spaces per level and a star for checked items. A
// checked a.txt two levels down becomes four spaces followed by "a.txt *".
std::vector<std::wstring> Outline(TItem& Item, const std::wstring& Indent = L"") {
  std::vector<std::wstring> lines{Indent + Item.Text + (Item.Checked ? L" *" : L"")};
  for (TItem* sub : Item.GetItems()->Items)
    for (auto& line : Outline(*sub, Indent + L"  ")) lines.push_back(line);
  return lines;
}

TEST(ComponentStream, NestedItemListsRoundTripByteForByte) {
  TItem root(nullptr);
  root.Text = L"Menu";
  AddItem(root, L"Open");
  AddItem(root, L"-");
  TItem* recent = AddItem(root, L"Récent");
  AddItem(*recent, L"a.txt", true);
  AddItem(*AddItem(*recent, L"More"), L"b.txt");

  TMemoryStream first;
  WriteComponent(first, root);
  WriteComponent(first, *recent);  // a second record right after the first
  // A reference into the stream, so first must stay alive and unwritten until the last comparison.
  const std::string& bytes = first.GetBytes();
  EXPECT_EQ(bytes.substr(0, 4), "TPF0");
  // After the 4-byte signature comes the class name behind its length: one byte with 5, then the
  // five letters, six bytes together.
  EXPECT_EQ(bytes.substr(4, 6), "\x05TItem");

  first.SetPosition(0);
  TItem copy(nullptr), second(nullptr);
  ReadComponent(first, &copy);
  ReadComponent(first, &second);
  // Ending exactly at the size shows that both records were consumed completely and neither read
  // ran into the next.
  EXPECT_EQ(first.GetPosition(), first.GetSize());
  EXPECT_EQ(Outline(copy), (std::vector<std::wstring>{L"Menu", L"  Open", L"  -", L"  Récent", L"    a.txt *",
                                                      L"    More", L"      b.txt"}));
  EXPECT_EQ(Outline(second), Outline(*recent));

  TMemoryStream again;
  WriteComponent(again, copy);
  WriteComponent(again, second);
  // Equal bytes also cover what Outline does not show, such as the order and spelling of the
  // properties.
  EXPECT_EQ(again.GetBytes(), bytes);
  // The text form carries the same data.
  const std::wstring text = WriteComponentText(copy);
  EXPECT_NE(text.find(L"Items.Item = {"), std::wstring::npos);
  TItem fromText(nullptr);
  ReadComponentText(text, &fromText);
  EXPECT_EQ(Outline(fromText), Outline(copy));
}

TEST(Assign, CopiesSharedPropertiesAlphabeticallyThroughTheSetters) {
  TDualPalette from;
  from.SetEnabled(true);
  from.SetAccent(0x123456);
  from.SetBackGround(0x202020);
  from.DarkBackGround = 0x111111;

  TPalette to;
  to.Assign(&from);
  // The log holds only what Assign did, as nothing else has set a property of this palette.
  // DarkBackGround is passed over because the target does not publish it.
  EXPECT_EQ(to.Log, (std::vector<std::wstring>{L"Accent", L"BackGround", L"Enabled"}));
  EXPECT_EQ(to.GetAccent(), 0x123456u);
  EXPECT_EQ(to.GetBackGround(), 0x202020u);
  EXPECT_TRUE(to.GetEnabled());

  // Only what both publish: the dual palette keeps its own dark background.
  TDualPalette back;
  back.Assign(&to);
  // Still its initial 0, since the source has no such property to copy.
  EXPECT_EQ(back.DarkBackGround, 0u);

  TComponent other(nullptr);
  EXPECT_THROW(to.Assign(&other), EConvertError);
}

}  // namespace
}  // namespace platform
