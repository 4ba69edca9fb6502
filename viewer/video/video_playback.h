// What the video window needs of a media player: open a file shown in a
// widget, play, stop, seek and report length and position in milliseconds.
// The Qt Multimedia player is the real one; tests use a double.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWidget;

class IVideoPlayback {
 public:
  virtual ~IVideoPlayback() = default;
  // Shows the video in display (a child widget the player may fill);
  // false when the file cannot be opened.
  virtual bool Open(const std::string& file, QWidget* display) = 0;
  virtual void Play() = 0;
  // Stops where it is; Play goes on from there.
  virtual void Stop() = 0;
  virtual void Close() = 0;
  virtual int64_t Length() const = 0;
  virtual int64_t Position() const = 0;
  virtual void Seek(int64_t ms) = 0;
  // Called when the player reaches the end of the video.
  std::function<void()> OnEnd;
};

// Qt Multimedia with the ffmpeg back end (chosen by UseFfmpegBackend before
// the first player is made).
std::unique_ptr<IVideoPlayback> MakeQtVideoPlayback();

// Sets QT_MEDIA_BACKEND=ffmpeg unless the user has chosen a back end: the
// default back end here cannot play uncompressed AVI files.
void UseFfmpegBackend();
