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
  if (timer_) Waiting().erase(timer_.get());
}

int TGIFImage::GetWidth() const { return frames_.empty() ? 0 : frames_.front()->Image.GetWidth(); }
int TGIFImage::GetHeight() const { return frames_.empty() ? 0 : frames_.front()->Image.GetHeight(); }

void TGIFImage::Draw(TCanvas& canvas, const TRect& rect) {
  if (!frames_.empty()) frames_[frame_]->Image.Draw(canvas, rect);
}

void TGIFImage::DrawTransparent(TCanvas& canvas, const TRect& rect, std::uint8_t opacity) {
  if (!frames_.empty()) frames_[frame_]->Image.DrawTransparent(canvas, rect, opacity);
}

void TGIFImage::AssignTo(TBitmap& bitmap) const {
  if (frames_.empty())
    bitmap.SetSize(0, 0);
  else
    frames_[frame_]->Image.AssignTo(bitmap);
}

std::unique_ptr<TGraphic> TGIFImage::Clone() const {
  auto copy = std::make_unique<TGIFImage>();
  for (const auto& f : frames_) {
    auto frame = std::make_unique<Frame>();
    f->Image.AssignTo(frame->Image);
    frame->DelayMs = f->DelayMs;
    copy->frames_.push_back(std::move(frame));
  }
  copy->frame_ = frame_;
  copy->loopCount_ = loopCount_;
  copy->speed_ = speed_;
  copy->loop_ = loop_;
  copy->SetTransparent(GetTransparent());
  copy->KeepData(*this);
  copy->SetAnimate(animate_);
  return copy;
}

void TGIFImage::LoadFromMemory(const void* data, std::size_t size) {
  Progress(TProgressStage::psStarting, 0);
  TDecodedImage decoded = DecodeImage(data, size, true);
  std::vector<std::unique_ptr<Frame>> frames;
  for (const TDecodedFrame& f : decoded.Frames) {
    auto frame = std::make_unique<Frame>();
    FrameToBitmap(f, true, frame->Image);
    frame->DelayMs = f.DelayMs;
    frames.push_back(std::move(frame));
  }
  frames_ = std::move(frames);
  KeepData(data, size);
  loopCount_ = decoded.LoopCount;
  frame_ = 0;
  played_ = 0;
  SetTransparent(decoded.HasAlpha);
  if (animate_) Schedule();
  Progress(TProgressStage::psEnding, 100);
  Changed();
}

int TGIFImage::FrameDelay(int index) const {
  return index >= 0 && index < FrameCount() ? frames_[index]->DelayMs : 0;
}

void TGIFImage::SetFrameIndex(int value) {
  if (frames_.empty()) return;
  value = std::clamp(value, 0, FrameCount() - 1);
  if (value == frame_) return;
  frame_ = value;
  Changed();
}

void TGIFImage::SetAnimate(bool value) {
  if (value == animate_) return;
  animate_ = value;
  played_ = 0;
  if (animate_)
    Schedule();
  else if (timer_) {
    Waiting().erase(timer_.get());
    timer_.reset();
  }
}

void TGIFImage::SetAnimationSpeed(int value) {
  value = std::clamp(value, 1, 1000);
  if (value == speed_) return;
  speed_ = value;
  if (animate_) Schedule();
}

void TGIFImage::Schedule() {
  if (timer_) {
    Waiting().erase(timer_.get());
    timer_.reset();
  }
  if (FrameCount() < 2) return;
  const int delay = frames_[frame_]->DelayMs > 0 ? frames_[frame_]->DelayMs : kDefaultDelayMs;
  timer_.reset(::SetTimer(nullptr, 0, static_cast<UINT>(std::max(1, delay * 100 / speed_)), &TGIFImage::OnTimer));
  if (timer_) Waiting()[timer_.get()] = this;
}

void TGIFImage::Step() {
  int next = frame_ + 1;
  if (next >= FrameCount()) {
    ++played_;
    const bool again = loop_ == TGIFAnimationLoop::glContinously ||
                       (loop_ == TGIFAnimationLoop::glEnabled && (loopCount_ == 0 || played_ < loopCount_));
    if (!again) {
      SetAnimate(false);
      return;
    }
    next = 0;
  }
  frame_ = next;
  Schedule();
  Changed();
}

void CALLBACK TGIFImage::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  // No exception may leave a timer callback.
  try {
    auto it = Waiting().find(id);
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
