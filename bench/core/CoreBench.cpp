// Costs of the framework core under Wine:
//  - one blocking hand-over from a worker to the main thread (median of 10,000), against a
//    plain cross-thread SendMessage to a main-thread window measured in the same run;
//  - reading a form description of 40 components (text and binary), against parsing the text alone.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/Application.hpp"
#include "platform/core/ClassBuilder.hpp"
#include "platform/streaming/Streaming.hpp"
#include "platform/runtime/Thread.hpp"
#include "platform/core/Types.hpp"
#include "platform/runtime/UtilityWindow.hpp"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

// The floating-point duration keeps fractions of a microsecond: 1500 ns gives 1.5.
double Micro(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct Summary {
  double median, p90, p99;
};
// Takes the samples by value because sorting reorders them. Each quantile is the sample at q *
// (size - 1), rounded down, with no interpolation: for 10,000 samples the median is index 4999
// (from 4999.5) and p90 is index 8999. The vector must hold at least one sample.
Summary Summarise(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  auto at = [&](double q) { return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))]; };
  return {at(0.5), at(0.9), at(0.99)};
}

// Runs Step Count times on its own thread and keeps one time in microseconds per call. Times
// belongs to the worker while it runs, so read it only after WaitFor.
class TLoop : public TThread {
 public:
  TLoop(int Count, std::function<void()> Step) : FCount(Count), FStep(std::move(Step)) {}
  std::vector<double> Times;

 protected:
  void Execute() override {
    Times.reserve(static_cast<size_t>(FCount));
    for (int i = 0; i < FCount; ++i) {
      const auto start = Clock::now();
      FStep();
      // The clock is read before push_back stores the value, so storing a sample is not part of
      // its time.
      Times.push_back(Micro(Clock::now() - start));
    }
  }

 private:
  int FCount;
  std::function<void()> FStep;
};

// Called on the main thread, which has to sit in Run while the worker works: the measured steps
// block until the main thread serves them. OnTerminate is set before Start so that even a very
// short loop ends Run. WaitFor then makes sure the worker has finished before Times is copied and
// loop is destroyed.
std::vector<double> TimeOnWorker(int Count, std::function<void()> Step) {
  TLoop loop(Count, std::move(Step));
  loop.OnTerminate = [](TObject*) { Application->Terminate(); };
  loop.Start();
  Application->Run();
  loop.WaitFor();
  return loop.Times;
}

// A control-like component with the usual property mix, nested like controls are.
class TBenchFont : public TPersistent {
  PLATFORM_CLASS(TBenchFont, TPersistent)
 public:
  std::wstring Name = L"Segoe UI";
  int Size = 9;
  bool Bold = false;
};
// The last argument of Name and Size repeats the member's initial value, so change both together.
PLATFORM_CLASS_INFO(TBenchFont) {
  c.Property(L"Name", &TBenchFont::Name, &TBenchFont::Name, L"Segoe UI");
  c.Property(L"Size", &TBenchFont::Size, &TBenchFont::Size, 9);
  c.Property(L"Bold", &TBenchFont::Bold, &TBenchFont::Bold);
}

enum class TBenchAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
PLATFORM_ENUM(TBenchAlign, L"alNone", L"alTop", L"alBottom", L"alLeft", L"alRight", L"alClient")

class TBenchControl : public TComponent {
  PLATFORM_CLASS(TBenchControl, TComponent)
 public:
  explicit TBenchControl(TComponent* AOwner) : TComponent(AOwner) {}
  // Destroys the owned components while Kids and FFont still exist; the base destructor would run
  // only after both are gone.
  ~TBenchControl() override { DestroyComponents(); }
  int Left = 0, Top = 0, Width = 100, Height = 30;
  std::wstring Caption;
  bool Visible = true;
  TColor Color = 0;
  TBenchAlign Align = TBenchAlign::alNone;
  TBenchFont* GetFont() { return &FFont; }
  TNotifyEvent OnClick;
  TBenchControl* Parent = nullptr;
  std::vector<TBenchControl*> Kids;

  bool HasParent() const override { return Parent != nullptr; }
  // Anything but a TBenchControl, null included, leaves the control without a parent. Call it once
  // per control, as it only appends to the new parent's Kids. Kids does not own its entries; the
  // owner passed to the constructor does.
  void SetParentComponent(TComponent* Value) override {
    Parent = dynamic_cast<TBenchControl*>(Value);
    if (Parent) Parent->Kids.push_back(this);
  }
  // Reports the direct children in the order they were parented, so nesting follows Parent rather
  // than ownership.
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent*) override {
    for (auto* k : Kids) Proc(k);
  }

 private:
  TBenchFont FFont;
};
PLATFORM_CLASS_INFO(TBenchControl) {
  c.Property(L"Left", &TBenchControl::Left, &TBenchControl::Left);
  c.Property(L"Top", &TBenchControl::Top, &TBenchControl::Top);
  c.Property(L"Width", &TBenchControl::Width, &TBenchControl::Width, 100);
  c.Property(L"Height", &TBenchControl::Height, &TBenchControl::Height, 30);
  c.Property(L"Caption", &TBenchControl::Caption, &TBenchControl::Caption);
  c.Property(L"Visible", &TBenchControl::Visible, &TBenchControl::Visible, true);
  c.Color(L"Color", &TBenchControl::Color, &TBenchControl::Color);
  c.Property(L"Align", &TBenchControl::Align, &TBenchControl::Align);
  // The getter returns the font embedded in the control, so there is no setter and the font lives
  // as long as its control.
  c.Object(L"Font", &TBenchControl::GetFont);
  c.Event(L"OnClick", &TBenchControl::OnClick);
}

class TBenchForm : public TBenchControl {
  PLATFORM_CLASS(TBenchForm, TBenchControl)
 public:
  using TBenchControl::TBenchControl;
  void ButtonClick(TObject*) {}
};
// Registers the handler under the name that BindEvent uses for OnClick.
PLATFORM_CLASS_INFO(TBenchForm) { c.Method(L"ButtonClick", &TBenchForm::ButtonClick); }

// The form and 39 components: 3 panels of 12 controls, and 3 more on the form.
std::wstring MakeDescription() {
  TBenchForm form(nullptr);
  form.SetName(L"BenchForm");
  form.Caption = L"Uninstall";
  int n = 0;
  auto add = [&](TBenchControl* parent) {
    // The form owns nested controls too, while parent only decides where they sit in the tree.
    auto* c = new TBenchControl(&form);
    c->SetName(L"Control" + std::to_wstring(++n));
    c->SetParentComponent(parent);
    c->Left = 10 * n;
    c->Top = 5 * n;
    c->Caption = L"Item " + std::to_wstring(n);
    c->Color = 0x202020 + static_cast<TColor>(n);
    c->Align = n % 3 ? TBenchAlign::alNone : TBenchAlign::alTop;
    // Gives sizes 10 to 13 (n = 5 gives 11), so the size never equals the default of 9.
    c->GetFont()->Size = 10 + n % 4;
    c->GetFont()->Bold = n % 2;
    BindEvent(*c, L"OnClick", form, L"ButtonClick");
    return c;
  };
  for (int p = 0; p < 3; ++p) {
    TBenchControl* panel = add(&form);
    for (int i = 0; i < 12; ++i) add(panel);
  }
  while (form.GetComponentCount() < 39) add(&form);
  return WriteComponentText(form);
}

}  // namespace

int wmain() {
  Application->Initialize();
  std::printf("Framework core under Wine\n");

  // Hand-over: the worker measures each blocking call.
  const auto handOver = Summarise(TimeOnWorker(10000, [] { TThread::Synchronize(nullptr, [] {}); }));
  // Created on the main thread, so a message sent by the worker waits for the main thread's loop,
  // as the hand-over does.
  TUtilityWindow window([](UINT Msg, WPARAM, LPARAM) { return Msg == WM_APP; });
  const HWND target = window.GetHandle();
  const auto send = Summarise(TimeOnWorker(10000, [target] { SendMessageW(target, WM_APP, 0, 0); }));
  std::printf("hand-over worker->main, 10000 calls: median %.1f us, p90 %.1f us, p99 %.1f us\n", handOver.median,
              handOver.p90, handOver.p99);
  std::printf("baseline SendMessage worker->main:    median %.1f us, p90 %.1f us, p99 %.1f us\n", send.median,
              send.p90, send.p99);
  std::printf("ratio hand-over / SendMessage (median): %.2f\n", handOver.median / send.median);

  // Form description of 40 components.
  const std::wstring text = MakeDescription();
  TMemoryStream binary;
  {
    TBenchForm form(nullptr);
    // Filling the form from the same text gives the binary stream the same components, so both
    // reads do comparable work.
    ReadComponentText(text, &form);
    WriteComponent(binary, form);
  }
  const int runs = 300;
  std::vector<double> parse, readText, readBinary;
  int components = 0;
  for (int i = 0; i < runs; ++i) {
    auto t0 = Clock::now();
    TFormObject data = TextToForm(text);
    parse.push_back(Micro(Clock::now() - t0));

    // Each read gets a fresh form, built before the clock starts and destroyed after it stops.
    TBenchForm a(nullptr);
    t0 = Clock::now();
    ReadComponentText(text, &a);
    readText.push_back(Micro(Clock::now() - t0));
    // The count covers owned components only; the 1 adds the form itself.
    components = a.GetComponentCount() + 1;

    TBenchForm b(nullptr);
    // Writing, and each earlier read, moves the stream position, so rewind before reading again.
    binary.SetPosition(0);
    t0 = Clock::now();
    ReadComponent(binary, &b);
    readBinary.push_back(Micro(Clock::now() - t0));
  }
  std::printf("form description: %d components, %zu characters of text, %llu bytes binary\n", components, text.size(),
              static_cast<unsigned long long>(binary.GetSize()));
  std::printf("read text form:   median %.0f us (p90 %.0f)\n", Summarise(readText).median, Summarise(readText).p90);
  std::printf("read binary form: median %.0f us (p90 %.0f)\n", Summarise(readBinary).median, Summarise(readBinary).p90);
  std::printf("baseline parse text only: median %.0f us; reading costs %.2fx the parse\n", Summarise(parse).median,
              Summarise(readText).median / Summarise(parse).median);
  return 0;
}
