// The Emscripten library functions that SDL's Web Audio output calls from its own JavaScript, where
// the linker cannot see them: a function of this library that needs them, which the program calls
// when it opens its audio (sound.cpp), brings them in.
mergeInto(LibraryManager.library, {
  ramondi_js_web_audio_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  ramondi_js_web_audio_deps: function () {},
});
