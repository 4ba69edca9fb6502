// The viewer's one background sound: BGSOUND tags, sound links and the
// engine's sound requests all play through it. A sound stops when a link is
// followed unless it is persistent, is closed while the program is not the
// active application and starts again from its beginning when it is.
#pragma once

#include <functional>
#include <memory>
#include <string>

// What the background sound needs of a player; the Qt Multimedia one is the
// real one, tests use a double.
class ISoundOutput {
 public:
  virtual ~ISoundOutput() = default;
  virtual bool Open(const std::string& file) = 0;
  virtual void Play() = 0;
  virtual void Close() = 0;
  // Called when the sound has played to its end.
  std::function<void()> OnEnd;
};

std::unique_ptr<ISoundOutput> MakeQtSoundOutput();

class TBackgroundSound {
 public:
  // Turns a sound's name into the path of a file to play, or "" when there
  // is none (the resolver tells the reader so).
  using TResolve = std::function<std::string(const std::string& name)>;

  explicit TBackgroundSound(TResolve resolve, std::unique_ptr<ISoundOutput> output = nullptr);
  ~TBackgroundSound();

  // Starts the sound a BGSOUND text, a sound request or a link names.
  void PlaySound(const std::string& text);
  // The engine's sound request of a page's BGSOUND: the tag's text has
  // already started that sound, so a sound already playing from the same
  // file goes on instead of starting a second time.
  void SoundRequest(const std::string& src);
  // Stops the sound (a publication opened, the program closing).
  void cierraMP1();
  // Before a link is followed: stops a sound that is not persistent.
  void ssonido();
  void ApplicationDeActivate();
  void ApplicationActivate();

  bool Playing() const { return playing_; }
  bool Persistent() const { return persistent_; }
  bool Looping() const { return loop_; }
  const std::string& FileName() const { return file_; }

 private:
  void MP1Notify();

  TResolve resolve_;
  std::unique_ptr<ISoundOutput> output_;
  bool playing_ = false;
  bool persistent_ = false;
  bool loop_ = false;
  bool open_ = false;
  std::string last_text_;
  std::string file_;
};
