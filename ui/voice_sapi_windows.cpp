// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: the voice through SAPI 5, Windows' own speech, used through
// COM on the thread that makes the voice (the caller's own). Qt's speech
// module is not built for Windows here; SAPI is part of every Windows.
#include <windows.h>
// After windows.h, whose types it uses.
#include <sapi.h>

#include <string>
#include <utility>

#include "voice.h"

namespace terkolo {

namespace {

// SAPI's own voices, then those Windows 10 and 11 install with a language's
// speech pack (Settings, Time & language), which SAPI lists only when asked
// for their category by name.
const wchar_t* const kVoiceCategories[] = {
    SPCAT_VOICES, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech_OneCore\\Voices"};
// Czech by its language id in hex, as voices declare their languages.
const wchar_t kCzech[] = L"Language=405";

// Owns one reference to a COM object.
template <class T>
class ComRef {
 public:
  ComRef() = default;
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ~ComRef() { reset(); }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For a function that hands out a new reference; drops the one held.
  T** put() {
    reset();
    return &p_;
  }
  void** putVoid() { return reinterpret_cast<void**>(put()); }
  void reset() {
    if (p_) std::exchange(p_, nullptr)->Release();
  }

 private:
  T* p_ = nullptr;
};

// COM on this thread for as long as the voice lives. A thread that has
// started COM already (Qt's windows platform does on the GUI thread) gets
// S_FALSE, still to be balanced. A thread already in the multithreaded
// apartment (RPC_E_CHANGED_MODE) can use SAPI as it is, but that start is
// someone else's to undo. COM is ended only on the thread it was started on.
class ComApartment {
 public:
  ComApartment()
      : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)), thread_(GetCurrentThreadId()) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (SUCCEEDED(result_) && GetCurrentThreadId() == thread_) CoUninitialize();
  }
  bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
  DWORD thread_;
};

class SapiVoice : public Voice {
 public:
  explicit SapiVoice(std::function<void()> broken) : broken_(std::move(broken)) {
    if (!apartment_.usable() ||
        FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_INPROC_SERVER, IID_ISpVoice,
                                voice_.putVoid()))) {
      voice_.reset();
      return;
    }
    status_ = useCzechVoice() ? Status::Ready : Status::NoCzechVoice;
  }
  SapiVoice(const SapiVoice&) = delete;
  SapiVoice& operator=(const SapiVoice&) = delete;
  ~SapiVoice() override { stop(); }

  Status status() const override { return status_; }

  // SPF_ASYNC: queued, never waited for. The caller's words are plain text.
  // Only a refusal is seen: speech that fails once queued is not watched.
  void say(const QString& text) override {
    if (status_ != Status::Ready) return;
    const std::wstring words = text.toStdWString();
    if (FAILED(voice_->Speak(words.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML,
                             nullptr)) &&
        broken_)
      broken_();
  }
  void stop() override {
    if (status_ == Status::Ready) voice_->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr);
  }

 private:
  // The first Czech voice SAPI accepts, from either list.
  bool useCzechVoice() {
    for (const wchar_t* id : kVoiceCategories) {
      ComRef<ISpObjectTokenCategory> category;
      ComRef<IEnumSpObjectTokens> tokens;
      if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_ISpObjectTokenCategory, category.putVoid())) ||
          FAILED(category->SetId(id, FALSE)) ||
          FAILED(category->EnumTokens(kCzech, nullptr, tokens.put())))
        continue;  // a list that is missing (no speech pack) is no failure
      ComRef<ISpObjectToken> token;
      while (tokens->Next(1, token.put(), nullptr) == S_OK)
        if (SUCCEEDED(voice_->SetVoice(token.get()))) return true;
    }
    return false;
  }

  // Declared first: COM stays initialised until the objects below are released.
  ComApartment apartment_;
  ComRef<ISpVoice> voice_;
  std::function<void()> broken_;
  Status status_ = Status::NoEngine;
};

}  // namespace

std::unique_ptr<Voice> makeVoice(std::function<void()> broken) {
  return std::make_unique<SapiVoice>(std::move(broken));
}

}  // namespace terkolo
