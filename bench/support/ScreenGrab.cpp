// The screen grabber that the window benchmarks read the X server's pixels with: a native
// Linux program (built by the run scripts, not by the Windows build) that polls a rectangle of
// the root window with XShmGetImage, keeps every distinct frame with the time it was seen, and
// tells when the rectangle, and the parts of it inside and outside a given page rectangle,
// first equal the settled frame for good.
//
// It talks to the Windows program through files in a folder (its one argument):
//   request  "x y w h  px py pw ph  settle_ms deadline_ms" (screen pixels; pw = 0: no page),
//            or "quit";
//   ready    written after the frame before the start has been grabbed;
//   result   "ok|timeout frames first outer page slide_first settled" in CLOCK_MONOTONIC_RAW
//            nanoseconds, the clock behind Wine's QueryPerformanceCounter; 0 for a time never
//            reached. "first": the first frame that differs from the one before the start;
//            "outer"/"page": the first frame from which everything outside/inside the page
//            stays equal to the settled frame; "slide_first": the first frame in which the page
//            differs from its look in the first frame (that frame itself when the page is
//            not one colour in it). Settled: no change for settle_ms after the first frame.
// With BENCH_GRAB_FRAMES set, each frame's time and what changed in it goes to stderr.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::int64_t RawNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_RAW, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void SleepNs(std::int64_t Ns) {
  timespec t{static_cast<time_t>(Ns / 1000000000), static_cast<long>(Ns % 1000000000)};
  nanosleep(&t, nullptr);
}

struct Rect {
  int X = 0, Y = 0, W = 0, H = 0;
  bool Contains(int Px, int Py) const { return Px >= X && Py >= Y && Px < X + W && Py < Y + H; }
};

struct Frame {
  std::int64_t Seen = 0;  // the middle of the grab that first showed it
  std::vector<std::uint32_t> Pixels;
};

// One rectangle of the root window, grabbed through shared memory.
class Grabber {
 public:
  Grabber(Display* D, Rect Area) : FDisplay(D), FArea(Area) {
    const int screen = DefaultScreen(D);
    FImage = XShmCreateImage(D, DefaultVisual(D, screen), DefaultDepth(D, screen), ZPixmap, nullptr, &FShm, Area.W,
                             Area.H);
    FShm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(FImage->bytes_per_line) * FImage->height, IPC_CREAT | 0600);
    FShm.shmaddr = FImage->data = static_cast<char*>(shmat(FShm.shmid, nullptr, 0));
    FShm.readOnly = False;
    XShmAttach(D, &FShm);
    XSync(D, False);
    shmctl(FShm.shmid, IPC_RMID, nullptr);  // freed once both sides detach
  }
  ~Grabber() {
    XShmDetach(FDisplay, &FShm);
    XDestroyImage(FImage);
    shmdt(FShm.shmaddr);
  }
  Grabber(const Grabber&) = delete;
  Grabber& operator=(const Grabber&) = delete;

  // Grabs the rectangle into Out (W * H pixels), returning the time of the middle of the grab.
  std::int64_t Grab(std::vector<std::uint32_t>& Out) {
    const std::int64_t before = RawNs();
    XShmGetImage(FDisplay, DefaultRootWindow(FDisplay), FImage, FArea.X, FArea.Y, AllPlanes);
    const std::int64_t after = RawNs();
    Out.resize(static_cast<size_t>(FArea.W) * FArea.H);
    for (int y = 0; y < FArea.H; ++y)
      std::memcpy(&Out[static_cast<size_t>(y) * FArea.W], FImage->data + static_cast<size_t>(y) * FImage->bytes_per_line,
                  static_cast<size_t>(FArea.W) * 4);
    for (auto& p : Out) p &= 0xFFFFFF;
    return before + (after - before) / 2;
  }

 private:
  Display* FDisplay;
  Rect FArea;
  XImage* FImage = nullptr;
  XShmSegmentInfo FShm{};
};

// Whether A and B agree on every pixel inside (Inside) or outside (!Inside) Page.
bool SameIn(const std::vector<std::uint32_t>& A, const std::vector<std::uint32_t>& B, const Rect& Area, const Rect& Page,
            bool Inside) {
  for (int y = 0; y < Area.H; ++y)
    for (int x = 0; x < Area.W; ++x) {
      const size_t i = static_cast<size_t>(y) * Area.W + x;
      if (Page.Contains(x, y) == Inside && A[i] != B[i]) return false;
    }
  return true;
}

bool OneColourIn(const std::vector<std::uint32_t>& A, const Rect& Area, const Rect& Page) {
  if (Page.W <= 0) return true;
  const std::uint32_t first = A[static_cast<size_t>(Page.Y) * Area.W + Page.X];
  for (int y = Page.Y; y < Page.Y + Page.H; ++y)
    for (int x = Page.X; x < Page.X + Page.W; ++x)
      if (A[static_cast<size_t>(y) * Area.W + x] != first) return false;
  return true;
}

// A grab outside the root window fails; a window partly off the screen is grabbed where it shows.
bool ClipToScreen(Display* D, Rect& Area) {
  const int right = std::min(Area.X + Area.W, DisplayWidth(D, DefaultScreen(D)));
  const int bottom = std::min(Area.Y + Area.H, DisplayHeight(D, DefaultScreen(D)));
  Area.X = std::max(Area.X, 0);
  Area.Y = std::max(Area.Y, 0);
  Area.W = right - Area.X;
  Area.H = bottom - Area.Y;
  return Area.W > 0 && Area.H > 0;
}

bool WriteFileAtomically(const std::string& Folder, const std::string& Name, const std::string& Text) {
  const std::string temp = Folder + "/" + Name + ".tmp";
  {
    std::ofstream out(temp);
    out << Text;
    if (!out) return false;
  }
  return std::rename(temp.c_str(), (Folder + "/" + Name).c_str()) == 0;
}

// Runs one request: grabs until the area has settled or the deadline passes, then answers.
void Measure(Display* D, const std::string& Folder, Rect Area, Rect Page, int SettleMs, int DeadlineMs) {
  // The page rectangle relative to the area, clipped to it.
  Page.X -= Area.X;
  Page.Y -= Area.Y;
  if (Page.X < 0 || Page.Y < 0 || Page.X + Page.W > Area.W || Page.Y + Page.H > Area.H) Page = Rect{};
  Grabber grabber(D, Area);
  std::vector<Frame> frames(1);
  frames[0].Seen = grabber.Grab(frames[0].Pixels);
  WriteFileAtomically(Folder, "ready", "ready\n");

  const std::int64_t start = RawNs();
  const std::int64_t deadline = start + static_cast<std::int64_t>(DeadlineMs) * 1000000;
  const std::int64_t settle = static_cast<std::int64_t>(SettleMs) * 1000000;
  constexpr std::int64_t kPeriod = 1000000;  // a grab each millisecond
  constexpr size_t kMostFrames = 400;
  std::vector<std::uint32_t> now;
  bool settled = false;
  std::int64_t next = start;
  while (RawNs() < deadline) {
    const std::int64_t seen = grabber.Grab(now);
    if (now != frames.back().Pixels) {
      if (frames.size() == kMostFrames) break;
      frames.push_back(Frame{seen, now});
    } else if (frames.size() > 1 && seen - frames.back().Seen >= settle) {
      settled = true;
      break;
    }
    next += kPeriod;
    const std::int64_t wait = next - RawNs();
    if (wait > 0) SleepNs(wait);
    else next = RawNs();
  }

  // Frame 0 is the screen before the start; the window's frames follow.
  const size_t n = frames.size();
  const auto& last = frames.back().Pixels;
  auto stableFrom = [&](bool Inside) -> std::int64_t {
    size_t from = n;
    while (from > 1 && SameIn(frames[from - 1].Pixels, last, Area, Page, Inside)) --from;
    return from < n ? frames[from].Seen : 0;
  };
  std::int64_t slideFirst = 0;
  if (n > 1 && Page.W > 0) {
    const auto& first = frames[1].Pixels;
    if (!OneColourIn(first, Area, Page)) slideFirst = frames[1].Seen;
    for (size_t i = 2; i < n && !slideFirst; ++i)
      if (!SameIn(frames[i].Pixels, first, Area, Page, true)) slideFirst = frames[i].Seen;
  }
  if (std::getenv("BENCH_GRAB_FRAMES")) {
    for (size_t i = 1; i < n; ++i)
      std::fprintf(stderr, "frame %zu at +%.1f ms:%s%s\n", i, (frames[i].Seen - frames[0].Seen) / 1e6,
                   SameIn(frames[i].Pixels, frames[i - 1].Pixels, Area, Page, false) ? "" : " outside the page",
                   Page.W > 0 && !SameIn(frames[i].Pixels, frames[i - 1].Pixels, Area, Page, true) ? " inside the page"
                                                                                                 : "");
  }
  std::ostringstream result;
  result << (settled ? "ok" : "timeout") << ' ' << n - 1 << ' ' << (n > 1 ? frames[1].Seen : 0) << ' '
         << stableFrom(false) << ' ' << (Page.W > 0 ? stableFrom(true) : 0) << ' ' << slideFirst << ' '
         << (n > 1 ? frames.back().Seen : 0) << '\n';
  WriteFileAtomically(Folder, "result", result.str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screen_grab FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  Display* d = XOpenDisplay(nullptr);
  if (!d || !XShmQueryExtension(d)) {
    std::fprintf(stderr, "screen_grab: no X display with the shared memory extension\n");
    return 1;
  }
  const std::string request = folder + "/request";
  for (;;) {
    std::ifstream in(request);
    if (!in) {
      SleepNs(1000000);
      continue;
    }
    std::string line;
    std::getline(in, line);
    in.close();
    std::remove(request.c_str());
    if (line == "quit") break;
    Rect area, page;
    int settleMs = 0, deadlineMs = 0;
    std::istringstream fields(line);
    if (fields >> area.X >> area.Y >> area.W >> area.H >> page.X >> page.Y >> page.W >> page.H >> settleMs >> deadlineMs &&
        ClipToScreen(d, area))
      Measure(d, folder, area, page, settleMs, deadlineMs);
    else
      WriteFileAtomically(folder, "result", "bad-request\n");
  }
  XCloseDisplay(d);
  return 0;
}
