// web_audio_output.cpp: the web edition's sound output — Web Audio in the page.
// Holds: WebAudioOutput — the music track and the effects, each file read from the packaged
//        file system and decoded once by the browser (MP3 included), kept by path. Playing
//        waits for the decoding; pause keeps the position and resume starts from it. The
//        page's audio context starts suspended until the first touch (the page's play
//        button resumes it), as browsers require; the host suspends it while the page is
//        hidden. A file the browser cannot decode logs one line and plays nothing.
// Depends on: sound_output.h, emscripten (the page's Module.kwAudio, made here).
#include <emscripten.h>

#include "../src/sound_output.h"

// The player in the page: one audio context, decoded buffers by path, the music and the
// effects by id (0 is the music).
EM_JS(void, kw_audio_setup, (), {
  if (Module.kwAudio) return;
  var A = Module.kwAudio = {ctx: null, buffers: {}, voices: {}, musicVolume: 1, musicEnded: false, failed: {}};
  A.context = function() {
    if (!A.ctx) {
      var C = window.AudioContext || window.webkitAudioContext;
      if (!C) return null;
      A.ctx = new C();
      A.master = A.ctx.createGain();
      A.master.connect(A.ctx.destination);
    }
    return A.ctx;
  };
  // A touch while the game is held (hidden, upright, its context lost) leaves the sound off.
  A.unlock = function() { var c = A.context(); if (c && c.state !== "running" && !A.held) c.resume(); };
  A.buffer = function(path, done) {
    var entry = A.buffers[path];
    if (entry && entry.buffer) return done(entry.buffer);
    if (entry) return entry.waiting.push(done);
    entry = A.buffers[path] = {buffer: null, waiting: [done]};
    var c = A.context();
    if (!c) return;
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) { bytes = null; }
    if (!bytes) return;
    var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    var ok = function(b) { entry.buffer = b; var w = entry.waiting; entry.waiting = []; w.forEach(function(f) { f(b); }); };
    var bad = function(e) {
      if (!A.failed[path]) console.log("kestrawin: audio: \"" + path + "\" cannot be decoded by the browser; nothing plays");
      A.failed[path] = true;
    };
    var p = c.decodeAudioData(copy, ok, bad);
    if (p && p.catch) p.catch(bad);
  };
  A.startVoice = function(v) {
    var c = A.ctx;
    if (!c || !v.buffer || v.paused || v.source) return;
    var s = c.createBufferSource();
    s.buffer = v.buffer;
    s.loop = v.loop;
    s.connect(v.input);
    var offset = v.offset % v.buffer.duration;
    v.startedAt = c.currentTime - offset;
    s.onended = function() { if (v.source === s) { v.source = null; if (!v.loop && !v.paused) A.finished(v); } };
    s.start(0, offset);
    v.source = s;
  };
  A.stopVoice = function(v) {
    if (v.source) { var s = v.source; v.source = null; try { s.stop(); } catch (e) {} }
  };
  A.finished = function(v) { if (v.id === 0) A.musicEnded = true; else A.drop(v.id); };
  A.drop = function(id) {
    var v = A.voices[id];
    if (!v) return;
    A.stopVoice(v);
    v.output.disconnect();
    delete A.voices[id];
  };
  A.play = function(id, path, loop, pan, gain) {
    A.drop(id);
    var c = A.context();
    if (!c) return;
    var v = {id: id, path: path, loop: loop, paused: false, offset: 0, buffer: null, source: null, startedAt: 0};
    v.output = c.createGain();
    v.output.gain.value = gain;
    v.input = v.output;
    if (c.createStereoPanner && pan) {
      v.input = c.createStereoPanner();
      v.input.pan.value = Math.max(-1, Math.min(1, pan));
      v.input.connect(v.output);
    }
    v.output.connect(A.master);
    A.voices[id] = v;
    if (id === 0) A.musicEnded = false;
    A.buffer(path, function(b) { if (A.voices[id] === v) { v.buffer = b; A.startVoice(v); } });
  };
  A.pause = function(id) {
    var v = A.voices[id];
    if (!v || v.paused) return;
    if (v.source && A.ctx) v.offset = A.ctx.currentTime - v.startedAt;
    v.paused = true;
    A.stopVoice(v);
  };
  A.resume = function(id) {
    var v = A.voices[id];
    if (!v || !v.paused) return;
    v.paused = false;
    A.startVoice(v);
  };
  A.suspend = function(held) { A.held = !!held; if (A.ctx) { if (held) A.ctx.suspend(); else A.ctx.resume(); } };
});

EM_JS(void, kw_audio_play, (int id, const char* path, int loop, float pan, float gain), {
  Module.kwAudio.play(id, UTF8ToString(path), !!loop, pan, gain);
});
EM_JS(void, kw_audio_drop, (int id), { Module.kwAudio.drop(id); });
EM_JS(void, kw_audio_drop_effects, (), {
  Object.keys(Module.kwAudio.voices).forEach(function(id) { if (id !== "0") Module.kwAudio.drop(Number(id)); });
});
EM_JS(void, kw_audio_pause, (int id), { Module.kwAudio.pause(id); });
EM_JS(void, kw_audio_resume, (int id), { Module.kwAudio.resume(id); });
EM_JS(void, kw_audio_volume, (int id, float volume), {
  var v = Module.kwAudio.voices[id];
  if (v) v.output.gain.value = volume;
});
EM_JS(int, kw_audio_music_ended, (), { return Module.kwAudio.musicEnded ? 1 : 0; });
EM_JS(void, kw_audio_forget, (const char* path), { delete Module.kwAudio.buffers[UTF8ToString(path)]; });

namespace stage::detail {
namespace {

constexpr int kMusic = 0;

class WebAudioOutput final : public SoundOutput {
 public:
  WebAudioOutput() { kw_audio_setup(); }
  ~WebAudioOutput() override {
    kw_audio_drop(kMusic);
    kw_audio_drop_effects();
  }
  bool hasDevice() const override { return true; }
  bool startMusic(const std::string& fullPath, bool loop) override {
    kw_audio_play(kMusic, fullPath.c_str(), loop, 0, volume_);
    music_ = fullPath;
    return true;
  }
  void stopMusic(bool releaseData) override {
    kw_audio_drop(kMusic);
    if (releaseData && !music_.empty()) kw_audio_forget(music_.c_str());
  }
  void pauseMusic() override { kw_audio_pause(kMusic); }
  void resumeMusic() override { kw_audio_resume(kMusic); }
  void setMusicVolume(float volume) override {
    volume_ = volume;
    kw_audio_volume(kMusic, volume);
  }
  bool musicEnded() const override { return kw_audio_music_ended() != 0; }

  bool startEffect(unsigned id, const std::string& fullPath, bool loop, float pan, float gain) override {
    kw_audio_play(int(id), fullPath.c_str(), loop, pan, gain);
    return true;
  }
  void stopEffect(unsigned id) override { kw_audio_drop(int(id)); }
  void pauseEffect(unsigned id) override { kw_audio_pause(int(id)); }
  void resumeEffect(unsigned id) override { kw_audio_resume(int(id)); }
  void stopAllEffects() override { kw_audio_drop_effects(); }

 private:
  float volume_ = 1;
  std::string music_;
};

}  // namespace

std::unique_ptr<SoundOutput> openWebAudioOutput() { return std::make_unique<WebAudioOutput>(); }

}  // namespace stage::detail
