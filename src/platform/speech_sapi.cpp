// Read-aloud on Windows: SAPI 5's ISpVoice, speaking asynchronously with a Korean voice where
// Windows has one (language 412), on the speech thread's own COM apartment.
#ifdef _WIN32

#include <windows.h>
// sapi.h after windows.h, which it needs.
#include <sapi.h>

#include <string>

#include "platform/speech_backend.h"

namespace ramondi {

namespace {

// Releases a COM object when it goes.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T** put() {
    reset();
    return &object_;
  }
  void reset() {
    if (object_) {
      object_->Release();
      object_ = nullptr;
    }
  }

 private:
  T* object_ = nullptr;
};

std::wstring wide(const std::string& text) {
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(length > 0 ? static_cast<std::size_t>(length) : 0, L'\0');
  if (length > 0) {
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        length);
  }
  return result;
}

class SapiBackend final : public SpeechBackend {
 public:
  ~SapiBackend() override {
    voice_.reset();
    if (com_) {
      CoUninitialize();
    }
  }

  bool open() override {
    com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    if (!com_) {
      return false;
    }
    if (FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                reinterpret_cast<void**>(voice_.put())))) {
      voice_.reset();
      return false;
    }
    korean_ = choose_korean_voice();
    return true;
  }

  bool has_korean_voice() override { return korean_; }

  void say(const std::string& text) override {
    const std::wstring words = wide(text);
    voice_->Speak(words.c_str(), SPF_ASYNC | SPF_IS_NOT_XML, nullptr);
  }

  // SPF_ASYNC queues each text after the one before; only a new screen purges.
  void cancel() override { voice_->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr); }

  // A wait of no time answers S_FALSE while a text is still being spoken or queued.
  bool speaking() override { return voice_->WaitUntilDone(0) == S_FALSE; }

 private:
  // The first installed voice whose language is Korean becomes the voice's own.
  bool choose_korean_voice() {
    ComPtr<ISpObjectTokenCategory> category;
    if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL,
                                IID_ISpObjectTokenCategory,
                                reinterpret_cast<void**>(category.put()))) ||
        FAILED(category->SetId(SPCAT_VOICES, FALSE))) {
      return false;
    }
    ComPtr<IEnumSpObjectTokens> tokens;
    if (FAILED(category->EnumTokens(L"Language=412", nullptr, tokens.put())) || !tokens.get()) {
      return false;
    }
    ComPtr<ISpObjectToken> token;
    ULONG fetched = 0;
    if (tokens->Next(1, token.put(), &fetched) != S_OK || fetched != 1) {
      return false;
    }
    return SUCCEEDED(voice_->SetVoice(token.get()));
  }

  bool com_ = false;
  bool korean_ = false;
  ComPtr<ISpVoice> voice_;
};

}  // namespace

std::unique_ptr<SpeechBackend> system_speech_backend() {
  return std::make_unique<SapiBackend>();
}

}  // namespace ramondi

#endif
