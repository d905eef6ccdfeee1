// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

namespace terkolo {

// What full screen is doing, and what it does next, told only what the
// scorer asks for and what the window system reports: no window, no screen.
// Window systems report in different orders (a state before its size, a
// size before its state, sizes on the way, a leave of their own), so each
// report is a function of its own and the phase says what it means now.
class FullScreenMode {
 public:
  enum class Phase {
    Normal,
    Entering,   // asked for full screen, its size not yet given
    Full,       // shown at the size fitted
    Refitting,  // fitted again to another screen or size, not yet given
    Orphaned,   // its screen went; leaving as soon as the window has moved
    Leaving,    // asked for the normal window, its size not yet given
  };

  // What is done to the window; sizes in the platform's pixels.
  class Actions {
   public:
    virtual ~Actions() = default;
    virtual void fit(QSize device) = 0;         // the factor raised for it, layout centred
    virtual void fitGranted(QSize device) = 0;  // the same, to what the window already has
    virtual void unfit() = 0;                   // back to the layout at the screen's factor
    virtual void releaseScreen() = 0;           // the screen's own factor back, nothing moved
    virtual void showFullScreen() = 0;
    virtual void showNormal() = 0;  // at the fixed size, in its place
    virtual void askFullScreenAgain() = 0;
    virtual void askForLayoutSize() = 0;
    virtual void returnToPlace() = 0;
    virtual void holdPainting() = 0;
    virtual void resumePainting() = 0;
    virtual void leaveSoon() = 0;  // once control is back in the event loop
    virtual void announceActive(bool active) = 0;
  };

  // sizeIsGranted: the window system's answer is the last word on the full
  // screen's size, which may differ from the screen's (Wayland).
  FullScreenMode(Actions& actions, QSize layout, bool sizeIsGranted);

  Phase phase() const { return phase_; }
  bool active() const;

  // The scorer's.
  void enter(QSize screenDevice);
  void leave();

  // The window system's, of the native window: its states, and its size in
  // Qt's pixels with the size it was given in the platform's.
  void stateReported(bool fullScreen, QSize size);
  void sizeReported(QSize size, QSize granted, QSize screenSize);
  // Of the window as the program sees it.
  void windowLeftFullScreen();
  void windowPlaced(QSize size);
  // Of its screen: another one, or the same at another size; or gone.
  void screenChanged(QSize screenDevice, bool sameScreen);
  void screenRemoved();

 private:
  void fitGranted(QSize granted);
  void shown();
  void askForLayoutSizeOnce();

  Actions& actions_;
  QSize layout_;
  bool sizeIsGranted_;
  Phase phase_ = Phase::Normal;
  QSize fitted_;               // the size fitted to, in the platform's pixels
  QSize screenDevice_;         // the screen's own size then
  QSize earlyGrant_;           // a size given before the state that goes with it
  bool platformFull_ = false;  // as the window system last reported
  bool reportedFull_ = false;  // by the window system, since entering
  bool askedAgain_ = false;    // for the layout's size, since leaving
  bool fitting_ = false;       // reports made by fitting itself are not news
};

}  // namespace terkolo
