// SPDX-License-Identifier: GPL-3.0-or-later
#include "full_screen_mode.h"

namespace terkolo {

FullScreenMode::FullScreenMode(Actions& actions, QSize layout, bool sizeIsGranted)
    : actions_(actions), layout_(layout), sizeIsGranted_(sizeIsGranted) {}

bool FullScreenMode::active() const {
  return phase_ == Phase::Entering || phase_ == Phase::Full || phase_ == Phase::Refitting ||
         phase_ == Phase::Orphaned;
}

void FullScreenMode::enter(QSize screenDevice) {
  if (active()) return;
  phase_ = Phase::Entering;
  reportedFull_ = false;
  earlyGrant_ = QSize();
  actions_.holdPainting();
  fitting_ = true;
  fitted_ = screenDevice_ = screenDevice;
  actions_.fit(screenDevice);
  fitting_ = false;
  actions_.showFullScreen();
  actions_.announceActive(true);
}

void FullScreenMode::leave() {
  if (!active()) return;
  // Leaving before the factor goes back: Qt 6.8 resizes the window to the
  // screen's size at once, which must not count as the full-screen size.
  phase_ = Phase::Leaving;
  askedAgain_ = false;
  actions_.holdPainting();
  actions_.unfit();
  actions_.showNormal();
  actions_.announceActive(false);
}

void FullScreenMode::stateReported(bool fullScreen, QSize size) {
  platformFull_ = fullScreen;
  if (active() && fullScreen) {
    reportedFull_ = true;
    // Qt 6.9 and later apply a Wayland configure's size before its state.
    if (earlyGrant_.isValid()) fitGranted(earlyGrant_);
  }
  if (!active() && !fullScreen && size != layout_) askForLayoutSizeOnce();
}

void FullScreenMode::sizeReported(QSize size, QSize granted, QSize screenSize) {
  if (!active()) {
    if (!platformFull_ && size != layout_) askForLayoutSizeOnce();
    if (size == layout_) {
      if (phase_ == Phase::Leaving) phase_ = Phase::Normal;
      actions_.resumePainting();
    }
    return;
  }
  if (sizeIsGranted_ && !fitting_ && !granted.isEmpty() && granted != fitted_) {
    if (!platformFull_) {
      earlyGrant_ = granted;
      return;
    }
    fitGranted(granted);
  }
  if (size == screenSize || granted == fitted_) shown();
}

// The window system gave the full screen another size than the screen's
// own: fitted again to what it gave, which the window already has.
void FullScreenMode::fitGranted(QSize granted) {
  earlyGrant_ = QSize();
  fitting_ = true;
  actions_.holdPainting();
  fitted_ = granted;
  actions_.fitGranted(granted);
  fitting_ = false;
  shown();
}

void FullScreenMode::shown() {
  if (phase_ == Phase::Entering || phase_ == Phase::Refitting) phase_ = Phase::Full;
  actions_.resumePainting();
}

// Only once the window system has said the window is full screen, and has
// shown it so: the states a window passes through on its way in are no leave.
void FullScreenMode::windowLeftFullScreen() {
  if (phase_ == Phase::Full && reportedFull_) leave();
}

void FullScreenMode::windowPlaced(QSize size) {
  if (!active() && size == layout_) actions_.returnToPlace();
}

void FullScreenMode::screenChanged(QSize screenDevice, bool sameScreen) {
  const bool fitted =
      phase_ == Phase::Entering || phase_ == Phase::Full || phase_ == Phase::Refitting;
  if (!fitted || fitting_ || (sameScreen && screenDevice == screenDevice_)) return;
  phase_ = Phase::Refitting;
  actions_.holdPainting();
  fitting_ = true;
  fitted_ = screenDevice_ = screenDevice;
  actions_.fit(screenDevice);
  // Asked of the window system again: some take the size of a full-screen
  // window only from its state given again.
  actions_.askFullScreenAgain();
  fitting_ = false;
}

// The screen's factor goes back while the screen is still there (a screen
// of that name may come back). Qt moves the window to a remaining screen
// next, which is no screen to fit: the window leaves from there.
void FullScreenMode::screenRemoved() {
  if (!active()) return;
  phase_ = Phase::Orphaned;
  actions_.releaseScreen();
  actions_.leaveSoon();
}

// A Wayland compositor gives a window leaving full screen the size it had
// before, or one of its own where it had none (a window started full
// screen); the fixed size reaches it only with the window's next commit
// (Qt 6.7 and later). Asked once more, it is taken.
void FullScreenMode::askForLayoutSizeOnce() {
  if (askedAgain_ || !sizeIsGranted_) return;
  askedAgain_ = true;
  actions_.askForLayoutSize();
}

}  // namespace terkolo
