/*
 * Plays a decoded GIF by showing one frame bitmap at a time. Schedule arms a one-frame timer and
 * records it in a map from timer id to image; OnTimer looks the image up there and calls Step,
 * which moves to the next frame, schedules again and raises OnChange. The map holds plain
 * pointers, so an entry must go whenever its timer does.
 */
#include "platform/graphics/GifImage.hpp"

#include <algorithm>
#include <map>

#include "platform/core/CallbackException.hpp"
#include "platform/graphics/ImageDecoder.hpp"

namespace platform {

namespace {
// Thread timers carry only their id: the images that wait for one, by id.
std::map<UINT_PTR, TGIFImage*>& Waiting() {
  static std::map<UINT_PTR, TGIFImage*> images;
  return images;
}
// Browsers and the system show frames without a delay for a tenth of a second.
constexpr int kDefaultDelayMs = 100;
}  // namespace

TGIFImage::~TGIFImage() {
  // The entry goes before FTimer is destroyed; otherwise OnTimer could find a pointer to a
  // destroyed image.
  if (FTimer) Waiting().erase(FTimer.get());
}

int TGIFImage::GetWidth() const { return FFrames.empty() ? 0 : FFrames.front()->Image.GetWidth(); }
int TGIFImage::GetHeight() const { return FFrames.empty() ? 0 : FFrames.front()->Image.GetHeight(); }

void TGIFImage::Draw(TCanvas& canvas, const TRect& rect) {
  if (!FFrames.empty()) FFrames[FFrame]->Image.Draw(canvas, rect);
}

void TGIFImage::DrawTransparent(TCanvas& canvas, const TRect& rect, std::uint8_t opacity) {
  if (!FFrames.empty()) FFrames[FFrame]->Image.DrawTransparent(canvas, rect, opacity);
}

void TGIFImage::AssignTo(TBitmap& bitmap) const {
  if (FFrames.empty())
    bitmap.SetSize(0, 0);
  else
    FFrames[FFrame]->Image.AssignTo(bitmap);
}

std::unique_ptr<TGraphic> TGIFImage::Clone() const {
  auto copy = std::make_unique<TGIFImage>();
  for (const auto& f : FFrames) {
    auto frame = std::make_unique<Frame>();
    f->Image.AssignTo(frame->Image);
    frame->DelayMs = f->DelayMs;
    copy->FFrames.push_back(std::move(frame));
  }
  copy->FFrame = FFrame;
  copy->FLoopCount = FLoopCount;
  copy->FSpeed = FSpeed;
  copy->FLoop = FLoop;
  copy->SetTransparent(GetTransparent());
  copy->KeepData(*this);
  // Comes last because it may call Schedule, which needs the frames, position and speed in place.
  // The copy gets its own timer and starts counting plays from zero.
  copy->SetAnimate(FAnimate);
  return copy;
}

void TGIFImage::LoadFromMemory(const void* data, std::size_t size) {
  Progress(TProgressStage::psStarting, 0);
  TDecodedImage decoded = DecodeImage(data, size, true);
  // Frames are built aside, so a failed decode or conversion leaves the current picture as it was.
  std::vector<std::unique_ptr<Frame>> frames;
  for (const TDecodedFrame& f : decoded.Frames) {
    auto frame = std::make_unique<Frame>();
    FrameToBitmap(f, true, frame->Image);
    frame->DelayMs = f.DelayMs;
    frames.push_back(std::move(frame));
  }
  FFrames = std::move(frames);
  KeepData(data, size);
  FLoopCount = decoded.LoopCount;
  // The old index could lie beyond the end of a shorter new picture.
  FFrame = 0;
  FPlayed = 0;
  SetTransparent(decoded.HasAlpha);
  if (FAnimate) Schedule();
  Progress(TProgressStage::psEnding, 100);
  Changed();
}

int TGIFImage::FrameDelay(int index) const {
  return index >= 0 && index < FrameCount() ? FFrames[index]->DelayMs : 0;
}

// Out-of-range values go to the nearest frame. A running timer is not restarted, so it next
// advances from the frame chosen here.
void TGIFImage::SetFrameIndex(int value) {
  if (FFrames.empty()) return;
  value = std::clamp(value, 0, FrameCount() - 1);
  if (value == FFrame) return;
  FFrame = value;
  Changed();
}

void TGIFImage::SetAnimate(bool value) {
  if (value == FAnimate) return;
  FAnimate = value;
  FPlayed = 0;
  if (FAnimate)
    Schedule();
  else if (FTimer) {
    Waiting().erase(FTimer.get());
    FTimer.reset();
  }
}

void TGIFImage::SetAnimationSpeed(int value) {
  // The lower bound of 1 keeps the division in Schedule from dividing by zero.
  value = std::clamp(value, 1, 1000);
  if (value == FSpeed) return;
  FSpeed = value;
  if (FAnimate) Schedule();
}

void TGIFImage::Schedule() {
  if (FTimer) {
    Waiting().erase(FTimer.get());
    FTimer.reset();
  }
  // A still picture needs no timer, even with FAnimate on.
  if (FrameCount() < 2) return;
  const int delay = FFrames[FFrame]->DelayMs > 0 ? FFrames[FFrame]->DelayMs : kDefaultDelayMs;
  // A 50 ms frame at speed 200 gives 50 * 100 / 200 = 25 ms. The minimum of 1 covers quotients
  // that round down to zero.
  FTimer.reset(::SetTimer(nullptr, 0, static_cast<UINT>(std::max(1, delay * 100 / FSpeed)), &TGIFImage::OnTimer));
  if (FTimer) Waiting()[FTimer.get()] = this;
}

void TGIFImage::Step() {
  int next = FFrame + 1;
  if (next >= FrameCount()) {
    // Counts completed passes: with a loop count of 3 under glEnabled, passes 1 and 2 start over
    // and the third stops. A count of 0 never stops.
    ++FPlayed;
    const bool again = FLoop == TGIFAnimationLoop::glContinously ||
                       (FLoop == TGIFAnimationLoop::glEnabled && (FLoopCount == 0 || FPlayed < FLoopCount));
    if (!again) {
      // Stopping leaves the last frame showing and resets FPlayed.
      SetAnimate(false);
      return;
    }
    next = 0;
  }
  // Set before Schedule, which reads the delay of the frame now showing.
  FFrame = next;
  Schedule();
  Changed();
}

void CALLBACK TGIFImage::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  // No exception may leave a timer callback.
  try {
    auto it = Waiting().find(id);
    // A timer message already queued can still arrive after its timer was killed, so an unknown id
    // is expected here.
    if (it == Waiting().end()) {
      ::KillTimer(nullptr, id);
      return;
    }
    it->second->Step();
  } catch (...) {
    HandleCallbackException();
  }
}

}  // namespace platform
